/*
 * Drives the popup that offers a Premium bundle beside a currency pack, in a booted game that
 * talks to a test server whose world the tests can edit. A test starts the game, shows the popup
 * by direct call or through a store card, taps scene paths, then compares labels, wallet,
 * callbacks and logged events. The popup chooses its look and amounts when it is shown, so
 * configuration and the double promotion have to be set before a showing. A showing also starts a
 * day's rest kept in Preferences, and tests that show the popup repeatedly delete that key in
 * between.
 */
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "backend/backend.h"
#include "backend/script.h"
#include "backend/world.h"
#include "base/files.h"
#include "base/strings.h"
#include "engine/content/resources.h"
#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/offers/buyable_utils.h"
#include "game/offers/firstiap/first_iap_double_client.h"
#include "game/remoteconfig/apple_test.h"
#include "game/store/bundle/subscription_bundle_popup.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/multipliers.h"
#include "game/store/not_enough_currency_info.h"
#include "game/store/packstore/pack_store_config.h"
#include "game/store/packstore/pack_store_types.h"
#include "game/store/store.h"
#include "game/subscriptions/state/subscription_packs.h"
#include "game/subscriptions/subscription_interactors.h"
#include "support/framework/logged_events.h"
#include "support/game/menus_test.h"

namespace karvex::store {
namespace {

using menus::MenusScreen;
using Layouts = SubscriptionBundleABTestLayouts;

/// A veteran on the home screen, on an Android device unless told, with the bundle switched on.
class Bundle : public menus::MenusTest {
protected:
    // The platform goes in through Boot's prepare step and the layout through Configure after the
    // boot, so a test can change the layout between showings but has to call Start again for
    // another platform. The name is pasted into JSON text as it stands, so it must not hold a
    // quote or a backslash.
    void Start(const std::string& platform = "android", const std::string& layout = "Control") {
        Boot(Veteran,
             {.prepare = [platform] { Settings::Override("device", R"({"platform": ")" + platform + R"("})"); }});
        menus::SkipMenuTutorials();
        GotoMenus(MenusScreen::Home);
        Game().Seconds(1);
        Configure(true, layout);
    }

    // Replaces the whole configuration: fields other than these two go back to their defaults at
    // each call. The layout is free text, and an unknown name is a valid case: on iOS "Nonsense"
    // gives the Default look.
    static void Configure(bool enabled, const std::string& layout) {
        SubscriptionBundleConfig config;
        config.IsEnabled = enabled;
        config.Layout = layout;
        SubscriptionBundleConfig::DefaultFactory().Override = config;
    }

    // Writes a picture only when KARVEX_SHOTS names a folder. Without it this does nothing, so no
    // check may depend on a shot having been taken.
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/" + name);
    }

    // The loaded pack is dereferenced unchecked, so the name must exist under packs/. A name may
    // hold a subfolder, as "subscriptions/PremiumBundleHard" does. The result is a reference, so a
    // change made through it reaches the resource and not a copy.
    static StoreItemPackData& Pack(const std::string& name) {
        return *Resources::Load<StoreItemPackData>("packs/" + name);
    }

    /// Shows the popup for the pack as the pack store's cards do, with a caller's purchase that counts its calls.
    Ref<SubscriptionBundlePopup> ShowFor(const std::string& pack, std::int64_t amount = -1,
                                         const std::string& genericPackId = "") {
        // The popup gets two callbacks: the first hears the result of whichever offer was bought,
        // the second is the caller's own way to buy the original pack. An amount of -1 leaves the
        // pack's own amount in force.
        const Ref<SubscriptionBundlePopup> popup = Popup<SubscriptionBundlePopup>();
        popup->ShowPopup(
            PurchaseProcessor::Default, Pack(pack), [this](BuyResult result) { _reported.push_back(result); },
            [this](std::function<void(BuyResult)> done) {
                // Counting before reporting lets a test tell the two routes apart: a bundle
                // purchase adds to _reported and leaves this count at 0. The done callback may be
                // empty, hence the check before the call.
                ++_originalBought;
                if (done) done(BuyResult::Succeeded);
            },
            amount, genericPackId);
        Settle();
        return popup;
    }

    // False means either that no object has this path or that it is inactive, or under an inactive
    // parent. A renamed object therefore still satisfies an EXPECT_FALSE, so keep the paths here
    // in step with the layout.
    bool Shows(std::string_view path) {
        const Ref<SceneObject> object = Game().Find(path);
        return object && object->ActiveInHierarchy();
    }

    // A missing object gives "(none)", so the comparison fails with readable text instead of a
    // null dereference. An object that is found must carry a Label.
    std::string TextOf(std::string_view path) {
        const Ref<SceneObject> object = Game().Find(path);
        return object ? object->GetComponent<Label>()->Text() : std::string("(none)");
    }

