#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "backend/backend.h"
#include "backend/script.h"
#include "backend/world.h"
#include "base/strings.h"
#include "engine/animation/animator.h"
#include "engine/content/resources.h"
#include "engine/device/settings.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/ui/motion/gradients.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/text/widget_utils.h"
#include "game/achievements/loginrewards/login_rewards_popup_view_controller.h"
#include "game/achievements/loginrewards/login_rewards_service.h"
#include "game/analytics/analytics.h"
#include "game/analytics/economy_analytics.h"
#include "game/analytics/offer_impression.h"
#include "game/analytics/pack_store_analytics.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/item_lookups.h"
#include "game/bundles/views/download_util.h"
#include "game/bundles/views/thumbnail_controllers.h"
#include "game/economy/currency/currency_bundle_provider.h"
#include "game/economy/currency/currency_service.h"
#include "game/economy/currency/generic_currency_service.h"
#include "game/economy/lootboxes/loot_box_service.h"
#include "game/economy/lootboxes/loot_box_utils.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/store/gear_store_widgets.h"
#include "game/gear/temporary_boost_data.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/metagame/handlers/store_handler.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/packs/store_mod_pack_data.h"
#include "game/mods/views/mod_3d_view.h"
#include "game/mods/views/special_bullet_info_popup.h"
#include "game/offers/piggybank/new_piggy_bank_interactor.h"
#include "game/offers/special/special_offer_dependencies_holder.h"
#include "game/profile/profile.h"
#include "game/store/feedback/limited_time_offer_feedback.h"
#include "game/store/multipliers.h"
#include "game/store/packstore/card.h"
#include "game/store/packstore/controllers/card_view_controller.h"
#include "game/store/packstore/daily_deals.h"
#include "game/store/packstore/daily_deals_repository.h"
#include "game/store/packstore/fixed_offer_spot.h"
#include "game/store/packstore/item_to_image_map.h"
#include "game/store/packstore/pack_store_config.h"
#include "game/store/packstore/pack_store_module.h"
#include "game/store/packstore/panel.h"
#include "game/store/packstore/panel_providers.h"
#include "game/store/packstore/price_formatter.h"
#include "game/store/packstore/purchase/purchase_components.h"
#include "game/store/packstore/purchase/purchase_event_hub.h"
#include "game/store/packstore/screens/pack_store_screens.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/store/packstore/store_service.h"
#include "game/store/packstore/views/card_views.h"
#include "game/store/packstore/views/pack_store_views.h"
#include "game/store/packstore/views/panel_views.h"
#include "game/store/packstore/views/special_offer_views.h"
#include "game/store/packstore/views/wonder_pack_deal_card_view.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/subscriptions/state/subscription_configs.h"
#include "game/subscriptions/subscription_interactors.h"
#include "support/framework/logged_events.h"
#include "support/game/menus_test.h"

namespace karvex::store {
namespace {

using menus::MenusScreen;

/// A connected veteran with gems to spend, on the home screen.
class PackStore : public menus::MenusTest {
protected:
    // The order matters: the tutorials are skipped before the home screen is asked for, and the
    // gems are set only after the game reports a connection, because SetGems writes to the
    // server's first player record as well as to the profile. Tests rely on both sides starting
    // from the same number, so that later sums such as 500 minus a price hold for the profile and
    // for ServerGems alike.
    void BootToHome(int gems = 500, drive::DriverOptions options = {}) {
        Boot(Veteran, std::move(options));
        menus::SkipMenuTutorials();
        GotoMenus(MenusScreen::Home);
        Settle();
        Game().RunUntil([] { return App::MetagameStatus().IsConnected(); });
        SetGems(gems);
        Game().Seconds(1);
    }

    /// The stand-in serves no special offer, so that the fallback deal takes the offers' place.
    void WithoutSpecialOffers() {
        // The empty answer is scripted before the load is started, so that this very load receives
        // it. Call this before OpenStore: the store chooses what fills the featured spot from the
        // offers held when it is built.
        Game().Server().Script("metagame.storeHandler.getOffers",
                               backend::Reply::Answer(JsonValue::Object({{"offers", JsonValue::Array()}})));
        App::ServicesProvider().GetStoreService().LoadOffers();
        Game().RunUntil([] { return App::ServicesProvider().GetStoreService().GetOffers().empty(); });
    }

    /// Each offer of the stand-in's catalogue of special offers changed by `edit`, from its next answer on.
    void EditServerOffers(const std::function<void(JsonValue&)>& edit) {
        // The loop takes each offer by value, hands it to the edit and gathers the results in a
        // new array, which then replaces the old one in the server's content. An edit that returns
        // early leaves its offer in the list unchanged. The game keeps the offers it fetched
        // earlier, so callers follow this with ReloadOffers.
        Game().Server().WithWorld([&](backend::World& world) {
            JsonValue catalogue = world.Content("backend/special_offers.json");
            JsonValue offers = JsonValue::Array();
            for (JsonValue offer : catalogue["offers"].Items()) {
                edit(offer);
                offers.Append(std::move(offer));
            }
            catalogue.Set("offers", std::move(offers));
            world.SetContent("backend/special_offers.json", std::move(catalogue));
        });
    }

    /// Loads the store's special offers again, and waits until they have come.
    void ReloadOffers() {
        StoreService& service = App::ServicesProvider().GetStoreService();
        // The handler is subscribed before the load starts, since an answer that came at once
        // would otherwise be missed and the wait would run on for nothing.
        bool loaded = false;
        const Subscription subscription = service.OnFetchSucceeded.Subscribe([&loaded] { loaded = true; });
        service.LoadOffers();
        Game().RunUntil([&] { return loaded; });
        // The handler writes to a local variable by reference, so it has to be gone before this
        // method returns; a later fetch would otherwise write to a dead stack slot.
        service.OnFetchSucceeded.Unsubscribe(subscription);
    }

    // Sets the balance on both sides, in the profile the screens read and in the record the server
    // charges. Setting one alone would let a purchase be offered on the client and refused by the
    // server, or the reverse. The server's map of players must not be empty, as its first entry is
    // dereferenced.
    void SetGems(int gems) {
        App::User().SetHardCurrency(gems);
        Game().Server().WithWorld([&](backend::World& world) { world.players.begin()->second.info.gems = gems; });
    }

    // Presents the store directly on the given category rather than through a button, so it does
    // not exercise the way in that a player takes. The extra second after settling lets the panels
    // finish building before a test looks for cards.
    void OpenStore(Category category) {
        PresentPackStore(Shell().ViewPresenter(), category);
        Settle();
        Game().Seconds(1);
    }

    // Does nothing unless the KARVEX_SHOTS environment variable names a folder, so ordinary runs
    // write no pictures. No test depends on the result.
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/" + name);
    }

    // The world can be reached only inside the callback, so the number is carried out through a
    // captured local. Comparing it with App::User().HardCurrency() is how tests show that a
    // purchase was charged by the server and not just displayed.
    int ServerGems() {
        int gems = 0;
        Game().Server().WithWorld([&](backend::World& world) { gems = world.players.begin()->second.info.gems; });
        return gems;
    }

    /// The pool's deals come six a day in turn, and the panel shows the first five beside the card of Premium: moves
    /// the clock on to a day that shows the deal.
    void ShowTheDayOfTheDeal(const std::string& key) {
        // Finds how many days to wait until the deal is among the day's first five. The loop takes
        // the day's first deal to stand at the day number modulo the pool's size and measures how
        // far behind it the wanted deal is. With a pool of 10, a deal at index 8 and day 2, the
        // distance is 6; one day later it is 5, and two days later 4, so the clock moves by two
        // days.
        std::vector<std::string> pool;
        std::int64_t day = 0;
        Game().Server().WithWorld([&](backend::World& world) {
            for (const JsonValue& deal : world.Content("backend/daily_deals.json").Items())
                pool.push_back(deal["key"].AsString());
            // Whole days since the Unix epoch, by integer division, so the day changes at midnight
            // UTC.
            day = world.UnixNow() / 86400;
        });
        const auto at = std::ranges::find(pool, key);
        // An unknown key, or an empty pool, stops here, before the pool's size is used as a
        // divisor below. A failed ASSERT inside a helper ends the helper only, and the calling
        // test goes on.
        ASSERT_NE(at, pool.end()) << key;
        const auto index = static_cast<std::int64_t>(at - pool.begin());
        const auto size = static_cast<std::int64_t>(pool.size());
        // The remainder of a negative number is negative or zero in C++, so the pool's size is
        // added and the remainder taken again to bring the distance into the range from zero to
        // size minus one. For index 2, day 8 and a pool of 10, minus 6 becomes 4, and no wait is
        // needed.
        std::int64_t wait = 0;
        while (((index - (day + wait)) % size + size) % size >= 5) ++wait;
        if (wait == 0) return;
        // The clock is moved before the store is opened by the callers, so that the panel is built
        // with the new day's deals. The two seconds that follow give the running game time to
        // notice the change.
        Game().Clock().Advance(static_cast<double>(wait) * 24 * 3600);
        Game().Seconds(2);
    }

    /// The store's cards that are on screen.
    static std::vector<Ref<CardView>> Cards() {
        // Builds a fresh list at each call. That matters after a purchase, when the store is built
        // again and cards held from before may no longer be the ones on screen; tests therefore
        // look cards up again instead of keeping them.
        std::vector<Ref<CardView>> shown;
        for (const Ref<CardView>& card : FindObjectsOfType<CardView>()) {
            if (card->GetSceneObject().ActiveInHierarchy()) shown.push_back(card);
        }
        return shown;
    }

    /// The last card on screen of the given type, or none.
    static Ref<CardView> LastCardOf(CardType type) {
        // The loop does not stop at a match, so a later card replaces an earlier one, unlike
        // DealOfType, which returns the first. With no match the reference stays empty, and
        // callers assert on it before using it.
        Ref<CardView> found;
        for (const Ref<CardView>& card : Cards()) {
            if (card->Info().Type == type) found = card;
        }
        return found;
    }

    /// The fixed spot's fallback offer counts among the daily deals, but is not in their panel; the card of Premium,
    /// which has no item, is not one of the deals.
    static std::vector<Ref<CardView>> CardsOf(Category category) {
        // Callers go on to read Info().Item of the cards returned here, so those without an item
        // must be removed first. The list is a local copy, and erasing from it leaves the store's
        // own cards untouched.
        std::vector<Ref<CardView>> cards = Cards();
        std::erase_if(cards, [&](const Ref<CardView>& card) {
            const CardType type = card->Info().Type;
            return card->Info().Category != category || type == CardType::FallbackOffer || type == CardType::Premium ||
                   type == CardType::PremiumPlus;
        });
        return cards;
    }

    /// The card waits for its content under a bar made from its own template, laid over its picture.
    void ExpectItsOwnDownloadBarOverItsPicture(const Ref<CardView>& card) {
        // The anchor is compared by address: it has to be the very RectTransform of the card's
        // picture, not one with equal bounds, so that the bar follows the picture when the layout
        // changes. A card whose view is not a PricedCardView fails at once, as it has no template
        // to ask for.
        const auto* view = dynamic_cast<PricedCardView*>(card.Get());
        ASSERT_TRUE(view);
        EXPECT_TRUE(view->DownloadBarTemplate());
        EXPECT_EQ(view->DownloadBarAnchoringAid().Get(),
                  Game().Find(card->GetSceneObject().Name() + "/Art/Picture")->GetComponent<RectTransform>().Get());
        EXPECT_TRUE(card->GetComponentInChildren<bundles::BundleDownloadUtilView>(true));
    }

    // Searches the daily deals only, and gives an empty reference when the day has no such deal.
    // Tests that need a particular deal call ShowTheDayOfTheDeal first, since the selection
    // changes with the day.
    static Ref<CardView> DealOfType(CardType type) {
        for (const Ref<CardView>& card : CardsOf(Category::DailyDeals)) {
            if (card->Info().Type == type) return card;
        }
        return {};
    }

    /// The parameters of the last such event, or null.
    /// The store's analytics events of purchases for other than real money: started, succeeded or failed.
    static std::size_t StorePurchaseEvents() {
        std::size_t count = 0;
        for (const char* id : {"NewPackStorePurchaseClick", "NewPackStorePurchaseSuccess", "NewPackStorePurchaseFail"})
            count += analytics::LoggedEvents(id).size();
        return count;
    }

    // Events are listed in the order they were logged, so the last entry is the latest. The
    // parameters are returned by value, out of a local list, and later events do not change what a
    // test already holds. If the event was never logged, a null value comes back.
    static JsonValue LastParameters(std::string_view eventId) {
        const std::vector<JsonValue> events = analytics::LoggedEvents(eventId);
        return events.empty() ? JsonValue() : events.back()["parameters"];
    }

    // False both for an object that does not exist and for one that is hidden itself or under a
    // hidden parent. The existence test comes first, so a missing object is never dereferenced. A
    // check that something is not shown therefore also passes when its name is misspelt, which
    // makes a matching positive check worth having.
    bool Shows(const std::string& name) {
        const Ref<SceneObject> object = Game().Find(name);
        return object && object->ActiveInHierarchy();
    }

