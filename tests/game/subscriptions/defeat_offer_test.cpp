/*
 * Loses a mission in a booted game and checks whether the subscription popup appears, depending on
 * the stored rating-prompt preference. Both tests go through BootAndLose, which prepares config
 * and preference before Lose plays the level and throws the failure event. The first test then
 * calls Lose again without rebooting, so what the first offer left behind still applies.
 */
#include "engine/device/preferences.h"
#include "game/app/app.h"
#include "game/campaign/model/region_data.h"
#include "game/level/controller/event_manager.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/subscriptions/state/subscription_configs.h"
#include "game/subscriptions/subscription_interactors.h"
#include "game/support/support.h"
#include "support/game/game_test.h"

namespace karvex::subscriptions {
namespace {

/// A player who loses a mission, with the classic popup.
class DefeatOffer : public GameTest {
protected:
    void BootAndLose(bool askedForRating) {
        Boot({.primaryMissions = 5});
        SubscriptionPerksRemoteConfig::DefaultFactory().Override = SubscriptionPerksRemoteConfig();
        // Written after Boot and before the loss; this value is the only difference between the
        // two tests' setups.
        if (askedForRating) Preferences::SetInt(support::AppRater::AskedKey, 1);
        Lose();
    }

    void Lose() {
        Play(*App::User().Regions().FindUniqueIdLevel("RushHour"));
        Game().Wait("Briefing/Start");
        Game().Tap("Briefing/Start");
        Game().Seconds(1);
        level::EventManager::ThrowEvent(level::EventType::FailMission);
        // The offer, when it comes, covers the lost screen.
        Game().Seconds(5);
        // Proves the defeat registered, so a missing popup cannot pass merely because the mission
        // never ended.
        EXPECT_TRUE(Game().Find("LostMission"));
    }

    // May return a popup that is not on screen, or nothing, so callers test both the reference and
    // IsShowing.
    static Ref<SubscriptionPopup> Offer() { return FindObjectOfType<SubscriptionPopup>(true); }
    static SinglePlayerSubscriptionInteractor& Premium() { return App::SinglePlayerSubscriptionInteractor(); }
};

TEST_F(DefeatOffer, ComesOnceAfterTheFirstDefeatThatFollowsARatingPrompt) {
    BootAndLose(true);
    const Ref<SubscriptionPopup> popup = Offer();
    ASSERT_TRUE(popup && popup->IsShowing());
    EXPECT_EQ(popup->ImpressionTrigger(), "screenshow");
    EXPECT_TRUE(Premium().DisplayedBannerAfterDefeat);
    Game().Tap("SubscriptionPopup/Close");
    Game().Seconds(1);
    Game().Tap("LostMission/Buttons/Menu");
    Game().Seconds(3);

    // Runs without a new Boot: rebooting here would no longer test that the offer comes once.
    Lose();
    EXPECT_FALSE(Offer() && Offer()->IsShowing());
}

TEST_F(DefeatOffer, NeverComesToAPlayerWhoWasNotAskedForARating) {
    BootAndLose(false);
    EXPECT_FALSE(Offer() && Offer()->IsShowing());
    EXPECT_FALSE(Premium().DisplayedBannerAfterDefeat);
}

}  // namespace
}  // namespace karvex::subscriptions
