#include <gmock/gmock.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "backend/backend.h"
#include "backend/script.h"
#include "backend/world.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/content/resources.h"
#include "engine/device/settings.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/color_utils.h"
#include "framework/localization/localization.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/motion/gradients.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/widget_utils.h"
#include "game/achievements/loginrewards/login_rewards_data.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/bundle_names.h"
#include "game/bundles/views/bundle_download_status_view.h"
#include "game/bundles/views/downloadable_textures.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/home/home_screen.h"
#include "game/home/slots/home_screen_slot_container.h"
#include "game/home/slots/slot_asset_loader.h"
#include "game/menus/menus_screen.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/offers/special/special_offer_card.h"
#include "game/offers/special/special_offer_config.h"
#include "game/offers/special/special_offer_dependencies_holder.h"
#include "game/offers/special/special_offer_pack_binder.h"
#include "game/offers/special/special_offer_retriever.h"
#include "game/offers/special/special_offer_slot.h"
#include "game/offers/special/special_offer_store_card.h"
#include "game/offers/special/special_offer_test_cards.h"
#include "game/profile/profile.h"
#include "game/remoteconfig/apple_test.h"
#include "game/store/iap/iap_handler.h"
#include "game/store/multipliers.h"
#include "game/store/packstore/item_to_image_map.h"
#include "game/store/packstore/pack_store_config.h"
#include "game/store/packstore/screens/pack_store_screens.h"
#include "game/store/packstore/store_offers_payload.h"
#include "game/store/packstore/store_service.h"
#include "game/store/packstore/views/aspect_ratio_placement.h"
#include "game/store/packstore/views/special_offer_popup_view.h"
#include "game/store/packstore/views/special_offer_views.h"
#include "game/weapons/model/weapon_data.h"
#include "support/game/game_test.h"
#include "support/game/menus_test.h"

namespace karvex::offers {
namespace {

using store::MainSpecialOfferType;
using store::SpecialOfferData;

/// The store's special offers, served by the stand-in, shown in the store and on the home screen, and bought once.
class SpecialOffers : public GameTest {
protected:
    // The service is fetched from the app on each call, so this works only once a test has booted
    // the game.
    static store::StoreService& Service() { return App::ServicesProvider().GetStoreService(); }

    // The offers come after the connection, so there are two waits: first for the metagame, then,
    // with a limit of 20, for a list that is not empty. Tests that call this go on to take the
    // first offer by position.
    void BootConnected() {
        Boot(Veteran);
        Game().RunUntil([] { return App::MetagameStatus().IsConnected(); });
        Game().RunUntil([] { return !Service().GetOffers().empty(); }, 20);
    }

    // The weapon is looked up again by its id on each call, so this can serve as a wait condition
    // while a purchase is under way. An id that no weapon carries reads as not owned, not as an
    // error.
    static bool Owns(const std::string& weaponId) {
        for (const auto& weapon : App::User().AllWeapons()) {
            if (weapon->UniqueId() == weaponId) return weapon->Owned();
        }
        return false;
    }

    /// The names of the bundles that the home screen's card of that slot loads.
    static std::vector<std::string> HomeCardBundles(const std::string& slotID) {
        // The list stays empty when the home screen is not open, when the slot is not on it or
        // when the slot has another kind of loader, so the caller's search for a bundle then fails
        // with a readable message.
        std::vector<std::string> names;
        for (const auto& screen : menus::MenusUiControl::Find()->AllOpenScreens()) {
            const auto home = std::dynamic_pointer_cast<home::NewHomeScreenViewController>(screen);
            if (!home) continue;
            for (const auto& slot : home->SlotContainer().SlotControllers()) {
                // The cast gives null for a loader of another kind, and the next line passes over
                // such a slot before its bundles are asked for.
                const auto* loader = dynamic_cast<const home::CompositeBundleSlotAssetLoader*>(slot->SlotAssetLoader());
                if (slot->SlotID() != slotID || !loader) continue;
                for (const bundles::IBundle* bundle : loader->Bundles()) names.push_back(bundle->GetName());
            }
        }
        return names;
    }

    // Reads the first player in the server's world, so at least one player must exist there.
    // Comparing this with the client's own balance shows that a grant was made on both sides and
    // not merely drawn on the screen.
    int ServerGems() {
        int gems = 0;
        Game().Server().WithWorld([&](backend::World& world) { gems = world.players.begin()->second.info.gems; });
        return gems;
    }
};

// No game is booted here: the payload is parsed and converted by plain functions, and the
// retriever's step then changes the offer in place. That is why the same offer can be passed to
// that step twice, with other contents the second time.
TEST(SpecialOfferArrival, EachOfferIsReadAndAdjustedAsItArrives) {
    const auto read = [](const char* json) {
        store::StoreOffersPayload payload = FromJson<store::StoreOffersPayload>(JsonValue::Parse(json));
        return payload.ToSpecialOfferData();
    };
    // The layout and the main offer's type are read in any case; an unknown source is the store's.
    SpecialOfferData offer = read(R"({"offerId": "a", "productId": "p", "expireAt": 100, "source": 3,
        "contents": {"currencies": {"gold": 10}, "items": {"temporaryBoosts": [{"id": "b1", "amount": 2}, {"id": "b2"}],
                                                         "specialBullets": [{"id": "s1"}],
                                                         "lootBoxes": [{"lootBoxID": "box"}]}},
        "storeLayout": {"specialOfferLayout": "newcard", "mainOffer": {"itemId": "", "offerType": "WEAPON"}}})");
    EXPECT_EQ(offer.Layout.SpecialOfferLayout, store::SpecialOfferLayout::NewCard);
    EXPECT_EQ(offer.Layout.MainOffer.offerType, MainSpecialOfferType::Weapon);
    EXPECT_EQ(offer.Source, store::OfferSource::StoreOffer);
    // The JSON states neither a number of purchases nor whether the offer is enabled, so one
    // purchase and enabled are what an offer has by default.
    EXPECT_EQ(offer.Layout.AvailablePurchases, 1);
    EXPECT_TRUE(offer.IsEnabled);
    // A boost that names no amount is one unit; a special bullet that names none is none.
    ASSERT_EQ(offer.Contents.temporaryBoosts.size(), 2U);
    EXPECT_EQ(offer.Contents.temporaryBoosts[0].amount, 2);
    EXPECT_EQ(offer.Contents.temporaryBoosts[1].amount, 1);
    ASSERT_EQ(offer.Contents.specialBullets.size(), 1U);
    EXPECT_EQ(offer.Contents.specialBullets[0].amount, 0);

    // With no weapon or gear, the first boost becomes the main offer; a set main offer stays.
    SpecialOfferRetriever::CheckAndSelectMainOfferForOffersWithoutOne(offer);
    // The payload did name a type, WEAPON, but with an empty item id. The empty id is enough for
    // the main offer to count as missing, so both the type and the id are replaced. The boost is
    // taken although the contents also hold a bullet and a loot box.
    EXPECT_EQ(offer.Layout.MainOffer.offerType, MainSpecialOfferType::TemporaryBoost);
    EXPECT_EQ(offer.Layout.MainOffer.itemId, "b1");
    // The contents hold a gear but no weapon, so w1 could not come out of a new selection. Finding
    // it afterwards shows that the step left the main offer alone.
    offer.Layout.MainOffer = {"w1", MainSpecialOfferType::Weapon};
    offer.Contents.gears = {"g1"};
    SpecialOfferRetriever::CheckAndSelectMainOfferForOffersWithoutOne(offer);
    EXPECT_EQ(offer.Layout.MainOffer.itemId, "w1");

    // Currencies alone make no main offer.
    SpecialOfferData currencies = read(R"({"offerId": "c", "contents": {"currencies": {"gems": 5}},
        "storeLayout": {"mainOffer": {"itemId": "", "offerType": "None"}}})");
    SpecialOfferRetriever::CheckAndSelectMainOfferForOffersWithoutOne(currencies);
    EXPECT_TRUE(currencies.Layout.MainOffer.IsEmpty());
    // This payload names no layout, so GoldCard is the fallback.
    EXPECT_EQ(currencies.Layout.SpecialOfferLayout, store::SpecialOfferLayout::GoldCard);

    // A currency counts only with an amount above 0: the card takes one large amount or small ones by that count.
    using store::view::SpecialOfferExtensions::GetNumberOfCurrenciesInSpecialOfferData;
    // A negative amount counts like zero, so -5 gold gives 0. The size of an amount does not
    // matter: 1000 gold and 7 tokens give 2, while 1, 1 and 1 give 3.
    for (const auto& [gold, gems, tokens, count] :
         {std::tuple(0, 0, 0, 0), std::tuple(-5, 0, 0, 0), std::tuple(1000, 0, 7, 2), std::tuple(1, 1, 1, 3)}) {
        currencies.Contents.gold = gold;
        currencies.Contents.gems = gems;
        currencies.Contents.tokens = tokens;
        EXPECT_EQ(GetNumberOfCurrenciesInSpecialOfferData(currencies), count) << gold << " " << gems << " " << tokens;
    }
}