    /// Takes the rewards, and the thanks after them, as a player does.
    /// `eachFrame` runs at every frame meanwhile.
    void CollectAll(const std::function<void()>& eachFrame = {}) {
        // Each turn lets 1.5 seconds pass, then taps the one popup it finds, and the first turn
        // that finds none ends the method. A purchase with a rewards popup and then a thanks popup
        // thus takes three turns, or 4.5 seconds. The limit of ten turns keeps a popup that never
        // closes from hanging the test.
        for (int i = 0; i < 10; ++i) {
            Game().RunUntil(
                [&] {
                    // The condition is false every time, so the wait always runs its full 1.5
                    // seconds; it serves only to call eachFrame once per frame.
                    // TheTopBarCountsBoughtDiamondsInOnce uses this to follow the counter while
                    // the popups are open.
                    if (eachFrame) eachFrame();
                    return false;
                },
                1.5);
            if (Shows("CollectRewardsPopup/Continue")) {
                Tap("CollectRewardsPopup/Continue");
            } else if (Shows("CollectRewardsPopup/GetIt")) {
                Tap("CollectRewardsPopup/GetIt");
            } else if (Shows("BuyThanks/Buttons/Ok")) {
                Tap("BuyThanks/Buttons/Ok");
            } else {
                return;
            }
        }
    }
};

TEST_F(PackStore, TheDiamondsCounterOpensTheCurrenciesWithTheServersPacks) {
    BootToHome();
    Tap("TopBarView/Right/Currencies/Hard");
    Game().Seconds(1);
    EXPECT_EQ(Stack(), "Home PacksStore");
    Shot("store_currencies.png");
    std::vector<std::string> gems;
    // The ids are collected in the order the cards are found and compared as a list, so a missing,
    // an extra and a misplaced pack all fail.
    for (const Ref<CardView>& card : CardsOf(Category::HardCurrency)) gems.push_back(card->Info().Item->UniqueId());
    EXPECT_EQ(gems, (std::vector<std::string>{"hardcurrencypack1", "hardcurrencypack2", "hardcurrencypack3",
                                              "hardcurrencypack4", "hardcurrencypack5", "hardcurrencypack6"}));
    EXPECT_EQ(CardsOf(Category::SoftCurrency).size(), 6U);
    Game().ExpectText("$9.99");
}

TEST_F(PackStore, ACurrencyPackShowsThePictureOfItsPlaceAndInAProgressiveSaleTheAmountBeforeStruckThrough) {
    BootToHome(10);
    OpenStore(Category::HardCurrency);
    // Dereferences the found object without a test, so it may be asked only about labels that
    // exist on the card. Visibility is checked separately through Shows.
    const auto text = [this](const std::string& name) { return Game().Find(name)->GetComponent<Label>()->Text(); };
    for (int place = 1; place <= 6; ++place) {
        for (const char* kind : {"Hard", "Soft"}) {
            // The card's object name is in lower case while the picture's resource is in mixed
            // case: for Hard at place 3, the card hardcurrencypack3 must show the texture
            // HardCurrencyPack3. Both names are built from the same two loop variables, so the
            // picture is tied to the pack's place.
            const std::string card = "Card " + ToLower(kind) + "currencypack" + std::to_string(place);
            EXPECT_EQ(Game().Find(card + "/Art/Picture")->GetComponent<Image>()->GetTexture(),
                      Resources::Load<Texture>("packs/pictures/" + std::string(kind) + "CurrencyPack" +
                                               std::to_string(place)))
                << card;
        }
    }
    EXPECT_EQ(text("Card hardcurrencypack3/Title"), "1,200 DIAMONDS");
    EXPECT_FALSE(Shows("Card hardcurrencypack3/SaleOld"));
    EXPECT_FALSE(Shows("Card hardcurrencypack3/Badge"));

    // The server doubles its diamond packs.
    Game().Server().WithWorld([](backend::World& world) {
        // Only the section for gems is given a multiplier, which is why the coin packs checked
        // further down must look as before. The relaunch afterwards makes the game start with the
        // changed configuration instead of the one it already holds.
        world.backendConfig.Set(
            "progressiveSales",
            JsonValue::Parse(R"([{"storeSaleId": "spring", "sections": {"gems": {"saleMultiplier": 2}}}])"));
    });
    Relaunch();
    Game().RunUntil([] { return App::MetagameStatus().IsConnected(); });
    GotoMenus(MenusScreen::Home);
    Settle();
    OpenStore(Category::HardCurrency);
    Shot("store_progressive_sale.png");
    EXPECT_EQ(text("Card hardcurrencypack3/Title"), "2,400 DIAMONDS");
    EXPECT_TRUE(Shows("Card hardcurrencypack3/SaleOld"));
    // The old amount is wrapped in strike-through markup and the new one moves into the title:
    // 1,200 times 2 gives 2,400. The separate amounts line must be hidden at the same time, or the
    // card would show the figures twice.
    EXPECT_EQ(text("Card hardcurrencypack3/SaleOld/Amount"), "[s]1,200[/s]");
    EXPECT_EQ(text("Card hardcurrencypack3/Badge/Label"), "x2\nvalue");
    EXPECT_FALSE(Shows("Card hardcurrencypack3/Amounts"));
    // The coins are not on sale.
    EXPECT_FALSE(Shows("Card softcurrencypack3/SaleOld"));
    EXPECT_FALSE(Shows("Card softcurrencypack3/Badge"));

    // What the card shows is what the server grants.
    Tap("Card hardcurrencypack3");
    // Diamonds are displayed at ten times their stored number. The 2,400 on the card are 240 gems,
    // and with the 10 from the start the balance has to reach 250.
    Game().RunUntil([] { return App::User().HardCurrency() == 250; });
    CollectAll();
    EXPECT_EQ(App::User().HardCurrency(), 250);
    EXPECT_EQ(ServerGems(), 250);
}

TEST_F(PackStore, TheDailyDealsOfferPremiumOnACardOfItsOwn) {
    BootToHome();
    OpenStore(Category::DailyDeals);
    // CardsOf leaves the card of Premium out on purpose, so this search goes through Cards and
    // picks it by type.
    Ref<CardView> premium;
    for (const Ref<CardView>& card : Cards()) {
        if (card->Info().Type == CardType::Premium) premium = card;
    }
    ASSERT_TRUE(premium);
    Game().ExpectText("Weapons for subscribers only");
    Shot("store_premium_card.png");
}

/// While the game server has the new perks switched on, as the stand-in has them, the card of Premium says so in its
/// crown's place; with them off it shows its crown.
TEST_F(PackStore, PremiumsCardAnnouncesTheNewPerksOnlyWhileTheyAreOn) {
    BootToHome();
    OpenStore(Category::DailyDeals);
    // A lookup and not a stored reference, because it is used on both sides of a relaunch, and the
    // card found before belongs to the scene that the relaunch ends.
    const auto premiumCard = [] {
        Ref<CardView> premium;
        for (const Ref<CardView>& card : Cards()) {
            if (card->Info().Type == CardType::Premium) premium = card;
        }
        return premium;
    };
    // Reads the part's own switch, not whether it is visible, so the answer does not depend on the
    // state of the parents. NewPerks and Crown share one place on the card, and the test expects
    // exactly one of them switched on in either state.
    const auto shows = [](const Ref<CardView>& card, const char* part) {
        return card->GetTransform().Find(part)->GetSceneObject().ActiveSelf();
    };
    Ref<CardView> premium = premiumCard();
    ASSERT_TRUE(premium);
    EXPECT_TRUE(shows(premium, "NewPerks"));
    EXPECT_FALSE(shows(premium, "Crown"));
    Game().ExpectText("NEW PERKS");
    Shot("store_premium_new_perks.png");

    Game().Server().WithWorld([](backend::World& world) {
        // The perks as a whole stay enabled and just the flag for the new ones is turned off, so
        // the difference in the card can come from that flag alone.
        world.backendConfig.Set("subscriptionPerks",
                                JsonValue::Parse(R"({"enabled": true, "newPerksEnabled": false})"));
    });
    Relaunch();
    Game().RunUntil([] { return App::MetagameStatus().IsConnected(); });
    GotoMenus(MenusScreen::Home);
    Settle();
    OpenStore(Category::DailyDeals);
    premium = premiumCard();
    ASSERT_TRUE(premium);
    EXPECT_FALSE(shows(premium, "NewPerks"));
    EXPECT_TRUE(shows(premium, "Crown"));
}

TEST_F(PackStore, AStandingPhoneShowsTheSameStore) {
    BootToHome(500, {.width = 720, .height = 1280});
    OpenStore(Category::DailyDeals);
    Shot("store_portrait.png");
    EXPECT_EQ(CardsOf(Category::DailyDeals).size(), 5U);  // beside the card of Premium, which the player may buy
    // A free deal has nothing to confirm: the tap leads straight to the rewards popup, without the
    // ConfirmHard step that priced deals need.
    Tap(DealOfType(CardType::FreeReward)->GetSceneObject().Name());
    Game().Seconds(1.5);
    EXPECT_TRUE(Shows("CollectRewardsPopup"));
}

TEST_F(PackStore, ACollectStepShowsTheBoostsItListsAndWithNothingToShowGoesOnAtOnce) {
    BootToHome(10);
    const auto hub = std::make_shared<PurchaseEventHub>(Shell().ViewPresenter().PopupFactory());
    int done = 0;
    // Builds one collect step for the given items. The step is itself a function that takes the
    // result of the step before it, which is why the calls below have two pairs of brackets. The
    // counter grows only when the step hands on a success, so a failure passed along would not
    // count.
    const auto collect = [&](const metagame::IAPItems& items, bool passWeaponsAndGears) {
        return PurchaseComponents::SetCollectRewards(
            hub, [] { return std::string("Bought"); }, [items] { return items; }, passWeaponsAndGears, false,
            [&done](const PurchaseComponentResult& result) { done += result.Success ? 1 : 0; });
    };
    // Nothing at all: the step goes on at once, skipping the sequence without its lists and running through an
    // empty one with them; after a failure it does nothing.
    collect({}, true)(PurchaseComponentResult::Succeeded());
    collect({}, false)(PurchaseComponentResult::Succeeded());
    collect({}, true)(PurchaseComponentResult::Failed("CancelInBuyConfirmation"));
    // Two of the three calls were given a success, one with its lists and one without, and both
    // had to hand it on immediately. No time has passed in the game at this point, so a step that
    // waited for a popup or a frame would leave the count lower.
    EXPECT_EQ(done, 2);
    Game().Seconds(1);
    EXPECT_FALSE(Shows("CollectRewardsPopup"));
    // A boost alone is skipped where the lists are not passed, and shown where they are, as a decal bought on its own.
    const std::vector<Ref<gear::TemporaryBoostData>> boosts = App::GearManager().AllTemporaryBoosts();
    ASSERT_FALSE(boosts.empty());
    metagame::IAPItems boost;
    // One unit of an existing boost, and nothing else in the items. The same value is used for the
    // two calls below, so that only the flag for passing the lists differs between skipping and
    // showing.
    boost.temporaryBoosts = {{boosts.front()->UniqueId(), 1}};
    collect(boost, false)(PurchaseComponentResult::Succeeded());
    EXPECT_EQ(done, 3);
    collect(boost, true)(PurchaseComponentResult::Succeeded());
    Game().Seconds(1.5);
    EXPECT_TRUE(Shows("CollectRewardsPopup"));
    EXPECT_EQ(done, 3) << "not before the player has seen it";
    CollectAll();
    // The step that showed the popup completes only once the player has dismissed it, which takes
    // the count from 3 to 4. Whatever follows in a purchase chain is held back until then.
    EXPECT_EQ(done, 4);
}

TEST_F(PackStore, PurchaseStepsActOnlyOnASuccessPayLocallyAndAFanOutRunsEachAtOnce) {
    BootToHome(0);
    const auto hub = std::make_shared<PurchaseEventHub>(Shell().ViewPresenter().PopupFactory());
    metagame::Cost price;
    price.gems = 40;
    // A pack that costs 40 gems and holds 100 gold. The two numbers are used again at the end: a
    // balance of 50 must fall to 10, and the soft currency must rise by 100.
    auto pack = std::make_shared<StoreItemPackBuyable>(
        "steps", price, std::nullopt, 0, "goldPack", std::string(), false,
        StoreItems(100, 0, 0, std::vector<Ref<weapons::WeaponData>>{}, {}, {}, {}, {}, {}), 1.0F, std::nullopt,
        std::nullopt, false);
    App::Store().Register(*pack);
    std::vector<std::string> heard;
    // Makes a step that writes down its name, with a colon and the reason after it when it
    // receives a failure. The list therefore shows which way a chain went and also what kind of
    // result it passed on.
    const auto record = [&heard](const std::string& name) {
        return [&heard, name](const PurchaseComponentResult& result) {
            heard.push_back(name + (result.Success ? "" : ":" + result.FailReason.value_or("")));
        };
    };
    using PurchaseComponents::SetCheckCanBuy;
    using PurchaseComponents::SetSimpleBuy;

    // Short of gems: the shortfall's way, and the store's own buy refuses by its result's name; a failed input runs
    // nothing at all.
    SetCheckCanBuy(pack, 1, Currency::Hard, record("ok"), record("short"))(PurchaseComponentResult::Succeeded());
    SetCheckCanBuy(pack, 1, Currency::Hard, record("ok"), record("short"))(PurchaseComponentResult::Failed("x"));
    PurchaseComponents::SetStoreBuy(pack, 1, Currency::Hard, record("bought"),
                                    record("failed"))(PurchaseComponentResult::Succeeded());
    SetSimpleBuy(pack, 1, Currency::Hard, record("bought"), record("failed"),
                 true)(PurchaseComponentResult::Failed("x"));
    // Four steps were run and two left an entry: those given a failed result called neither of
    // their branches. The entry for the shortfall has no suffix, so that branch is handed a
    // success and can go on to offer gems, whereas the refused buy hands on a failure with its
    // reason.
    EXPECT_EQ(heard, (std::vector<std::string>{"short", "failed:FailedNotEnoughCurrency"}));

    // With the gems: the check goes on, and the local buy, which leaves the checks to the steps before it, pays and
    // gives the pack's gold.
    heard.clear();
    // From zero to 50 gems, which covers the price of 40. Nothing else is changed, so the
    // different outcome of the same check is due to the balance.
    SetGems(50);
    const std::int64_t gold = App::User().SoftCurrency();
    SetCheckCanBuy(pack, 1, Currency::Hard, record("ok"), record("short"))(PurchaseComponentResult::Succeeded());
    SetSimpleBuy(pack, 1, Currency::Hard, record("bought"), record("failed"),
                 true)(PurchaseComponentResult::Succeeded());
    EXPECT_EQ(heard, (std::vector<std::string>{"ok", "bought"}));
    EXPECT_EQ(App::User().HardCurrency(), 10);
    EXPECT_EQ(App::User().SoftCurrency() - gold, 100);

    // A fan-out does not wait for a step that waits for the player: the second runs while the confirmation is up.
    heard.clear();
    // The confirmation gets its success and then waits for a tap, while the recording step
    // finishes at once. The order of the entries proves the point: the second step is heard before
    // the first has been answered.
    PurchaseComponents::SetMany({PurchaseComponents::SetBuyConfirmation(pack, 1, Currency::Generic, hub,
                                                                        record("confirmed"), record("declined")),
                                 record("second")})(PurchaseComponentResult::Succeeded());
    EXPECT_EQ(heard, std::vector<std::string>{"second"});
    Game().Seconds(1);
    Tap("BuyConfirmation/Cancel");
    Game().Seconds(1);
    // Cancelling sends a failure with its own reason down the declined branch. The second step is
    // not run again, as each step of a fan-out receives only the result given at the start.
    EXPECT_EQ(heard, (std::vector<std::string>{"second", "declined:CancelInBuyConfirmation"}));
}

TEST_F(PackStore, ThePromotionLinkLandsOnThePackStoreOnItsPacks) {
    BootToHome();
    Game().OpenLink("kvx17958337://promo_return_store");
    // Time has to pass before the state is examined. The game is already in the menus when the
    // link is opened, so the condition below could hold before the link has had any effect.
    Game().Seconds(6);
    Game().RunUntil([] { return App::State() == app::AppState::Menus && !App::IsChangingScene(); });
    Game().Seconds(3);
    // Just the end of the stack is compared, so the test does not depend on which screens lie
    // under the store. The whole stack is printed if the check fails.
    EXPECT_TRUE(Stack().ends_with("PacksStore")) << Stack();
    EXPECT_TRUE(Shows("Panels Area Packages"));
    Shot("store_from_link.png");
    // Each package shows its own picture.
    for (const auto& [card, picture] : {std::pair{"storeStarterPack", "StarterPack"},
                                        {"midGamePack", "MidGamePack"},
                                        {"endGamePack", "EndGamePack"}}) {
        const Ref<SceneObject> art = Game().Find("Card " + std::string(card) + "/Art/Picture");
        ASSERT_TRUE(art) << card;
        EXPECT_EQ(art->GetComponent<Image>()->GetTexture(),
                  Resources::Load<Texture>("packs/pictures/" + std::string(picture)))
            << card;
    }
}

TEST_F(PackStore, TheFeaturedTabOffersADealOfTheDay) {
    BootToHome();
    // Without this the featured spot could be filled by one of the server's special offers, and no
    // card of the fallback type would appear.
    WithoutSpecialOffers();
    OpenStore(Category::FixedOffers);
    Shot("store_featured.png");
    const std::vector<Ref<CardView>> cards = Cards();
    EXPECT_TRUE(std::ranges::any_of(
        cards, [](const Ref<CardView>& card) { return card->Info().Type == CardType::FallbackOffer; }));
}

TEST_F(PackStore, TheSingleScrollStoreKeepsItsLaterPanelsBehindMoreOffers) {
    BootToHome();
    PackStoreConfig config;
    // With this flag off the store is one long scroll instead of tabs. The override is set before
    // the store is presented, because the screen is chosen and laid out at that moment.
    config.UseVerticalTabButtons = false;
    PackStoreConfig::DefaultFactory().Override = config;
    // Opened on its first panels, the special bullets before the daily deals: a category asked for would open them all.
    PresentPackStore(Shell().ViewPresenter(), std::nullopt);
    Settle();
    Game().Seconds(1);
    Shot("store_single_scroll.png");
    EXPECT_TRUE(Shows("NewPackStoreView"));
    const std::vector<JsonValue> spot = analytics::LoggedEvents("NewPackStoreShowFixedOffer");
    ASSERT_FALSE(spot.empty());
    EXPECT_FALSE(spot.back()["parameters"]["fixed_offer_name"].AsString().empty());
    EXPECT_TRUE(Shows("MoreOffers"));
    // The currency panels are among the later ones, so they must have no visible cards while the
    // control for more offers is up. The same category is checked again after it has been
    // selected, when six cards are expected.
    EXPECT_TRUE(CardsOf(Category::HardCurrency).empty());
    // Asking for a panel behind the control opens the more offers.
    auto* store =
        dynamic_cast<IPackStoreScreenViewController*>(Shell().ViewPresenter().GetCurrentScreenViewController().get());
    // The cast doubles as a check that the screen on top is a pack store of either layout; both
    // are driven through this interface.
    ASSERT_NE(store, nullptr);
    store->SelectSubCategory(Category::HardCurrency);
    Game().Seconds(1);
    EXPECT_FALSE(Shows("MoreOffers"));
    EXPECT_EQ(CardsOf(Category::HardCurrency).size(), 6U);
    // The factory outlives the test, so an override left in place would give the following tests
    // the single-scroll store as well.
    PackStoreConfig::DefaultFactory().Override.reset();
}

TEST_F(PackStore, TheSingleScrollStoresFeaturedOfferReportsNoStoreImpression) {
    BootToHome();
    // The offers have to be here before the store is presented. Otherwise the spot would be filled
    // by the fallback deal, and the cast to a special offer further down would fail.
    Game().RunUntil([] { return App::ServicesProvider().GetStoreService().HasValidOffer(); });
    PackStoreConfig config;
    config.UseVerticalTabButtons = false;
    PackStoreConfig::DefaultFactory().Override = config;
    PresentPackStore(Shell().ViewPresenter(), std::nullopt);
    Settle();
    Game().Seconds(2);
    Ref<CardView> featured;
    for (const Ref<CardView>& card : Cards()) {
        if (card->Info().Category == Category::FixedOffers) featured = card;
    }
    ASSERT_TRUE(featured);
    // The cast tells a server offer from any other card in that category. It gives null for an
    // item of another kind, and the test stops there, since no product could then be compared.
    const auto* offer = dynamic_cast<const SpecialOfferPackBuyable*>(featured->Info().Item.get());
    ASSERT_NE(offer, nullptr);
    // Impressions are matched by product id, so the id of the offer on screen is what must be
    // absent from them. The offer may well appear in other events; only those named
    // OfferImpression are searched.
    const std::string product = offer->GetSpecialOfferData().Pricing.ProductId();
    ASSERT_FALSE(product.empty());
    // The spot shows one of the server's offers, but reports no sighting of it.
    for (const JsonValue& event : analytics::LoggedEvents("OfferImpression"))
        EXPECT_NE(event["parameters"]["product_id"].AsString(), product);
    PackStoreConfig::DefaultFactory().Override.reset();
}

TEST_F(PackStore, AnOfferTooLongToBeNamedOnItsCardIsCalledASpecialOffer) {
    BootToHome();
    StoreService& service = App::ServicesProvider().GetStoreService();
    Game().RunUntil([&] { return service.HasValidOffer(); });
    // The title shown by the card of each kind of offer: currencies alone, or things with them.
    const auto title = [this](CardType type, const std::string& path) {
        // Returns a distinct text for a missing card and for a missing label, so a failed
        // comparison tells which of the two it was. The path differs between the kinds of card:
        // the title sits directly on a currencies card and under Offer on a card with several
        // things.
        for (const Ref<CardView>& card : Cards()) {
            if (card->Info().Type != type) continue;
            const Ref<SceneObject> label = Game().Find(card->GetSceneObject().Name() + path);
            return label ? label->GetComponent<Label>()->Text() : std::string("no title");
        }
        return std::string("no card");
    };
    // The expected titles are taken from the localization tables and put in upper case, not
    // written out, so a change of wording does not break the test.
    const std::string special = ToUpper(localization::Localization::Get("SpecialOffer"));
    OpenStore(Category::FixedOffers);
    EXPECT_EQ(title(CardType::SpecialOfferCurrencies, "/Title"),
              ToUpper(localization::Localization::Get("SpecialOfferDiamondCrateTitle")));
    EXPECT_EQ(title(CardType::SpecialOfferMultiple, "/Offer/Title"),
              ToUpper(localization::Localization::Get("SpecialOfferMarksmanKitTitle")));

    EditServerOffers([](JsonValue& offer) {
        // The layout is taken out as a copy, changed and set back. The new title id belongs to a
        // long text from another part of the game, used here only for its length; the card then
        // falls back to the general title.
        JsonValue layout = offer["storeLayout"];
        layout.Set("titleId", "BuyThanksTutorialNote");
        offer.Set("storeLayout", std::move(layout));
    });
    // The store is left before the offers are reloaded, so that opening it again builds its cards
    // from the changed offers.
    GotoMenus(MenusScreen::Home);
    Settle();
    ReloadOffers();
    OpenStore(Category::FixedOffers);
    Shot("store_offers_long_titles.png");
    EXPECT_EQ(title(CardType::SpecialOfferCurrencies, "/Title"), special);
    EXPECT_EQ(title(CardType::SpecialOfferMultiple, "/Offer/Title"), special);
}

TEST_F(PackStore, ACurrencyOffersTitleKeepsClearOfItsBadgeOnANarrowCard) {
    // French on a 4:3 screen, where the card is narrow: the crate's name and its "x4 la valeur" badge both show whole.
    BootToHome(500,
               {.width = 1024, .height = 768, .prepare = [] { Settings::Override("device", R"({"locale": "fr"})"); }});
    StoreService& service = App::ServicesProvider().GetStoreService();
    // The title and badge can be compared only if the offer's card exists, so the server's offers
    // are awaited before the store opens.
    Game().RunUntil([&] { return service.HasValidOffer(); });
    OpenStore(Category::FixedOffers);
    Shot("store_offer_title_fr.png");
    Ref<CardView> card;
    for (const Ref<CardView>& each : Cards()) {
        if (each->Info().Type == CardType::SpecialOfferCurrencies) card = each;
    }
    ASSERT_TRUE(card);
    const Ref<SceneObject> title = Game().Find(card->GetSceneObject().Name() + "/Title");
    const Ref<SceneObject> badge = Game().Find(card->GetSceneObject().Name() + "/Badge");
    ASSERT_TRUE(title && badge);
    ASSERT_TRUE(badge->ActiveInHierarchy());
    // The two rectangles are compared in screen space, which makes them comparable although the
    // title and the badge have different anchors. The badge was asserted to be visible just
    // before, because a hidden one would prove nothing about the space left for the title.
    EXPECT_FALSE(title->GetComponent<RectTransform>()->ScreenRect().Overlaps(
        badge->GetComponent<RectTransform>()->ScreenRect()));
    // Rules out the other way of avoiding the badge: the card must keep the offer's own name and
    // not replace it with the general title used for names that are too long.
    EXPECT_EQ(title->GetComponent<Label>()->Text(),
              ToUpper(localization::Localization::Get("SpecialOfferDiamondCrateTitle")));
}

// The info button of a thing inside a special offer opens the bullet's popup for a special bullet and the box's odds
// for anything else.
TEST_F(PackStore, ASpecialOffersInfoButtonOpensTheBulletsPopupForABulletAndTheBoxsOddsForTheRest) {
    BootToHome();
    StoreService& service = App::ServicesProvider().GetStoreService();
    Game().RunUntil([&] { return service.HasValidOffer(); });
    OpenStore(Category::FixedOffers);
    const Ref<CardView> kit = LastCardOf(CardType::SpecialOfferMultiple);
    ASSERT_TRUE(kit);
    auto* view = dynamic_cast<view::SpecialOfferMultipleCardView*>(kit.Get());
    ASSERT_NE(view, nullptr);

    // The popup is fetched by its type before anything is opened, and asserted to be closed, so
    // that the later check can only pass because of the call under test.
    const Ref<mods::PvpLoadoutBulletInfoPopupView> bulletPopup =
        Shell().ViewPresenter().PopupFactory().Get<mods::PvpLoadoutBulletInfoPopupView>();
    ASSERT_FALSE(bulletPopup->IsShowingOnTop());
    // The view's method is called directly with a kind and an id, as the info button of a row
    // entry does not need to be on screen for this. Both calls go through the same method, and the
    // test checks that the first opened the bullet popup and not the box's odds.
    view->OpenPopupInfo(helper::SpecialOfferType::SpecialBullet, "sb_piercer");
    Game().Seconds(1);
    EXPECT_TRUE(bulletPopup->IsShowingOnTop());
    EXPECT_FALSE(Shows("LootBoxInfoPopup(Clone)"));

    view->OpenPopupInfo(helper::SpecialOfferType::LootBox, "supply-cache-elite");
    Game().RunUntil([&] { return Shows("LootBoxInfoPopup(Clone)"); });
    Game().ExpectText("ELITE SUPPLY CACHE");
}

TEST_F(PackStore, TheHintsOfAnOffersRowOfThingsMoveItWhenTapped) {
    BootToHome();
    StoreService& service = App::ServicesProvider().GetStoreService();
    Game().RunUntil([&] { return service.HasValidOffer(); });
    // Enough beside the weapon for the row of small cards to run past its card.
    EditServerOffers([](JsonValue& offer) {
        // Offers other than this one pass through without a change, because EditServerOffers
        // appends them after the edit returns, whatever the edit did.
        if (offer["offerId"].AsString() != "osprey-marksman-kit") return;
        JsonValue contents = offer["contents"];
        JsonValue currencies = contents["currencies"];
        currencies.Set("tokens", 200);
        currencies.Set("genericCurrencies",
                       JsonValue::Object({{"redBuckShardCurrency", 20}, {"alphaTicketCurrency", 8}}));
        JsonValue items = contents["items"];
        // The offer may come without any loot boxes, in which case an empty array is started. If
        // it has some, the new box is appended after them.
        JsonValue boxes = items["lootBoxes"].IsArray() ? items["lootBoxes"] : JsonValue::Array();
        boxes.Append(
            JsonValue::Object({{"lootBoxID", "supply-cache-elite"}, {"lootBoxVisualID", "elite"}, {"amount", 1}}));
        items.Set("lootBoxes", std::move(boxes));
        // Each level was taken out as a copy, so the changes must be put back from the inside
        // outwards: the boxes into the items, the currencies and items into the contents, and
        // finally the contents into the offer. A level left out would lose the edits beneath it.
        contents.Set("currencies", std::move(currencies)).Set("items", std::move(items));
        offer.Set("contents", std::move(contents));
    });
    ReloadOffers();
    // Confirms that the game holds the edited offer before any layout is measured. The tokens were
    // set to 200 in the edit, so an old copy of the offer would show here and not as a puzzling
    // failure in the scrolling checks.
    ASSERT_EQ(std::ranges::find(service.GetOffers(), "osprey-marksman-kit", &SpecialOfferData::Id)->Contents.tokens,
              200);
    OpenStore(Category::FixedOffers);
    const Ref<CardView> kit = LastCardOf(CardType::SpecialOfferMultiple);
    ASSERT_TRUE(kit);
    const std::string offer = kit->GetSceneObject().Name() + "/Offer";
    const Ref<ScrollView> row = Game().Find(offer + "/Row")->GetComponent<ScrollView>();
    const Ref<CanvasGroup> less = Game().Find(offer + "/Less")->GetComponent<CanvasGroup>();
    // A precondition of the test: the row must be wider than its view, or the hints would have
    // nothing to move. At the starting position the hint for going back is not interactable.
    ASSERT_GT(row->ContentBounds().width, row->GetRect().LocalRect().width);
    EXPECT_FALSE(less->Interactable());
    const float start = row->Position().x;

    Tap(offer + "/More");
    Game().Seconds(0.5);
    Shot("store_offer_row_moved.png");
    // Going on through the row moves its content to the left, so its x falls. The hint for going
    // back becomes usable, and tapping it returns the content to the exact starting position.
    EXPECT_LT(row->Position().x, start);
    EXPECT_TRUE(less->Interactable());
    Tap(offer + "/Less");
    Game().Seconds(0.5);
    EXPECT_FLOAT_EQ(row->Position().x, start);
}

TEST_F(PackStore, AnOffersRowOfFewThingsSpansItsViewSoThatTheyStandInItsMiddle) {
    BootToHome();
    StoreService& service = App::ServicesProvider().GetStoreService();
    Game().RunUntil([&] { return service.HasValidOffer(); });
    OpenStore(Category::FixedOffers);
    const Ref<CardView> kit = LastCardOf(CardType::SpecialOfferMultiple);
    ASSERT_TRUE(kit);
    const std::string offer = kit->GetSceneObject().Name() + "/Offer";
    const Ref<ScrollView> row = Game().Find(offer + "/Row")->GetComponent<ScrollView>();
    const Ref<RectTransform> content = Game().Find(offer + "/Row/Content")->GetComponent<RectTransform>();
    const float view = row->GetRect().LocalRect().width;
    ASSERT_GT(view, 0);
    // The content's minimum width is set to that of the view, which lets a short row centre its
    // cards; a content as wide as its few cards would keep them at one side. The check on the real
    // width allows half a unit for rounding in the layout.
    EXPECT_FLOAT_EQ(content->MinSize().x, view);
    EXPECT_GE(content->LocalRect().width, view - 0.5F);
}

TEST_F(PackStore, TheFeaturedFallbackDealGivesTheBonusItShows) {
    BootToHome(0);
    WithoutSpecialOffers();
    OpenStore(Category::FixedOffers);
    Ref<CardView> fallback;
    for (const Ref<CardView>& card : Cards()) {
        if (card->Info().Type == CardType::FallbackOffer) fallback = card;
    }
    ASSERT_TRUE(fallback);
    // The store is built again after the purchase, and this card with it: what it showed is read first.
    const StoreItemPackBuyable& pack = *fallback->Info().Item;
    ASSERT_TRUE(pack.PremadePack);
    const float bonus = pack.BonusMultiplier;
    // The amount is multiplied by a float and rounded to the nearest whole number. An amount of
    // 100 with a bonus of 1.2 gives slightly more than 120 in floating point, and rounding brings
    // it to exactly 120.
    const std::int64_t shown = std::llround(static_cast<double>(pack.PremadePack->Items().front().Amount()) * bonus);
    const std::int64_t gold = App::User().SoftCurrency();
    const int gems = App::User().HardCurrency();
    const int tokens = App::User().PVPCurrency();
    Tap(fallback->GetSceneObject().Name());
    // Any of the three currencies may be the one the deal gives, so the wait ends when one of them
    // changes.
    Game().RunUntil([&] {
        return App::User().SoftCurrency() != gold || App::User().HardCurrency() != gems ||
               App::User().PVPCurrency() != tokens;
    });
    CollectAll();
    // The sum of the three differences is the amount gained, whichever currency it came in. A
    // second currency granted by mistake, or a price taken, would also change the sum and fail the
    // comparison.
    const std::int64_t gained = (App::User().SoftCurrency() - gold) + (App::User().HardCurrency() - gems) +
                                (App::User().PVPCurrency() - tokens);
    EXPECT_GT(bonus, 1);
    EXPECT_EQ(gained, shown);
}

TEST_F(PackStore, AGemPackBoughtForRealMoneyAddsItsGemsOnceAcrossARelaunch) {
    BootToHome(10);
    OpenStore(Category::HardCurrency);
    Tap("Card hardcurrencypack3");
    // The third pack holds 120 gems, shown as 1,200, which takes the starting 10 to 130. The same
    // 130 is expected on the server and, further down, after the relaunch.
    Game().RunUntil([] { return App::User().HardCurrency() == 130; });
    CollectAll();
    EXPECT_EQ(App::User().HardCurrency(), 130);
    EXPECT_EQ(ServerGems(), 130);
    // Reported once, by its product, under the tab it was bought from.
    const std::vector<JsonValue> reported = analytics::LoggedEvents("NewPackStoreIapPurchaseSuccess");
    ASSERT_EQ(reported.size(), 1U);
    // The product reported is the application's bundle id followed by the pack's own suffix. The
    // same key is used below to find the sighting of the card.
    EXPECT_EQ(reported[0]["parameters"]["sku"].AsString(), bundles::BundleId::Id() + ".hardcurrencypack3");
    EXPECT_EQ(reported[0]["parameters"]["Tab"].AsString(), "HardCurrency");
    EXPECT_EQ(analytics::LoggedEvents("NewPackStoreIapPurchaseClick").size(), 1U);
    // No Premium bundle was offered in its place, so none is reported bought.
    EXPECT_TRUE(analytics::LoggedEvents("SubscriptionBundleIapSucceed").empty());
    // The purchase is tied to the sighting of the card that was tapped.
    const analytics::OfferImpressionData* sighting =
        analytics::SaveOfferImpressionOnGlobalCache::Find(bundles::BundleId::Id() + ".hardcurrencypack3");
    ASSERT_TRUE(sighting);
    EXPECT_EQ(sighting->offerName, "Diamonds Pack");
    EXPECT_EQ(sighting->source, analytics::OfferImpressionData::ImpressionSource::Store);
    // The economy's transaction names what the server granted.
    int granted = 0;
    int withStoreTransaction = 0;
    for (const JsonValue& event : analytics::LoggedEvents("catalog.games.karvex.EconomyTransaction")) {
        // The comparison gives a bool, which adds one or zero, so this counts the events whose
        // gained currencies are exactly 120 gems. A transaction that granted the gems along with
        // something else would not be counted.
        granted += event["parameters"]["currency_gained"].AsString() == R"({"Hard":120})";
        // The purchase carries the platform store's own transaction.
        withStoreTransaction += event["parameters"].Contains("iap_transaction_id") &&
                                !event["parameters"]["iap_transaction_id"].AsString().empty();
    }
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(withStoreTransaction, 1);

    // Connecting again is the moment at which a purchase could be delivered a second time. The
    // balance must still be 130 and not 250.
    Relaunch();
    Game().RunUntil([] { return App::MetagameStatus().IsConnected(); });
    Game().Seconds(2);
    EXPECT_EQ(App::User().HardCurrency(), 130);
    EXPECT_EQ(ServerGems(), 130);
}

TEST_F(PackStore, TheTopBarCountsBoughtDiamondsInOnce) {
    BootToHome(10);
    OpenStore(Category::HardCurrency);
    // What the diamonds counter shows at every frame, from the tap to the last popup and a while after.
    std::vector<std::string> shown;
    // Appends the label's text only when it differs from the last one, so the list holds the steps
    // of the counter and not one entry for each frame. A frame on which the counter or its label
    // is missing is passed over.
    const auto watch = [&] {
        const Ref<SceneObject> counter = Game().Find("TopBarView/Right/Currencies/Hard/Value");
        const Ref<Label> label = counter ? counter->GetComponent<Label>() : nullptr;
        if (label && (shown.empty() || shown.back() != label->Text())) shown.push_back(label->Text());
    };
    Tap("Card hardcurrencypack3");
    // The recording happens inside the condition, since that is what runs on each frame while
    // waiting. It comes before the balance is tested, so the last frame of the wait is recorded
    // too.
    Game().RunUntil([&] {
        watch();
        return App::User().HardCurrency() == 130;
    });
    CollectAll(watch);
    Game().RunUntil(
        [&] {
            watch();
            return false;
        },
        4);
    ASSERT_FALSE(shown.empty());
    // The counter shows ten times the stored gems, so 130 reads 1,300. This fixes the end of the
    // sequence, and the loop below checks the way to it.
    EXPECT_EQ(shown.back(), "1,300");
    const auto amount = [](std::string text) {
        std::erase(text, ',');
        return std::stoll(text);
    };
    // Compares each text with the one before it and so starts at the second; a list with a single
    // entry passes. A counter that jumped to the new balance, fell back and counted up again would
    // fail here.
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_GE(amount(shown[i]), amount(shown[i - 1]))
            << "the counter went back from " << shown[i - 1] << " to " << shown[i];
}

TEST_F(PackStore, ADealBoughtForGemsIsSoldOutUntilTheNextDay) {
    BootToHome(500);
    OpenStore(Category::DailyDeals);
    Shot("store_daily_deals.png");
    ASSERT_EQ(CardsOf(Category::DailyDeals).size(), 5U);  // beside the card of Premium
    Game().ExpectText("Ends in");

    const Ref<CardView> gear = DealOfType(CardType::Gear);
    ASSERT_TRUE(gear);
    ExpectItsOwnDownloadBarOverItsPicture(gear);
    // Its picture is the gear's store icon, at the size the store gives the gear's slot, once its content is here.
    const gear::GearData& dealt = *gear->Info().Item->Contents->Gears().front();
    const Ref<Image> picture = Game().Find(gear->GetSceneObject().Name() + "/Art/Picture")->GetComponent<Image>();
    // The icon is tested for null before the comparison, because a picture without a texture and
    // an icon not yet loaded would otherwise count as equal. The wait returns false after ten
    // seconds, which fails the assertion.
    ASSERT_TRUE(Game().RunUntil([&] { return dealt.StoreIcon() && picture->GetTexture() == dealt.StoreIcon(); }, 10));
    const float scale = Resources::Load<ItemToImageMap>("store/packstore/ItemToImageMap")->ForGear(dealt.Slot()).scale;
    EXPECT_FLOAT_EQ(picture->GetTransform().LocalScale().x, scale);
    // The id and the price are copied before the purchase. The store is built again afterwards, so
    // they are then used to find the new card and to work out the balance.
    const std::string id = gear->Info().Item->UniqueId();
    const int price = *gear->Info().Item->HardCurrencyCost();
    Tap(gear->GetSceneObject().Name());
    Tap("ConfirmHard");
    Game().RunUntil([&] { return ServerGems() == 500 - price; });
    CollectAll();
    Game().Seconds(1);
    EXPECT_EQ(App::User().HardCurrency(), 500 - price);
    EXPECT_EQ(ServerGems(), 500 - price);
    // Looks the card up by its id at each call instead of holding a reference, as it is used after
    // the purchase and again after the relaunch. A missing card counts as not sold out.
    const auto soldOut = [&] {
        const Ref<SceneObject> card = Game().Find("Card " + id);
        const Ref<SceneObject> label = card ? Game().Find("Card " + id + "/SoldOut") : nullptr;
        return label && label->ActiveInHierarchy();
    };
    EXPECT_TRUE(soldOut());
    Shot("store_sold_out.png");

    Relaunch();
    Game().RunUntil([] { return App::MetagameStatus().IsConnected(); });
    GotoMenus(MenusScreen::Home);
    Settle();
    OpenStore(Category::DailyDeals);
    EXPECT_TRUE(soldOut());

    // One full day in seconds, which brings the next set of deals whatever the time at which the
    // test started. The two seconds after it let the open store replace its cards.
    Game().Clock().Advance(24 * 3600);
    Game().Seconds(2);
    const std::vector<Ref<CardView>> tomorrow = CardsOf(Category::DailyDeals);
    ASSERT_EQ(tomorrow.size(), 5U);  // beside the card of Premium
    for (const Ref<CardView>& card : tomorrow) {
        EXPECT_NE(card->Info().Item->UniqueId(), id);
        EXPECT_FALSE(card->Info().Item->AlreadyPurchased);
    }
}

TEST_F(PackStore, EveryPackTheServerSellsResolvesToItsCardAndProduct) {
    BootToHome();
    // The list of items is null until the server's answer has arrived, and the loop below
    // dereferences it.
    ASSERT_TRUE(Game().RunUntil([] { return metagame::StoreHandler::Items() != nullptr; }));
    JsonValue products;
    Game().Server().WithWorld([&](backend::World& world) { products = world.Content("backend/products.json"); });
    int packs = 0;
    for (const auto& [group, items] : *metagame::StoreHandler::Items()) {
        for (const auto& [key, item] : items) {
            // Shards and tickets sold for gems or given have no product.
            if (item.sku.empty()) continue;
            // The suffix is cut from the server's product id and used to build the card
            // information as the store would. The card type and category passed are the same for
            // each item, since the test looks only at the pack and the product they resolve to.
            const std::string suffix = CurrenciesPanelProvider::SuffixOf(item.sku);
            const CardInfo card = CurrenciesPanelProvider::CreateCurrencyCardInfo(CardType::HardCurrency, suffix,
                                                                                  Category::HardCurrency, {}, item.id);
            ASSERT_TRUE(card.Item->PremadePack) << item.sku;
            EXPECT_FALSE(products[card.Item->IapId()->DefaultSku()].IsNull()) << item.sku;
            ++packs;
        }
    }
    // Six of each currency and the diamonds' extra one, and three of shards and of tickets for real money.
    EXPECT_EQ(packs, 25);
    for (const char* suffix : {"starterpack", "midgamepack", "endgamepack"})
        EXPECT_FALSE(products[bundles::BundleId::Id() + "." + suffix].IsNull()) << suffix;
}

TEST_F(PackStore, AFreeDealShowsAndGivesWhatTheServerGranted) {
    BootToHome();
    OpenStore(Category::DailyDeals);
    const Ref<CardView> free = DealOfType(CardType::FreeReward);
    ASSERT_TRUE(free);
    ASSERT_TRUE(dynamic_cast<FreeCardView*>(free.Get()));
    EXPECT_EQ(Game().Find(free->GetSceneObject().Name() + "/Subtitle")->GetComponent<Label>()->Text(), "Free for you");
    EXPECT_EQ(Game().Find(free->GetSceneObject().Name() + "/Title")->GetComponent<Label>()->Text(),
              FreeCardView::GetItemTitle(*free->Info().Item));
    // What the card advertised is not what the server grants: the popup and the profile follow the server.
    const StoreItems advertised = *free->Info().Item->Contents;
    // The real contents were copied first and are now replaced on the card with 999,999 gold. If
    // the popup or the profile took its numbers from the card, that figure would appear instead of
    // the server's grant.
    free->Info().Item->Contents = StoreItems(999'999, 0, 0, std::vector<std::string>(), std::vector<std::string>(), {},
                                             std::vector<std::string>(), {}, std::vector<metagame::ItemAmount>());
    const std::int64_t gold = App::User().SoftCurrency();
    const int gems = App::User().HardCurrency();
    Tap(free->GetSceneObject().Name());
    Game().Seconds(2);
    const std::int64_t grantedGold = advertised.Gold;
    const int grantedGems = advertised.Diamonds;
    // Gold is shown as it is, gems at ten times their number: a grant of 5 gems would read 50. The
    // deal gives one or the other, so gold above zero decides which text is expected.
    Game().ExpectText(core::FormattedString(grantedGold > 0 ? grantedGold : grantedGems * 10));
    CollectAll();
    EXPECT_EQ(App::User().SoftCurrency(), gold + grantedGold);
    EXPECT_EQ(App::User().HardCurrency(), gems + grantedGems);
    EXPECT_EQ(ServerGems(), 500 + grantedGems);
}

// The store's module is made when the store first asks for its panels, and that one serves every later visit.
TEST_F(PackStore, TheModuleIsMadeOnTheStoresFirstRequestAndKept) {
    BootToHome();
    // Find only looks and creates nothing, so it can show that booting to the home screen has not
    // made the module yet.
    EXPECT_EQ(app::Holdings::Find<PackStoreModule>(), nullptr);
    OpenStore(Category::Packages);
    PackStoreModule* made = app::Holdings::Find<PackStoreModule>();
    ASSERT_NE(made, nullptr);
    GotoMenus(MenusScreen::Home);
    OpenStore(Category::DailyDeals);
    // The same address after a second visit, on another category, shows that the module was kept.
    // The accessor must lead to that one as well, and not to one of its own.
    EXPECT_EQ(app::Holdings::Find<PackStoreModule>(), made);
    EXPECT_EQ(&App::PackStoreModule(), made);
}

TEST_F(PackStore, AStarterPackIsReportedBoughtOnceThoughItsThanksFollow) {
    BootToHome(0);
    OpenStore(Category::Packages);
    const auto panels = App::PackStoreModule().PanelsProvider().GetPanels();
    const auto packs =
        std::ranges::find_if(panels, [](const auto& panel) { return panel->Info().Category == Category::Packages; });
    ASSERT_NE(packs, panels.end());
    (*packs)->Activate();
    // The panel was activated first, and its cards are asked for after that. This test works on
    // the store's card object instead of the view, so that it can listen to the event that reports
    // the purchase.
    const std::shared_ptr<Card> starter = (*packs)->Cards().front();
    ASSERT_EQ(starter->Info().Type, CardType::StarterPack);
    starter->Activate(std::make_shared<PurchaseEventHub>(Shell().ViewPresenter().PopupFactory()));
    int bought = 0;
    // The handler is attached before the purchase starts and counts the reports. The count is read
    // once when the gems arrive and again after the popups, which catches a second report sent
    // when the thanks are closed.
    starter->ItemBought.Subscribe([&bought] { ++bought; });
    starter->Buy();
    Game().RunUntil([] { return App::User().HardCurrency() == 120; });
    EXPECT_EQ(bought, 1);
    CollectAll();
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(App::User().HardCurrency(), 120);
}

TEST_F(PackStore, APriceInGemsComesBeforeTheProductsAndAPackWithoutPriceIsFree) {
    BootToHome();
    const CardInfo known = CurrenciesPanelProvider::CreateCurrencyCardInfo(CardType::HardCurrency, "hardcurrencypack2",
                                                                           Category::HardCurrency, {}, "gems2");
    EXPECT_EQ(PriceFormatter::GetPriceLabel(*known.Item, 1), "$4.99");
    // Neither a cost nor a product id is given, and the label then reads FREE. Anything that
    // builds such a pack by mistake would be offered as a gift, so a price must never be left out
    // silently.
    const StoreItemPackBuyable unpriced("x", std::nullopt, std::nullopt, 0, "", "", false, std::nullopt, 1,
                                        std::nullopt, std::nullopt, false);
    EXPECT_EQ(PriceFormatter::GetPriceLabel(unpriced, 1), "FREE");
    metagame::Cost gems;
    gems.gems = 5;
    // Has both a price of 5 gems and a product id that would give a price in money. The gems win,
    // shown as 50 with the diamond icon, because displayed gems are ten times the stored ones.
    StoreItemPackBuyable forGems("y", gems, std::nullopt, 0, "", "com.brisvale.karvex.hardcurrencypack2", false,
                                 std::nullopt, 1, std::nullopt, std::nullopt, false);
    EXPECT_EQ(PriceFormatter::GetPriceLabel(forGems, 1), "[icon=diamond] 50");
}

TEST_F(PackStore, OnlyOffersThatAreOnAndHaveNotEndedAreShownOrSold) {
    BootToHome();
    // The game server's answer, as it may come: an offer switched off, or one that has ended, is still sent.
    const auto offer = [](const std::string& id, bool enabled, int hoursLeft) {
        return JsonValue::Object({
            {"offerId", id},
            // Sold through a shipped pack: an offer whose product none sells gets no card.
            {"productId", "com.brisvale.karvex.specialoffer5"},
            {"isEnabled", enabled},
            {"expireAt", core::TrustedClock::UtcNow().ToUnixSeconds() + hoursLeft * 3600},
            {"contents", JsonValue::Object({{"currencies", JsonValue::Object({{"gems", 50}})}})},
            {"storeLayout",
             JsonValue::Object({{"mainOffer", JsonValue::Object({{"itemId", ""}, {"offerType", "None"}})}})},
        });
    };
    const auto answer = [](std::vector<JsonValue> offers) {
        JsonValue list = JsonValue::Array();
        for (JsonValue& each : offers) list.Append(std::move(each));
        return backend::Reply::Answer(JsonValue::Object({{"offers", std::move(list)}}));
    };
    StoreService& service = App::ServicesProvider().GetStoreService();
    // Four offers cover the cases: one switched off with time left, one switched on but an hour
    // past its end, and two that can be sold, with one and three hours left.
    Game().Server().Script(
        "metagame.storeHandler.getOffers",
        answer({offer("off", false, 5), offer("ended", true, -1), offer("soon", true, 1), offer("later", true, 3)}));
    ReloadOffers();
    // The service keeps the complete list it was sent. Validity is judged when an offer is asked
    // for, so callers must use HasValidOffer or the candidates and not the size of this list.
    ASSERT_EQ(service.GetOffers().size(), 4U);
    EXPECT_TRUE(service.HasValidOffer());
    ASSERT_NE(service.GetOfferCloserToExpire(), nullptr);
    // Of the two offers that can be sold, the one returned here is the one with three hours left,
    // not the one with a single hour.
    EXPECT_EQ(service.GetOfferCloserToExpire()->Id, "later");
    // The ids come from the card infos the store would build, so this checks the filter for the
    // cards apart from the service's own. The server's order is kept among those that remain.
    std::vector<std::string> shown;
    for (const CardInfo& card :
         SpecialOfferCandidate(App::SpecialOfferDependenciesHolder().OfferPackBinder()).GetAllCardInfos())
        shown.push_back(std::static_pointer_cast<SpecialOfferPackBuyable>(card.Item)->GetSpecialOfferData().Id);
    EXPECT_EQ(shown, (std::vector<std::string>{"soon", "later"}));

    Game().Server().Script("metagame.storeHandler.getOffers",
                           answer({offer("off", false, 5), offer("ended", true, -1)}));
    ReloadOffers();
    // Both offers are still held, but neither can be sold. The service must then answer with null
    // for the offer, so callers have to check it, and no card information is produced.
    ASSERT_EQ(service.GetOffers().size(), 2U);
    EXPECT_FALSE(service.HasValidOffer());
    EXPECT_EQ(service.GetOfferCloserToExpire(), nullptr);
    EXPECT_TRUE(
        SpecialOfferCandidate(App::SpecialOfferDependenciesHolder().OfferPackBinder()).GetAllCardInfos().empty());
}

// Each list loaded is reported with its count and one row per offer: its id, name, audience and end, in that order,
// a text the server left out being left out of the row.
TEST_F(PackStore, EachLoadedListOfOffersIsReportedWithOneRowPerOffer) {
    BootToHome();
    // The end is worked out once and shared by the two offers and the check on the report. Reading
    // the clock again later could give a different second.
    const std::int64_t end = core::TrustedClock::UtcNow().ToUnixSeconds() + 3600;
    const auto offer = [end](const std::string& id, const std::string& name, const std::string& audience) {
        JsonValue payload = JsonValue::Object({
            {"offerId", id},
            {"productId", "com.brisvale.karvex.specialoffer5"},
            {"expireAt", end},
            {"contents", JsonValue::Object({{"currencies", JsonValue::Object({{"gems", 50}})}})},
            {"storeLayout",
             JsonValue::Object({{"mainOffer", JsonValue::Object({{"itemId", ""}, {"offerType", "None"}})}})},
        });
        // An empty argument means that the field is left out of the answer altogether, which is
        // not the same as sending an empty text. The second offer uses this for both its name and
        // its audience.
        if (!name.empty()) payload.Set("name", name);
        if (!audience.empty()) payload.Set("audienceName", audience);
        return payload;
    };
    JsonValue list = JsonValue::Array();
    list.Append(offer("named", "Spring gems", "payers"));
    list.Append(offer("bare", "", ""));
    Game().Server().Script("metagame.storeHandler.getOffers",
                           backend::Reply::Answer(JsonValue::Object({{"offers", std::move(list)}})));
    ReloadOffers();

    const std::vector<JsonValue> logged = analytics::LoggedEvents("OffersLoaded");
    ASSERT_FALSE(logged.empty());
    const JsonValue& parameters = logged.back()["parameters"];
    EXPECT_EQ(parameters["count"].AsString(), "2");
    // The rows travel as JSON text inside a single parameter, so they are parsed before they can
    // be examined. The count is a text parameter of its own.
    const std::vector<JsonValue> rows = JsonValue::Parse(parameters["offers"].AsString()).Items();
    ASSERT_EQ(rows.size(), 2U);
    std::vector<std::string> keys;
    for (const auto& [key, value] : rows[0].Members()) keys.push_back(key);
    // The keys are compared as an ordered list, so the order of the columns is part of what the
    // report promises. For the bare offer the two missing texts leave no empty columns behind.
    EXPECT_EQ(keys, (std::vector<std::string>{"Id", "Name", "AudienceName", "ExpireAt"}));
    EXPECT_EQ(rows[0]["Name"].AsString(), "Spring gems");
    EXPECT_EQ(rows[0]["ExpireAt"].AsString(), DateTime::FromUnixSeconds(end).ToIsoString());
    keys.clear();
    for (const auto& [key, value] : rows[1].Members()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Id", "ExpireAt"}));
}

// An offer of things, as the fixed offers card and the special offer popup both tell it from one of currencies: gears,
// weapons, or a main offer that names an item.
TEST(PackStoreOffers, AnOfferHoldsGearsOrWeaponsWhenItsMainOfferNamesAnItem) {
    struct Case {
        const char* name;
        std::vector<std::string> gears, weapons;
        std::string mainItem;
        bool expected;
    };
    const Case cases[] = {
        {"currencies only", {}, {}, "", false},
        {"a gear", {"helmet1"}, {}, "", true},
        {"a weapon", {}, {"sniper2"}, "", true},
        {"a main offer item alone", {}, {}, "sniper2", true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        SpecialOfferData offer;
        // Gems are present in each of the cases, so that currencies alone are shown not to make an
        // offer one of things. The remaining fields come from the row and decide the result.
        offer.Contents.gems = 50;
        offer.Contents.gears = each.gears;
        offer.Contents.weapons = each.weapons;
        offer.Layout.MainOffer.itemId = each.mainItem;
        EXPECT_EQ(SpecialOfferCandidate::HasGearsOrWeapons(offer), each.expected);
    }
}

TEST_F(PackStore, TheDealsChooseTheProcessorThatTellsTheServerWhoSoldIt) {
    BootToHome();
    StoreItemPackBuyable deal("d", std::nullopt, std::nullopt, 0, "gemPack", "com.brisvale.karvex.hardcurrencypack2",
                              false, std::nullopt, 1.2F, std::nullopt, std::nullopt, false);
    // The bonus multiplier alone decides: at 1.2 the deal goes to the processor of the daily
    // deals, and after it is set to 1 the same pack goes to the default one. No other field is
    // touched between the two checks.
    EXPECT_EQ(CurrencyCard::ProcessorFor(deal), PurchaseProcessor::DailyDeals);
    deal.BonusMultiplier = 1;
    EXPECT_EQ(CurrencyCard::ProcessorFor(deal), PurchaseProcessor::Default);
}

/// Opens the step a card takes before its purchase starts.
struct StartingCurrencyCard : CurrencyCard {
    using CurrencyCard::CurrencyCard;
    using CurrencyCard::WillStartPurchase;
};

TEST_F(PackStore, ACardTellsTheStoreItIsSellingCurrencyOnlyForAProductTheProgressiveDiscountCounts) {
    BootToHome();
    std::vector<std::tuple<Category, int, CardType>> told;
    // The handler leaves out the currency type and keeps the other three values. It writes to a
    // local list, whose size then tells how often the store was told.
    App::Store().BuyingCurrencyFromStore.Subscribe(
        [&told](Category category, int position, CurrencyType, CardType type) {
            told.emplace_back(category, position, type);
        });
    // Builds a card for the given product and runs just the step before the purchase, so no
    // payment is started. The position 4 is an arbitrary mark that must come back unchanged in the
    // event.
    const auto start = [](const std::string& suffix) {
        auto pack = std::make_shared<StoreItemPackBuyable>("d", std::nullopt, std::nullopt, 0, "gemPack",
                                                           bundles::BundleId::Id() + "." + suffix, false, std::nullopt,
                                                           1.0F, std::nullopt, std::nullopt, false);
        CardInfo info(pack, Category::HardCurrency);
        info.Position = 4;
        StartingCurrencyCard(info, nullptr).WillStartPurchase();
    };
    start("hardcurrencypack6");
    ASSERT_EQ(told.size(), 1U);
    // The card was made with a category but without a type, so the type reported here was worked
    // out from the pack itself.
    EXPECT_EQ(told[0], std::make_tuple(Category::HardCurrency, 4, CardType::HardCurrency));
    // Below the price tier that the discount counts, or with no product of the profile's, the store hears nothing.
    start("hardcurrencypack1");
    start("nosuchpack");
    EXPECT_EQ(told.size(), 1U);
}

TEST_F(PackStore, ALootBoxIsSoldFromItsCardAndGivesWhatTheRewardsScreenShows) {
    BootToHome(500);
    ASSERT_TRUE(App::ServicesProvider().GetLootBoxService().IsValid());
    OpenStore(Category::LootBox);
    const std::vector<Ref<CardView>> boxes = CardsOf(Category::LootBox);
    ASSERT_EQ(boxes.size(), App::ServicesProvider().GetLootBoxService().GetLootBoxData().size());
    ASSERT_FALSE(boxes.empty());
    const Ref<CardView> box = boxes.front();
    const economy::LootBoxData* data =
        App::ServicesProvider().GetLootBoxService().GetLootBoxDataById(box->Info().Item->UniqueId());
    ASSERT_TRUE(data);
    ASSERT_EQ(data->UniqueId(), box->Info().Item->UniqueId());
    EXPECT_EQ(LootBoxCard::CurrencyOf(*box->Info().Item), Currency::Hard);
    // Makes a pack with the given amounts, or with no cost at all when the last argument is false.
    // This separates a cost whose amounts are all zero from a missing one; the checks below expect
    // the same answer for both.
    const auto pack = [](std::int64_t gold, int gems, int tokens, bool priced) {
        metagame::Cost cost;
        cost.gold = gold;
        cost.gems = gems;
        cost.tokens = tokens;
        return StoreItemPackBuyable("box", priced ? std::optional(cost) : std::nullopt, std::nullopt, 0, "box", "",
                                    false, std::nullopt, 1, std::nullopt, std::nullopt, false);
    };
    // The first amount that is not zero decides, in the order gold, gems, tokens: 10, 5 and 1
    // together give the soft currency. With no amount left the box counts as sold for real money.
    EXPECT_EQ(LootBoxCard::CurrencyOf(pack(10, 5, 1, true)), Currency::Soft);
    EXPECT_EQ(LootBoxCard::CurrencyOf(pack(0, 5, 1, true)), Currency::Hard);
    EXPECT_EQ(LootBoxCard::CurrencyOf(pack(0, 0, 1, true)), Currency::PVP);
    EXPECT_EQ(LootBoxCard::CurrencyOf(pack(0, 0, 0, true)), Currency::Iap);
    EXPECT_EQ(LootBoxCard::CurrencyOf(pack(0, 0, 0, false)), Currency::Iap);
    // The card shows the box's price as the player reads it, and its best rewards.
    Game().ExpectText(
        std::to_string(App::UiHardCurrencyMultiplier().GetDisplayValue(std::int64_t{data->lootBox.price})));
    Shot("store_loot_box.png");
    // The Elite cache's two rifles stand side by side above the price, each a picture and a name without an amount;
    // the name takes its colour and the price its diamond.
    const auto elite = std::ranges::find_if(
        boxes, [](const Ref<CardView>& card) { return card->Info().Item->UniqueId() == "supply-cache-elite"; });
    ASSERT_NE(elite, boxes.end());
    const auto& eliteView = static_cast<LootBoxCardView&>(**elite);
    const std::string eliteName = (*elite)->GetSceneObject().Name();
    // Screen rectangles allow parts of the card with different parents to be compared. Upwards is
    // the direction of growing y here, so a name above the price has its bottom at or over the
    // price's top.
    const auto rect = [&](const std::string& path) {
        return Game().Find(eliteName + "/" + path)->GetComponent<RectTransform>()->ScreenRect();
    };
    EXPECT_EQ(Game().Find(eliteName + "/Title")->GetComponent<Label>()->Text(),
              "<color=#FFC83D>ELITE</color> SUPPLY CACHE");
    EXPECT_EQ(Game().Find(eliteName + "/Price/Amount/Label")->GetComponent<Label>()->Text(), "800");
    EXPECT_TRUE(Shows(eliteName + "/Price/Amount/Icon"));
    ASSERT_GE(eliteView.PossibleRewards().size(), 2U);
    for (const char* slot : {"Rewards/0", "Rewards/1"}) {
        SCOPED_TRACE(slot);
        EXPECT_TRUE(Shows(eliteName + "/" + slot + "/Picture/Weapon"));
        EXPECT_TRUE(Shows(eliteName + "/" + slot + "/Name"));
        EXPECT_FALSE(Shows(eliteName + "/" + slot + "/Amount")) << "a rifle has no amount";
        EXPECT_GE(rect(std::string(slot) + "/Name").Bottom(), rect("Price").Top()) << "above the buy button";
    }
    EXPECT_LT(rect("Rewards/0").Right(), rect("Rewards/1").Left() + 1) << "in a row";
    EXPECT_EQ(Game().Find(eliteName + "/Rewards/1/Name")->GetComponent<Label>()->Text(), "PEREGRINE");
    EXPECT_FALSE(Shows(eliteName + "/Rewards/2")) << "a slot the box does not fill";
    // Its info button opens the box's odds, from which it can be bought as well.
    Tap(eliteName + "/Info");
    Game().Wait("LootBoxInfoPopup(Clone)/Buttons/Buy");
    Game().ExpectText("ELITE SUPPLY CACHE");
    // Its name keeps the colour of its first word, as the card's does.
    EXPECT_EQ(Game().Find("LootBoxInfoPopup(Clone)/Title")->GetComponent<Label>()->Text().rfind("<color=#", 0), 0U);
    Shot("store_loot_box_info.png");
    Tap("LootBoxInfoPopup(Clone)/Close");
    Game().RunUntil([&] { return !Shows("LootBoxInfoPopup(Clone)"); });
    // The card describes every entry of the box's reward table, with its true chance and the container of its
    // pictures where it has one.
    {
        // A separate instance of the card's prefab is given its own controller, so that the method
        // can be called without disturbing the card in the open store. The static cast relies on
        // the creator giving this controller for loot box cards, which
        // EachCardTypeIsJoinedByItsKindOfController checks.
        const Ref<SceneObject> copy = Instantiate(Resources::Load<SceneObject>("store/packstore/LootBoxCard"));
        const auto controller =
            std::static_pointer_cast<LootBoxCardViewController>(CardViewController::Creator().Create((*elite)->Info()));
        controller->Init(*copy->GetComponent<LootBoxCardView>(),
                         std::make_shared<LootBoxCard>((*elite)->Info(), nullptr), {});
        const economy::LootBoxData& eliteData =
            *App::ServicesProvider().GetLootBoxService().GetLootBoxDataById("supply-cache-elite");
        const auto infos = controller->BuildLootBoxItemInfos();
        const auto& table = eliteData.lootBox.rewardTableInstances;
        ASSERT_EQ(infos.size(), table.size());
        // Two flags record whether each kind of entry was met. Checking them after the loop makes
        // sure that the table really held entries with a container and entries without one.
        bool withContainer = false;
        bool withoutContainer = false;
        for (std::size_t i = 0; i < infos.size(); ++i) {
            SCOPED_TRACE(infos[i].ItemID);
            EXPECT_DOUBLE_EQ(infos[i].ItemPercentage, table[i].truePercentage);
            EXPECT_FALSE(infos[i].ItemID.empty());
            EXPECT_FALSE(infos[i].ItemName.empty());
            (infos[i].CompositeBundleContainer ? withContainer : withoutContainer) = true;
        }
        EXPECT_TRUE(withContainer) << "a rifle's pictures come in a container";
        EXPECT_TRUE(withoutContainer) << "a currency's come with the game";
        Destroy(Ref<Object>(copy));
    }
    // A shard currency among a box's best rewards shows that currency's own picture, not the picture of all shards.
    {
        // Taken by reference, so the change below is made to the service's own data and would be
        // seen by everything that uses it. The old list is copied first and put back directly
        // after Init, which has read the rewards by then.
        economy::LootBoxData& eliteData =
            *App::ServicesProvider().GetLootBoxService().GetLootBoxDataById("supply-cache-elite");
        const std::vector<economy::MostValuableItem> kept = eliteData.lootBox.mostValuableItems;
        economy::MostValuableItem shards;
        shards.itemType = economy::LootBoxItemType{"generic-currency", "redBuckShardCurrency"};
        shards.minMax = economy::LootBoxMinMax{10, 20};
        eliteData.lootBox.mostValuableItems = {shards};
        const Ref<SceneObject> copy = Instantiate(Resources::Load<SceneObject>("store/packstore/LootBoxCard"));
        const auto controller = CardViewController::Creator().Create((*elite)->Info());
        controller->Init(*copy->GetComponent<LootBoxCardView>(),
                         std::make_shared<LootBoxCard>((*elite)->Info(), nullptr), {});
        eliteData.lootBox.mostValuableItems = kept;
        const Sprite shown = copy->GetComponent<LootBoxCardView>()->PossibleRewards()[0].currencyImage->GetSprite();
        EXPECT_EQ(shown, economy::CurrencyBundleProvider().GetThumbnailSprite("redBuckShardCurrency"));
        EXPECT_NE(shown, economy::LootBoxUtils::GetGroupTexture(*shards.itemType));
        Destroy(Ref<Object>(copy));
    }
    // A pattern among a box's best rewards is drawn by the thumbnail of its boost, and its pictures are never asked of
    // a container, though the provider holds one under its id; a pattern that no boost matches gets no thumbnail.
    {
        Ref<gear::TemporaryBoostData> pattern;
        // The first boost that is a pattern will do. Boosts of other kinds are passed over,
        // because the card treats them differently.
        for (const Ref<gear::TemporaryBoostData>& boost : App::GearManager().AllTemporaryBoosts()) {
            if (dynamic_cast<const gear::PatternData*>(boost.Get())) {
                pattern = boost;
                break;
            }
        }
        ASSERT_TRUE(pattern);
        economy::LootBoxService& service = App::ServicesProvider().GetLootBoxService();
        economy::LootBoxData& eliteData = *service.GetLootBoxDataById("supply-cache-elite");
        const std::vector<economy::MostValuableItem> kept = eliteData.lootBox.mostValuableItems;
        economy::MostValuableItem known;
        known.itemID = pattern->UniqueId();
        known.itemType = economy::LootBoxItemType{"pattern", ""};
        known.minMax = economy::LootBoxMinMax{1, 1};
        // A copy of the known reward with an id that no boost has. The two fill neighbouring slots
        // of the same card, so the slot without a thumbnail is shown to differ only by its id.
        economy::MostValuableItem unknown = known;
        unknown.itemID = "no-such-pattern";
        eliteData.lootBox.mostValuableItems = {known, unknown};
        economy::LootBoxBundleProvider& provider = service.GetLootBoxBundleProvider();
        // Registers a container under the pattern's id on purpose. If there were none, the card
        // could not ask for one, and the check that no request was made would prove nothing.
        provider.AddEntryInCompositeBundleDownloaders(known.itemID, provider.GetPatternAndDecalBundle());
        ASSERT_TRUE(provider.Container(known.itemID));
        const Ref<SceneObject> copy = Instantiate(Resources::Load<SceneObject>("store/packstore/LootBoxCard"));
        const auto controller = CardViewController::Creator().Create((*elite)->Info());
        controller->Init(*copy->GetComponent<LootBoxCardView>(),
                         std::make_shared<LootBoxCard>((*elite)->Info(), nullptr), {});
        eliteData.lootBox.mostValuableItems = kept;
        Game().Frames(2);
        const auto& slots = copy->GetComponent<LootBoxCardView>()->PossibleRewards();
        ASSERT_GE(slots.size(), 2U);
        const auto& thumbnail = slots[0].possibleRewardInfo.TemporaryBoostThumbnailFromBundleViewController();
        ASSERT_TRUE(thumbnail);
        EXPECT_EQ(thumbnail->BoostData(), pattern);
        EXPECT_FALSE(slots[1].possibleRewardInfo.TemporaryBoostThumbnailFromBundleViewController());
        // The pattern's pictures are in, so a request would have been answered at once: its download widget taken
        // away and the picture put in the slot's currency image.
        ASSERT_TRUE(provider.Container(known.itemID)->isReady());
        ASSERT_TRUE(slots[0].bundleDownloadUtilView && slots[0].currencyImage);
        EXPECT_TRUE(slots[0].bundleDownloadUtilView->GetSceneObject().ActiveSelf());
        EXPECT_FALSE(slots[0].currencyImage->GetSceneObject().ActiveSelf());
        Destroy(Ref<Object>(copy));
    }
    // An amount is shown as its largest; a currency's picture comes with the game.
    LootBoxCardView& view = const_cast<LootBoxCardView&>(eliteView);
    view.DisplayInfo(800, "Test", {{{50, 12500}, "Coins", {"gold", ""}, Sprite("gold"), nullptr}}, {});
    EXPECT_EQ(Game().Find(eliteName + "/Rewards/0/Amount")->GetComponent<Label>()->Text(), "12,500");
    EXPECT_TRUE(Shows(eliteName + "/Rewards/0/Picture/Currency"));

    const int price = data->lootBox.price;
    // Minus one stands for no claim yet, since a box may honestly give zero gems. The wait below
    // therefore ends at zero or more.
    int claimedGems = -1;
    const Tracked owner;
    App::ServicesProvider().GetLootBoxService().OnLootBoxSuccessfulClaimed.Subscribe(
        &owner, [&](const std::string&, const economy::ClaimableReceipt& receipt, const std::string&,
                    const std::string&) { claimedGems = receipt.gems; });
    Tap(box->GetSceneObject().Name());
    // The confirmation names the box on its own line.
    Game().Wait("ConfirmHard");
    EXPECT_FALSE(data->Name().empty());
    EXPECT_EQ(Game().Find("BuyConfirmation(Clone)/Item")->GetComponent<Label>()->Text(), data->Name());
    EXPECT_TRUE(Shows("BuyConfirmation(Clone)/Item"));
    Tap("ConfirmHard");
    Game().RunUntil([&] { return claimedGems >= 0; });
    // The rewards screen comes over the thanks, and grants what it lists as they land.
    Game().RunUntil([&] { return Shows("RewardsScreenPopup(Clone)"); });
    Game().Seconds(5);
    Shot("store_loot_box_rewards.png");
    // The server took the price once and granted the box; the profile agrees with it.
    EXPECT_EQ(ServerGems(), 500 - price + claimedGems);
    // The price leaves the balance and the gems drawn are added to it. With a price of 80 and 20
    // gems drawn, 500 would become 440 on both sides.
    EXPECT_EQ(App::User().HardCurrency(), 500 - price + claimedGems);
    // Under it, the thanks names the box.
    Tap("Claim");
    Game().Wait("BuyThanks/Ok");
    EXPECT_EQ(Game().Find("BuyThanks(Clone)/Item")->GetComponent<Label>()->Text(), data->Name());
    // The loot box service reports the purchase; the store's analytics hear nothing of it.
    const std::vector<JsonValue> purchases = analytics::LoggedEvents("LootBoxPurchased");
    ASSERT_EQ(purchases.size(), 1U);
    EXPECT_EQ(StorePurchaseEvents(), 0U);
    // Its economy transaction tells the balance that the price left, not the one it was paid from.
    const std::string transactionId = purchases[0]["parameters"]["economy_transaction_id"].AsString();
    // Transactions of other features are skipped by their id, which links the purchase event with
    // its economy event. Exactly one must match, so a purchase sent twice is caught as well as one
    // not sent.
    int transactions = 0;
    for (const JsonValue& event : analytics::LoggedEvents("catalog.games.karvex.EconomyTransaction")) {
        if (event["parameters"]["economy_transaction_id"].AsString() != transactionId) continue;
        ++transactions;
        EXPECT_EQ(event["headers"]["currency_balance.Hard"].AsString(), std::to_string(500 - price + claimedGems));
    }
    EXPECT_EQ(transactions, 1);
}

/// The card of that kind that is on screen.
Ref<CardView> CardOfType(CardType type) {
    // Searches the cards of any category that are on screen and returns the first match, unlike
    // DealOfType, which is limited to the daily deals. An empty reference means that none is
    // shown.
    for (const Ref<CardView>& card : FindObjectsOfType<CardView>()) {
        if (card->GetSceneObject().ActiveInHierarchy() && card->Info().Type == type) return card;
    }
    return {};
}

TEST_F(PackStore, TheWonderPackIsOpenedOnTheServerAndWhatItDrewIsKeptAcrossARelaunch) {
    BootToHome(500);
    OpenStore(Category::Packages);
    const Ref<CardView> card = CardOfType(CardType::WonderPack);
    ASSERT_TRUE(card);
    ExpectItsOwnDownloadBarOverItsPicture(card);
    ASSERT_TRUE(card->Info().Item->PremadePack);
    EXPECT_EQ(card->Info().Item->PremadePack->UniqueId(), WonderPackId);
    const int price = *card->Info().Item->HardCurrencyCost();
    EXPECT_EQ(price, 150);
    Game().ExpectText("BIG BOX OF WONDERS");
    Shot("store_wonder_pack.png");

    const std::size_t modsBefore = App::ModManager().OwnedMods().size();
    // The store is built again once the pack is bought.
    const std::shared_ptr<StoreItemPackBuyable> item = card->Info().Item;
    // The item was kept in a shared pointer just before. It keeps the pack alive when the card is
    // replaced, so the draw can still be read from it after the purchase.
    Tap(card->GetSceneObject().Name());
    Tap("ConfirmHard");
    Game().RunUntil([&] { return ServerGems() == 500 - price; });
    Game().Seconds(0.5);
    Shot("store_wonder_pack_opening.png");
    const auto* box = dynamic_cast<mods::StoreModPackData*>(item->PremadePack.Get());
    ASSERT_TRUE(box);
    // The box gives either a weapon or mods, and the test has to pass for both. The checks on the
    // reveal and on the number of mods run only if no weapon was drawn; those on gems and on the
    // relaunch apply in either case.
    const bool gotWeapon = box->GotWeapon();
    if (!gotWeapon) {
        // Three mods, shown as they opened; each is the player's once.
        Game().Wait("ModPackStoreBuyThanks");
        const Ref<mods::Mod3DModelView> view = FindObjectOfType<mods::Mod3DModelView>(true);
        ASSERT_TRUE(view);
        EXPECT_TRUE(view->GetSceneObject().ActiveInHierarchy());
        Game().Wait("Reveal/Content", 10);
        Game().Seconds(1);
        Shot("store_wonder_pack_reveal.png");
        EXPECT_EQ(box->AwardedMods().size(), 3U);
        for (const mods::ModItemPtr& mod : box->AwardedMods()) Game().ExpectText(mod->ModInfo()->Title());
        // The three models came out of the box and glided into their row, each showing its mod.
        const std::vector<Vector3> places = view->PackStorePopupPos();
        // The models, the awarded mods and the places in the row are parallel lists, matched by
        // index. A model that shows the right mod in the wrong place fails the distance check,
        // which allows a thousandth of a unit.
        for (std::size_t i = 0; i < view->MultipleModList().size(); ++i) {
            const Ref<mods::Mod3DModel>& model = view->MultipleModList()[i];
            EXPECT_TRUE(model->GetSceneObject().ActiveInHierarchy()) << i;
            EXPECT_EQ(model->ModObj()->ModInfo(), box->AwardedMods()[i]->ModInfo()) << i;
            EXPECT_LT(Vector3::Distance(model->GetTransform().Position(), places[i]), 0.001F) << i;
        }
        Tap("Reveal/Content/Buttons/Close");
        EXPECT_FALSE(view->GetSceneObject().ActiveInHierarchy());
    }
    Game().Seconds(1);
    EXPECT_EQ(App::User().HardCurrency(), 500 - price);
    EXPECT_EQ(ServerGems(), 500 - price);
    const std::size_t modsAfter = App::ModManager().OwnedMods().size();
    if (!gotWeapon) EXPECT_GT(modsAfter, modsBefore);

    Relaunch();
    Game().RunUntil([] { return App::MetagameStatus().IsConnected(); });
    Game().Seconds(1);
    // The count must equal the one taken after the purchase: a lower number means that a mod was
    // not stored on the server, a higher one that the box was granted again.
    EXPECT_EQ(App::ModManager().OwnedMods().size(), modsAfter);
    EXPECT_EQ(App::User().HardCurrency(), 500 - price);
    EXPECT_EQ(ServerGems(), 500 - price);
}

TEST_F(PackStore, APatternDealShowsThePatternsPictureAndItsUnitIsThePlayersOnceAcrossARelaunch) {
    BootToHome(500);
    ShowTheDayOfTheDeal("woodland");
    OpenStore(Category::DailyDeals);
    const Ref<CardView> card = DealOfType(CardType::TemporaryBoosts);
    ASSERT_TRUE(card);
    ASSERT_TRUE(card->Info().Item->Contents);
    ASSERT_EQ(card->Info().Item->Contents->TemporaryBoosts().size(), 1U);
    // A reference to the game's own record of the boost and not a copy, so its amount can be read
    // before and after the purchase through the same variable.
    const Ref<gear::TemporaryBoostData> boost = card->Info().Item->Contents->TemporaryBoosts().front();
    // The pattern's own picture, once the patterns' bundle is here.
    const Ref<Image> picture = Game().Find(card->GetSceneObject().Name() + "/Art/Picture")->GetComponent<Image>();
    ASSERT_TRUE(Game().RunUntil(
        [&] { return boost->GetTexture() && picture->GetSprite() == Sprite(boost->GetTexture()); }, 10));
    // Its download was shown in a bar made from the card's own template, over its picture, under the card.
    ExpectItsOwnDownloadBarOverItsPicture(card);
    // In the boost's own colour.
    EXPECT_EQ(picture->GetColor(), boost->Color());
    // Drawn repeated, as a pattern covers what it is put on; named as a pattern, with its bonus and how long it lasts.
    ASSERT_TRUE(picture->GetMaterial());
    EXPECT_EQ(picture->GetMaterial()->GetShader().Name(), "WidgetPattern");
    const auto text = [&](const char* name) {
        return Game().Find(card->GetSceneObject().Name() + "/" + name)->GetComponent<Label>()->Text();
    };
    EXPECT_EQ(text("Title"), "PATTERNS");
    EXPECT_EQ(text("Bonus"), BoostCardView::SkinInfoToString(boost->BonusParams()));
    EXPECT_EQ(text("Duration/Label"), ui::WidgetUtils::FormatTimeSpanShorter(boost->Duration()));
    EXPECT_EQ(text("Price/Label"), PriceFormatter::GetPriceLabel(*card->Info().Item, 1));
    Shot("store_pattern_deal.png");

    // The profile's count is compared with what it was, while the server's count is compared with
    // exactly one.
    const std::int64_t before = boost->Amount();
    const int price = *card->Info().Item->HardCurrencyCost();
    EXPECT_LT(price, *boost->HardCurrencyCost()) << "a deal of the day sells below the gear store's own price";
    Tap(card->GetSceneObject().Name());
    Tap("ConfirmHard");
    Game().RunUntil([&] { return ServerGems() == 500 - price; });
    CollectAll();
    EXPECT_EQ(boost->Amount(), before + 1);
    int units = 0;
    Game().Server().WithWorld(
        [&](backend::World& world) { units = world.players.begin()->second.consumables["pat01"]; });
    EXPECT_EQ(units, 1);

    Relaunch();
    Game().RunUntil([] { return App::MetagameStatus().IsConnected(); });
    Game().Seconds(1);
    // Fetched anew by its id, since the reference held so far belongs to the run that the relaunch
    // ended.
    const Ref<gear::TemporaryBoostData> again = App::GearManager().GetBoostById("pat01");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Amount(), before + 1);
}

TEST_F(PackStore, AWonderPackDealIsOpenedOnTheServerAndItsModsArriveOnceInTheBoxOpening) {
    BootToHome(500);
    ShowTheDayOfTheDeal("wonders");
    OpenStore(Category::DailyDeals);
    const Ref<CardView> card = DealOfType(CardType::WonderPackDeal);
    ASSERT_TRUE(card);
    const Ref<WonderPackDealCardView> deal = card->GetComponent<WonderPackDealCardView>();
    ASSERT_TRUE(deal);
    // The mods' bundle is waited for under a bar made from the card's own template, over the box's picture.
    ASSERT_TRUE(deal->DownloadBarTemplate());
    EXPECT_EQ(deal->DownloadBarAnchoringAid().Get(),
              Game().Find(card->GetSceneObject().Name() + "/Art/Picture")->GetComponent<RectTransform>().Get());
    EXPECT_TRUE(card->GetComponentInChildren<bundles::BundleDownloadUtilView>(true));
    Game().ExpectText("BIG BOX OF WONDERS");
    Game().ExpectText("3 mods, level 1-5, or a rifle");
    Shot("store_wonder_pack_deal.png");
    const int price = *card->Info().Item->HardCurrencyCost();
    EXPECT_EQ(price, 120);  // 150 less its 20%
    const std::string id = card->Info().Item->UniqueId();

    const std::size_t modsBefore = App::ModManager().OwnedMods().size();
    Tap(card->GetSceneObject().Name());
    Tap("ConfirmHard");
    Game().RunUntil([&] { return ServerGems() == 500 - price; });
    std::size_t serverMods = 0;
    bool gotWeapon = false;
    // Here the server's record tells which way the draw went, in place of the box on the client.
    // Mods that are not an array are read as none, and owning the Harrier means that the weapon
    // came instead.
    Game().Server().WithWorld([&](backend::World& world) {
        backend::Player& player = world.players.begin()->second;
        serverMods = player.mods.IsArray() ? player.mods.Items().size() : 0;
        gotWeapon = player.FindWeapon("Harrier") != nullptr;
    });
    if (!gotWeapon) {
        // The box opens in the 3D view, and its three mods glide into their row.
        EXPECT_EQ(serverMods, 3U);
        // The opening may be preceded by a rewards popup. The wait accepts whichever appears
        // first, and a Continue found there is tapped so that the box can open.
        Game().RunUntil([&] { return Shows("ModPackStoreBuyThanks") || Shows("CollectRewardsPopup/Continue"); });
        if (Shows("CollectRewardsPopup/Continue")) Tap("CollectRewardsPopup/Continue");
        Game().Wait("ModPackStoreBuyThanks");
        const Ref<mods::Mod3DModelView> view = FindObjectOfType<mods::Mod3DModelView>(true);
        ASSERT_TRUE(view);
        Game().Seconds(0.6);
        EXPECT_TRUE(view->GatchaBoxAnimator()->GetSceneObject().ActiveInHierarchy());
        Shot("store_wonder_pack_deal_opening.png");
        Game().Wait("Reveal/Content", 10);
        Game().Seconds(1);
        Shot("store_wonder_pack_deal_reveal.png");
        Tap("Reveal/Content/Buttons/Close");
        // Exactly three more than before: the mods are drawn by the server and then shown by the
        // client, and adding them in both places would give six.
        EXPECT_EQ(App::ModManager().OwnedMods().size(), modsBefore + 3);
    }
    CollectAll();
    EXPECT_EQ(App::User().HardCurrency(), 500 - price);
    const auto soldOut = [&] {
        const Ref<SceneObject> label = Game().Find("Card " + id + "/SoldOut");
        return label && label->ActiveInHierarchy();
    };
    EXPECT_TRUE(soldOut());

    // A second purchase of the same deal is refused on the server, and a relaunch keeps what came.
    const std::size_t modsAfter = App::ModManager().OwnedMods().size();
    Relaunch();
    Game().RunUntil([] { return App::MetagameStatus().IsConnected(); });
    Game().Seconds(1);
    EXPECT_EQ(App::ModManager().OwnedMods().size(), modsAfter);
    EXPECT_EQ(ServerGems(), 500 - price);
}

TEST_F(PackStore, AModsDealIsPaidAtTheServersPriceAndItsModIsThePlayersOnceAcrossARelaunch) {
    BootToHome(500);
    ShowTheDayOfTheDeal("zoommod");
    OpenStore(Category::DailyDeals);
    const Ref<CardView> card = DealOfType(CardType::Mods);
    ASSERT_TRUE(card);
    ExpectItsOwnDownloadBarOverItsPicture(card);
    Shot("store_mods_deal.png");
    const int price = *card->Info().Item->HardCurrencyCost();
    EXPECT_EQ(price, 84);  // 120 less its 30%
    const std::string id = card->Info().Item->UniqueId();
    // Counts the copies of this mod at the given level or above; the conditions add up as zero or
    // one. It is called with level 1 beforehand, to show that no copy of any level is owned, and
    // with level 3 afterwards.
    const auto owned = [](int level) {
        int copies = 0;
        for (const mods::ModItemPtr& mod : App::ModManager().OwnedMods())
            copies += mod->ModInfo()->UniqueId() == "mod_increasezoom" && mod->CurrentLevel() >= level;
        return copies;
    };
    // Counts the server's records of the same mod at exactly level 3. Together with the client's
    // count it shows one record and one copy, before and after the relaunch.
    const auto serverRecords = [this] {
        int records = 0;
        Game().Server().WithWorld([&](backend::World& world) {
            const JsonValue& mods = world.players.begin()->second.mods;
            for (const JsonValue& record : mods.IsArray() ? mods.Items() : std::vector<JsonValue>())
                records += record["modId"].AsString() == "mod_increasezoom" && record["level"].AsInt() == 3;
        });
        return records;
    };
    ASSERT_EQ(owned(1), 0);

    Tap(card->GetSceneObject().Name());
    Tap("ConfirmHard");
    Game().RunUntil([&] { return ServerGems() == 500 - price; });
    CollectAll();
    EXPECT_EQ(App::User().HardCurrency(), 500 - price);
    EXPECT_EQ(serverRecords(), 1);
    EXPECT_EQ(owned(3), 1);
    // The card is found by the id saved before the purchase, as the one tapped has been replaced
    // since.
    const Ref<SceneObject> soldOut = Game().Find("Card " + id + "/SoldOut");
    EXPECT_TRUE(soldOut && soldOut->ActiveInHierarchy());

    // Bought once: the server refuses the deal again, and a relaunch neither loses nor repeats the mod.
    std::string user;
    Game().Server().WithWorld([&](backend::World& world) { user = world.players.begin()->second.info.userId; });
    // Sends the purchase to the server as this player, past the card, which no longer offers it.
    // The refusal must come from the server itself, since a sold-out label alone would not stop a
    // repeated request.
    const JsonValue again =
        Game().Server().ActAs(user, "metagame.packStoreHandler.purchaseDailyDeal", JsonValue::Object({{"Id", id}}));
    EXPECT_EQ(again["code"].AsString(), "KVX-409");
    Relaunch();
    Game().RunUntil([] { return App::MetagameStatus().IsConnected(); });
    Game().Seconds(1);
    EXPECT_EQ(owned(3), 1);
    EXPECT_EQ(serverRecords(), 1);
    EXPECT_EQ(ServerGems(), 500 - price);
}

TEST_F(PackStore, SpecialBulletsComeBeforeTheDailyDealsAndArePaidAndGrantedOnce) {
    BootToHome(500);
    // The special bullets' area goes in just before the daily deals.
    std::vector<Category> order;
    // Neighbouring panels of the same category are written down once, so the list holds the
    // store's areas and not its panels. Two panels of packages followed by one of bullets give two
    // entries.
    for (const auto& panel : App::PackStoreModule().PanelsProvider().GetPanels()) {
        if (order.empty() || order.back() != panel->Info().Category) order.push_back(panel->Info().Category);
    }
    const auto bullets = std::ranges::find(order, Category::SpecialBullets);
    ASSERT_NE(bullets, order.end());
    // The entry after the bullets is dereferenced next, so it must not be the end of the list.
    ASSERT_NE(bullets + 1, order.end());
    EXPECT_EQ(*(bullets + 1), Category::DailyDeals);

    OpenStore(Category::SpecialBullets);
    const Ref<CardView> card = CardOfType(CardType::SpecialBullets);
    ASSERT_TRUE(card);
    const auto pack = std::dynamic_pointer_cast<SpecialBulletsPackBuyable>(card->Info().Item);
    ASSERT_TRUE(pack);
    ASSERT_EQ(pack->Contents->SpecialBullets().size(), 1U);
    const Ref<mods::SpecialBulletData> bullet = pack->Contents->SpecialBullets().front().data;
    // The id and the amounts are copied as plain values before the purchase, because the bullet
    // itself is live data whose count changes with it.
    const std::string bulletId = bullet->UniqueId();
    const int amount = pack->Contents->SpecialBullets().front().amount;
    const int owned = bullet->Amount();
    const int price = *pack->HardCurrencyCost();
    EXPECT_EQ(card->Info().CurrencyType, Currency::Hard);
    Game().ExpectText(ToUpper(bullet->Title()));
    Shot("store_special_bullets.png");

    Tap(card->GetSceneObject().Name());
    Tap("ConfirmHard");
    Game().RunUntil([&] { return ServerGems() == 500 - price; });
    Game().Seconds(1);
    Shot("store_special_bullets_rewards.png");
    CollectAll();
    EXPECT_EQ(bullet->Amount(), owned + amount);
    EXPECT_EQ(App::User().HardCurrency(), 500 - price);
    int serverBullets = 0;
    Game().Server().WithWorld([&](backend::World& world) {
        // The server has no entry for a bullet never owned, so a missing record is read as zero.
        const int* held = world.players.begin()->second.consumables.Find(bullet->UniqueId());
        serverBullets = held ? *held : 0;
    });
    EXPECT_EQ(serverBullets, owned + amount);
    // The card says what the player now owns.
    Game().ExpectText(std::to_string(owned + amount));
    // The store's analytics hear nothing of special bullets.
    EXPECT_EQ(StorePurchaseEvents(), 0U);

    Relaunch();
    Game().RunUntil([] { return App::MetagameStatus().IsConnected(); });
    Game().Seconds(1);
    // Asked of the manager by id and not through the old reference, so that the number is the one
    // loaded after the relaunch.
    EXPECT_EQ(App::SpecialBulletManager().GetCurrentAmount(bulletId), owned + amount);
    EXPECT_EQ(ServerGems(), 500 - price);
}

TEST_F(PackStore, SpecialBulletPacksArePricedShownAndDrawnByTheirConfiguration) {
    BootToHome();
    // Makes a pack whose cost is the only thing that varies, so each row of the table below tests
    // the price alone.
    const auto packOf = [](std::optional<metagame::Cost> cost) {
        return SpecialBulletsPackBuyable("sb", std::move(cost), StoreItems(), "", "", "", "");
    };
    const auto cost = [](std::int64_t gold, int gems, int tokens) {
        metagame::Cost priced;
        priced.gold = gold;
        priced.gems = gems;
        priced.tokens = tokens;
        return priced;
    };
    struct Case {
        std::optional<metagame::Cost> cost;
        bool shown;
        Currency preferred;
    };
    // An amount counts for the preferred currency only when it is above zero, and gems come before
    // gold and gold before tokens. A cost of 100 gold and 10 gems therefore prefers gems, unlike
    // LootBoxCard::CurrencyOf, which would take the gold.
    const Case cases[] = {
        {std::nullopt, false, Currency::Iap},    {cost(0, 0, 0), false, Currency::Iap},
        {cost(-5, 0, 0), true, Currency::Iap},   {cost(100, 10, 0), true, Currency::Hard},
        {cost(100, 0, 5), true, Currency::Soft}, {cost(0, 0, 3), true, Currency::PVP},
        {cost(0, -2, 0), false, Currency::Iap},
    };
    for (const Case& row : cases) {
        const SpecialBulletsPackBuyable pack = packOf(row.cost);
        EXPECT_EQ(SpecialBulletsProvider::CanShowCard(pack), row.shown);
        EXPECT_EQ(SpecialBulletsProvider::GetPreferredCurrency(pack), row.preferred);
    }
    // Without a price in gems the pack has none, whatever a premade pack would say; its tag picks its card.
    EXPECT_FALSE(packOf(cost(100, 0, 0)).HardCurrencyCost());
    EXPECT_EQ(packOf(cost(0, 15, 0)).HardCurrencyCost(), 15);
    EXPECT_EQ(packOf(cost(0, 0, 7)).PVPCurrencyCost(), 7);
    EXPECT_EQ(
        CardInfo(std::make_shared<SpecialBulletsPackBuyable>(packOf(cost(0, 15, 0))), Category::SpecialBullets).Type,
        CardType::SpecialBullets);
    // A placeholder for an empty panel: it has a type, a category and a text key but no item. Code
    // that handles cards of this category has to check the item before it reads a price or
    // contents.
    const CardInfo noOffers = SpecialBulletsProvider::CreateNoOffersCard();
    EXPECT_EQ(noOffers.Value, "NoSpecialBulletsOffersAvailable");
    EXPECT_EQ(noOffers.Type, CardType::NoOffersAvailable);
    EXPECT_EQ(noOffers.Category, Category::SpecialBullets);
    EXPECT_FALSE(noOffers.Item);

    EXPECT_EQ(SpecialBulletsCardView::OwnedText(7, 0, false, true), "<color=#28C600>7</color>");
    EXPECT_EQ(SpecialBulletsCardView::OwnedText(50, 50, true, false),
              "<color=#FF0000>50</color>/<color=#8B8B8B>50</color>");
}

TEST_F(PackStore, ASpecialBulletsCardWithoutAnIconDisplayDrawsTheRestAndItsFrameRunsBetweenTheBulletsColours) {
    BootToHome();
    const auto& packs = App::SpecialBulletManager().StoreCards();
    ASSERT_FALSE(packs.empty());
    const std::shared_ptr<SpecialBulletsPackBuyable> pack = packs.front();
    const Ref<mods::SpecialBulletData> bullet = pack->Contents->SpecialBullets().front().data;
    // Rounds a channel to the nearest of 256 steps, after limiting it to the range from zero to
    // one. A value of 0.5 becomes 128 divided by 255, about 0.502. The frame's gradient holds its
    // colours in such steps, so the bullet's colours must be rounded the same way to compare as
    // equal.
    const auto byte = [](float channel) { return std::nearbyint(std::clamp(channel, 0.0F, 1.0F) * 255.0F) / 255.0F; };
    const auto quantised = [&](Color color) {
        return Color{byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
    };
    for (const bool withIcon : {true, false}) {
        const Ref<SceneObject> object = Instantiate(Resources::Load<SceneObject>("store/packstore/SpecialBulletsCard"));
        const Ref<SpecialBulletsCardView> view = object->GetComponent<SpecialBulletsCardView>();
        ASSERT_TRUE(view);
        // The icon is destroyed immediately, because the view is activated on the next line and
        // must not find it there any more. The title and the frame are then expected to be the
        // same with and without it.
        if (!withIcon) DestroyImmediate(Ref<Object>(&object->GetTransform().Find("Icon")->GetSceneObject()));
        view->Activate(SpecialBulletsProvider::CreateCardInfo(pack));
        const Ref<Label> title = object->GetTransform().Find("Title")->GetComponent<Label>();
        // A pack may name a title of its own, which is then looked up in the localization tables;
        // with none, the bullet's title is used. Upper case follows the rules of the current
        // culture, as the card itself does.
        EXPECT_EQ(title->Text(),
                  ToUpper(pack->overrideTitle.empty() ? bullet->Title()
                                                      : localization::Localization::Get(pack->overrideTitle),
                          localization::Localization::CurrentCulture()))
            << withIcon;
        const Ref<ui::CustomRotatedGradient> frame =
            object->GetTransform().Find("Frame")->GetComponent<ui::CustomRotatedGradient>();
        // Exactly two keys are required, so the frame runs straight from the first colour to the
        // second, with the last key at the very end of the gradient.
        ASSERT_EQ(frame->Gradient().keys.size(), 2U);
        EXPECT_EQ(frame->Gradient().keys.front().color, quantised(bullet->FrameColor1()));
        EXPECT_EQ(frame->Gradient().keys.back().color, quantised(bullet->FrameColor2()));
        EXPECT_EQ(frame->Gradient().keys.back().time, 1.0F);
        DestroyImmediate(Ref<Object>(object.Get()));
    }
}

TEST_F(PackStore, AVisitIsReportedFromItsOpeningToItsExitWithWhatWasBoughtInGems) {
    BootToHome(5000);
    Tap("Right/More");
    Settle();
    Game().Seconds(1);
    const std::vector<JsonValue> started = analytics::LoggedEvents("NewPackStoreInteractionStarted");
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started.back()["parameters"]["openedThrough"].AsString(), "PlusSignButton");
    EXPECT_EQ(started.back()["parameters"]["hard"].AsString(), "5000");

    auto* store =
        dynamic_cast<IPackStoreScreenViewController*>(Shell().ViewPresenter().GetCurrentScreenViewController().get());
    ASSERT_NE(store, nullptr);
    store->SelectSubCategory(Category::DailyDeals);
    Game().Seconds(1);
    // The deals in the panel's order; the card of Premium has no item.
    const JsonValue deals = LastParameters("NewPackStoreShowDailyDeals");
    const std::vector<Ref<CardView>> cards = CardsOf(Category::DailyDeals);
    bool subscription = false;
    // Six places are reported: five deals and the card of Premium. Premium can stand at any of
    // them, so it is recognised by its value, and the others must have a name.
    for (int i = 0; i < 6; ++i) {
        const std::string deal = "deal" + std::to_string(i);
        if (deals[deal].AsString() == "subscription") {
            subscription = true;
            continue;
        }
        EXPECT_FALSE(deals[deal + "_name"].AsString().empty()) << deal;
    }
    EXPECT_TRUE(subscription);

    std::vector<std::string> titles;
    // The order of the two purchases fixes the order of the titles that the exit event must list.
    // The card is looked up inside the loop, because the first purchase causes the store to be
    // built again.
    for (const CardType type : {CardType::Gear, CardType::Weapon}) {
        const Ref<CardView> card = DealOfType(type);
        ASSERT_TRUE(card);
        titles.push_back(card->Info().Item->Title());
        const int price = *card->Info().Item->HardCurrencyCost();
        const int before = App::User().HardCurrency();
        Tap(card->GetSceneObject().Name());
        Tap("ConfirmHard");
        // The balance is compared with the one just before this purchase, as the first has already
        // lowered it and a weapon or gear gives no gems back.
        Game().RunUntil([&] { return App::User().HardCurrency() == before - price; });
        CollectAll();
        const JsonValue click = LastParameters("NewPackStorePurchaseClick");
        EXPECT_EQ(click["PurchasedItem"].AsString(), titles.back());
        EXPECT_EQ(click["Tab"].AsString(), "DailyDeals");
        EXPECT_EQ(click["cost_hard"].AsString(), std::to_string(price));
        EXPECT_EQ(LastParameters("NewPackStorePurchaseSuccess")["PurchasedItem"].AsString(), titles.back());
    }
    Tap("Later");  // the new weapon's thanks
    Back();
    Settle();
    const JsonValue left = LastParameters("NewPackStoreExit");
    // The titles are joined by a comma and a space, in the order of purchase. Reading them from
    // this event means that the visit collected them as they were bought.
    EXPECT_EQ(left["PurchasedItems"].AsString(), titles[0] + ", " + titles[1]);
    EXPECT_EQ(left["Purchased"].AsString(), "True");
    // Every event of the visit carries its interaction.
    const std::string visit = LastParameters("NewPackStoreExit")["interactionId"].AsString();
    EXPECT_FALSE(visit.empty());
    EXPECT_EQ(LastParameters("NewPackStorePurchaseSuccess")["interactionId"].AsString(), visit);

    // A visit without a purchase leaves nothing bought, and the home screen's card is named only until its exit.
    analytics::Analytics::PackStoreAnalytics().SetHomeScreenCardSource("packs-slot");
    OpenStore(Category::Packages);
    // The source was set before the store opened and belongs to that one visit. It appears in the
    // event that starts the visit and is already gone from the one that ends it.
    EXPECT_EQ(LastParameters("NewPackStoreInteractionStarted")["homeScreenCard"].AsString(), "packs-slot");
    Back();
    Settle();
    const JsonValue empty = LastParameters("NewPackStoreExit");
    EXPECT_EQ(empty["Purchased"].AsString(), "False");
    EXPECT_EQ(empty["PurchasedItems"].AsString(), "none");
    EXPECT_TRUE(empty["homeScreenCard"].IsNull());

    // A real-money purchase reported with no product name, as a subscription's is, still counts as bought.
    OpenStore(Category::Packages);
    analytics::Analytics::PackStoreAnalytics().IapPurchaseSucceeded("premium.monthly", "", "");
    Back();
    Settle();
    EXPECT_EQ(LastParameters("NewPackStoreExit")["Purchased"].AsString(), "True");
}

TEST_F(PackStore, TheOlderStoresAnalyticsFollowTheTabsAndCountTheVideosOverVisits) {
    BootToHome();
    // A separate analytics object is driven directly, with no store open, so the counts start from
    // nothing and are not mixed with those of the game's own.
    analytics::PackStoreAnalytics older;
    older.SetTabShowCurrencyTabAsCurrent();
    older.Opened("Home", analytics::StoreOpenOption::PlusSignButton, 0, "level");
    older.TabChanged("packages");
    const JsonValue changed = LastParameters("PackageStoreTabChanged");
    EXPECT_EQ(changed["fromTab"].AsString(), "chooseCurrency");
    EXPECT_EQ(changed["toTab"].AsString(), "packages");
    EXPECT_EQ(changed["openedThrough"].AsString(), "PlusSignButton");
    older.FreeDiamondVideoClick();
    // Leaves the store and starts a second interaction between two clicks. The click count must
    // still reach 2, so it runs across visits and is not cleared on leaving.
    older.LeftPackStore();
    older.StartStoreInteraction("Home", 0, "level");
    older.FreeDiamondVideoClick();
    older.FreeDiamondVideoWatched(5);
    const JsonValue watched = LastParameters("PackageStoreFreeDiamondVideoWatched");
    EXPECT_EQ(watched["sessionClickCount"].AsString(), "2");
    EXPECT_EQ(watched["watchCount"].AsString(), "1");
    EXPECT_EQ(watched["diamondRewardQuantity"].AsString(), "5");
    // Comes from the leave in the middle, after a single change of tab. The tab set as current
    // before the opening has become the previous one.
    const JsonValue left = LastParameters("PackageStoreLeft");
    EXPECT_EQ(left["previousTab"].AsString(), "chooseCurrency");
    EXPECT_EQ(left["currentTab"].AsString(), "packages");
}

TEST_F(PackStore, AFullPiggyBankIsSoldAmongTheFeaturedOffersAndGivesItsGemsOnce) {
    BootToHome(100);
    offers::NewPiggyBankInteractor& bank = App::NewPiggyBankInteractor();
    // The bank is filled on the client up to its maximum, which is the state in which the featured
    // offers include it. The amount is kept in a local, because the bank is emptied by the
    // purchase.
    bank.HasPiggyBank = true;
    bank.SetCurrentAmount(bank.MaxAmount());
    const int held = bank.CurrentAmount();
    OpenStore(Category::FixedOffers);
    Shot("store_piggy_bank.png");
    const auto piggy = [] {
        for (const Ref<CardView>& card : Cards()) {
            if (card->Info().Type == CardType::PiggyBank) return card;
        }
        return Ref<CardView>();
    };
    ASSERT_TRUE(piggy());
    Game().ExpectText(core::FormattedString(held * 10).substr(0, 1));
    // A full bank counts down to its last chance, on a copy of the card's timer template made in the card's place for
    // it.
    const Ref<SceneObject> field = Game().Find(piggy()->GetSceneObject().Name() + "/Timed");
    ASSERT_TRUE(field);
    const Ref<TimedElementView> timer = field->GetComponentInChildren<TimedElementView>();
    ASSERT_TRUE(timer);
    // The copy must hang directly under the field reserved for it. One made elsewhere could be
    // visible and still stand in the wrong place on the card.
    EXPECT_EQ(timer->GetTransform().Parent().Get(), &field->GetTransform());
    EXPECT_TRUE(timer->GetSceneObject().ActiveInHierarchy());
    const Ref<Label> left = timer->GetTransform().Find("Label")->GetComponent<Label>();
    EXPECT_EQ(left->Text(), ui::WidgetUtils::FormatTimeSpan(bank.AmountExpireDate() - core::TrustedClock::UtcNow()));
    Tap(piggy()->GetSceneObject().Name());
    // The gems must rise by exactly what the bank held. The popup with the opening comes after the
    // grant, so tapping it must not add them a second time; the server's balance is checked for
    // that.
    Game().RunUntil([&] { return App::User().HardCurrency() == 100 + held; });
    Game().Wait("NewPiggyBankPopup/Opening");
    Game().Seconds(1);
    Shot("store_piggy_bank_opened.png");
    Tap("NewPiggyBankPopup/Opening");
    CollectAll();
    Game().Seconds(1);
    EXPECT_EQ(ServerGems(), 100 + held);
    EXPECT_FALSE(bank.HasPiggyBank);
    // The broken bank leaves the store, which is built again without it.
    EXPECT_FALSE(piggy());
    const JsonValue bought = LastParameters("NewPackStorePurchaseSuccess");
    EXPECT_EQ(bought["Tab"].AsString(), "FixedOffers");

    Relaunch();
    Game().RunUntil([] { return App::MetagameStatus().IsConnected(); });
    Game().Seconds(2);
    EXPECT_EQ(App::User().HardCurrency(), 100 + held);
    EXPECT_EQ(ServerGems(), 100 + held);
}

TEST_F(PackStore, LeftForHomeAndOpenedAgainAtOnceItShowsEachCardOnceOnTheTabAsked) {
    BootToHome();
    // Every card of the store, those of the sections not drawn too.
    const auto cardNames = [] {
        // A multiset keeps repeated names. With a plain set, a store that showed the same card
        // twice would look the same as a correct one.
        std::multiset<std::string> names;
        for (const Ref<PackStoreWithTabsView>& store : FindObjectsOfType<PackStoreWithTabsView>()) {
            if (!store->GetSceneObject().ActiveInHierarchy()) continue;
            for (const Ref<PanelView>& panel : store->Panels()) {
                for (const Ref<CardView>& card : panel->CardsInPanel()) names.insert(card->GetSceneObject().Name());
            }
        }
        return names;
    };
    OpenStore(Category::FixedOffers);
    const std::multiset<std::string> first = cardNames();
    ASSERT_FALSE(first.empty());
    // The top bar stays while the store's window fades out, so its diamonds counter can be tapped at once.
    Tap("Home");
    Game().Wait("Hard");
    // Tapped without waiting for the home screen to settle, so the store is opened again while its
    // old window is still closing. This is the moment at which cards could be added on top of
    // those left over.
    Tap("Hard");
    Game().Seconds(2);
    EXPECT_EQ(cardNames(), first);
    // The diamonds, which share their section with the coins, come into view.
    Game().Wait("Card hardcurrencypack1", 1);
    Game().ExpectGone("Card softcurrencypack1", 1);
}

TEST_F(PackStore, EachCardTypeIsJoinedByItsKindOfController) {
    // A loot box card's controller takes the loot box service from the running game when it is made.
    Boot(Veteran);
    const CardViewController::Creator creator;
    // Gives the name of the controller's real type. The reference to the base class matters:
    // typeid applied to a polymorphic object looks at the object, while applied to the pointer it
    // would name the pointer's type.
    const auto kind = [&](CardType type) -> std::string {
        const std::shared_ptr<CardViewController> made = creator.Create(CardInfo(type, Category::Special));
        const CardViewController& controller = *made;
        return typeid(controller).name();
    };
    // Lists just the card types that have a controller of their own. A new one has to be added
    // here, because the loop below expects the plain controller for any type that is missing from
    // the table.
    const std::map<CardType, std::string> kinds = {
        {CardType::Weapon, typeid(WeaponCardViewController).name()},
        {CardType::Gear, typeid(GearCardViewController).name()},
        {CardType::Mods, typeid(ModsCardViewController).name()},
        {CardType::PiggyBank, typeid(PiggyBankCardViewController).name()},
        {CardType::WonderPack, typeid(WonderPackCardViewController).name()},
        {CardType::DezivesVault, typeid(DezivesVaultCardViewController).name()},
        {CardType::SpecialOfferGolden, typeid(SpecialOfferCardViewController).name()},
        {CardType::TemporaryBoosts, typeid(BoostCardViewController).name()},
        {CardType::WonderPackDeal, typeid(WonderPackDealCardViewController).name()},
        {CardType::SpecialOfferGoldenForTabs, typeid(SpecialOfferCardViewController).name()},
        {CardType::SpecialOfferCurrencies, typeid(SpecialOfferCardViewController).name()},
        {CardType::SpecialOfferMultiple, typeid(SpecialOfferCardViewController).name()},
        {CardType::OfferWall, typeid(OfferWallCardViewController).name()},
        {CardType::LootBox, typeid(LootBoxCardViewController).name()},
        {CardType::SpecialBullets, typeid(SpecialBulletsCardViewController).name()},
    };
    // Goes through the numeric values from zero to NoOffersAvailable, so that type must remain the
    // last of the enumeration for the loop to reach the others.
    for (int value = 0; value <= static_cast<int>(CardType::NoOffersAvailable); ++value) {
        const auto type = static_cast<CardType>(value);
        const auto special = kinds.find(type);
        EXPECT_EQ(kind(type), special == kinds.end() ? typeid(CardViewController).name() : special->second)
            << EnumName(type);
    }
}

TEST_F(PackStore, EachCardSoldForRealMoneyReportsItsFirstSightingOnce) {
    BootToHome();
    OpenStore(Category::HardCurrency);
    Game().Seconds(1);
    std::vector<JsonValue> diamonds;
    for (const JsonValue& event : analytics::LoggedEvents("OfferImpression")) {
        if (event["parameters"]["offer_name"].AsString() == "Diamonds Pack") diamonds.push_back(event["parameters"]);
    }
    // The packs on screen, each once, in their places among the diamonds.
    ASSERT_FALSE(diamonds.empty());
    std::set<std::string> products;
    for (const JsonValue& seen : diamonds) {
        EXPECT_EQ(seen["source"].AsString(), "Store");
        EXPECT_EQ(seen["impression_kind"].AsString(), "Store");
        EXPECT_EQ(seen["revenue_type"].AsString(), "Iap");
        EXPECT_EQ(seen["trigger"].AsString(), "screenshow");
        EXPECT_NE(seen["price"].AsString(), "Null");
        // Inserting tells whether the product was new, so a second sighting of the same product
        // fails here with its id in the message.
        EXPECT_TRUE(products.insert(seen["product_id"].AsString()).second) << seen["product_id"].AsString();
    }
    EXPECT_TRUE(products.contains(bundles::BundleId::Id() + ".hardcurrencypack1"));
    // Each also reports its paid content as seen once, at the store's tab that shows it.
    std::set<std::string> contents;
    for (const JsonValue& event : analytics::LoggedEvents("catalog.purchases.paidcontent.ContentImpression")) {
        const JsonValue& shown = event["parameters"];
        if (shown["location"].AsString() != "Store_HardCurrency") continue;
        EXPECT_TRUE(contents.insert(shown["product_id"].AsString()).second) << shown["product_id"].AsString();
    }
    // The two kinds of event must name the same products. A pack seen but not reported as paid
    // content, or the reverse, breaks the equality.
    EXPECT_EQ(contents, products);
    const std::size_t seen = diamonds.size();
    Game().Seconds(2);
    std::size_t again = 0;
    for (const JsonValue& event : analytics::LoggedEvents("OfferImpression"))
        again += event["parameters"]["offer_name"].AsString() == "Diamonds Pack";
    EXPECT_EQ(again, seen);

    // A pack names its place among the cards of its section of the store, the starter pack first.
    OpenStore(Category::Packages);
    Game().Seconds(1);
    std::set<std::string> places;
    for (const JsonValue& event : analytics::LoggedEvents("OfferImpression")) {
        const JsonValue& seenPack = event["parameters"];
        if (seenPack["product_id"].AsString().ends_with("starterpack"))
            places.insert(seenPack["offer_position"].AsString());
    }
    // A set is used since the pack may be sighted more than once; its place has to be the same
    // each time. Places are counted from one.
    ASSERT_EQ(places.size(), 1U);
    EXPECT_EQ(*places.begin(), "1");
}

TEST_F(PackStore, TheDailyDiamondsDeliveryUnlocksTheDiamondTrackOnceWithItsInstantDiamonds) {
    BootToHome(100);
    // The embedded stand-in leaves login rewards off: this is the next launch with them on.
    Game().Server().WithWorld([](backend::World& world) {
        JsonValue section = world.backendConfig["loginRewards"];
        world.backendConfig.Set("loginRewards", section.Set("enabled", true));
    });
    Relaunch();
    Game().RunUntil([] { return App::MetagameStatus().IsConnected(); });
    GotoMenus(MenusScreen::Home);
    Settle();
    // The day's check-in comes first: its reward is collected.
    ASSERT_TRUE(Game().RunUntil([] { return achievements::LoginRewardsPopupViewController::IsShowing(); }, 10));
    Game().Wait("LoginRewardsPopupView/Buttons/Collect");
    Tap("LoginRewardsPopupView/Buttons/Collect");
    CollectAll();
    Game().Wait("LoginRewardsPopupView/Close");
    Tap("LoginRewardsPopupView/Close");
    Game().RunUntil([] { return !achievements::LoginRewardsPopupViewController::IsShowing(); }, 10);
    Settle();
    // Read after the check-in has been collected, as that reward may itself contain gems. The
    // hundred expected below is then due to the purchase alone.
    const int gems = ServerGems();
    ASSERT_EQ(App::User().HardCurrency(), gems);
    OpenStore(Category::FixedOffers);
    Shot("store_daily_diamonds.png");
    const auto delivery = [] {
        for (const Ref<CardView>& card : Cards()) {
            if (card->Info().Type == CardType::LoginRewards) return card;
        }
        return Ref<CardView>();
    };
    ASSERT_TRUE(delivery());
    Game().ExpectText("Daily diamonds delivery");
    Tap(delivery()->GetSceneObject().Name());
    // The instant part of the delivery is 100 gems. The wait watches the server, so the grant is
    // known to have come from there before the popups are closed.
    Game().RunUntil([&] { return ServerGems() == gems + 100; });
    CollectAll();
    Game().Seconds(2);
    EXPECT_EQ(App::User().HardCurrency(), gems + 100);
    // The track is open now: the offer of its unlock is gone from the store.
    EXPECT_EQ(App::ServicesProvider().GetLoginRewardsService().GetDailyGemLoginReward(), nullptr);
    EXPECT_FALSE(delivery());
    // The store's analytics hear that the purchase started, and no more.
    EXPECT_EQ(analytics::LoggedEvents("NewPackStorePurchaseClick").size(), 1U);
    // The total over started, succeeded and failed is one, and the click accounts for it. The
    // purchase therefore reports neither its success nor its failure through these events.
    EXPECT_EQ(StorePurchaseEvents(), 1U);

    Relaunch();
    Game().RunUntil([] { return App::MetagameStatus().IsConnected(); });
    Game().Seconds(2);
    EXPECT_EQ(App::User().HardCurrency(), gems + 100);
    EXPECT_EQ(ServerGems(), gems + 100);
}

TEST_F(PackStore, ShardsAndTicketsAreSoldForGemsOrGivenOnceAndKeptAcrossARelaunch) {
    BootToHome(500);
    OpenStore(Category::Shards);
    Shot("store_shards.png");
    const std::vector<Ref<CardView>> shards = CardsOf(Category::Shards);
    ASSERT_EQ(shards.size(), 6U);
    EXPECT_EQ(CardsOf(Category::Tickets).size(), 6U);
    Game().ExpectText("$4.99");
    Game().ExpectText("Red Buck shards");
    // Each card's picture comes from the shards' bundle, larger by its place among the cards; until then, the empty
    // outline of its kind.
    for (const auto& [cards, bundle, kind, outline] :
         {std::tuple{shards, "ShardsBundle", "redBuckShardCurrency", "EmptyShard"},
          std::tuple{CardsOf(Category::Tickets), "TicketsBundle", "alphaTicketCurrency", "EmptyTicket"}}) {
        const Ref<Texture> empty = Resources::Load<Texture>("packs/pictures/" + std::string(outline));
        for (const Ref<CardView>& card : cards) {
            const Ref<Image> picture =
                Game().Find(card->GetSceneObject().Name() + "/Art/Picture")->GetComponent<Image>();
            const int place = card->GetTransform().SiblingIndex();
            // The picture passes through two states before the final one, no texture and then the
            // outline, so both are excluded. The wait lasts up to ten seconds for each card.
            ASSERT_TRUE(
                Game().RunUntil([&] { return picture->GetTexture() != nullptr && picture->GetTexture() != empty; }, 10))
                << kind << place;
            EXPECT_EQ(picture->GetTexture(),
                      economy::GenericCurrencyBundleProvider::GetGenericCurrencyTexture(bundle, kind, place));
        }
    }
    // Reads the player's shards from the server's world. The steps below follow this number: 10
    // bought for gems, 12 after the free 2, and 72 after the 60 bought with money.
    const auto serverShards = [this] {
        int amount = 0;
        Game().Server().WithWorld([&](backend::World& world) {
            amount = world.players.begin()->second.genericCurrencies["redBuckShardCurrency"];
        });
        return amount;
    };
    economy::CurrencyService& currencies = App::ServicesProvider().GetCurrencyService();
    // The client's amount is measured from where it started, while the server's is compared as it
    // stands. Both must grow by the same 72 in the end.
    const int before = currencies.GetCurrencyValue("redBuckShardCurrency");

    // For gems: the server takes its price and grants the shards.
    Tap("Card shards2");
    Tap("ConfirmHard");
    Game().RunUntil([&] { return serverShards() == 10; });
    CollectAll();
    // Only the first of the three purchases costs gems, 40 of them. The balance is checked again
    // after the one for real money, to show that it took none.
    EXPECT_EQ(ServerGems(), 500 - 40);
    EXPECT_EQ(currencies.GetCurrencyValue("redBuckShardCurrency"), before + 10);

    // Given once: then sold out, also after a relaunch.
    // The store was built again after the purchase; the card is pressed where it stands.
    Game().Find("Card shards1")->GetComponent<CardView>()->Click();
    Game().RunUntil([&] { return serverShards() == 12; });
    CollectAll();

    // For real money, in the sandbox: the server credits the pack's own shards, once.
    Game().Find("Card iap2")->GetComponent<CardView>()->Click();
    // The 12 held so far and the pack's 60 make 72. A purchase credited both by the client and by
    // the server would pass beyond this number.
    Game().RunUntil([&] { return serverShards() == 72; });
    CollectAll();
    EXPECT_EQ(currencies.GetCurrencyValue("redBuckShardCurrency"), before + 72);
    EXPECT_EQ(ServerGems(), 500 - 40);
    Relaunch();
    Game().RunUntil([] { return App::MetagameStatus().IsConnected(); });
    GotoMenus(MenusScreen::Home);
    Settle();
    OpenStore(Category::Shards);
    EXPECT_EQ(App::ServicesProvider().GetCurrencyService().GetCurrencyValue("redBuckShardCurrency"), before + 72);
    EXPECT_TRUE(Shows("Card shards1/SoldOut"));
    EXPECT_EQ(serverShards(), 72);
}

TEST_F(PackStore, TheStoreButtonCountsTheLimitedOffersStillToBeLookedAt) {
    BootToHome();
    // The feedback may already hold offers from the booted game, so the three types are removed
    // first. The badge can then be seen to be absent before anything is added.
    LimitedTimeOfferFeedback& feedback = App::LimitedTimeOfferFeedback();
    for (const LimitedTimeOfferFeedback::OfferType type :
         {LimitedTimeOfferFeedback::OfferType::SpecialOffer, LimitedTimeOfferFeedback::OfferType::PiggyBank,
          LimitedTimeOfferFeedback::OfferType::DezivesVault})
        feedback.RemoveOffer(LimitedTimeOfferFeedback::OfferStoreType::Packages, type);
    Game().Frames(2);
    EXPECT_FALSE(Shows("Right/More/Offers"));

    const DateTime later = core::TrustedClock::UtcNow().AddDays(1);
    feedback.AddOffer(LimitedTimeOfferFeedback::OfferStoreType::Packages,
                      LimitedTimeOfferFeedback::OfferType::PiggyBank, later);
    feedback.AddOffer(LimitedTimeOfferFeedback::OfferStoreType::Packages,
                      LimitedTimeOfferFeedback::OfferType::DezivesVault, later);
    // The button takes the new count when its view is next updated, so a few frames have to pass
    // before it is read.
    Game().Frames(2);
    EXPECT_TRUE(Shows("Right/More/Offers"));
    // The label must agree with the count of active offers of any type. It is compared with the
    // service instead of a fixed number, so an offer added by the running game does not break the
    // check.
    EXPECT_EQ(Game().Find("Right/More/Offers/Label")->GetComponent<Label>()->Text(),
              std::to_string(feedback.CountActiveOffers(LimitedTimeOfferFeedback::OfferStoreType::Packages,
                                                        LimitedTimeOfferFeedback::OfferType::Any)));
    Shot("store_button_dot.png");
}

TEST_F(PackStore, APurchaseIsThankedByWhatItGaveWeaponsThenModsThenGear) {
    BootToHome();
    // Runs the step that examines the contents and tells which branch it took. The names are
    // appended, not assigned, so a step that ran two branches would give a joined word and fail.
    const auto chosen = [](const std::shared_ptr<IBuyable>& items) {
        std::string which;
        const auto mark = [&which](const char* name) {
            return [&which, name](const PurchaseComponentResult& result) {
                if (result.Success) which += name;
            };
        };
        PurchaseComponents::SetCheckPackContent(items, 1, Currency::Hard, mark("weapon"), mark("gear"),
                                                mark("mods"))(PurchaseComponentResult::Succeeded());
        return which;
    };
    const auto pack = [](std::vector<std::string> weapons, std::vector<std::string> gears,
                         std::vector<std::string> mods) {
        metagame::Reward reward;
        reward.weaponIds = std::move(weapons);
        reward.gearIds = std::move(gears);
        for (std::string& id : mods) reward.modIds.push_back({std::move(id), 1});
        auto item = std::make_shared<StoreItemPackBuyable>("deal", std::nullopt, std::nullopt, 0, "gear", "", false,
                                                           FetchResponseToItemPack::GenerateStoreItemFromReward(reward),
                                                           1, std::nullopt, std::nullopt, false);
        return item;
    };
    // One pack with a weapon, a gear and a mod. The three assertions that follow make sure the ids
    // were resolved to real things, as a pack that had lost its gear would reach the expected
    // answer for the wrong reason.
    const std::shared_ptr<StoreItemPackBuyable> everything = pack({"Condor"}, {"6ea2002b"}, {"mod_morebullets"});
    ASSERT_EQ(everything->Contents->Weapons().size(), 1U);
    ASSERT_EQ(everything->Contents->Gears().size(), 1U);
    ASSERT_EQ(everything->Contents->Mods().size(), 1U);
    const struct {
        std::shared_ptr<IBuyable> items;
        std::string expected;
    } cases[] = {
        {everything, "weapon"},
        {pack({}, {"6ea2002b"}, {"mod_morebullets"}), "mods"},
        {pack({}, {"6ea2002b"}, {}), "gear"},
        {pack({}, {}, {}), ""},
        {nullptr, ""},
    };
    for (const auto& each : cases) EXPECT_EQ(chosen(each.items), each.expected);

    // A mod box by what it drew; a gear box is always gear.
    const Ref<mods::StoreModPackData> box = Resources::Load<mods::StoreModPackData>("mods/packs/UnitBox");
    // A shared pointer built on an empty owner: it points to the loaded box but does not own it
    // and will never delete it. The step wants a shared pointer, while the box belongs to the
    // resources.
    const std::shared_ptr<IBuyable> unowned(std::shared_ptr<void>(), box.Get());
    EXPECT_EQ(chosen(unowned), "mods");
    box->SetGotWeapon(true);
    EXPECT_EQ(chosen(unowned), "weapon");
    // The flag is set back because the box is a loaded resource and not a copy, so the change
    // would otherwise stay in it for whoever loads it next.
    box->SetGotWeapon(false);
    const Ref<gear::StoreGearPackData> gearBox =
        Resources::Load<gear::StoreGearPackData>("packs/subscriptions/DailyGearBox");
    EXPECT_EQ(chosen(std::shared_ptr<IBuyable>(std::shared_ptr<void>(), gearBox.Get())), "gear");
}

TEST_F(PackStore, AShortfallLeftEndsTheDealsPurchaseSilentlyAndOneMadeUpGoesOnToItsConfirmation) {
    BootToHome(0);
    OpenStore(Category::DailyDeals);
    const Ref<CardView> gear = DealOfType(CardType::Gear);
    ASSERT_TRUE(gear);
    const std::string id = gear->Info().Item->UniqueId();
    const int price = *gear->Info().Item->HardCurrencyCost();
    // Short by less than the smallest pack of the offers gives.
    SetGems(price - 10);
    // Counts the reported failures at the moment of the call. It must stay at zero both when the
    // player walks away from the offers and when one of them is bought.
    const auto failures = [] { return analytics::LoggedEvents("NewPackStorePurchaseFail").size(); };

    // Left without buying: the purchase ends there, reporting nothing, and a second tap offers the packs again.
    Tap(gear->GetSceneObject().Name());
    Game().Wait("NotEnoughCurrencyPopup/Frame", 5);
    Back();
    Game().Seconds(1);
    EXPECT_FALSE(Shows("NotEnoughCurrencyPopup/Frame"));
    EXPECT_EQ(failures(), 0U);
    // The second tap shows that the abandoned purchase has really ended: a card still waiting for
    // its first one would not bring up the offers again.
    Tap(gear->GetSceneObject().Name());
    Game().Wait("NotEnoughCurrencyPopup/Frame", 5);

    // Made up with a pack of the offers: the deal's own confirmation follows, and the deal is bought once.
    Tap("NotEnoughCurrencyPopup/Left/Buy");
    Game().Wait("CollectRewardsPopup/GetIt", 5);
    Tap("CollectRewardsPopup/GetIt");
    Game().Wait("ConfirmHard", 5);
    EXPECT_EQ(failures(), 0U) << "the offers bought from are not left";
    // Read after the pack has been credited and before the deal is confirmed, so the difference
    // that follows is the price of the deal alone.
    const int gems = App::User().HardCurrency();
    Tap("ConfirmHard");
    Game().RunUntil([&] { return App::User().HardCurrency() == gems - price; }, 5);
    CollectAll();
    EXPECT_EQ(App::User().HardCurrency(), gems - price);
    EXPECT_EQ(ServerGems(), gems - price);
    EXPECT_TRUE(Shows("Card " + id + "/SoldOut"));
}

}  // namespace
}  // namespace karvex::store

