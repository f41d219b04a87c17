#include <cstdlib>
#include <string>

#include "backend/backend.h"
#include "engine/content/resources.h"
#include "engine/device/preferences.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/store/gear_store_widgets.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/packs/store_mod_pack_data.h"
#include "game/mods/views/mod_buy_thanks.h"
#include "game/store/popups/buy_thanks.h"
#include "game/store/popups/buy_weapon_thanks.h"
#include "game/store/store.h"
#include "game/subscriptions/perks/account_hold.h"
#include "game/subscriptions/popup/daily_bonus.h"
#include "game/subscriptions/state/subscription_packs.h"
#include "game/subscriptions/subscription_interactors.h"
#include "support/framework/logged_events.h"
#include "support/game/menus_test.h"

namespace karvex::subscriptions {
namespace {

using menus::MenusScreen;

/// What the menus show a player as they are entered.
class MenusEntry : public menus::MenusTest {
protected:
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/" + name);
    }

    /// As the start-up queue offers it: the reward view asks the game server, and prepares the popup when a reward
    /// waits.
    Ref<MultiplayerSubscriptionDailyBonusPopup> OfferDailyReward() {
        auto* view = FindObjectOfType<MultiplayerSubscriptionRewardView>().Get();
        EXPECT_TRUE(view);
        if (!view) return nullptr;
        bool ready = false;
        Tracked listener;
        view->Ready.Subscribe(&listener, [&ready](home::IOnlineStartupPopup&) { ready = true; });
        view->Fetch(true);
        Game().RunUntil([&] { return ready; });
        view->CreatePopup()->Show();
        Settle();
        return Popup<MultiplayerSubscriptionDailyBonusPopup>();
    }

