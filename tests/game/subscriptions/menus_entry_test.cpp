#include <cstdlib>
#include <string>

#include "backend/backend.h"
#include "engine/content/resources.h"
#include "engine/device/preferences.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/gear/gear_manager.h"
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
    auto* view = app::Holdings::Find<MultiplayerSubscriptionRewardView>();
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
    // The collection is reported for the multiplayer subscription that the popup names.
    const std::vector<JsonValue> collected = analytics::LoggedEvents("SubscriptionCollectedDailyReward");
    ASSERT_FALSE(collected.empty());
    EXPECT_EQ(collected.back()["parameters"]["SubscriptionType"].AsString(), "MultiplayerSubscription");
    Shot("daily_bonus_collected.png");
}

}  // namespace
}  // namespace karvex::subscriptions