namespace karvex::store {
namespace {

TEST_F(PackStore, TheSingleScrollStoreSellsThePiggyBankInItsSpecialAreaAndTheTabbedOneDoesNot) {
    BootToHome(100);
    offers::NewPiggyBankInteractor& bank = App::NewPiggyBankInteractor();
    bank.HasPiggyBank = true;
    // A quarter of the maximum, so the bank is there but far from full. The test for the featured
    // offers uses a full one.
    bank.SetCurrentAmount(bank.MaxAmount() / 4);
    // Counts piggy bank cards in the panels of the special area. A panel may have no list of card
    // infos, so that is tested before the list is read.
    const auto specialPiggyCards = [] {
        int found = 0;
        for (const std::shared_ptr<Panel>& panel : App::PackStoreModule().PanelsProvider().GetPanels()) {
            if (panel->Info().Category != Category::Special || !panel->Info().CardInfos) continue;
            for (const CardInfo& card : *panel->Info().CardInfos) found += card.Type == CardType::PiggyBank;
        }
        return found;
    };
    PackStoreConfig single;
    single.UseVerticalTabButtons = false;
    PackStoreConfig::DefaultFactory().Override = single;
    EXPECT_EQ(specialPiggyCards(), 1);
    // The module is asked for its panels again after the override changes, without a relaunch. The
    // answer has to follow the configuration of the moment, so the panels may not be kept from the
    // first call.
    PackStoreConfig tabs;
    tabs.UseVerticalTabButtons = true;
    PackStoreConfig::DefaultFactory().Override = tabs;
    EXPECT_EQ(specialPiggyCards(), 0);
    PackStoreConfig::DefaultFactory().Override.reset();
}

}  // namespace
}  // namespace karvex::store

