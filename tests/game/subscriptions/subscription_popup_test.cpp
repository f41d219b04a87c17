#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/fields.h"
#include "engine/content/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/transform_tweeners.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/widget_tweeners.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/analytics/analytics.h"
#include "game/analytics/offer_impression.h"
#include "game/app/app.h"
#include "game/campaign/popups/no_boss_dialog_popup.h"
#include "game/economy/energy/popups/buy_energy.h"
#include "game/home/topbar/energy_view.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/items/temporary_item_data.h"
#include "game/store/popups/buy_thanks.h"
#include "game/subscriptions/perks/perks_screen.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/subscriptions/popup/three_buttons_layouts.h"
#include "game/subscriptions/purchase/purchase_views.h"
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
    // Each period's buy panel shows its store price.
    for (const char* period : {"PremiumWeekly", "PremiumMonthly", "PremiumYearly"}) {
        const std::string price = store::PriceTextOf(
            Resources::Load<store::StoreItemPackData>(std::string("packs/subscriptions/") + period)->IapId(), 1);
        ASSERT_FALSE(price.empty()) << period;
        Game().ExpectText(price);
    }
    Game().ExpectText("+20% coins on repeated missions");
    Game().ExpectText("Upgrades 50% faster");
    Shot("premium_popup.png");

    Tap("Options/Monthly");
    Game().Seconds(2);
    EXPECT_TRUE(Premium().IsSubscriber());
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(App::User().Energy(), App::User().MaxEnergy());
    EXPECT_FLOAT_EQ(Premium().RepetitionSoftCurrencyRewardBonus(), 1.0F);
    // The thanks are the menus' own thank-you popup, which the top bar handed to the popup it opens.
    EXPECT_EQ(popup->BuyThanks(), Popup<store::BuyThanks>());
    EXPECT_TRUE(Popup<store::BuyThanks>()->IsShowing());
    Game().ExpectText("Your subscription is active");
    // The purchase is tied to the sighting of its product, in the analytics' cache of sightings.
    const analytics::OfferImpressionData* sighting = analytics::SaveOfferImpressionOnGlobalCache::Find(
        Resources::Load<store::StoreItemPackData>("packs/subscriptions/PremiumMonthly")->IapId()->DefaultId());
    ASSERT_TRUE(sighting);
    EXPECT_EQ(sighting->offerPosition, 2);
    EXPECT_EQ(sighting->trigger, "EnergyClick");
    Shot("premium_thanks.png");

    // A subscriber is offered nothing more: the energy button opens the refill.
    Tap("BuyThanks/Ok");
    App::User().SetEnergy(2);
    Tap("Right/Energy");
    EXPECT_FALSE(popup->IsShowing());
}

// The faster-upgrades line gives the share of the delivery time that Premium saves as a float shows: up to seven
// significant digits, so a share that is no whole percent keeps its fraction.
TEST_F(PremiumPopup, TheFasterUpgradesLineShowsTheSavedShareOfTheDeliveryTime) {
    BootToHome();
    App::User().SetEnergy(2);
    Tap("Right/Energy");
    const Ref<SubscriptionPopup> popup = Popup<SubscriptionPopup>();
    ASSERT_TRUE(popup->IsShowing());
    const Ref<SceneObject> benefits = Game().Find("SubscriptionPopup/Body/Benefits");
    ASSERT_TRUE(benefits);
    auto& variant = dynamic_cast<SinglePlayerSubscriptionPremium&>(Premium().Wrapper().GetDefaultSubscription());
    for (const auto& [multiplier, line] :
         {std::pair{"0.7", "Upgrades 30% faster"}, std::pair{"0.875", "Upgrades 12.5% faster"},
          std::pair{"1", "Upgrades 0% faster"}}) {
        ReadJsonText(std::string(R"({"upgradeTimeMultiplier": )") + multiplier + "}", variant);
        // The lines are written each time they are shown.
        benefits->SetActive(false);
        benefits->SetActive(true);
        EXPECT_TRUE(Game().ShowsText(line)) << multiplier;
    }
}