    void Buy(const std::string& pack) {
        bool bought = false;
        App::Store().Buy(
            Resources::Load<SubscriptionStoreItemPackData>("packs/subscriptions/" + pack).Get(),
            [&bought](store::BuyResult result) { bought = store::IsSuccess(result); }, store::Currency::Iap);
        Game().RunUntil([&] { return bought; });
    }
};

TEST_F(MenusEntry, ALapsedPremiumIsWarnedOnTheNextEntryAndOffersItsPopup) {
    Boot(Veteran);
    menus::SkipMenuTutorials();
    Buy("PremiumWeekly");
    ASSERT_TRUE(App::SinglePlayerSubscriptionInteractor().IsSubscriber());
    // An entry of the menus while subscribed remembers the subscription, and warns of nothing.
    EXPECT_FALSE(Popup<SubscriptionAccountHoldUI>()->TryShowAccountHoldPopup());
    // The week passes on the stand-in's clock and the game's.
    Game().Clock().Advance(8 * 86400);
    Relaunch();
    Game().RunUntil([] { return Popup<SubscriptionAccountHoldUI>()->IsShowing(); });
    EXPECT_FALSE(App::SinglePlayerSubscriptionInteractor().IsSubscriber());
    // The entry of the menus has warned, and the next warning waits a day.
    ASSERT_TRUE(Popup<SubscriptionAccountHoldUI>()->IsShowing());
    EXPECT_EQ(Preferences::GetInt(SubscriptionAccountBackOffCounter::Key), 1);
    EXPECT_FALSE(SubscriptionAccountHold().CanShowWarningPopup());
    Game().ExpectText("Your Premium subscription was cancelled");
    Shot("account_hold.png");
    Tap("SubscriptionAccountHoldUI/Right");
    Game().Seconds(2);
    EXPECT_FALSE(Popup<SubscriptionAccountHoldUI>()->IsShowing());
}

TEST_F(MenusEntry, AMultiplayerSubscriberIsOfferedTheDailyRewardAndCollectsAGear) {
    Boot(Veteran);
    Game().Server().WithWorld([](backend::World& world) {
        world.players.begin()->second.info.premiumPlusExpiry = world.UnixNow() + 7 * 86400;
    });
    menus::SkipMenuTutorials();
    Relaunch();
    GotoMenus(MenusScreen::Home);
    Game().Seconds(2);
    // The start-up queue's reward view asks the game server, and prepares the popup when a reward waits.
    auto* view = FindObjectOfType<MultiplayerSubscriptionRewardView>().Get();
    ASSERT_TRUE(view);
    bool ready = false;
    Tracked listener;
    view->Ready.Subscribe(&listener, [&ready](home::IOnlineStartupPopup&) { ready = true; });
    view->Fetch(true);
    Game().RunUntil([&] { return ready; });
    view->CreatePopup()->Show();
    Settle();
    const Ref<MultiplayerSubscriptionDailyBonusPopup> popup = Popup<MultiplayerSubscriptionDailyBonusPopup>();
    ASSERT_TRUE(popup->IsShowing());
    Game().ExpectText("reward");
    Shot("daily_bonus.png");
    const std::size_t owned = App::GearManager().OwnedGear().size();
    Tap("Collect");
    Game().Seconds(2);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(App::GearManager().OwnedGear().size(), owned + 1);
    // The gear's own thanks names it, once the gear's content is on the device; the plain thanks otherwise.
    const Ref<gear::GearGachaBuyThanks> gearThanks = Popup<gear::GearGachaBuyThanks>();
    const Ref<store::BuyThanks> plainThanks = Popup<store::BuyThanks>();
    EXPECT_TRUE(App::GearManager().IsBundleReady() ? gearThanks->IsShowing() : plainThanks->IsShowing());
    Game().ExpectText(
        App::GearManager().GetGearFromId(App::MultiplayerSubscriptionInteractor().LastRewardGearId())->Title());
    // The collection is reported for the multiplayer subscription that the popup names.
    const std::vector<JsonValue> collected = analytics::LoggedEvents("SubscriptionCollectedDailyReward");
    ASSERT_FALSE(collected.empty());
    EXPECT_EQ(collected.back()["parameters"]["SubscriptionType"].AsString(), "MultiplayerSubscription");
    Shot("daily_bonus_collected.png");
}

TEST_F(MenusEntry, TheDailyRewardIsOfferedByTheStartUpQueueOnEveryEntryOfTheMenusNotOnlyTheFirst) {
    Boot(Veteran);
    Game().Server().WithWorld([](backend::World& world) {
        world.players.begin()->second.info.premiumPlusExpiry = world.UnixNow() + 7 * 86400;
    });
    menus::SkipMenuTutorials();
    // Leaving the menus empties the queue's list; the menus built again register the reward view again.
    GotoMenus(MenusScreen::Home);
    ASSERT_TRUE(Game().RunUntil([] { return Popup<MultiplayerSubscriptionDailyBonusPopup>()->IsShowing(); }, 20));
    Game().ExpectText("reward");
}

TEST_F(MenusEntry, OnceEveryGearIsOwnedTheDailyRewardOpensAModBoxThenABoxOfSeveralThenGivesGems) {
    Boot(Veteran);
    Game().Server().WithWorld([](backend::World& world) {
        backend::Player& player = world.players.begin()->second;
        player.info.premiumPlusExpiry = world.UnixNow() + 7 * 86400;
        for (const Ref<gear::GearData>& gear : App::GearManager().AllGearList()) {
            if (gear && !player.FindGear(gear->UniqueId())) player.GrantGear(gear->UniqueId());
        }
    });
    menus::SkipMenuTutorials();
    Relaunch();
    GotoMenus(MenusScreen::Home);
    Game().RunUntil([] { return App::ModManager().IsCached(); }, 10);

    // A box of one mod opens as the mod store's does, and its mod is the player's.
    Ref<MultiplayerSubscriptionDailyBonusPopup> popup = OfferDailyReward();
    ASSERT_TRUE(popup && popup->IsShowing());
    Shot("daily_bonus_mod_box.png");
    Tap("Collect");
    const Ref<mods::ModStoreBuyThanks> single = Popup<mods::ModStoreBuyThanks>();
    Game().RunUntil([&] { return single->IsShowing(); }, 5);
    EXPECT_FALSE(popup->IsShowing());
    ASSERT_EQ(App::ModManager().OwnedMods().size(), 1U);
    single->SkipAnimation();
    Game().Wait("Reveal/Content", 5);
    Game().ExpectText(App::ModManager().OwnedMods().front()->ModInfo()->Title());
    Game().Seconds(0.5);
    Shot("daily_bonus_mod_reveal.png");
    Tap("Reveal/Content/Buttons/Elsewhere/Close");
    Game().RunUntil([&] { return !single->IsShowing(); }, 5);

    // The next day a box of several: the pack's reveal names them all, or its rifle came instead.
    Game().Clock().Advance(86400);
    popup = OfferDailyReward();
    ASSERT_TRUE(popup && popup->IsShowing());
    Tap("Collect");
    const Ref<mods::ModPackStoreBuyThanks> pack = Popup<mods::ModPackStoreBuyThanks>();
    const Ref<store::BuyWeaponThanks> rifle = Popup<store::BuyWeaponThanks>();
    Game().RunUntil([&] { return pack->IsShowing() || rifle->IsShowing(); }, 5);
    if (pack->IsShowing()) {
        // A mod of a kind already owned joins its entry, so the reveal, not the collection, counts the box.
        const auto& awarded = Resources::Load<mods::StoreModPackData>("mods/packs/TreasureBox")->AwardedMods();
        EXPECT_EQ(awarded.size(), 3U);
        pack->SkipAnimation();
        Game().Wait("Reveal/Content", 5);
        for (const mods::ModItemPtr& mod : awarded) Game().ExpectText(mod->ModInfo()->Title());
        Game().Seconds(0.5);
        Shot("daily_bonus_pack_reveal.png");
        pack->Close();
    } else {
        Game().ExpectText("Harrier");
        rifle->Dismiss();
    }
    Settle();

    // Then gems and tokens, with no thanks of a box.
    Game().Clock().Advance(86400);
    const int gems = App::User().HardCurrency();
    popup = OfferDailyReward();
    ASSERT_TRUE(popup && popup->IsShowing());
    Tap("Collect");
    Game().Seconds(2);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_FALSE(single->IsShowing());
    EXPECT_FALSE(pack->IsShowing());
    EXPECT_GT(App::User().HardCurrency(), gems);
}

}  // namespace
}  // namespace karvex::subscriptions
