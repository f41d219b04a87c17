#include <cstdlib>
#include <string>

#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/menus/bottom_bar.h"
#include "game/profile/tutorial.h"
#include "game/store/feedback/limited_time_offer_feedback.h"
#include "support/game/menus_test.h"

namespace karvex::home {
namespace {

using menus::MenusScreen;
using LimitedOfferType = store::LimitedTimeOfferFeedback::OfferType;
using OfferAnimationStatus = store::LimitedTimeOfferFeedback::AnimationStatus;
using OfferStoreType = store::LimitedTimeOfferFeedback::OfferStoreType;

class BottomBar : public menus::MenusTest {
protected:
    void BootToHome() {
        Boot(Veteran);
        menus::SkipMenuTutorials();
        GotoMenus(MenusScreen::Home);
        Settle();
    }

    bool BadgeShown() {
        const Ref<SceneObject> badge = Game().Find("BottomBarView/StoreLimitedOffer");
        return badge && badge->ActiveInHierarchy();
    }

    static store::LimitedTimeOfferFeedback& Feedback() { return App::LimitedTimeOfferFeedback(); }
    static int StatusOf(LimitedOfferType type) {
        for (const auto& offer : Feedback().Offers()) {
            if (offer.offerType == static_cast<int>(type)) return offer.animationStatus;
        }
        return -1;
    }
};

TEST_F(BottomBar, TheStoreButtonMarksARunningLimitedOfferAndDrawsTheEyeToItOnce) {
    BootToHome();
    EXPECT_FALSE(BadgeShown());

    // The bank fills while the home screen is up: the mark comes at once, its attention on the next showing.
    Feedback().AddOffer(OfferStoreType::Packages, LimitedOfferType::PiggyBank,
                        core::TrustedClock::UtcNow() + TimeSpan::FromHours(24));
    Settle();
    EXPECT_TRUE(BadgeShown());
    EXPECT_EQ(StatusOf(LimitedOfferType::PiggyBank), static_cast<int>(OfferAnimationStatus::AnimateStore));
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/limited-offer-badge.png");

    Open(MenusScreen::Missions);
    GotoMenus(MenusScreen::Home);
    Settle();
    EXPECT_TRUE(BadgeShown());
    EXPECT_EQ(StatusOf(LimitedOfferType::PiggyBank), static_cast<int>(OfferAnimationStatus::AnimateCard));

    // The store's cards spend the rest; the mark stays while the offer runs, and goes with it.
    Tap("BottomBarView/Store");
    Settle();
    EXPECT_EQ(StatusOf(LimitedOfferType::PiggyBank), static_cast<int>(OfferAnimationStatus::Done));
    GotoMenus(MenusScreen::Home);
    Settle();
    EXPECT_TRUE(BadgeShown());
    Feedback().RemoveOffer(OfferStoreType::Packages, LimitedOfferType::PiggyBank);
    Settle();
    EXPECT_FALSE(BadgeShown());
}

// A new player who leaves the first mission for the menus and presses Play while they are still coming in: no mission
// can start yet, so the bar stays, the home screen can be left and shown again, and the next press starts the mission.
TEST_F(BottomBar, QuickPlayPressedWhileTheMenusComeInKeepsTheBarForTheNextPress) {
    Boot();
    ASSERT_TRUE(App::Tutorial().IsBlockingMenuAccess());
    App::GotoMenus(MenusScreen::Home);
    ASSERT_TRUE(Game().RunUntil([&] { return Game().Find("BottomBarView/QuickPlay") && App::IsChangingScene(); }, 30));
    Game().Find("BottomBarView")->GetComponent<menus::BottomBarView>()->OnQuickPlayButtonClicked();
    ASSERT_TRUE(Game().RunUntil([] { return !App::IsChangingScene(); }, 30));
    Settle();
    ASSERT_EQ(Stack(), "Home");
    EXPECT_TRUE(Game().Find("BottomBarView/QuickPlay"));

    // The top bar's way back, past the mod store's tour.
    Open(MenusScreen::ModStore);
    Shell().GoBack();
    Settle();
    EXPECT_EQ(Stack(), "Home");
    // The tour's dialog, which the way back leaves up.
    Back();
    Tap("QuickPlay");
    Game().Wait("HUD/Pause");
    EXPECT_EQ(App::CurrentLevel()->Number(), 0);
}

}  // namespace
}  // namespace karvex::home