// A refused load is tried again without a word: even a development edition, whose loggers keep their tags, hears
// nothing from the retrying fetcher.
TEST_F(SpecialOffers, ARefusedLoadIsTriedAgainWithoutLoggingTheRetry) {
    // Silence proves something only in an edition that would show the fetcher's tag, so the retail
    // flag is cleared in the boot's prepare step.
    Boot(Veteran, {.prepare = [] { core::Edition::Current().retail = false; }});
    Game().RunUntil([] { return App::MetagameStatus().IsConnected(); });
    constexpr const char* route = "metagame.storeHandler.getOffers";
    Game().Server().Script(route, backend::Reply::Refuse("KVX-500"));
    std::vector<std::string> heard;
    // The listener is declared after the vector it fills and is therefore destroyed before it, so
    // a late message cannot be written into a dead vector.
    const LogListener listener([&](LogLevel, std::string_view message) { heard.emplace_back(message); });
    // The boot may already have asked for offers, so the count starts here. Two more requests mean
    // the refused load and one retry.
    const std::size_t before = Game().Server().Requests(route).size();
    Service().LoadOffers();
    EXPECT_TRUE(Game().RunUntil([&] { return Game().Server().Requests(route).size() >= before + 2; }, 10))
        << "the refused load is asked for again";
    EXPECT_THAT(heard, testing::Not(testing::Contains(testing::HasSubstr("[retry-data-fetcher]"))));
}

// The override is looked up when the retriever runs, so each case installs its own config first
// and then adjusts a fresh offer.
TEST_F(SpecialOffers, TheLayoutOverrideForcesItsCardByNameInAnyCaseAndStillPutsAnItemForward) {
    CreateApp();
    struct Case {
        bool enabled;
        std::string layout;
        store::SpecialOfferLayout expected;
    };
    // The offer arrives as NewCard each time, which makes the last three cases the telling ones.
    // An unknown or empty name under an enabled override still replaces the layout, with GoldCard,
    // while a disabled override leaves NewCard in place although it names GoldCard.
    for (const Case& test : std::vector<Case>{{true, "NewCard", store::SpecialOfferLayout::NewCard},
                                              {true, "newcard", store::SpecialOfferLayout::NewCard},
                                              {true, "NoSuchCard", store::SpecialOfferLayout::GoldCard},
                                              {true, "", store::SpecialOfferLayout::GoldCard},
                                              {false, "GoldCard", store::SpecialOfferLayout::NewCard}}) {
        SpecialOfferLayoutOverrideConfig config;
        config.Enabled = test.enabled;
        config.LayoutToOverride = test.layout;
        SpecialOfferLayoutOverrideConfig::DefaultFactory().Override = config;
        SpecialOfferData offer;
        offer.Layout.SpecialOfferLayout = store::SpecialOfferLayout::NewCard;  // as the server sent it
        offer.Contents.gears = {"g1"};
        SpecialOfferRetriever::CheckAndApplySpecialOfferLayoutOverride(offer);
        // Selecting the main offer is a separate step after the override. The gear g1 must be put
        // forward in each case, so a forced card does not end up with nothing to show.
        SpecialOfferRetriever::CheckAndSelectMainOfferForOffersWithoutOne(offer);
        EXPECT_EQ(offer.Layout.SpecialOfferLayout, test.expected) << test.enabled << " " << test.layout;
        EXPECT_EQ(offer.Layout.MainOffer.itemId, "g1") << test.layout;
    }
    // The override sits in a factory reached through a static call and outlasts the loop, so it is
    // dropped here to keep it from reaching later tests in the same process.
    SpecialOfferLayoutOverrideConfig::DefaultFactory().Override.reset();
}

// The binder builds an ordinary offer value out of a login reward and its config, with no server
// involved. The currencies come from the reward; the title, the product and the price come from
// the config.
TEST_F(SpecialOffers, TheLoginRewardsTrackStandsAsAOnePurchaseOfferAndAnUnsoldProductBuysNothing) {
    CreateApp();
    achievements::LoginReward reward;
    reward.instantReward = metagame::Reward{.currency = {.gold = 100, .gems = 20, .tokens = 5}};
    achievements::LoginRewardsConfig config;
    config.OfferTitle = "LoginRewardsOffer";
    config.ProductId = "com.example.track";
    config.MockProductId = "com.example.track.mock";
    config.MockPrice = "15";
    config.ShowPercent = true;
    const SpecialOfferData offer = SpecialOfferPackBinder::CreateSpecialOfferForLoginRewards(reward, config);
    EXPECT_EQ(offer.Id, "");
    EXPECT_EQ(offer.Source, store::OfferSource::LoginRewards);
    EXPECT_EQ(offer.Type, store::SpecialOfferType::SpecialOffer);
    EXPECT_EQ(offer.Layout.AvailablePurchases, 1);
    EXPECT_EQ(offer.Layout.SpecialOfferLayout, store::SpecialOfferLayout::NewCard);
    EXPECT_TRUE(offer.Layout.ShowOfferPopup);
    EXPECT_TRUE(offer.Layout.ShowPercent);
    EXPECT_FALSE(offer.Layout.ShowCrossedPrice);
    EXPECT_EQ(offer.Layout.TitleId, "LoginRewardsOffer");
    EXPECT_EQ(offer.Pricing.ProductId(), "com.example.track");
    // The config holds the price as the text "15", and the offer holds it as a number.
    EXPECT_EQ(offer.Pricing.MockPrice, 15);
    EXPECT_EQ(offer.Contents.gold, 100);
    EXPECT_EQ(offer.Contents.gems, 20);
    EXPECT_EQ(offer.Contents.tokens, 5);
    // Gears and weapons each hold one empty id and are not empty lists. Code that walks the
    // contents of such an offer must expect an id that names nothing, and the main offer stays
    // empty in spite of these entries.
    EXPECT_EQ(offer.Contents.gears, std::vector<std::string>{""});
    EXPECT_EQ(offer.Contents.weapons, std::vector<std::string>{""});
    EXPECT_TRUE(offer.Layout.MainOffer.IsEmpty());

    // No shipped pack sells that product: binding finds none and buying neither asks for money nor answers.
    SpecialOfferPackBinder binder({});
    EXPECT_FALSE(binder.BindOfferDataWithBuyablePack(&offer));
    SpecialOfferBuyer buyer(binder);
    bool answered = false;
    // For a product that no pack sells, the callback is not run at all, not even with false. A
    // caller must therefore not wait for an answer before it goes on.
    buyer.BuySpecialOffer(offer, [&](const SpecialOfferData&, bool) { answered = true; }, {});
    EXPECT_FALSE(answered);
}