namespace karvex::store {
namespace {

TEST_F(PackStore, ThePremiumCardOpensItsPopupAtEveryTap) {
    BootToHome(10);

    // The Premium card only opens its popup, which never answers: closed, it opens again at the next tap.
    subscriptions::SubscriptionPerksRemoteConfig::DefaultFactory().Override =
        subscriptions::SubscriptionPerksRemoteConfig();
    OpenStore(Category::DailyDeals);
    Ref<CardView> premium;
    for (const Ref<CardView>& card : Cards()) {
        if (card->Info().Type == CardType::Premium) premium = card;
    }
    ASSERT_TRUE(premium);
    // Two rounds are needed: the popup never tells the card that it was closed, so a card that
    // waited for an answer would ignore the second tap.
    for (int tap = 0; tap < 2; ++tap) {
        Tap(premium->GetSceneObject().Name());
        Game().Seconds(1);
        const Ref<subscriptions::SubscriptionPopup> popup = Popup<subscriptions::SubscriptionPopup>();
        ASSERT_TRUE(popup && popup->IsShowing()) << "tap " << tap;
        Tap("SubscriptionPopup/Close");
        Game().Seconds(1);
    }
    // Bought in that popup, the subscription is the popup's purchase, which the store's analytics do not report as a
    // purchase of their own.
    const auto storeIapEvents = [] {
        std::size_t count = 0;
        for (const char* id : {"PackageStoreIapPurchaseClick", "PackageStoreIapPurchaseSuccess",
                               "NewPackStoreIapPurchaseClick", "NewPackStoreIapPurchaseSuccess"})
            count += analytics::LoggedEvents(id).size();
        return count;
    };
    Tap(premium->GetSceneObject().Name());
    Game().Seconds(1);
    // Counted before the subscription is bought, so that only events caused by that purchase can
    // change the number. The four ids cover the clicks and successes of both the older and the
    // newer store.
    const std::size_t before = storeIapEvents();
    // Reads the header of the latest event of any kind, because the status travels with every
    // event and has no event of its own to look for.
    const auto subscriberStatus = [] {
        return analytics::LoggedEvents().back()["headers"]["subscriber_status"].AsString();
    };
    EXPECT_EQ(subscriberStatus(), "none");
    Tap("Options/Monthly");
    Game().Seconds(2);
    ASSERT_TRUE(App::SinglePlayerSubscriptionInteractor().IsSubscriber());
    EXPECT_EQ(storeIapEvents(), before);
    // The analytics' user property follows the subscription as soon as it is held.
    EXPECT_EQ(subscriberStatus(), "premium");
}

TEST_F(PackStore, ACurrencyPackWhosePaymentWasRefusedEndsItsPurchaseQuietlyAndCanBeBoughtAtTheNextTap) {
    BootToHome(10);
    OpenStore(Category::HardCurrency);
    // Refused by the platform's store: the purchase ends with the bundle told, the card hearing nothing (so no end of
    // the purchase is reported), and the card takes the next tap.
    Settings::Override("purchases", R"({"sandbox": false})");
    Tap("Card hardcurrencypack3");
    Game().Seconds(2);
    EXPECT_EQ(App::User().HardCurrency(), 10);
    EXPECT_EQ(analytics::LoggedEvents("NewPackStoreIapPurchaseFail").size(), 0U);
    // The tap was reported although the payment was refused, and no failure follows it. In the
    // reports such a purchase is therefore a click without an end.
    EXPECT_EQ(analytics::LoggedEvents("NewPackStoreIapPurchaseClick").size(), 1U);
    Settings::Override("purchases", R"({"sandbox": true})");
    Tap("Card hardcurrencypack3");
    // The same card, in the same visit, must accept a second attempt. The balance goes from 10 to
    // 130, so the refused attempt granted nothing that arrives late.
    Game().RunUntil([] { return App::User().HardCurrency() == 130; }, 5);
    EXPECT_EQ(App::User().HardCurrency(), 130);
}

TEST_F(PackStore, ARealMoneyPackIsOneEconomyTransactionFromTheTapToItsLastPopup) {
    BootToHome(10);
    OpenStore(Category::HardCurrency);
    const auto transactions = [] { return analytics::LoggedEvents("catalog.games.karvex.EconomyTransaction"); };
    // Booting and the first steps may already have written transactions, so the later checks are
    // made against this number and not against zero.
    const std::size_t before = transactions().size();

    // A refused payment writes nothing and leaves nothing open for the next feature to send.
    Settings::Override("purchases", R"({"sandbox": false})");
    Tap("Card hardcurrencypack3");
    Game().Seconds(2);
    EXPECT_TRUE(analytics::LoggedEvents("NewPackStoreIapPurchaseFail").empty());
    EXPECT_EQ(transactions().size(), before);
    // A transaction left open would collect the changes of whatever the player did next and be
    // sent under the wrong feature. Both the refused and the paid purchase must close it.
    EXPECT_FALSE(analytics::Analytics::Economy().TransactionInProgress());

    // A paid one is sent once, with the platform's transaction and all it granted, however many popups follow.
    Settings::Override("purchases", R"({"sandbox": true})");
    Tap("Card hardcurrencypack3");
    Game().RunUntil([] { return App::User().HardCurrency() == 130; }, 5);
    CollectAll();
    Game().Seconds(2);
    const std::vector<JsonValue> sent = transactions();
    ASSERT_EQ(sent.size(), before + 1);
    const JsonValue& purchase = sent.back()["parameters"];
    EXPECT_EQ(purchase["currency_gained"].AsString(), R"({"Hard":120})");
    // Nothing was spent from the player's balances, since the pack is paid for with money. The
    // field is absent altogether and not present with an empty value.
    EXPECT_FALSE(purchase.Contains("currency_spent"));
    EXPECT_FALSE(purchase["iap_transaction_id"].AsString().empty());
    EXPECT_EQ(purchase["feature_name"].AsString(), "Purchase.IAP");
    EXPECT_EQ(purchase["transaction_cost_type"].AsString(), "ItemReward");
    EXPECT_FALSE(analytics::Analytics::Economy().TransactionInProgress());
}

}  // namespace
}  // namespace karvex::store