    /// The names of the looks that are active.
    std::vector<std::string> ActiveLayouts() {
        // Names are collected in the fixed order of the list. Tests compare the result with a
        // vector of one name, so a look left active under the new one fails as surely as a wrong
        // look.
        std::vector<std::string> active;
        for (const char* name : {"Default", "DefaultDouble", "Orange", "OrangeDouble", "Old", "OldDouble"}) {
            if (Shows(std::string("Layouts/") + name)) active.emplace_back(name);
        }
        return active;
    }

    /// The stand-in decides whether the first purchase counts double; the client asks it again.
    void SetFirstPurchaseDouble(bool on) {
        Game().Server().WithWorld([on](backend::World& world) {
            world.backendConfig.Set("firstIapDouble", JsonValue::Object({{"enabled", on}}));
        });
        // The server's world is changed first, because the client would otherwise fetch the old
        // setting. The answer arrives while the game runs, so the helper waits until the client
        // agrees with the wanted value before a popup is shown.
        App::FirstIapDoubleClient().SyncCanBeShown();
        Game().RunUntil([on] { return App::FirstIapDoubleClient().CanBeShown() == on; });
    }

    // Takes the newest event of that name, with each value turned into text, so numbers are
    // compared as strings such as "1". An event that was not logged gives empty parameters.
    static analytics::Parameters LastOf(std::string_view event) {
        const std::vector<JsonValue> logged = analytics::LoggedEvents(event);
        analytics::Parameters parameters;
        if (logged.empty()) return parameters;
        for (const JsonMember& member : logged.back()["parameters"].Members())
            parameters[member.key] = member.value.AsString();
        return parameters;
    }