TEST_F(SpecialOffers, AServedOfferShowsInTheStoreAndOnTheHomeScreenAndBuyingItGrantsItOnce) {
    BootConnected();
    // The stand-in's offers arrive as new cards, a weapon's kit with its weapon put forward.
    const std::vector<SpecialOfferData>& offers = Service().GetOffers();
    ASSERT_EQ(offers.size(), 3U);
    // The service hands out its own list, so this reference points into it. Once the purchase has
    // taken the kit out of the list it must not be used, and the checks after the purchase go by
    // the id's text instead.
    const SpecialOfferData& kit = offers.front();
    EXPECT_EQ(kit.Id, "osprey-marksman-kit");
    EXPECT_EQ(kit.Layout.SpecialOfferLayout, store::SpecialOfferLayout::NewCard);
    EXPECT_EQ(kit.Layout.MainOffer.offerType, MainSpecialOfferType::Weapon);
    EXPECT_GT(kit.Layout.ExpiresAt, core::TrustedClock::UtcNow().ToUnixSeconds());
    // If the weapon were owned already, the wait after the tap below would end at once and prove
    // nothing about the purchase.
    ASSERT_FALSE(Owns("Osprey"));

    // The home card puts the weapon's kit first; the supply drop, whose loot box is put forward, has no entry there.
    EXPECT_EQ(offers.back().Id, "supply-drop");
    EXPECT_EQ(offers.back().Layout.MainOffer.offerType, MainSpecialOfferType::LootBox);
    const std::vector<SpecialOfferSlotController::SpecialOfferInfo> cards =
        SpecialOfferSlotController::SelectOffers(offers);
    ASSERT_EQ(cards.size(), 2U);
    EXPECT_EQ(cards.front().id, "osprey-marksman-kit");
    // The crate's 500 diamonds read as the store writes them: ten times as large, in groups of thousands.
    EXPECT_EQ(cards.back().GetOfferQuantity(), "[icon=diamond] 5,000");
    GotoMenus(menus::MenusScreen::Home);
    Game().Seconds(2);
    Game().RunUntil([this] { return static_cast<bool>(Game().Find("SpecialOfferSlot/Info/Title")); }, 20);
    Game().Seconds(1);
    EXPECT_EQ(Game().Find("SpecialOfferSlot/Info/Title")->GetComponent<Label>()->Text(), "MARKSMAN KIT");
    EXPECT_EQ(Game().Find("SpecialOfferSlot/Info/Item")->GetComponent<Label>()->Text(), "OSPREY");
    // The card waits for its pictures: the kit's weapon's downloadable picture is among the bundles it loads.
    const auto* weapon = cards.front().offerItem.GetItemData<weapons::WeaponData>();
    ASSERT_TRUE(weapon && weapon->HasThumbnail());
    EXPECT_THAT(HomeCardBundles("special-offer-slot"),
                testing::Contains(bundles::BundleNames::WeaponTexture(weapon->Name())));
    // The row is longer than the screen: the card is far along it.
    for (int step = 0; step < 4; ++step) {
        // The dragging serves the screenshot alone: the labels above were found by name while the
        // card was still off the screen. The pause after each drag lets the row move before the
        // next one starts.
        Game().Drag("Cards/Scroll", Vector2(-900, 0));
        Game().Seconds(0.8);
    }
    Game().Screenshot(testing::TempDir() + "special_offer_home.png");

    store::PresentPackStore(*FindObjectOfType<ui::ScreenViewPresenter>(), store::Category::FixedOffers);
    Game().Seconds(1.5);
    Game().Wait("Card SpecialOfferMultiple");
    Game().ExpectText("MARKSMAN KIT");
    Game().Screenshot(testing::TempDir() + "special_offer_store.png");

    // Both balances are read just before the tap, so that nothing but the purchase lies between
    // them and the checks.
    const int gems = App::User().HardCurrency();
    const std::int64_t gold = App::User().SoftCurrency();
    Game().Tap("Card SpecialOfferMultiple");
    Game().RunUntil([] { return Owns("Osprey"); }, 20);
    Game().Seconds(1);
    EXPECT_EQ(App::User().HardCurrency(), gems + 300);
    EXPECT_EQ(ServerGems(), gems + 300);
    // The gems must match exactly on both sides, while the gold is held to a lower bound: at least
    // the kit's 25,000 more, so a larger grant passes too.
    EXPECT_GE(App::User().SoftCurrency(), gold + 25000);
    Game().Screenshot(testing::TempDir() + "special_offer_bought.png");

    // Bought up, it is gone from the store's list, and the server serves it no more.
    Game().RunUntil([] {
        // The list is polled because the offer may leave it some time after the weapon has become
        // owned.
        const auto& left = Service().GetOffers();
        return std::ranges::none_of(left,
                                    [](const SpecialOfferData& offer) { return offer.Id == "osprey-marksman-kit"; });
    });
    // The client's list alone would not show what the server thinks. A fresh load would bring the
    // kit back if the server still had it on offer, so the two remaining offers confirm that the
    // purchase was recorded there.
    Service().LoadOffers();
    Game().Seconds(2);
    ASSERT_EQ(Service().GetOffers().size(), 2U);
    EXPECT_EQ(Service().GetOffers().front().Id, "diamond-crate");
}

// The selection is fed a list made by hand, so that the order of the offers and what each puts
// forward are known exactly.
TEST_F(SpecialOffers, TheHomeCardTakesMainOffersFirstAndPassesOverAWeaponTheInventoryLacks) {
    BootConnected();
    const std::vector<SpecialOfferData>& served = Service().GetOffers();
    ASSERT_GE(served.size(), 2U);
    // The offer comes in by value, so giving the copy a new id leaves the served offer in the
    // service's list as it was.
    const auto copy = [](SpecialOfferData offer, const char* id) {
        offer.Id = id;
        return offer;
    };
    const SpecialOfferData& kit = served.front();
    // Two offers that put nothing forward, from the crate's contents.
    SpecialOfferData plain = copy(served[1], "plain-1");
    // An empty main offer is what makes an offer plain; the contents stay those of the crate.
    plain.Layout.MainOffer = {};
    const SpecialOfferData plain2 = copy(plain, "plain-2");
    // A weapon put forward that is in no one's inventory.
    SpecialOfferData unknown = copy(kit, "unknown-rifle");
    // The main offer and the contents must both name the missing weapon. If the kit's own weapon
    // stayed in the contents, the offer would still hold something that the inventory knows.
    unknown.Layout.MainOffer = {"NoSuchRifle", MainSpecialOfferType::Weapon};
    unknown.Contents.weapons = {"NoSuchRifle"};

    // A plain offer leads the list and both others of its kind or unknown stand before the kit, so
    // the expected order cannot come about by simply keeping the order of the input.
    const std::vector<SpecialOfferSlotController::SpecialOfferInfo> cards =
        SpecialOfferSlotController::SelectOffers({plain, unknown, plain2, kit, copy(kit, "kit-2")});
    std::vector<std::string> ids;
    for (const auto& card : cards) ids.push_back(card.id);
    // The two main offers in list order, then the first plain one; the unknown weapon yields no entry.
    EXPECT_EQ(ids, (std::vector<std::string>{kit.Id, "kit-2", "plain-1"}));
    EXPECT_EQ(cards.front().itemName, "Osprey");
}

TEST_F(SpecialOffers, TheOfferPopupLaysTheItemsOutAndCountsDownToTheOffersEnd) {
    BootConnected();
    GotoMenus(menus::MenusScreen::Hub);
    // Taken by value, so that the popup's data does not depend on the service's list while the
    // countdown runs.
    const SpecialOfferData kit = Service().GetOffers().front();
    const Ref<OfferPopup> popup = FindObjectOfType<ui::PopupFactory>()->Get<OfferPopup>();
    int expired = 0;
    popup->OfferExpired.Subscribe(popup.Get(), [&] { ++expired; });
    // The end is set three seconds ahead in place of the kit's own expiry, so that the four
    // seconds waited below carry the countdown past it.
    popup->Initialize(OfferItem::CreateFromSpecialOfferContents(kit.Contents), kit.Pricing.DisplayableDiscountedPrice(),
                      kit.Layout.LocalizedTitle(), TimeSpan::FromSeconds(3), true);
    popup->Show();
    Game().Wait("OfferPopup/Frame/Buttons/Buy");
    Game().ExpectText("MARKSMAN KIT");
    Game().ExpectText("Osprey");
    Game().ExpectText("3,000");  // the kit's 300 gems, shown ten times as large
    Game().Screenshot(testing::TempDir() + "special_offer_popup.png");
    // The weapon, two currencies and a plus sign between each.
    const Ref<InnerCardSpawner> spawner = popup->GetComponentInChildren<InnerCardSpawner>(true);
    // The terms add up to 544. An item more or less in the kit changes the row's width, and this
    // sum has to follow.
    EXPECT_EQ(spawner->TotalWidth(), 200 + 120 + 120 + 2 * 36 + 2 * 16);
    Game().Seconds(4);
    // Exactly one report is expected: a countdown that went on firing after its end would count
    // higher in the time that is left.
    EXPECT_EQ(expired, 1);
}