// The link under the options explains the renewal in the menus' one timed dialog, which waits its time to close.
// With the perks screen on, a defeat still brings the classic offer, for that one show: the next plain show opens the
// perks screen in its place. A subscriber is not offered the classic popup at all, and that show uses the request up.
TEST_F(PremiumPopup, ADefeatForcesTheClassicOfferOverThePerksScreenForOneShowOnly) {
    BootToHome();
    SubscriptionPerksRemoteConfig perks;
    perks.Enabled = true;
    perks.SetNewPerksEnabled(true);
    SubscriptionPerksRemoteConfig::DefaultFactory().Override = perks;
    const Ref<SubscriptionPopup> popup = Popup<SubscriptionPopup>();
    const auto perksScreenShown = [] {
        return std::dynamic_pointer_cast<SubscriptionPerksScreenViewController>(
                   Shell().ViewPresenter().GetCurrentScreenViewController()) != nullptr;
    };

    popup->ShowFromMissionFailed();
    Settle();
    EXPECT_TRUE(popup->IsShowing());
    EXPECT_FALSE(perksScreenShown());
    EXPECT_EQ(popup->ImpressionTrigger(), "screenshow");
    popup->CloseButtonClick();
    Settle();
    ASSERT_FALSE(popup->IsShowing());

    popup->Show();
    Settle();
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_TRUE(perksScreenShown());
    Back();

    Premium().Item()->SetExpiresAt(core::TrustedClock::UtcNow() + TimeSpan::FromDays(7));
    ASSERT_TRUE(Premium().IsSubscriber());
    popup->ShowFromHeadshotChallengeCompleted();
    Settle();
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_FALSE(perksScreenShown());
    popup->Show();
    Settle();
    EXPECT_TRUE(perksScreenShown());
}

TEST_F(PremiumPopup, TheRenewalLinkOpensTheSharedTimedDialogOverTheOffer) {
    BootToHome();
    App::User().SetEnergy(2);
    Tap("Right/Energy");
    const Ref<SubscriptionPopup> popup = Popup<SubscriptionPopup>();
    ASSERT_TRUE(popup->IsShowing());
    Tap("Body/AutoRenew");
    Game().Frames(2);
    const Ref<campaign::NoBossDialogPopup> dialog = Popup<campaign::NoBossDialogPopup>();
    ASSERT_TRUE(dialog->IsShowing());
    Game().ExpectText("AUTOMATIC RENEWAL");
    Game().ExpectText("Your subscription renews by itself at the end of each period");
    Shot("premium_renewal_dialog.png");
    dialog->OnClose();
    Game().Frames(2);
    EXPECT_TRUE(dialog->IsShowing());
    Game().Seconds(2.2F);
    dialog->OnClose();
    Settle();
    EXPECT_FALSE(dialog->IsShowing());
    EXPECT_TRUE(popup->IsShowing());
}

TEST_F(PremiumPopup, TheOfferBringsInItsTitleThenItsBenefitsThenTheLinkUnderTheOptions) {
    BootToHome();
    App::User().SetEnergy(2);
    Tap("Right/Energy");
    const Ref<SubscriptionPopup> popup = Popup<SubscriptionPopup>();
    ASSERT_TRUE(popup->IsShowing());
    const auto alphaOf = [&](const char* path) {
        return popup->GetSceneObject().GetTransform().Find(path)->GetComponent<TweenAlpha>()->Value();
    };
    const auto titleScale = [&] {
        return popup->GetSceneObject().GetTransform().Find("Frame/Header/Title")->GetComponent<TweenScale>()->Value().x;
    };
    // The showing has played the entrance to its end.
    EXPECT_FLOAT_EQ(alphaOf("Frame/Body/Benefits"), 1);
    EXPECT_FLOAT_EQ(alphaOf("Frame/Body/AutoRenew"), 1);
    EXPECT_FLOAT_EQ(titleScale(), 1);
    Shot("premium_popup_entrance.png");

    // Played again, the benefits wait for the title and the link for the benefits.
    const Ref<SubscriptionPopupAnimator> animator = popup->GetComponent<SubscriptionPopupAnimator>();
    ASSERT_TRUE(animator);
    animator->Play();
    EXPECT_LT(titleScale(), 0.81F);
    EXPECT_LT(alphaOf("Frame/Body/Benefits"), 0.01F);
    EXPECT_LT(alphaOf("Frame/Body/AutoRenew"), 0.01F);
    Game().Seconds(0.1F);
    EXPECT_GT(titleScale(), 0.81F);
    EXPECT_LT(alphaOf("Frame/Body/Benefits"), 0.01F);
    Game().Seconds(0.25F);
    EXPECT_GT(alphaOf("Frame/Body/Benefits"), 0.01F);
    EXPECT_LT(alphaOf("Frame/Body/AutoRenew"), 0.01F);
    Game().Seconds(1);
    EXPECT_FLOAT_EQ(titleScale(), 1);
    EXPECT_FLOAT_EQ(alphaOf("Frame/Body/Benefits"), 1);
    EXPECT_FLOAT_EQ(alphaOf("Frame/Body/AutoRenew"), 1);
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
        // Reported in the analytics' own form, as every offer's sighting is.
        EXPECT_EQ(parameters["impression_kind"].AsString(), "Popup");
        EXPECT_EQ(parameters["revenue_type"].AsString(), "Sub");
        EXPECT_EQ(parameters["source"].AsString(), "Subscription");
        EXPECT_EQ(parameters["offer_name"].AsString(), "Premium");
        EXPECT_FALSE(parameters["currency_code_local"].AsString().empty());
        positions[parameters["product_id"].AsString()] = parameters["offer_position"].AsString();
    }
    EXPECT_EQ(positions, (std::map<std::string, std::string>{{"com.brisvale.karvex.weeklypremium.bundle.low", "3"},
                                                             {"com.brisvale.karvex.monthlypremium.bundle.highest", "2"},
                                                             {"com.brisvale.karvex.yearlypremium.bundle.high", "1"}}));
    Tap("SubscriptionPopup/Close");
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_FALSE(Premium().IsSubscriber());
    // The closing is the pack store's to hear of.
    EXPECT_EQ(analytics::LoggedEvents("PackageStorePremiumPopupClosed").size() +
                  analytics::LoggedEvents("NewPackStorePremiumPopupClosed").size(),
              1U);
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

