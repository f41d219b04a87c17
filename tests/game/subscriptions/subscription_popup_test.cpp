#include <cstdlib>
#include <map>
#include <string>

#include "engine/scene/scene_object.h"
#include "framework/core/time/trusted_clock.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/economy/energy/popups/buy_energy.h"
#include "game/store/popups/buy_thanks.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/subscriptions/state/subscription_configs.h"
#include "game/subscriptions/subscription_interactors.h"
#include "support/framework/logged_events.h"
#include "support/game/menus_test.h"

namespace karvex::subscriptions {
namespace {

using menus::MenusScreen;

/// A connected veteran on the home screen, who holds no subscription.
class PremiumPopup : public menus::MenusTest {
protected:
    /// With the new perks off, as the classic popup is shown.
    void BootToHome() {
        Boot(Veteran);
        SubscriptionPerksRemoteConfig::DefaultFactory().Override = SubscriptionPerksRemoteConfig();
        menus::SkipMenuTutorials();
        GotoMenus(MenusScreen::Home);
        Game().Seconds(2);
    }

    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/" + name);
    }

    static SinglePlayerSubscriptionInteractor& Premium() { return App::SinglePlayerSubscriptionInteractor(); }
};

TEST_F(PremiumPopup, TheEnergyButtonOffersPremiumWhichOneTapBuysAndClosesTheOffer) {
    BootToHome();
    App::User().SetEnergy(2);
    Tap("Right/Energy");
    const Ref<SubscriptionPopup> popup = Popup<SubscriptionPopup>();
    ASSERT_TRUE(popup->IsShowing());
    EXPECT_EQ(popup->ImpressionTrigger(), "EnergyClick");
    EXPECT_EQ(Premium().LifetimeShowSubscriptionPopupCounter(), 1);
    Game().ExpectText("Become Premium");
    Game().ExpectText("per month");
    Game().ExpectText("+20% coins on repeated missions");
    Game().ExpectText("Upgrades 50% faster");
    Shot("premium_popup.png");

    Tap("Options/Monthly");
    Game().Seconds(2);
    EXPECT_TRUE(Premium().IsSubscriber());
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(App::User().Energy(), App::User().MaxEnergy());
    EXPECT_FLOAT_EQ(Premium().RepetitionSoftCurrencyRewardBonus(), 1.0F);
    EXPECT_TRUE(Popup<store::BuyThanks>()->IsShowing());
    Game().ExpectText("Your subscription is active");
    Shot("premium_thanks.png");

    // A subscriber is offered nothing more: the energy button opens the refill.
    Tap("BuyThanks/Ok");
    App::User().SetEnergy(2);
    Tap("Right/Energy");
    EXPECT_FALSE(popup->IsShowing());
}

TEST_F(PremiumPopup, ClosingTheOfferLeadsToTheRefillAndTheOneTapLayoutReportsItsPlaces) {
    BootToHome();
    App::User().SetEnergy(2);
    Tap("Right/Energy");
    const Ref<SubscriptionPopup> popup = Popup<SubscriptionPopup>();
    ASSERT_TRUE(popup->IsShowing());
    std::map<std::string, std::string> positions;
    for (const JsonValue& event : analytics::LoggedEvents("OfferImpression")) {
        const JsonValue& parameters = event["parameters"];
        EXPECT_EQ(parameters["trigger"].AsString(), "EnergyClick");
        positions[parameters["product_id"].AsString()] = parameters["offer_position"].AsString();
    }
    EXPECT_EQ(positions, (std::map<std::string, std::string>{{"com.brisvale.karvex.weeklypremium.bundle.low", "3"},
                                                             {"com.brisvale.karvex.monthlypremium.bundle.highest", "2"},
                                                             {"com.brisvale.karvex.yearlypremium.bundle.high", "1"}}));
    Tap("SubscriptionPopup/Close");
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_FALSE(Premium().IsSubscriber());
    // Energy is missing, so the refill comes next; and the offer, made once for this energy, is not made again.
    EXPECT_TRUE(Popup<economy::BuyEnergy>()->IsShowing());
    Game().PressKey(Key::Escape);
    Settle();
    Tap("Right/Energy");
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_TRUE(Popup<economy::BuyEnergy>()->IsShowing());
}

TEST_F(PremiumPopup, WithFullEnergyEveryTapOnTheCounterOffersPremiumAndNothingElse) {
    BootToHome();
    App::User().SetEnergy(App::User().MaxEnergy());
    for (int tap = 1; tap <= 2; ++tap) {
        SCOPED_TRACE(tap);
        Tap("Right/Energy");
        const Ref<SubscriptionPopup> popup = Popup<SubscriptionPopup>();
        ASSERT_TRUE(popup && popup->IsShowing());
        EXPECT_EQ(Premium().LifetimeShowSubscriptionPopupCounter(), tap);
        Tap("SubscriptionPopup/Close");
        EXPECT_FALSE(popup->IsShowing());
        // Nothing is missing, so no refill follows.
        const Ref<economy::BuyEnergy> refill = Popup<economy::BuyEnergy>();
        EXPECT_FALSE(refill && refill->IsShowing());
    }
}

}  // namespace
}  // namespace karvex::subscriptions