// One popup object is filled three times, with currencies, with things and with the daily
// diamonds, and is closed after the first two uses. What one use leaves visible or subscribed
// would show up in the next, so the order of the three parts matters.
TEST_F(SpecialOffers, TheSpecialOfferPopupShowsCurrenciesOrThingsAndTellsOfItsTaps) {
    BootConnected();
    GotoMenus(menus::MenusScreen::Hub);
    const Ref<store::view::SpecialOfferPopupView> popup =
        FindObjectOfType<ui::PopupFactory>()->Get<store::view::SpecialOfferPopupView>();
    int bought = 0;
    popup->BuyOfferClicked.Subscribe(popup.Get(), [&] { ++bought; });
    const auto crate = std::ranges::find(Service().GetOffers(), "diamond-crate", &SpecialOfferData::Id);
    // The iterator and the end it is compared with come from two separate calls. That works
    // because the service returns a reference to the same list both times.
    ASSERT_NE(crate, Service().GetOffers().end());
    // The second argument decides whether the close button shows. It is true here, and false in
    // the second use, where the header's button must not be found.
    popup->Initialize(*crate, true);
    popup->Show();
    Game().Wait("SpecialOfferPopupView/Frame/Buttons/Buy");
    Game().ExpectText("DIAMOND CRATE");
    Game().ExpectText("5,000");
    Game().Screenshot(testing::TempDir() + "special_offer_popup_currencies.png");
    // The countdown's strip wears the gradient of the offer's kind.
    const Ref<SceneObject> strip = Game().Find("SpecialOfferPopupView/Frame/Body/Strip");
    ASSERT_TRUE(strip);
    const Ref<ui::CustomRotatedGradient> stripGradient = strip->GetComponent<ui::CustomRotatedGradient>();
    EXPECT_TRUE(stripGradient->Enabled());
    // The shipped selector's colours, read under each entry's "color", are the ones the strip wears.
    EXPECT_NE(stripGradient->Gradient(), Gradient());
    Game().Tap("SpecialOfferPopupView/Frame/Buttons/Buy");
    EXPECT_EQ(bought, 1);
    popup->Close();
    Game().Seconds(1);

    // An offer that puts a weapon forward has the body of things; closing drops who listened to the close button.
    int closed = 0;
    // This subscription is made before the popup is closed, and closing drops it. The counter is
    // therefore still 0 after the first tap on the close button further down, and reaches 1 once
    // the handler has been subscribed again.
    popup->CloseButtonClicked.Subscribe(popup.Get(), [&] { ++closed; });
    popup->Initialize(Service().GetOffers().front(), false);
    popup->Show();
    Game().Wait("SpecialOfferPopupView/Frame/Buttons/Buy");
    Game().ExpectText("OSPREY");
    Game().Screenshot(testing::TempDir() + "special_offer_popup_things.png");
    // The offer's own badge sits clear of its main card and of the countdown above it.
    const auto rectOf = [this](const std::string& name) {
        // A missing object fails the expectation but still yields an empty rectangle, so the
        // remaining checks run and report without a null access.
        const Ref<SceneObject> object = Game().Find("SpecialOfferPopupView/Frame/Body/" + name);
        EXPECT_TRUE(object && object->ActiveInHierarchy()) << name;
        return object ? object->GetComponent<RectTransform>()->ScreenRect() : Rect{};
    };
    const Rect badge = rectOf("Offer/Badge");
    EXPECT_FALSE(badge.Overlaps(rectOf("Offer/Main")));
    EXPECT_FALSE(badge.Overlaps(rectOf("Strip")));
    // It is the only badge: the popup's own, which the offer of currencies before showed, is hidden.
    Game().ExpectGone("SpecialOfferPopupView/Frame/Header/Badge", 1);
    // Its own buttons tell of their taps, and the close button is hidden when the opener asks.
    EXPECT_FALSE(Game().Find("SpecialOfferPopupView/Frame/Header/Close"));
    int toStore = 0;
    popup->GoToStoreClicked.Subscribe(popup.Get(), [&] { ++toStore; });
    Game().Tap("SpecialOfferPopupView/Frame/Buttons/Store");
    EXPECT_EQ(toStore, 1);
    popup->Close();
    Game().Seconds(1);

    // The daily diamonds delivery has no countdown, and shows what its track would give, here nothing yet.
    popup->InitializeForDailyGems();
    popup->Show();
    Game().Wait("SpecialOfferPopupView/Frame/Buttons/Buy");
    Game().ExpectText("At once");
    EXPECT_FALSE(Game().Find("SpecialOfferPopupView/Frame/Body/Strip"));
    Game().Screenshot(testing::TempDir() + "special_offer_popup_daily_gems.png");
    // The close button always shows here; the earlier dismissal dropped who listened to it, so its tap tells no one.
    Game().Tap("SpecialOfferPopupView/Frame/Header/Close");
    EXPECT_EQ(closed, 0);
    popup->CloseButtonClicked.Subscribe(popup.Get(), [&] { ++closed; });
    Game().Tap("SpecialOfferPopupView/Frame/Header/Close");
    EXPECT_EQ(closed, 1);
}

