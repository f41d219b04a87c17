#include <cstdlib>
#include <string>

#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"
#include "game/store/feedback/limited_time_offer_feedback.h"
#include "support/game/menus_test.h"

namespace karvex::home {
namespace {

using menus::MenusScreen;
using store::LimitedOfferType;
using store::OfferAnimationStatus;
using store::OfferStoreType;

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

}  // namespace
}  // namespace karvex::home