    // GoogleTest builds a new fixture for each test, so the count and the results start empty
    // there. Within a test they add up over several showings.
    int _originalBought = 0;
    std::vector<BuyResult> _reported;
};

TEST_F(Bundle, AGemPackIsOfferedWithPremiumOnceADayAndTheBundleMakesASubscriber) {
    Start();
    EXPECT_TRUE(SubscriptionBundlePopup::CanShowOffer(&Pack("HardCurrencyPack2")));
    EXPECT_FALSE(SubscriptionBundlePopup::CanShowOffer(&Pack("HardCurrencyPack1")));  // no bundle stands for it
    const Ref<SubscriptionBundlePopup> popup = ShowFor("HardCurrencyPack2");
    EXPECT_TRUE(Shows("Default/Bundle/Border"));
    EXPECT_FALSE(Shows("Default/Original/Border"));
    Game().ExpectText("Premium bundle");
    Shot("subscription_bundle.png");
    // Shown, it rests a day.
    EXPECT_FALSE(SubscriptionBundlePopup::CanShowOffer(&Pack("HardCurrencyPack2")));

    // The wallet is read before the purchase, because the bundle's gift of 100 is checked as a
    // difference from it.
    const int gems = App::User().HardCurrency();
    Tap("Continue");
    Game().RunUntil([] { return App::SinglePlayerSubscriptionInteractor().IsSubscriber(); });
    Game().Seconds(2);
    // The bundle is bought by the popup itself: the caller's purchase stays unused, yet the caller
    // still hears one success.
    EXPECT_EQ(_originalBought, 0);
    EXPECT_EQ(_reported, std::vector{BuyResult::Succeeded});
    EXPECT_EQ(App::User().HardCurrency(), gems + 100);
    EXPECT_TRUE(App::SinglePlayerSubscriptionInteractor().GotSubscriptionBundle);
    EXPECT_FALSE(popup->IsShowing());
    // Never again for a subscriber, nor after a day.
    Game().Clock().Advance(2 * 86400);
    // Two days have passed, longer than the one-day rest, so the refusal below comes from the
    // purchase and not from the rest.
    Game().Frames(2);
    EXPECT_FALSE(SubscriptionBundlePopup::CanShowOffer(&Pack("HardCurrencyPack2")));
}

// The pack store's diamond card offers the bundle before its own purchase; keeping the pack buys the pack.
TEST_F(Bundle, EachBundleGivesItsGiftInTheOneCurrencyItNames) {
    Start();
    struct Case {
        const char* pack;
        std::int64_t soft, hard, pvp;
    };
    // The zeros matter as much as the amounts: a bundle that gave 100 diamonds and some coins as
    // well would fail here.
    for (const Case& test : {Case{"PremiumBundleHard", 0, 100, 0}, Case{"PremiumBundleSoft", 20000, 0, 0}}) {
        const Ref<subscriptions::SubscriptionBundleStoreItemPackData> bundle =
            Resources::Load<subscriptions::SubscriptionBundleStoreItemPackData>(std::string("packs/subscriptions/") +
                                                                                test.pack);
        // An assertion, since the pointer is dereferenced right after. The pack name is streamed
        // into each check to tell which case failed.
        ASSERT_TRUE(bundle) << test.pack;
        EXPECT_EQ(bundle->RawSoftCurrencyGiftAmount(), test.soft) << test.pack;
        EXPECT_EQ(bundle->RawHardCurrencyGiftAmount(), test.hard) << test.pack;
        EXPECT_EQ(bundle->RawPvpCurrencyGiftAmount(), test.pvp) << test.pack;
    }
}

// Goes through the store's own card instead of ShowFor, so the purchase behind the popup is the
// game's and the fixture's counters are not involved. The wallet shows what was bought.
TEST_F(Bundle, TheStoresCurrencyCardOffersTheBundleFirst) {
    Start();
    Tap("Hard");
    Game().Wait("Card hardcurrencypack2");
    Tap("Card hardcurrencypack2");
    Settle();
    const Ref<SubscriptionBundlePopup> popup = Popup<SubscriptionBundlePopup>();
    ASSERT_TRUE(popup->IsShowing());
    const std::int64_t own = Pack("HardCurrencyPack2").Items().front().Amount();
    // Diamonds are displayed at ten times the stored amount, so a stored 100 reads 1,000. The
    // wallet check further down uses the stored amount, without the factor.
    EXPECT_EQ(TextOf("Default/Original/Amount"), "[icon=diamond] " + core::FormattedString(own * 10));
    Shot("subscription_bundle_from_store.png");
    const int gems = App::User().HardCurrency();
    Tap("Default/Original");
    Tap("Continue");
    // The thank-you with its GetIt button follows the purchase and has to be collected before the
    // test goes on to check that the offer is gone.
    Game().Wait("GetIt");
    Tap("GetIt");
    Settle();
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(App::User().HardCurrency(), gems + own);
    EXPECT_FALSE(App::SinglePlayerSubscriptionInteractor().IsSubscriber());
}

// The counterpart of buying the bundle: with the pack selected, Continue must run the caller's
// purchase exactly once, pass its result on and leave the player without a subscription.
TEST_F(Bundle, TheOriginalPackIsBoughtByTheCallerOnce) {
    Start();
    const Ref<SubscriptionBundlePopup> popup = ShowFor("SoftCurrencyPack2");
    Tap("Default/Original");
    // The border marks the selection. Checking both sides shows that the selection moved and that
    // the two are not marked together.
    EXPECT_TRUE(Shows("Default/Original/Border"));
    EXPECT_FALSE(Shows("Default/Bundle/Border"));
    Tap("Continue");
    Settle();
    EXPECT_EQ(_originalBought, 1);
    EXPECT_EQ(_reported, std::vector{BuyResult::Succeeded});
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_FALSE(App::SinglePlayerSubscriptionInteractor().IsSubscriber());
    // Both the press and the success must name the selected offer, so that a pack sale is not
    // counted as a bundle sale.
    EXPECT_EQ(LastOf("SubscriptionBundleContinue")["iapSelected"].Text(), "Original");
    EXPECT_EQ(LastOf("SubscriptionBundleIapSucceed")["iapSelected"].Text(), "Original");
}

// The look by platform, experiment and the first purchase's double promotion, and what the buttons and terms then
// show for each selection. Each showing follows another, so a look chosen before must not stay under the new one.
TEST_F(Bundle, TheLookFollowsThePlatformTheExperimentAndTheDoublePromotion) {
    // One showing: the configured layout and promotion go in, and the look, the visible buttons
    // for each selection and the terms are expected out.
    struct Case {
        std::string layout;
        bool doubled;
        std::string shown;
        // Continue, subscribe inside, subscribe outside: with the bundle selected, then with the pack.
        std::vector<bool> bundleButtons, originalButtons;
        bool terms, disclaimer;
    };
    // On Android the layout name has no effect, so "Orange" with the promotion gives
    // DefaultDouble. On iOS "Orange" and "Old" have looks of their own, while "white" shares the
    // Default look but puts the subscribe button outside. Selecting the pack brings back Continue
    // in each case.
    const std::vector<std::pair<std::string, std::vector<Case>>> platforms = {
        {"android",
         {{"Orange", true, "DefaultDouble", {true, false, false}, {true, false, false}, true, false},
          {"Old", false, "Default", {true, false, false}, {true, false, false}, true, false},
          {"Control", false, "Default", {true, false, false}, {true, false, false}, true, false}}},
        {"ios",
         {{"Orange", false, "Orange", {false, false, true}, {true, false, false}, true, false},
          {"Control", false, "Default", {false, true, false}, {true, false, false}, true, true},
          {"white", true, "DefaultDouble", {false, false, true}, {true, false, false}, true, false},
          {"Old", true, "OldDouble", {true, false, false}, {true, false, false}, false, false},
          {"Nonsense", false, "Default", {false, true, false}, {true, false, false}, true, true}}},
    };
    for (const auto& [platform, cases] : platforms) {
        // The platform is fixed at boot, so the game is started anew for each platform and the
        // layouts are then tried within that run.
        Start(platform);
        for (const Case& c : cases) {
            SCOPED_TRACE(platform + " " + c.layout);
            Configure(true, c.layout);
            // This must be settled before ShowFor, because the promotion decides between a look
            // and its Double variant.
            SetFirstPurchaseDouble(c.doubled);
            const Ref<SubscriptionBundlePopup> popup = ShowFor("HardCurrencyPack2");
            EXPECT_EQ(ActiveLayouts(), std::vector{c.shown});
            // The order of the three answers must match the order of the flags in Case: Continue,
            // subscribe inside, subscribe outside.
            const auto buttons = [this] {
                return std::vector{Shows("Buttons/Continue"), Shows("SubscribeInside"), Shows("SubscribeOutside")};
            };
            EXPECT_EQ(buttons(), c.bundleButtons);
            EXPECT_EQ(Shows("Terms"), c.terms);
            EXPECT_EQ(Shows("Terms/Disclaimer"), c.disclaimer);
            if (platform == "ios" && c.layout == "Control") Shot("subscription_bundle_ios_control.png");
            if (platform == "ios" && c.layout == "Orange") {
                // Orange wraps the price in a markup tag, while "white" below shows the same price
                // without one. The label's raw text is compared, so the tag counts.
                EXPECT_EQ(TextOf("SubscribeOutside/Price"), "[fd8f01]$4.99 per week[-]");
                Shot("subscription_bundle_ios_orange.png");
            }
            if (c.layout == "white") EXPECT_EQ(TextOf("SubscribeOutside/Price"), "$4.99 per week");
            if (c.shown == "OldDouble") {
                EXPECT_EQ(TextOf("OldDouble/Bullets/Price"), "[fd8f01]$4.99 per week[-]");
                Game().ExpectText("+20% energy");
                Game().ExpectText("+20% coins");
                Shot("subscription_bundle_ios_old_double.png");
            }
            if (c.shown == "DefaultDouble" && platform == "android") Shot("subscription_bundle_double.png");
            // The path starts with the expected look, so the tap lands in the active layout: for
            // "OldDouble" it is "OldDouble/Original".
            Tap(c.shown + "/Original");
            EXPECT_EQ(buttons(), c.originalButtons);
            Tap(c.shown + "/Bundle");
            // The handler is called directly because the Close button stays hidden until a
            // purchase has failed, so there is nothing to tap here.
            popup->CloseButtonOnClick();
            Settle();
            // The next showing comes at once, as on another day.
            Preferences::DeleteKey(SubscriptionBundlePopup::BundleOfferPeriodKey);
        }
    }
}

// The amounts beside each other: the pack's own, or the caller's with the gift scaled to it, in the display value of
// diamonds; while the first purchase counts double the pack's side shows twice its amount as well.
TEST_F(Bundle, TheAmountsAreThePacksOwnOrTheCallersWithTheGiftScaledToIt) {
    Start();
    StoreItemPackData& gems = Pack("HardCurrencyPack2");
    const std::int64_t own = gems.Items().front().Amount();
    // With an amount of 0 the comparisons between single, scaled and doubled values below would
    // prove nothing.
    ASSERT_GT(own, 0);
    ShowFor("HardCurrencyPack2");
    const auto diamonds = [](std::int64_t amount) { return "[icon=diamond] " + core::FormattedString(amount); };
    EXPECT_EQ(TextOf("Default/Original/Amount"), diamonds(own * 10));
    // The bundle's gift is 100 diamonds, displayed tenfold as 1,000.
    EXPECT_EQ(TextOf("Default/Bundle/Amount"), "[icon=diamond] 1,000");
    EXPECT_TRUE(Shows("Default/Original/Art/Hard"));
    EXPECT_FALSE(Shows("Default/Original/Art/Soft"));
    Popup<SubscriptionBundlePopup>()->CloseButtonOnClick();
    Settle();

    // Twice the pack's amount is sold: twice the gift. The coins bundle found by its generic id.
    Preferences::DeleteKey(SubscriptionBundlePopup::BundleOfferPeriodKey);
    SetFirstPurchaseDouble(true);
    // Selling twice the pack's amount doubles the gift from 100 to 200, shown as 2,000. The pack's
    // side shows own * 2 * 10 = own * 20, and the promotion's doubled figure is own * 40.
    ShowFor("HardCurrencyPack2", own * 2, "gems2");
    EXPECT_EQ(TextOf("DefaultDouble/Original/Amount"), diamonds(own * 20));
    EXPECT_EQ(TextOf("DefaultDouble/Original/Double"), diamonds(own * 40));
    EXPECT_EQ(TextOf("DefaultDouble/Bundle/Amount"), "[icon=diamond] 2,000");
    Popup<SubscriptionBundlePopup>()->CloseButtonOnClick();
    Settle();

    Preferences::DeleteKey(SubscriptionBundlePopup::BundleOfferPeriodKey);
    // The promotion has to be off again, or the paths under Default would belong to an inactive
    // look.
    SetFirstPurchaseDouble(false);
    ShowFor("SoftCurrencyPack2", -1, "gold2");
    EXPECT_TRUE(Shows("Default/Bundle/Art/Soft"));
    EXPECT_FALSE(Shows("Default/Bundle/Art/Hard"));
    EXPECT_EQ(TextOf("Default/Bundle/Name"), "Premium bundle");
    EXPECT_EQ(TextOf("Default/Original/Name"), Pack("SoftCurrencyPack2").Title());
    Popup<SubscriptionBundlePopup>()->CloseButtonOnClick();
    Settle();

    // An offer id that the table does not hold finds the bundle by the pack, and an amount of 0 is no amount.
    Preferences::DeleteKey(SubscriptionBundlePopup::BundleOfferPeriodKey);
    // Two fallbacks in one showing: the unknown id leads to the same diamonds bundle, and the gift
    // is not scaled by 0 but stays at 1,000.
    ShowFor("HardCurrencyPack2", 0, "gems9");
    EXPECT_TRUE(Popup<SubscriptionBundlePopup>()->IsShowing());
    EXPECT_EQ(TextOf("Default/Original/Amount"), diamonds(own * 10));
    EXPECT_EQ(TextOf("Default/Bundle/Amount"), "[icon=diamond] 1,000");
    Popup<SubscriptionBundlePopup>()->CloseButtonOnClick();
    Settle();

    // No bundle at all: the caller's purchase goes ahead at once, once.
    ShowFor("HardCurrencyPack1", -1, "gems1");
    // A count of 1 also shows that the showings closed earlier in this test bought and reported
    // nothing.
    EXPECT_FALSE(Popup<SubscriptionBundlePopup>()->IsShowing());
    EXPECT_EQ(_originalBought, 1);
    EXPECT_EQ(_reported, std::vector{BuyResult::Succeeded});
}

// Where coins packs give more coins (further into the campaign, or as configured) the thank-you of the coins bundle,
// found by its generic id, shows what the wallet got, scaled once. The stand-in credits the gift as sold: only the
// game scales coins.
TEST_F(Bundle, TheThankYouOfTheCoinsBundleShowsTheCoinsAdded) {
    Start();
    IapSoftCurrencyMultiplier::IapSoftCurrencyMultiplierConfig fourfold;
    fourfold.UseDivider = true;
    // A divider of 0.25 makes the multiplier 1 / 0.25 = 4, and a slope of 0 adds nothing to it.
    // Both numbers are exact in binary, so the comparison with 4.0F below can be exact.
    fourfold.Dividers = {0.25F};
    fourfold.Slope = 0;
    IapSoftCurrencyMultiplier::IapSoftCurrencyMultiplierConfig::DefaultFactory().Override = fourfold;
    const IapSoftCurrencyMultiplier& multiplier = App::IapSoftCurrencyMultiplier();
    ASSERT_EQ(multiplier.GetMultiplier(), 4.0F);
    const std::int64_t gift =
        Resources::Load<subscriptions::SubscriptionBundleStoreItemPackData>("packs/subscriptions/PremiumBundleSoft")
            ->RawSoftCurrencyGiftAmount();
    ASSERT_GT(gift, 0);
    // Reads the gold of the first player in the server's world, under WithWorld as other access to
    // that world is.
    const auto serverGold = [this] {
        std::int64_t gold = 0;
        Game().Server().WithWorld([&](backend::World& world) { gold = world.players.begin()->second.info.gold; });
        return gold;
    };
    // Both balances are taken before the purchase, since the game and the server are expected to
    // grow by different amounts.
    const std::int64_t coins = App::User().SoftCurrency();
    const std::int64_t coinsOnServer = serverGold();

    ShowFor("SoftCurrencyPack2", -1, "gold2");
    Tap("Continue");
    Game().Wait("GetIt");
    // Measured while the thank-you is still open, to compare its text with coins already in the
    // wallet.
    const std::int64_t added = App::User().SoftCurrency() - coins;
    EXPECT_EQ(added, multiplier.GetMultipliedValue(gift));
    // The server credits the plain gift, the wallet the scaled one: a gift of 20,000 is 20,000
    // there and 80,000 in the game at a multiplier of 4.
    EXPECT_EQ(serverGold() - coinsOnServer, gift);
    EXPECT_TRUE(Game().ShowsText("+" + core::FormattedString(added) + " COINS"));
    // Guards against scaling twice: 80,000 coins multiplied by 4 again would be announced as
    // 320,000.
    EXPECT_FALSE(Game().ShowsText(
        "+" + core::FormattedString(added * static_cast<std::int64_t>(multiplier.GetMultiplier())) + " COINS"));
    Shot("subscription_bundle_coins_thanks.png");
    Tap("GetIt");
    Settle();
    // Collecting only closes the thank-you. The coins must not be added a second time.
    EXPECT_EQ(App::User().SoftCurrency() - coins, added);
    EXPECT_EQ(_reported, std::vector{BuyResult::Succeeded});
}

TEST_F(Bundle, TheButtonsShowTheShopsPriceOrTheBuyTextWhileTheShopKnowsNone) {
    Start("ios");
    StoreItemPackData& bundle = Pack("subscriptions/PremiumBundleHard");
    const std::string price = PriceTextOf(bundle.IapId(), 1);
    // An empty price would make the comparison with the button's text meaningless, so the test
    // stops here in that case.
    ASSERT_FALSE(price.empty());
    EXPECT_EQ(offers::BuyableUtils::GetIapPriceString(bundle, 1), price);

    // Takes the price source out of the product and keeps it in known, leaving an empty one
    // behind. The popup reads the same product object, so it sees the change too, and the source
    // must be put back at the end.
    auto known = std::exchange(bundle.IapId()->ProductInfoProvider, {});
    EXPECT_EQ(offers::BuyableUtils::GetIapPriceString(bundle, 1), "BUY");
    ShowFor("HardCurrencyPack2");
    // The fallback text takes the place of the price inside the sentence, where "$4.99 per week"
    // would otherwise stand.
    Game().ExpectText("BUY per week");
    bundle.IapId()->ProductInfoProvider = std::move(known);
}

// Every event carries the popup's counters, the purchase source and what was offered; a refused bundle leaves the
// popup open with its close button, and closing counts.
TEST_F(Bundle, AFailedBundleKeepsThePopupOpenAndEveryEventCarriesTheOffer) {
    Start();
    const Ref<SubscriptionBundlePopup> popup = ShowFor("HardCurrencyPack2", -1, "gems2");
    // On opening there is no visible Close button. It appears after the purchase has failed, as
    // the tap on it further down relies on.
    EXPECT_FALSE(Shows("Close"));
    const analytics::Parameters open = LastOf("SubscriptionBundleOpen");
    std::vector<std::string> keys;
    for (const auto& [key, value] : open) keys.push_back(key);
    // Comparing vectors fixes the order of the parameters as well as their names, so a new
    // parameter has to be added here at its place.
    EXPECT_EQ(keys, (std::vector<std::string>{"popupOpenCount", "popupClosedCount", "source", "bundleSkuCode",
                                              "originalSkuCode", "bundleCurrencyGiftType", "bundleCurrencyGiftAmount",
                                              "purchaseProcessor", "interactionId"}));
    EXPECT_EQ(open.at("popupOpenCount").Text(), "1");
    EXPECT_EQ(open.at("popupClosedCount").Text(), "0");
    EXPECT_EQ(open.at("source").Text(), analytics::Analytics::GetPurchaseSource().value_or(""));
    EXPECT_EQ(open.at("bundleSkuCode").Text(), "com.brisvale.karvex.weeklypremium.bundle.low.hard");
    EXPECT_EQ(open.at("originalSkuCode").Text(), (*Pack("HardCurrencyPack2").IapId())[1]);
    EXPECT_EQ(open.at("bundleCurrencyGiftType").Text(), "HardCurrency");
    EXPECT_EQ(open.at("bundleCurrencyGiftAmount").Text(), "100");
    EXPECT_EQ(open.at("purchaseProcessor").Text(), "Default");

    // The two offers as impressions: no trigger seen since the start names them by the pack's product.
    const std::vector<JsonValue> impressions = analytics::LoggedEvents("OfferImpression");
    // The two newest impressions are read from the end of the log, so there must be at least two.
    // With five logged, the loop reads indexes 3 and 4.
    ASSERT_GE(impressions.size(), 2U);
    const std::string pack = Pack("HardCurrencyPack2").IapId()->DefaultId();
    const struct {
        std::string offerName, productId, position;
    } offered[] = {{pack, pack, "1"}, {pack + " + Premium", "com.brisvale.karvex.weeklypremium.bundle.low.hard", "2"}};
    for (std::size_t i = 0; i < 2; ++i) {
        const JsonValue& shown = impressions[impressions.size() - 2 + i]["parameters"];
        EXPECT_EQ(shown["offer_name"].AsString(), offered[i].offerName);
        EXPECT_EQ(shown["product_id"].AsString(), offered[i].productId);
        EXPECT_EQ(shown["offer_position"].AsString(), offered[i].position);
        EXPECT_EQ(shown["sale_multiplier"].AsString(), "2");
        EXPECT_EQ(shown["source"].AsString(), "First Purchase Offer");
        EXPECT_EQ(shown["revenue_type"].AsString(), "Iap");
        EXPECT_EQ(shown["impression_kind"].AsString(), "Popup");
    }

    // Without the store's sandbox nothing is sold.
    Settings::Override("purchases", R"({"sandbox": false})");
    Tap("Continue");
    // The purchase ends some frames after the tap, so the game runs until the failure has been
    // logged. Only then is the sandbox switched on again, or the purchase might still succeed.
    Game().RunUntil([] { return !analytics::LoggedEvents("SubscriptionBundleIapFailed").empty(); });
    Settle();
    EXPECT_EQ(_reported, std::vector{BuyResult::FailedIap});
    Settings::Override("purchases", R"({"sandbox": true})");
    EXPECT_TRUE(popup->IsShowing());
    EXPECT_FALSE(App::SinglePlayerSubscriptionInteractor().IsSubscriber());
    const analytics::Parameters failed = LastOf("SubscriptionBundleIapFailed");
    EXPECT_EQ(failed.at("iapSelected").Text(), "Bundle");
    // The shared interaction id ties the failure to the showing in which it happened.
    EXPECT_EQ(failed.at("interactionId"), open.at("interactionId"));
    Tap("Close");
    Settle();
    EXPECT_FALSE(popup->IsShowing());
    // The count was 0 when the popup opened, and this closing raises it to 1 before the event is
    // logged.
    EXPECT_EQ(LastOf("SubscriptionBundleClosePressed").at("popupClosedCount").Text(), "1");
    EXPECT_EQ(_reported, std::vector{BuyResult::FailedIap}) << "closing reports nothing";
}

TEST_F(Bundle, TheBackKeyClosesTheOfferWhileItsCloseButtonWaitsForAFailedPurchase) {
    Start();
    const Ref<SubscriptionBundlePopup> popup = ShowFor("HardCurrencyPack2", -1, "gems2");
    ASSERT_TRUE(popup->IsShowing());
    EXPECT_FALSE(Shows("Close"));
    // Escape has to work although the Close button is hidden, otherwise a player could leave the
    // offer only by trying to buy something.
    Game().PressKey(Key::Escape);
    Settle();
    EXPECT_FALSE(popup->IsShowing()) << "the back key leaves the offer, as it leaves any popup that may be dismissed";
    EXPECT_TRUE(_reported.empty()) << "leaving reports nothing, as Close does";
    EXPECT_EQ(_originalBought, 0);
    EXPECT_FALSE(App::SinglePlayerSubscriptionInteractor().IsSubscriber());
}

// What led the player to buy currency names the offers; a currency card outside the daily deals is also reported to
// the crash reporter.
TEST_F(Bundle, TheTriggerSeenLastNamesTheOffers) {
    Start();
    SubscriptionBundleTriggerListener& listener = App::SubscriptionBundleTriggerListener();
    // In the daily deals a fallback offer is named by its currency, and by its position when the
    // currency has no name: Generic at position 4 gives "StoreDailyDealCard4". Other daily cards
    // go by position. Outside the daily deals the name is category and currency.
    const struct {
        Category category;
        int position;
        CurrencyType currency;
        CardType card;
        std::string trigger;
    } cards[] = {
        {Category::DailyDeals, 3, CurrencyType::HardCurrency, CardType::FallbackOffer,
         "Fallback Diamonds Special Offer"},
        {Category::DailyDeals, 3, CurrencyType::PVPCurrency, CardType::FallbackOffer, "Fallback Token Special Offer"},
        {Category::DailyDeals, 3, CurrencyType::SoftCurrency, CardType::FallbackOffer, "Fallback Coins Special Offer"},
        {Category::DailyDeals, 4, CurrencyType::Generic, CardType::FallbackOffer, "StoreDailyDealCard4"},
        {Category::DailyDeals, 2, CurrencyType::HardCurrency, CardType::HardCurrency, "StoreDailyDealCard2"},
        {Category::Currencies, 1, CurrencyType::SoftCurrency, CardType::SoftCurrency, "Currencies-SoftCurrency"},
    };
    for (const auto& card : cards) {
        listener.OnBuyingCurrencyFromStore(card.category, card.position, card.currency, card.card);
        EXPECT_EQ(listener.Trigger(), card.trigger);
    }
    // Short of a currency that has no name of its own: the trigger stays.
    for (const auto& [currency, trigger] :
         {std::pair{Currency::Generic, "Currencies-SoftCurrency"}, std::pair{Currency::Soft, "Out of Coins"},
          std::pair{Currency::Hard, "Out of Diamonds"}, std::pair{Currency::PVP, "Out of Tokens"}}) {
        // Generic must come first in this list: it shows that the trigger left by the last card
        // survives, and the later currencies then replace it.
        listener.OnNotEnoughCurrency({.Currency = currency});
        EXPECT_EQ(listener.Trigger(), trigger) << EnumName(currency);
    }

    // The loop above left "Out of Tokens" as the trigger, so a new one is set for the showing to
    // pick up.
    listener.OnBuyingCurrencyFromStore(Category::DailyDeals, 3, CurrencyType::HardCurrency, CardType::FallbackOffer);
    ShowFor("HardCurrencyPack2");
    const std::vector<JsonValue> impressions = analytics::LoggedEvents("OfferImpression");
    ASSERT_GE(impressions.size(), 2U);
    EXPECT_EQ(impressions[impressions.size() - 2]["parameters"]["offer_name"].AsString(),
              "Fallback Diamonds Special Offer");
    EXPECT_EQ(impressions.back()["parameters"]["offer_name"].AsString(), "Fallback Diamonds Special Offer + Premium");
    EXPECT_EQ(impressions.back()["parameters"]["trigger"].AsString(), "Fallback Diamonds Special Offer");

    Relaunch();  // the crash reporter's record is complete once the run has ended
    std::vector<JsonValue> errors;
    for (const std::string& line : Split(ReadFile(Game().DataPath() / "reports/monitoring.jsonl"), '\n')) {
        // A line that is not JSON, such as the empty piece after the last line break, becomes an
        // empty value that fails the kind test and is skipped.
        const JsonValue record = JsonValue::TryParse(line).value_or(JsonValue());
        if (record["kind"].AsString() == "error" && record["text"].AsString() ==
                                                        "SubscriptionBundleTriggerListener.OnBuyingCurrencyFromStore: "
                                                        "Unknown IAP triggered Progressive Discount")
            errors.push_back(record["properties"]);
    }
    // Seven cards were reported to the listener in this test, and the one in Currencies is the
    // single card outside the daily deals, so exactly one error is expected.
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(errors[0]["category"].AsString(), "Currencies");
    EXPECT_EQ(errors[0]["cardType"].AsString(), "SoftCurrency");
    EXPECT_EQ(errors[0]["currencyType"].AsString(), "SoftCurrency");
}

// The older visuals' component, which the popup does not call: the icons of one currency in one layout.
TEST_F(Bundle, TheOlderVisualsShowOneCurrencysIconsInOneLayout) {
    Start("ios", "Old");
    ShowFor("HardCurrencyPack2");
    const Ref<SceneObject> layouts = Game().Find("Layouts");
    ASSERT_TRUE(layouts);
    SubscriptionBundleVisuals& visuals = *layouts->GetComponent<SubscriptionBundleVisuals>();
    const Ref<Texture> coins = Resources::Load<Texture>("packs/pictures/SoftCurrencyPack2");
    // The popup was opened with diamonds, so the coins icons seen next come from this call and not
    // from the showing.
    visuals.UpdatePopupVisual(CurrencyType::SoftCurrency, coins, true);
    EXPECT_TRUE(Shows("Old/Original/Art/Soft"));
    EXPECT_TRUE(Shows("Old/Bundle/Art/Soft"));
    EXPECT_FALSE(Shows("Old/Bundle/Art/Hard"));
    EXPECT_EQ(Game().Find("Old/Bundle/Art/Picture")->GetComponent<Image>()->GetTexture(), coins);
    // Generic has no icon, so the coins icon is hidden. The null texture leaves the earlier
    // picture in place instead of clearing it.
    visuals.UpdatePopupVisual(CurrencyType::Generic, nullptr, true);
    EXPECT_FALSE(Shows("Old/Original/Art/Soft"));
    EXPECT_EQ(Game().Find("Old/Bundle/Art/Picture")->GetComponent<Image>()->GetTexture(), coins);
}

// The review card of the older store's test mode offers the bundle whatever the configuration says, also to a
// player who got Premium from a bundle before.
TEST_F(Bundle, TheTestModesCardOffersTheBundleWhateverTheConfiguration) {
    Start();
    // The state is set against the offer on purpose: switched off, with another layout, and with a
    // bundle already received. The checks after the tap then show that the card itself changed all
    // three.
    Configure(false, "Orange");
    App::SinglePlayerSubscriptionInteractor().GotSubscriptionBundle = true;
    Game().RunUntil([] { return App::MetagameStatus().IsConnected(); });
    Game().Server().WithWorld([](backend::World& world) {
        // The review card belongs to the older store, so the newer pack store is switched off and
        // the test mode on, both from the server's configuration.
        world.clientConfig.Set("PackStore", JsonValue::Object({{"Enabled", false}}));
        world.clientConfig.Set("AppleTest", JsonValue::Object({{"Enabled", true}}));
    });
    remoteconfig::RemoteConfig::ForceUpdate();
    // Both settings must have reached the client before the hub is opened, because the update is
    // fetched while the game runs.
    Game().RunUntil([] { return !PackStoreConfig::Get().Enabled && App::AppleTest().Enabled(); });
    Open(MenusScreen::Hub);
    Tap("Hub/GoPackages");
    Settle();
    // Asserted, because the tap that follows needs the card to be there.
    ASSERT_TRUE(Shows("BundleReview"));
    Shot("subscription_bundle_review_card.png");
    Tap("BundleReview/Offer");
    Settle();
    const Ref<SubscriptionBundlePopup> popup = Popup<SubscriptionBundlePopup>();
    EXPECT_TRUE(popup->IsShowing());
    // The card writes its own configuration over the one set at the start: enabled, with the
    // Control layout instead of Orange.
    EXPECT_TRUE(SubscriptionBundleConfig::Get().IsEnabled);
    EXPECT_EQ(SubscriptionBundleConfig::Get().Layout, "Control");
    EXPECT_FALSE(App::SinglePlayerSubscriptionInteractor().GotSubscriptionBundle);
    Shot("subscription_bundle_review.png");
    // Keeping the pack buys it through the card's own buy panel.
    const int gems = App::User().HardCurrency();
    Tap("Default/Original");
    Tap("Continue");
    // The amount is not fixed here. The wait ends once the wallet holds more diamonds than before,
    // which shows that the pack was delivered.
    Game().RunUntil([gems] { return App::User().HardCurrency() > gems; });
    Settle();
    // The newer progressive discount, on by default, leaves out the buy panel's thanks for the pack.
    EXPECT_FALSE(Shows("CollectRewardsPopup"));
    EXPECT_FALSE(popup->IsShowing());
}

}  // namespace
}  // namespace karvex::store