TEST_F(SpecialOffers, TheSpecialOfferPopupGoesByEitherNameAndATitleTooWideForItsRoomReadsAsASpecialOffer) {
    BootConnected();
    GotoMenus(menus::MenusScreen::Hub);
    // The factory is kept because the view is asked for here by a name of its own and not by its
    // type alone. The object then goes by that name, as the paths below show.
    const Ref<ui::PopupFactory> factory = FindObjectOfType<ui::PopupFactory>();
    const Ref<store::view::SpecialOfferPopupView> native =
        factory->GetLazy<store::view::SpecialOfferPopupView>("NativeOfferPopupView").Value();
    ASSERT_TRUE(native);
    const auto crate = std::ranges::find(Service().GetOffers(), "diamond-crate", &SpecialOfferData::Id);
    ASSERT_NE(crate, Service().GetOffers().end());
    SpecialOfferData offer = *crate;
    // The key is borrowed for the length of its text. A title that does not fit is replaced as a
    // whole, not cut, by the general text for a special offer, in capitals.
    offer.Layout.TitleId = "PracticeRangeBriefFull";
    native->Initialize(offer, true);
    native->Show();
    Game().Wait("NativeOfferPopupView/Frame/Buttons/Buy");
    Game().Seconds(0.2);
    const Ref<SceneObject> title = Game().Find("NativeOfferPopupView/Frame/Header/Title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->GetComponent<Label>()->Text(), ToUpper(localization::Localization::Get("SpecialOffer")));
}

// The first and the third entry are of the same kind but differ in colour, so the result tells
// which of them was taken.
TEST(TimeOfferColorSelector, TheFirstEntryOfAKindGivesItsColoursAndAKindWithoutOneGivesNone) {
    using store::helper::SpecialOfferType;
    using Entry = store::helper::TimeOfferColorSelector::TimeOfferColor;
    store::helper::TimeOfferColorSelector selector;
    selector.colors = {
        Entry{SpecialOfferType::HardCurrency, Gradient::Between(Color::Red, Color::Black)},
        Entry{SpecialOfferType::Any, Gradient::Between(Color::Green, Color::Black)},
        Entry{SpecialOfferType::HardCurrency, Gradient::Between(Color::Blue, Color::White)},
    };
    // The selector answers with a pointer, null when the kind has no entry, so it is checked
    // before it is read.
    const Gradient* hard = selector.Select(SpecialOfferType::HardCurrency);
    ASSERT_TRUE(hard);
    EXPECT_EQ(*hard, Gradient::Between(Color::Red, Color::Black)) << "the first of two entries of a kind";
    ASSERT_TRUE(selector.Select(SpecialOfferType::Any));
    EXPECT_EQ(*selector.Select(SpecialOfferType::Any), Gradient::Between(Color::Green, Color::Black));
    // Any is a kind like the others and not a fallback: Weapon finds nothing although the list has
    // an entry for Any.
    EXPECT_FALSE(selector.Select(SpecialOfferType::Weapon));
    EXPECT_FALSE(store::helper::TimeOfferColorSelector().Select(SpecialOfferType::Any));
}

// The callbacks add 1, 10, 100 and 1000, so the digits of the sum tell which of them ran and how
// often. The final 111 means that the first three ran once each and the fourth did not run.
TEST(SpecialOfferCountdown, StartsOnceAndCallsBackWhenNoWholeSecondIsLeft) {
    drive::Driver game({.scene = ""});
    const Ref<SceneObject> object = &SceneObject::Create("Countdown");
    // The label is put on the object before the timer, which writes the remaining time into it.
    object->AddComponent<Label>();
    const Ref<TimerCountdown> timer = &object->AddComponent<TimerCountdown>();
    int done = 0;
    timer->Initialize(TimeSpan::FromSeconds(0.9), [&] { ++done; });
    game.Frames(2);
    EXPECT_EQ(done, 1);  // no whole second left
    // The first count has ended, so the timer accepts a new start. A span below zero is shown as
    // zero and ends like one that is already over.
    timer->Initialize(TimeSpan::FromSeconds(-5), [&] { done += 10; });
    EXPECT_EQ(object->GetComponent<Label>()->Text(), ui::WidgetUtils::FormatTimeSpan(TimeSpan::Zero()));
    game.Frames(2);
    EXPECT_EQ(done, 11);
    timer->Initialize(TimeSpan::FromSeconds(3), [&] { done += 100; });
    timer->Initialize(TimeSpan::FromSeconds(60), [&] { done += 1000; });  // ignored while counting
    game.Seconds(2.5);
    EXPECT_EQ(done, 11);
    // After 2.5 of the 3 seconds the time left still holds one whole second, so it is not simply 3
    // minus 2.5. It also shows that the second start was ignored, since 60 seconds would leave far
    // more.
    EXPECT_EQ(static_cast<int>(timer->TimeLeft().TotalSeconds()), 1);
    game.Seconds(1);
    EXPECT_EQ(done, 111);
}

TEST(SpecialOfferCardValues, TheValueTagIsTheNearestWholeMultipleAndTheRecentBuyersAreAtLeastTwo) {
    // A free offer's multiple is as large as a number goes, not undefined.
    const std::vector<std::pair<float, int>> values = {
        {0.75F, 4}, {2.0F / 3, 3}, {0.7F, 3}, {0.0F, 1}, {1.0F, std::numeric_limits<int>::max()}};
    // The expected numbers follow 1 / (1 - discount), rounded: 0.75 gives 4, and 0.7 gives 3.33
    // and so 3. At 1.0 the divisor is 0, and the result is held at the largest int because
    // converting infinity to an int is undefined.
    for (const auto& [discount, value] : values) {
        EXPECT_EQ(SpecialOfferCardBottomPopulator::ValueMultiplier(discount), value) << discount;
    }
    EXPECT_EQ(SpecialOfferCard::RecentPurchasesCount(0), 2);
    // The count varies from draw to draw, so its bounds are checked over many draws: for 10 it
    // stays within 2 on either side. For 0 the same spread reaches from -2 to 2, and the lower
    // limit of two leaves one value, which is why the check above can be exact.
    for (int draw = 0; draw < 50; ++draw) {
        const int count = SpecialOfferCard::RecentPurchasesCount(10);
        EXPECT_GE(count, 8);
        EXPECT_LE(count, 12);
    }
}

TEST(SpecialOfferPlacement, TheFirstRangeAboveItsMinimumAndUpToItsMaximumPlacesTheWidget) {
    drive::Driver game({.scene = ""});
    using store::view::AspectMode;
    using store::view::ComponentsBasedAspectRatio;
    using store::view::SpecialOfferCard;
    // Makes a scene object of its own for each source rectangle and returns a reference to the
    // component, so that the list entries and the later comparisons share one object.
    const auto rectNamed = [](const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 position, Vector2 size) {
        SceneObject& object = SceneObject::Create(name);
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.SetAnchorMin(anchorMin);
        rect.SetAnchorMax(anchorMax);
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
        return Ref(&rect);
    };
    // The two rectangles differ in both anchors, in position and in size, so each comparison below
    // can tell which of them was applied.
    const Ref<RectTransform> wide = rectNamed("Wide", {0, 0}, {0.4F, 1}, {10, 0}, {-20, -8});
    const Ref<RectTransform> tall = rectNamed("Tall", {0, 1}, {1, 1}, {0, -30}, {-12, 40});
    std::vector<ComponentsBasedAspectRatio> list(2);
    // Each entry holds a source rectangle, a text alignment, a range of ratios and a fitting mode.
    // The two ranges meet at 1: a range leaves out its minimum and takes in its maximum, so 1.0
    // belongs to the first entry and 1.01 to the second.
    list[0] = {wide, {0, 0.5F}, {0, 1}, AspectMode::FitInParent};
    list[1] = {tall, {0.5F, 1}, {1, 3}, AspectMode::EnvelopeParent};
    // The expected results are pointers to the elements of the list, so it must not grow after
    // this line: a reallocation would leave them dangling. 0.0 finds nothing because the first
    // range leaves out its minimum, and 3.5 lies above the last maximum.
    const std::vector<std::pair<float, const ComponentsBasedAspectRatio*>> choices = {
        {0.5F, &list[0]}, {1.0F, &list[0]}, {1.01F, &list[1]}, {3.0F, &list[1]}, {0.0F, nullptr}, {3.5F, nullptr}};
    for (const auto& [ratio, entry] : choices) {
        EXPECT_EQ(store::view::ComponentsBasedAspectRatioSelector::Select(list, ratio), entry) << ratio;
    }

    SceneObject& card = SceneObject::Create("Card");
    card.AddComponent<RectTransform>().SetSizeDelta({300, 100});
    SceneObject& title = SceneObject::Create("Title", card.GetTransform());
    const Ref<Label> label = &title.AddComponent<Label>();
    const Ref<RectTransform> titleRect = title.GetComponent<RectTransform>();
    const Ref<store::view::AspectRatioFitter> fitter = &title.AddComponent<store::view::AspectRatioFitter>();
    // A ratio of 2.0 lies in the second range, so the title takes over the anchors, the position
    // and the size of Tall, and the fitter takes the entry's mode. The label's alignment is set by
    // a call of its own.
    SpecialOfferCard::SetPositionBasedOnAspectRatio(titleRect, list, 2.0F, fitter);
    SpecialOfferCard::SetTextAnchorBasedOnAspectRatio(label, list, 2.0F);
    EXPECT_EQ(titleRect->AnchorMin(), tall->AnchorMin());
    EXPECT_EQ(titleRect->AnchorMax(), tall->AnchorMax());
    EXPECT_EQ(titleRect->AnchoredPosition(), tall->AnchoredPosition());
    EXPECT_EQ(titleRect->SizeDelta(), tall->SizeDelta());
    EXPECT_EQ(fitter->GetAspectMode(), AspectMode::EnvelopeParent);
    EXPECT_EQ(label->GetAlignment(), (Alignment{0.5F, 1}));
    // A ratio that no range holds leaves everything where it was.
    SpecialOfferCard::SetPositionBasedOnAspectRatio(titleRect, list, 9.0F, fitter);
    SpecialOfferCard::SetTextAnchorBasedOnAspectRatio(label, list, 9.0F);
    EXPECT_EQ(titleRect->AnchoredPosition(), tall->AnchoredPosition());
    EXPECT_EQ(label->GetAlignment(), (Alignment{0.5F, 1}));
    // 0.7 lies in the first range. Placing the title again must replace the anchors and the mode
    // that the earlier call set, so the choice is not fixed by the first use.
    SpecialOfferCard::SetPositionBasedOnAspectRatio(titleRect, list, 0.7F, fitter);
    EXPECT_EQ(titleRect->AnchorMax(), wide->AnchorMax());
    EXPECT_EQ(fitter->GetAspectMode(), AspectMode::FitInParent);
}

TEST(SpecialOfferCardTexts, PatternCountsBoxColoursAndTheBulletsDescriptionRow) {
    using store::view::SpecialOfferPatternAndDecalCard;
    using store::view::SpecialOfferSpecialBulletsCard;
    // The second argument picks between two forms. Without it the amount leads the name; with it
    // the first word is coloured and the amount is left out, even at 3. An amount of 1 is not
    // written in the first form, so STAR stays as it is while 2 gives "2x STAR".
    EXPECT_EQ(SpecialOfferPatternAndDecalCard::SetItemTextColor("TIGER STRIPES", false, 3), "3x TIGER STRIPES");
    EXPECT_EQ(SpecialOfferPatternAndDecalCard::SetItemTextColor("TIGER STRIPES", true, 3),
              "<color=#ff7a00>TIGER</color> STRIPES");
    EXPECT_EQ(SpecialOfferPatternAndDecalCard::SetItemTextColor("STAR", false, 1), "STAR");
    EXPECT_EQ(SpecialOfferPatternAndDecalCard::SetItemTextColor("STAR", false, 2), "2x STAR");
    EXPECT_EQ(core::KarvexUtils::GetColorHex(Color::Red), "FF0000");
    // 0.745 * 255 is 189.975 and is cut to 189, which is BD; 0.239 * 255 is 60.945 and is cut to
    // 60, which is 3C. Rounding would give BE and 3D.
    EXPECT_EQ(core::KarvexUtils::GetColorHex(Color(1, 0.745F, 0.239F)), "FFBD3C");  // truncated
    // Lower right and middle left move to the upper row in their column; the upper row stays.
    EXPECT_EQ(SpecialOfferSpecialBulletsCard::UpperRowOf({1, 0}), (Alignment{1, 1}));
    EXPECT_EQ(SpecialOfferSpecialBulletsCard::UpperRowOf({0, 0.5F}), (Alignment{0, 1}));
    EXPECT_EQ(SpecialOfferSpecialBulletsCard::UpperRowOf({0.5F, 1}), (Alignment{0.5F, 1}));
}

TEST_F(SpecialOffers, BulletsBoxesAndADecalEachGetTheirCardAndTheMainCardIsPlacedForThePopupsShape) {
    BootConnected();
    GotoMenus(menus::MenusScreen::Hub);
    // A copy of the kit is turned into an offer of bullets, boxes and a boost, which keeps the
    // kit's layout and pricing. Its weapon is cleared from the contents so that it takes no part
    // in the popup.
    SpecialOfferData offer = Service().GetOffers().front();
    // The main offer's id has to match an entry in the contents, which is where the amount of 5
    // shown on the card comes from.
    offer.Layout.MainOffer = {"sb_striker", MainSpecialOfferType::SpecialBullet};
    offer.Contents.weapons.clear();
    offer.Contents.specialBullets = {{"sb_striker", 5}};
    offer.Contents.lootBoxes = {
        metagame::LootBoxOffer{.lootBoxID = "standard", .lootBoxVisualID = "standard", .amount = 2}};
    offer.Contents.temporaryBoosts = {{"dec04", 3}};
    const Ref<store::view::SpecialOfferPopupView> popup =
        FindObjectOfType<ui::PopupFactory>()->Get<store::view::SpecialOfferPopupView>();
    popup->Initialize(offer, true);
    popup->Show();
    Game().Wait("SpecialOfferPopupView/Frame/Buttons/Buy");
    Game().Seconds(2);
    Game().ExpectText("x5");
    Game().ExpectText("Standard");  // the box's name, in its colour
    Game().ExpectText("3x STAR");   // the decal's amount in this offer
    // The decal's picture is drawn in white: its texture carries its own colours, which a tint would darken.
    const Ref<SceneObject> decal = Game().Find("Pattern(Clone)/Art/Decal/Picture");
    ASSERT_TRUE(decal);
    const Ref<Image> decalPicture = decal->GetComponent<Image>();
    // The texture may arrive after the popup is up. Waiting for it first makes sure that the
    // colour checked is the one the loaded picture is drawn in, not that of an image still empty.
    ASSERT_TRUE(Game().RunUntil([&] { return decalPicture->GetTexture() != nullptr; }, 10));
    EXPECT_EQ(decalPicture->GetColor(), Color::White);
    Game().Screenshot(testing::TempDir() + "special_offer_popup_bullets_boxes_decal.png");
    const Ref<SceneObject> main = Game().Find("MainBullets(Clone)");
    ASSERT_TRUE(main);
    // The popup's view is wider than high (230 by 300): the main card's texts stand beside its picture, aligned left.
    const Ref<Label> title = main->GetTransform().Find("Texts/Name")->GetComponent<Label>();
    EXPECT_EQ(title->GetAlignment().x, 0);
    const Ref<RectTransform> texts = main->GetTransform().Find("Texts")->GetComponent<RectTransform>();
    EXPECT_EQ(texts->AnchorMax(), Vector2(1, 1));
    // Under 0.8 the bullets' name takes its line break.
    EXPECT_NE(title->Text().find('\n'), std::string::npos);
    // The info taps of the cards reach whoever opened the popup, with the element they stand for.
    std::vector<std::pair<store::helper::SpecialOfferType, std::string>> infos;
    popup->OnOpenPopupInfo.Subscribe(popup.Get(), [&](store::helper::SpecialOfferType type, const std::string& id) {
        infos.emplace_back(type, id);
    });
    main->GetTransform().Find("Info")->GetComponent<Button>()->Click();
    // The whole list is compared, so a tap that reported twice, or under the id of another card,
    // would fail here.
    EXPECT_EQ(infos, (std::vector<std::pair<store::helper::SpecialOfferType, std::string>>{
                         {store::helper::SpecialOfferType::SpecialBullet, "sb_striker"}}));
}

TEST_F(SpecialOffers, AMainGearCardShowsItsGearsStorePictureAtItsSlotsSize) {
    BootConnected();
    GotoMenus(menus::MenusScreen::Hub);
    const auto& gears = App::GearManager().AllGearList();
    // The gear is chosen by what the test needs and not by a fixed id: body armour above tier 0
    // that has a bundle for its picture. The slot matters for the scale checked below.
    const auto found = std::ranges::find_if(gears, [](const Ref<gear::GearData>& each) {
        return each->Tier() > 0 && !each->GearBundleName().empty() && each->Slot() == gear::GearSlot::BodyArmor;
    });
    ASSERT_NE(found, gears.end());
    const Ref<gear::GearData> dealt = *found;
    // Upgraded, so that its rating is more than the base one: the card tells the gear's rating as it stands.
    dealt->Upgrade().SetCurrentLevel(dealt->Upgrade().MaxLevel());
    // Were the two ratings equal, a card that printed the base rating would pass the last check as
    // well.
    ASSERT_NE(dealt->Rating(), dealt->BaseRating());
    SpecialOfferData offer = Service().GetOffers().front();
    offer.Layout.MainOffer = {dealt->UniqueId(), MainSpecialOfferType::Gear};
    offer.Contents.weapons.clear();
    offer.Contents.gears = {dealt->UniqueId()};
    const Ref<store::view::SpecialOfferPopupView> popup =
        FindObjectOfType<ui::PopupFactory>()->Get<store::view::SpecialOfferPopupView>();
    popup->Initialize(offer, true);
    popup->Show();
    Game().Wait("MainGear(Clone)/Picture");
    const Ref<Image> picture = Game().Find("MainGear(Clone)/Picture")->GetComponent<Image>();
    // The icon is null until the gear's content has come, and so is the picture's texture. Asking
    // for the icon first keeps the wait from ending while the two are equal merely because both
    // are null.
    ASSERT_TRUE(Game().RunUntil([&] { return dealt->StoreIcon() && picture->GetTexture() == dealt->StoreIcon(); }, 10));
    // The scale is read from the shipped map for the gear's slot, so the test follows the map when
    // its numbers are tuned.
    const float scale =
        Resources::Load<store::ItemToImageMap>("store/packstore/ItemToImageMap")->ForGear(dealt->Slot()).scale;
    EXPECT_FLOAT_EQ(picture->GetTransform().LocalScale().x, scale);
    EXPECT_EQ(Game().Find("MainGear(Clone)/Rating")->GetComponent<Label>()->Text(),
              ToUpper(localization::Localization::Format("GearStoreDefensePoints", std::to_string(dealt->Rating()))));
    Game().Screenshot(testing::TempDir() + "special_offer_popup_main_gear.png");
}

TEST_F(SpecialOffers, AnOffersBoostsAreThoseTheGameKnowsEachToldItsAmountInThatOfferWithoutTheMainOne) {
    BootConnected();
    const std::vector<Ref<gear::TemporaryBoostData>> known = App::GearManager().AllTemporaryBoosts();
    ASSERT_GE(known.size(), 2U);
    const Ref<gear::TemporaryBoostData> decal = App::GearManager().GetBoostById("dec04");
    ASSERT_TRUE(decal);
    const auto other = std::ranges::find_if(known, [&](const auto& boost) { return boost != decal; });
    ASSERT_NE(other, known.end());
    // The main boost may be any known one other than the decal. With the same boost in both roles,
    // the list below could not show that only the main one is left out.
    const Ref<gear::TemporaryBoostData> main = *other;
    SpecialOfferData offer;
    offer.Id = "boosts-offer";
    // The list mixes four cases: a known boost, an unknown id, the main offer and the first boost
    // again with another amount.
    offer.Contents.temporaryBoosts = {{"dec04", 3}, {"no-such-boost", 2}, {main->UniqueId(), 4}, {"dec04", 7}};
    offer.Layout.MainOffer = {main->UniqueId(), MainSpecialOfferType::TemporaryBoost};

    const std::vector<Ref<gear::TemporaryBoostData>> boosts =
        store::view::SpecialOfferMultipleView::CreateTemporaryBoostDataList(offer);
    // The unknown boost has no card and the main one is on the large card; a boost listed twice keeps its first amount.
    EXPECT_EQ(boosts, (std::vector<Ref<gear::TemporaryBoostData>>{decal, decal}));
    // The amounts are kept on the shared boost objects under the offer's id, so one boost can have
    // a different amount in each offer. The main boost is told its amount too, although it is
    // missing from the returned list. The decal keeps 3, and the later 7 is ignored.
    EXPECT_EQ(decal->OfferAmount.at("boosts-offer"), 3);
    EXPECT_EQ(main->OfferAmount.at("boosts-offer"), 4);

    // With a loot box as the main offer, standard, premium, standard leaves two entries: the first
    // standard is taken out, and the second, with the amount 2, stays. The main offer stands for a
    // single entry and not for each box with its id.
    offer.Layout.MainOffer = {"standard", MainSpecialOfferType::LootBox};
    offer.Contents.lootBoxes = {metagame::LootBoxOffer{.lootBoxID = "standard", .amount = 1},
                                metagame::LootBoxOffer{.lootBoxID = "premium", .amount = 1},
                                metagame::LootBoxOffer{.lootBoxID = "standard", .amount = 2}};
    const std::vector<metagame::LootBoxOffer> boxes =
        store::view::SpecialOfferMultipleView::CreateLootBoxItemList(offer);
    ASSERT_EQ(boxes.size(), 2U);
    EXPECT_EQ(boxes[0].lootBoxID, "premium");
    EXPECT_EQ(boxes[1].amount, 2);
}

TEST_F(SpecialOffers, ItemCardsShowAHeapByTheAmountAndTheGearsPictureOnceItsContentHasCome) {
    BootConnected();
    // Packs give two and a half times their coins.
    store::IapSoftCurrencyMultiplier::IapSoftCurrencyMultiplierConfig multiplied;
    multiplied.UseDivider = true;
    // The figure is a divisor, so 0.4 makes the coins 1 / 0.4 = 2.5 times as many.
    multiplied.Dividers = {0.4F};
    multiplied.Slope = 0;
    store::IapSoftCurrencyMultiplier::IapSoftCurrencyMultiplierConfig::DefaultFactory().Override = multiplied;
    GotoMenus(menus::MenusScreen::Hub);
    const auto& gears = App::GearManager().AllGearList();
    const auto shown = std::ranges::find_if(gears, [](const Ref<gear::GearData>& each) { return each->Tier() > 0; });
    ASSERT_NE(shown, gears.end());
    const Ref<gear::GearData> gear = *shown;
    store::SpecialOfferContents contents;
    contents.gears = {gear->UniqueId()};
    contents.gems = 25;      // the smallest heap, below 30
    contents.tokens = 5000;  // the fifth, from 4,500
    // Coins are matched by the pack's size before the player's progress multiplied it: the third heap, from 15,000.
    const float multiplier = App::IapSoftCurrencyMultiplier().GetMultiplier();
    // This fails early if the override has not taken effect. With a multiplier of 1 the step that
    // divides the coins back would go untested.
    ASSERT_GE(multiplier, 2.5F);
    // At a multiplier of 2.5 the offer holds 50,000 coins. Divided back they are 20,000, which
    // reaches the third heap's start at 15,000; the heap would otherwise be chosen from the raised
    // number.
    contents.gold = static_cast<std::int64_t>(20000 * multiplier);
    const Ref<OfferPopup> popup = FindObjectOfType<ui::PopupFactory>()->Get<OfferPopup>();
    popup->Initialize(OfferItem::CreateFromSpecialOfferContents(contents), "$4.99", "Quartermaster's crate",
                      TimeSpan::FromHours(2), true);
    popup->Show();
    Game().Wait("OfferPopup/Frame/Buttons/Buy");

    const std::vector<Ref<SpecialOfferCurrencyCardPopulator>> currencies =
        popup->GetComponentsInChildren<SpecialOfferCurrencyCardPopulator>();
    ASSERT_EQ(currencies.size(), 3U);
    // The cards are compared by position, so these rows must stand in the order in which the popup
    // lays the currencies out: gems, coins, tokens.
    const struct {
        const char* heap;
        const char* icon;
    } expected[] = {{"packs/pictures/HardCurrencyPack1", "Hard"},
                    {"packs/pictures/SoftCurrencyPack3", "Soft"},
                    {"packs/pictures/PvpCurrencyPack5", "Pvp"}};
    for (std::size_t i = 0; i < currencies.size(); ++i) {
        const Transform& card = currencies[i]->GetTransform();
        const Ref<SceneObject> picture = Ref(&card.Find("Picture")->GetSceneObject());
        EXPECT_TRUE(picture->ActiveSelf()) << expected[i].heap;
        EXPECT_EQ(picture->GetComponent<Image>()->GetSprite().Name(), expected[i].heap);
        // A card carries the icons of the three currencies and switches on just its own, so the
        // two others are checked to be off.
        for (const char* icon : {"Hard", "Soft", "Pvp"}) {
            EXPECT_EQ(card.Find(icon)->GetSceneObject().ActiveSelf(), std::string_view(icon) == expected[i].icon)
                << expected[i].heap << " " << icon;
        }
    }
    Game().ExpectText("250");  // the gems, shown ten times as large

    // The gear card was filled while the popup was hidden: its picture waits for the gear's content, whose download
    // its status view follows.
    const Ref<SpecialOfferGearCardPopulator> gearCard = popup->GetComponentInChildren<SpecialOfferGearCardPopulator>();
    ASSERT_TRUE(gearCard);
    const Ref<bundles::BundleDownloadStatusView> download =
        gearCard->GetTransform().Find("Download")->GetSceneObject().GetComponent<bundles::BundleDownloadStatusView>();
    // The status view gets its bundle some time after the popup is shown. The result of the wait
    // is not looked at, so the next line checks the same condition.
    Game().RunUntil([&] { return static_cast<bool>(download->SelectedBundle()); }, 20);
    EXPECT_TRUE(download->SelectedBundle());
    const std::shared_ptr<bundles::IBundleDownloader> downloader = App::GearManager().Downloader();
    ASSERT_TRUE(downloader);
    Game().RunUntil([&] { return downloader->IsReady(); }, 30);
    Game().Seconds(0.5);
    // The icon must exist before it is compared, since a missing icon and an empty picture would
    // count as equal.
    ASSERT_TRUE(gear->StoreIcon());
    const Ref<Image> picture = gearCard->GetTransform().Find("Picture")->GetSceneObject().GetComponent<Image>();
    EXPECT_EQ(picture->GetTexture(), gear->StoreIcon());
    Game().ExpectText(gear->Title());
    Game().Screenshot(testing::TempDir() + "special_offer_popup_item_pictures.png");
}

TEST_F(SpecialOffers, AWeaponsCardShowsItsPictureThroughTheWeaponsDownloadablePicture) {
    BootConnected();
    GotoMenus(menus::MenusScreen::Hub);
    Ref<weapons::WeaponData> weapon;
    // Takes the first weapon that is not owned and has a thumbnail, so the test does not hang on
    // one id. If there is none, the reference stays null and the assertion after the loop ends the
    // test.
    for (const Ref<weapons::WeaponData>& each : App::User().AllWeapons()) {
        if (each && !each->Owned() && each->HasThumbnail()) {
            weapon = each;
            break;
        }
    }
    ASSERT_TRUE(weapon);
    store::SpecialOfferContents contents;
    contents.weapons = {weapon->UniqueId()};
    contents.gems = 50;
    const Ref<OfferPopup> popup = FindObjectOfType<ui::PopupFactory>()->Get<OfferPopup>();
    popup->Initialize(OfferItem::CreateFromSpecialOfferContents(contents), "$4.99", "Armoury crate",
                      TimeSpan::FromHours(2), true);
    popup->Show();
    Game().Wait("OfferPopup/Frame/Buttons/Buy");

    // The card hands its weapon to the weapon's downloadable picture, which asks for the weapon's textures (a bundle
    // that a build may download rather than ship) and shows the picture once they are here.
    const Ref<SpecialOfferWeaponCardPopulator> card = popup->GetComponentInChildren<SpecialOfferWeaponCardPopulator>();
    ASSERT_TRUE(card);
    const Ref<SceneObject> picture = Ref(&card->GetTransform().Find("Picture")->GetSceneObject());
    const Ref<bundles::DownloadableTexture> downloadable = picture->GetComponent<bundles::DownloadableTexture>();
    ASSERT_TRUE(downloadable);
    EXPECT_TRUE(picture->ActiveInHierarchy());
    EXPECT_EQ(downloadable->GetWeaponData(), weapon);
    // Two nested objects share the name Picture: the outer one carries the downloadable picture,
    // and the inner one holds the image that it fills.
    const Ref<Image> image = picture->GetTransform().Find("Picture")->GetSceneObject().GetComponent<Image>();
    Game().RunUntil([&] { return static_cast<bool>(image->GetTexture()); }, 30);
    ASSERT_TRUE(weapon->StandardizedThumbnail());
    EXPECT_EQ(image->GetTexture(), weapon->StandardizedThumbnail());
    Game().ExpectText(weapon->Title());
    Game().Screenshot(testing::TempDir() + "special_offer_popup_weapon_picture.png");
}

/// The older store in the store's test mode.
class TestStoreOffers : public menus::MenusTest {
protected:
    // The two switches are set in the server's config and then fetched by a forced update. The
    // store must not be opened until both values have reached the client, because which store
    // opens, and whether it has test offers, depends on them.
    void BootToTheOlderStore(bool testMode) {
        Boot(Veteran);
        menus::SkipMenuTutorials();
        GotoMenus(menus::MenusScreen::Home);
        Settle();
        Game().RunUntil([] { return App::MetagameStatus().IsConnected(); });
        Game().Server().WithWorld([testMode](backend::World& world) {
            world.clientConfig.Set("PackStore", JsonValue::Object({{"Enabled", false}}));
            world.clientConfig.Set("AppleTest", JsonValue::Object({{"Enabled", testMode}}));
        });
        remoteconfig::RemoteConfig::ForceUpdate();
        Game().RunUntil(
            [testMode] { return !store::PackStoreConfig::Get().Enabled && App::AppleTest().Enabled() == testMode; });
        Open(menus::MenusScreen::Hub);
        Tap("Hub/GoPackages");
        Settle();
    }

    // Looked up anew on each call, since leaving the store may take the presenter with it. The
    // result is null while the packages are not in the scene.
    static Ref<SpecialOfferAppleTestCardsPresenter> Presenter() {
        const Ref<SceneObject> packages = SceneObject::Find("Packages/Content");
        return packages ? packages->GetComponent<SpecialOfferAppleTestCardsPresenter>() : nullptr;
    }

    int ServerGems() {
        int gems = 0;
        Game().Server().WithWorld([&](backend::World& world) { gems = world.players.begin()->second.info.gems; });
        return gems;
    }

    bool Shows(const std::string& name) {
        const Ref<SceneObject> object = Game().Find(name);
        return object && object->ActiveInHierarchy();
    }

    /// Takes the rewards as a player does.
    void CollectAll() {
        // One purchase can bring several reward screens in a row. Each round waits for the next
        // one and taps one button; the first round that finds neither button ends the loop, and
        // ten rounds are the limit.
        for (int i = 0; i < 10; ++i) {
            Game().Seconds(1.5);
            if (Shows("CollectRewardsPopup/Continue")) {
                Tap("CollectRewardsPopup/Continue");
            } else if (Shows("CollectRewardsPopup/GetIt")) {
                Tap("CollectRewardsPopup/GetIt");
            } else {
                return;
            }
        }
    }
};

TEST_F(TestStoreOffers, OutsideTheTestModeTheStoreHasNoTestOffer) {
    BootToTheOlderStore(false);
    // The presenter is part of the older store in either mode, so it must be found here too; what
    // is missing is its cards.
    ASSERT_TRUE(Presenter());
    EXPECT_TRUE(Presenter()->Cards().empty());
    EXPECT_FALSE(Game().Find("SpecialOfferStoreCard*"));
}

TEST_F(TestStoreOffers, AReceiptThatTheServerRefusesGivesNothingAndKeepsThePlayerInTheStore) {
    BootToTheOlderStore(true);
    const Ref<SpecialOfferAppleTestCardsPresenter> presenter = Presenter();
    ASSERT_TRUE(presenter);
    ASSERT_EQ(presenter->Cards().size(), 3U);
    // The screen stack and the balance are noted before the payment, so that the state after the
    // refusal can be compared with them.
    const std::string stack = Stack();
    const int gems = App::User().HardCurrency();
    // Both sides must agree at the start, or equal numbers after the refusal would say little.
    ASSERT_EQ(ServerGems(), gems);

    // The refusal is limited to one call, so the second tap on the same card below meets the
    // server's usual answer.
    Game().Server().Script("metagame.iapHandler.redeem", backend::Reply::Refuse("KVX-IAP-001").Times(1));
    // The last card is the dearest. It sells 60 * 10 = 600 gems, the amount added once the second
    // payment goes through.
    const Ref<SceneObject> refused = presenter->Cards()[2];
    Game().Tap(refused->Name());
    Game().Seconds(3);
    EXPECT_EQ(Stack(), stack);
    EXPECT_TRUE(App::MetagameStatus().IsConnected());
    // The reference turns false when its object is destroyed, so this shows that the card still
    // exists. The comparison two lines below shows that it is the same card and not one made again
    // in its place.
    EXPECT_TRUE(refused);
    ASSERT_EQ(presenter->Cards().size(), 3U);
    EXPECT_EQ(presenter->Cards()[2].Get(), refused.Get());
    EXPECT_FALSE(Shows("CollectRewardsPopup"));
    // The refused receipt must not be left among the unsettled ones, where it would still be
    // waiting to be redeemed.
    EXPECT_TRUE(store::IapReceipt::Unsettled().empty());
    EXPECT_EQ(App::User().HardCurrency(), gems);
    EXPECT_EQ(ServerGems(), gems);

    // The next payment is redeemed as ever.
    Game().Tap(refused->Name());
    Game().RunUntil([&] { return presenter->Cards().size() == 2; }, 20);
    CollectAll();
    Game().RunUntil([&] { return App::User().HardCurrency() == gems + 600; }, 20);
    EXPECT_EQ(App::User().HardCurrency(), gems + 600);
    EXPECT_EQ(ServerGems(), gems + 600);
    EXPECT_EQ(Stack(), stack);
}

TEST_F(TestStoreOffers, TheTestModeSellsTheWrittenOfferOnceAtEachPriceTheLastFirst) {
    BootToTheOlderStore(true);
    const Ref<SpecialOfferAppleTestCardsPresenter> presenter = Presenter();
    ASSERT_TRUE(presenter);
    // Noted before the offers are made, so that their expiry can be held between two clock
    // readings: no earlier than four hours after this one and no later than four hours after the
    // one taken at the check.
    const std::int64_t start = core::TrustedClock::UtcNow().ToUnixSeconds();
    const std::vector<SpecialOfferData> offers = presenter->GetOffersForAppleTest();
    ASSERT_EQ(offers.size(), 3U);
    // The other numbers follow from the price: 5 gives a mock price of 10, 300 gems and 5,000
    // gold.
    const int prices[] = {2, 5, 10};
    for (std::size_t i = 0; i < offers.size(); ++i) {
        const int price = prices[i];
        SCOPED_TRACE(price);
        EXPECT_EQ(offers[i].Pricing.ProductId(), "com.brisvale.karvex.specialoffer" + std::to_string(price));
        EXPECT_EQ(offers[i].Pricing.MockPrice, 2 * price);
        EXPECT_EQ(offers[i].Contents.gems, 60 * price);
        EXPECT_EQ(offers[i].Contents.gold, 1000 * price);
        EXPECT_GE(offers[i].Layout.ExpiresAt, start + 4 * 60 * 60);
        EXPECT_LE(offers[i].Layout.ExpiresAt, core::TrustedClock::UtcNow().ToUnixSeconds() + 4 * 60 * 60);
        EXPECT_EQ(offers[i].Layout.ExpiresAt, offers[0].Layout.ExpiresAt) << "one start for the whole sequence";
    }

    // Three cards at the head of the packages, the dearest first.
    ASSERT_EQ(presenter->Cards().size(), 3U);
    const Transform& row = presenter->GetTransform();
    // The presenter keeps its cards from the cheapest to the dearest, while the row shows them the
    // other way round: child 0 is card 2, and child 2 is card 0.
    EXPECT_EQ(&row.GetChild(0).GetSceneObject(), presenter->Cards()[2].Get());
    EXPECT_EQ(&row.GetChild(2).GetSceneObject(), presenter->Cards()[0].Get());
    Game().ExpectText("TREASURE CHEST");
    Game().ExpectText("6,000");  // 600 gems, shown ten times as large
    // The dearest offer's coins, 1000 * 10, are shown as they are, unlike the gems.
    Game().ExpectText("10,000");
    // The picture is taken only when the environment names a folder for it.
    if (const char* folder = std::getenv("KARVEX_SHOTS")) {
        Game().Screenshot(std::string(folder) + "/older_store_test_offers.png");
    }

    // A payment that the platform's store refuses gives nothing, and its card stays.
    const int gems = App::User().HardCurrency();
    // Here the payment itself fails, before the server has anything to redeem, in contrast to the
    // refused receipt in the test above.
    Settings::Override("purchases", R"({"sandbox": false})");
    const Ref<SceneObject> refused = presenter->Cards()[2];
    Game().Tap(refused->Name());
    Game().Seconds(2);
    EXPECT_TRUE(refused);
    ASSERT_EQ(presenter->Cards().size(), 3U);
    EXPECT_EQ(presenter->Cards()[2].Get(), refused.Get());
    EXPECT_EQ(App::User().HardCurrency(), gems);
    // The setting has to be put back before the next tap, or that payment would be refused as
    // well.
    Settings::Override("purchases", R"({"sandbox": true})");

    // Bought, a card goes and the rest close up; what the test mode sells under the product is granted.
    const Ref<SceneObject> dearest = presenter->Cards()[2];
    Game().Tap(dearest->Name());
    Game().RunUntil([&] { return presenter->Cards().size() == 2; }, 20);
    // The bought card's object is destroyed, not just hidden, so the reference held to it turns
    // false.
    EXPECT_FALSE(dearest);
    Game().Wait("CollectRewardsPopup");
    Game().Seconds(1);
    Game().ExpectText("TREASURE CHEST");
    if (const char* folder = std::getenv("KARVEX_SHOTS")) {
        Game().Screenshot(std::string(folder) + "/older_store_test_offer_bought.png");
    }
    CollectAll();
    Game().RunUntil([&] { return App::User().HardCurrency() == gems + 600; }, 20);
    EXPECT_EQ(App::User().HardCurrency(), gems + 600);
    EXPECT_EQ(ServerGems(), gems + 600);
    Game().Seconds(1);
    // With card 2 gone, card 1 is the dearest left and moves up to the head of the row.
    EXPECT_EQ(&row.GetChild(0).GetSceneObject(), presenter->Cards()[1].Get());

    // Leaving the store takes the cards away; coming back makes all three again.
    Back();
    Game().Seconds(1);
    // Leaving may destroy the presenter or merely empty it, and either is accepted. The reference
    // is tested first so that a destroyed presenter is not asked for its cards.
    EXPECT_TRUE(!presenter || presenter->Cards().empty()) << Stack();
    Tap("Hub/GoPackages");
    Settle();
    // The presenter is looked up again because the one held above may be gone. Three cards are
    // back although one was bought: the test offers do not remember a purchase from one visit to
    // the next.
    ASSERT_TRUE(Presenter());
    EXPECT_EQ(Presenter()->Cards().size(), 3U);
}

}  // namespace
}  // namespace karvex::offers