TEST_F(PremiumPopup, WithoutTheOncePerSessionRuleEachVisitOffersPremiumUntilTheLifetimeLimit) {
    BootToHome();
    home::TopBarConfig config;
    config.ShowSubsPopupOncePerSession = false;
    config.SubsPopupLifetimeLimit = 2;
    home::TopBarConfig::DefaultFactory().Override = config;
    App::User().SetEnergy(2);
    // Each screen brings its own top bar, whose presentation forgets the offers made from the energy so far.
    const MenusScreen visits[] = {MenusScreen::Missions, MenusScreen::Arsenal, MenusScreen::Missions};
    for (int visit = 1; visit <= 3; ++visit) {
        SCOPED_TRACE(visit);
        Open(visits[visit - 1]);
        Tap("Right/Energy");
        const Ref<SubscriptionPopup> popup = Popup<SubscriptionPopup>();
        if (visit <= 2) {
            ASSERT_TRUE(popup && popup->IsShowing());
            EXPECT_EQ(Premium().LifetimeShowSubscriptionPopupCounter(), visit);
            Tap("SubscriptionPopup/Close");
        } else {
            // The limit is reached: with energy missing the counter opens the refill alone.
            EXPECT_FALSE(popup && popup->IsShowing());
            EXPECT_EQ(Premium().LifetimeShowSubscriptionPopupCounter(), 2);
        }
        EXPECT_TRUE(Popup<economy::BuyEnergy>()->IsShowing());
        Game().PressKey(Key::Escape);
        Settle();
    }
    // Full energy still offers it.
    App::User().SetEnergy(App::User().MaxEnergy());
    Tap("Right/Energy");
    EXPECT_TRUE(Popup<SubscriptionPopup>()->IsShowing());
    EXPECT_EQ(Premium().LifetimeShowSubscriptionPopupCounter(), 3);
}

/// The popup as the A/B record lays it out on a platform other than the one-tap family.
class ThreeOptionPopup : public PremiumPopup {
protected:
    void BootWithLayout(const std::string& layout) {
        Boot(Veteran);
        SubscriptionAbTestConfig config;
        config.PopupPath = "ios";
        config.SubscriptionPopupLayout = layout;
        SubscriptionAbTestConfig::DefaultFactory().Override = config;
        SubscriptionPerksRemoteConfig::DefaultFactory().Override = SubscriptionPerksRemoteConfig();
        menus::SkipMenuTutorials();
        GotoMenus(MenusScreen::Home);
        Game().Seconds(2);
    }

    /// The offer positions of every product shown so far, last one last.
    static std::vector<std::pair<std::string, std::string>> Impressions() {
        std::vector<std::pair<std::string, std::string>> shown;
        for (const JsonValue& event : analytics::LoggedEvents("OfferImpression")) {
            const JsonValue& parameters = event["parameters"];
            shown.emplace_back(parameters["product_id"].AsString(), parameters["offer_position"].AsString());
        }
        return shown;
    }

    Ref<SubscriptionPopup> OpenFromEnergy() {
        App::User().SetEnergy(2);
        Tap("Right/Energy");
        const Ref<SubscriptionPopup> popup = Popup<SubscriptionPopup>();
        EXPECT_TRUE(popup && popup->IsShowing());
        Game().Seconds(1);
        return popup;
    }
};