namespace karvex::store {
namespace {

TEST_F(PackStore, AnAnswerWithoutItsListOfDealsLeavesTheDealsAsTheyWereAndAnEmptyListIsTaken) {
    BootToHome();
    DailyDealsRepository& repository = App::DailyDealsRepository();
    // A second deals object working on the game's own repository. The answers it fetches are
    // written there, which is why the checks read the repository and not this object.
    DailyDeals deals(App::MetagameStatus(), std::make_shared<PackStoreHandler>(App::MetagameCommunication()),
                     repository);
    // Scripts a single answer with the given active deals, fetches once and waits for the
    // callback. Because the script is used one time only, later requests from the running game get
    // the normal answer again.
    const auto fetch = [&](JsonValue active) {
        Game().Server().Script(
            "metagame.packStoreHandler.fetchDailyDeals",
            backend::Reply::Answer(
                JsonValue::Object({{"activeDeals", std::move(active)},
                                   {"nextDeals", JsonValue::Object({{"dailyDeals", JsonValue::Array()}})}}))
                .Times(1));
        // An optional keeps an answer that failed apart from none at all. The callback writes to
        // it by reference, so the wait has to come before it goes out of scope.
        std::optional<bool> answered;
        deals.FetchUpdateDailyDeals([&](bool success) { answered = success; }, false);
        Game().RunUntil([&] { return answered.has_value(); }, 5);
        ASSERT_TRUE(answered.has_value());
    };
    deals.FetchUpdateDailyDeals();
    Game().Seconds(1);
    const std::size_t held = repository.GetDeals(core::TrustedClock::UtcNow()).dailyDeals.size();
    // The repository must hold some deals first. If it were empty, an unchanged count after the
    // incomplete answer would say nothing.
    ASSERT_GT(held, 0U);

    // The active deals are an object without the dailyDeals key. This counts as an answer that
    // says nothing about the deals, so the ones held are kept.
    fetch(JsonValue::Object({{"isLoaded", true}}));
    EXPECT_EQ(repository.GetDeals(core::TrustedClock::UtcNow()).dailyDeals.size(), held);

    // Here the key is present with an empty array, which is a statement that there are no deals,
    // and the repository is emptied. Code that reads the answer must therefore tell a missing list
    // from an empty one.
    fetch(JsonValue::Object({{"dailyDeals", JsonValue::Array()}}));
    EXPECT_TRUE(repository.GetDeals(core::TrustedClock::UtcNow()).dailyDeals.empty());
}

}  // namespace
}  // namespace karvex::store