TEST_F(ThreeOptionPopup, OneStepChoosesTheWeekFirstReportsEveryChoiceAndBuysTheChosenPeriod) {
    BootWithLayout("OneStep");
    const Ref<SubscriptionPopup> popup = OpenFromEnergy();
    ASSERT_TRUE(popup);
    ASSERT_EQ(popup->PathSelected().size(), 1U);
    EXPECT_EQ(popup->PathSelected()[0]->Name(), "Vertical");
    EXPECT_TRUE(popup->PathSelected()[0]->ActiveInHierarchy());
    // The weekly product sold without a trial while the test switch is missing: a plain header and its price line.
    Game().ExpectText("Become a Premium player");
    Game().ExpectText("No commitment: cancel at any time");
    Game().ExpectText("per week");
    EXPECT_EQ(
        Impressions(),
        (std::vector<std::pair<std::string, std::string>>{{"com.brisvale.karvex.weeklypremium.bundle.low", "1"}}));
    Shot("premium_popup_one_step.png");

    Tap("Choices/Year");
    Game().ExpectText("per year");
    Tap("Choices/Month");
    Game().ExpectText("per month");
    EXPECT_EQ(Impressions().size(), 3U);
    EXPECT_EQ(Impressions().back(),
              (std::pair<std::string, std::string>{"com.brisvale.karvex.monthlypremium.bundle.highest", "2"}));
    Tap("Vertical/Continue");
    Game().Seconds(2);
    EXPECT_TRUE(Premium().IsSubscriber());
    EXPECT_FALSE(popup->IsShowing());
    // The monthly product's own repetition bonus.
    EXPECT_FLOAT_EQ(Premium().RepetitionSoftCurrencyRewardBonus(), 1.0F);
}

TEST_F(ThreeOptionPopup, ControlSetsTheOptionsSideBySideAndTheirButtonsWaitForTheEntrance) {
    BootWithLayout("Control");
    App::User().SetEnergy(2);
    Tap("Right/Energy");
    const Ref<SubscriptionPopup> popup = Popup<SubscriptionPopup>();
    ASSERT_TRUE(popup && popup->IsShowing());
    ASSERT_EQ(popup->PathSelected().size(), 1U);
    const Ref<SceneObject> step = popup->PathSelected()[0];
    EXPECT_EQ(step->Name(), "Horizontal");
    // Each showing plays the entrance, and until it has played neither an option nor the purchase reacts.
    const Ref<Subscription3ButtonsLayout> layout = step->GetComponent<Subscription3ButtonsLayout>();
    const Ref<Button> buy = step->GetTransform().Find("Continue")->GetComponent<Button>();
    layout->UpdateUi();
    EXPECT_FALSE(buy->Interactable());
    Game().Seconds(1);
    EXPECT_TRUE(buy->Interactable());
    // The weekly product has no trial here: the header names the period and its price.
    Game().ExpectText("Weekly\n$4.99 per week");
    Shot("premium_popup_three_options.png");

    // Choosing the same period again reports it again.
    const std::size_t shown = Impressions().size();
    Tap("Choices/Week");
    EXPECT_EQ(Impressions().size(), shown + 1);
    Tap("Choices/Year");
    EXPECT_EQ(Impressions().back(),
              (std::pair<std::string, std::string>{"com.brisvale.karvex.yearlypremium.bundle.high", "3"}));
    Tap("SubscriptionPopup/Close");
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_FALSE(Premium().IsSubscriber());
}

TEST_F(ThreeOptionPopup, TheWeeklyOptionFollowsTheTrialLengthAndTheTestSwitch) {
    struct Case {
        bool threeDays;
        const char* appleTest;  // the "AppleTest" record, or none
        const char* product;
        const char* text;
    };
    const Case cases[] = {
        {false, nullptr, "com.brisvale.karvex.weeklypremium.bundle.low", "per week"},
        {false, R"({"AppleTest": {"Enabled": false}})", "com.brisvale.karvex.weeklypremium.bundle.high",
         "Try it free for 7 days"},
        {true, R"({"AppleTest": {"Enabled": false}})", "com.brisvale.karvex.weeklypremium.bundle.trial3",
         "Try it free for 3 days"},
        {true, R"({"AppleTest": {"Enabled": true}})", "com.brisvale.karvex.weeklypremium.bundle.low", "per week"},
    };
    BootWithLayout("Control");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.product);
        SubscriptionAbTestConfig config = SubscriptionAbTestConfig::Get();
        config.Enable3DaysFreeTrial = test.threeDays;
        SubscriptionAbTestConfig::DefaultFactory().Override = config;
        if (test.appleTest) remoteconfig::RemoteConfig::UpdateLocalConfig(test.appleTest);
        const std::size_t before = Impressions().size();
        App::User().SetEnergy(App::User().MaxEnergy());
        Tap("Right/Energy");
        const Ref<SubscriptionPopup> popup = Popup<SubscriptionPopup>();
        ASSERT_TRUE(popup && popup->IsShowing());
        Game().Seconds(1);
        ASSERT_GT(Impressions().size(), before);
        EXPECT_EQ(Impressions()[before].first, test.product);
        Game().ExpectText(test.text);
        Tap("SubscriptionPopup/Close");
    }
}

}  // namespace
}  // namespace karvex::subscriptions
