/*
 * Opens the multiplayer subscription offer under chosen configuration records and checks its
 * layout, texts, purchases and logged events, then the confirmation popup, the shower that offers
 * it from the menus, and the tester's price tier. The tests share a fixture that boots the game,
 * puts override records in the configuration factories and enters the menus; the offer is opened
 * after that. Records changed later are followed by a new opening or by a forced fetch, depending
 * on whether they come from an override or from the server's world.
 */
#include <cstdlib>
#include <string>
#include <string_view>

#include "backend/backend.h"
#include "backend/world.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/pvp/pvp_config.h"
#include "game/remoteconfig/apple_test.h"
#include "game/subscriptions/popup/popup_shower.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/subscriptions/purchase/purchase_views.h"
#include "game/subscriptions/state/subscription_configs.h"
#include "game/subscriptions/subscription_interactors.h"
#include "support/framework/logged_events.h"
#include "support/game/menus_test.h"

namespace karvex::subscriptions {
namespace {

using menus::MenusScreen;

/// The multiplayer offer on the default path, where its A/B record picks the control or the two-step variant.
class MultiplayerPopupVariants : public menus::MenusTest {
protected:
    // The overrides go in after the boot and before the menus are entered, so the home screen and
    // each popup opened from it work from these records. The perks record is replaced by a
    // default-constructed one, which keeps its values the same for both variants.
    void BootWithVariant(bool control) {
        Boot(Veteran);
        SubscriptionAbTestConfig config;
        config.PopupPath = "default";
        SubscriptionAbTestConfig::DefaultFactory().Override = config;
        MultiplayerSubscriptionAbTestConfig variant;
        variant.ControlEnabled = control;
        MultiplayerSubscriptionAbTestConfig::DefaultFactory().Override = variant;
        SubscriptionPerksRemoteConfig::DefaultFactory().Override = SubscriptionPerksRemoteConfig();
        menus::SkipMenuTutorials();
        GotoMenus(MenusScreen::Home);
        Game().Seconds(2);
    }

    // A popup that does not show is recorded as a failure but still returned, so a caller's
    // ASSERT_TRUE on the result guards the reference and not its visibility. The wait lets the
    // opening finish before anything is read or tapped.
    Ref<MultiplayerSubscriptionPopup> Open() {
        const Ref<MultiplayerSubscriptionPopup> popup = Popup<MultiplayerSubscriptionPopup>();
        popup->ShowFromElitePassButton();
        Game().Seconds(1.5);
        EXPECT_TRUE(popup->IsShowing());
        return popup;
    }

    bool Shows(std::string_view path) { return static_cast<bool>(Game().Find(path)); }

    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/" + name);
    }

    static MultiplayerSubscriptionInteractor& Plus() { return App::MultiplayerSubscriptionInteractor(); }

    // Gives an empty string when no print has been logged, which differs from the "NotSpecified"
    // of a print logged with no offer open.
    static std::string LastPrintsPopupName() {
        const auto prints = analytics::LoggedEvents("SubscriptionPrint");
        return prints.empty() ? "" : prints.back()["parameters"]["SubscriptionPopupName"].AsString();
    }

    // Opening the offer must itself log a print with the variant's name. After the close a print
    // is logged by hand, and it must fall back to "NotSpecified": a name left behind by the popup
    // would show up there. A failed ASSERT leaves this helper, not the calling test.
    void ExpectEventsToName(bool control, std::string_view name) {
        BootWithVariant(control);
        ASSERT_TRUE(Open());
        EXPECT_EQ(LastPrintsPopupName(), name);
        Tap("MultiplayerSubscriptionPopup/Close");
        analytics::Analytics::LogSubscriptionPrint();
        EXPECT_EQ(LastPrintsPopupName(), "NotSpecified");
    }
};

TEST_F(MultiplayerPopupVariants, TheControlSetsThePeriodsSideBySideWithoutTheTestersTiers) {
    BootWithVariant(true);
    const Ref<MultiplayerSubscriptionPopup> popup = Open();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(Shows("Variants/Horizontal"));
    EXPECT_FALSE(Shows("Variants/TwoStep"));
    // The price tiers are for testers only.
    EXPECT_FALSE(Shows("Horizontal/Tiers"));
    Game().ExpectText("$7.99 per week");
    Shot("plus_popup_control.png");
    // Choosing an option buys nothing yet; Continue makes the purchase, and the offer closes by
    // itself once the player is a subscriber.
    Tap("Choices/Year");
    Tap("Horizontal/Continue");
    Game().Seconds(2);
    EXPECT_TRUE(Plus().IsSubscriber());
    EXPECT_FALSE(popup->IsShowing());
}

TEST_F(MultiplayerPopupVariants, TheTwoStepVariantLeadsToTheTrialChosenAndStartsAgainFromItsFirstStep) {
    BootWithVariant(false);
    Ref<MultiplayerSubscriptionPopup> popup = Open();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(Shows("TwoStep/First"));
    // The texts' blue highlights turn orange on the first step.
    const std::string headline = Game().Find("First/Headline")->GetComponent<Label>()->Text();
    // Both colours are checked, since finding orange alone would also pass if only some of the
    // highlights had been changed.
    EXPECT_NE(headline.find("ff8f00"), std::string::npos) << headline;
    EXPECT_EQ(headline.find("00a6ff"), std::string::npos) << headline;
    Game().ExpectText("CONTINUE");
    Shot("plus_popup_two_step_first.png");

    Tap("First/Continue");
    Game().Seconds(1);
    EXPECT_FALSE(Shows("TwoStep/First"));
    EXPECT_TRUE(Shows("TwoStep/Second"));
    // One press of Continue must count as one step, so the number of events is compared and not
    // just their presence.
    EXPECT_EQ(analytics::LoggedEvents("SubscriptionNextStep").size(), 1U);
    // The weekly option gives way to its trial, which is chosen for the player.
    EXPECT_FALSE(Shows("Options/Week"));
    Game().ExpectText("Start free trial");
    Game().ExpectText("Your first 7 days are free");
    Game().ExpectText("7 days");
    Game().ExpectText("THEN $7.99 A WEEK");
    Shot("plus_popup_two_step_second.png");
    // Each option stands on the transparent background that its chooser gives it.
    for (const char* option : {"Options/FreeTrial", "Options/Month", "Options/Year"})
        EXPECT_EQ(Game().Find(option)->GetComponent<Image>()->GetSprite().Name(), "bg-button-transparent-inactive")
            << option;
    // Choosing a paid period takes back what the trial had set: the button reads "Continue"
    // instead of "Start free trial", and the line about free days goes.
    Tap("Options/Month");
    Game().ExpectText("Continue");
    EXPECT_FALSE(Shows("Second/FirstDaysFree"));

    // Closed and opened again, the offer starts from its first step.
    Tap("MultiplayerSubscriptionPopup/Close");
    EXPECT_FALSE(popup->IsShowing());
    popup = Open();
    EXPECT_TRUE(Shows("TwoStep/First"));
    EXPECT_FALSE(Shows("TwoStep/Second"));

    // This time the second step is carried through with the monthly option, so a paid choice must
    // win over the trial that was chosen beforehand.
    Tap("First/Continue");
    Game().Seconds(1);
    Tap("Options/Month");
    Tap("Second/Continue");
    Game().Seconds(2);
    EXPECT_TRUE(Plus().IsSubscriber());
    EXPECT_FALSE(popup->IsShowing());
    // The purchase is accepted once the buy panel's thanks have been seen.
    Tap("BuyThanks/Ok");
    EXPECT_EQ(analytics::LoggedEvents("SubscriptionAccepted").size(), 1U);
}

TEST_F(MultiplayerPopupVariants, TheOffersEventsNameTheControlVariantUntilThePopupCloses) {
    ExpectEventsToName(true, "Control");
}

TEST_F(MultiplayerPopupVariants, TheOffersEventsNameTheTwoStepVariantUntilThePopupCloses) {
    ExpectEventsToName(false, "TwoStep");
}

TEST_F(MultiplayerPopupVariants, TheTrialStatesItsWeeklyPriceUnlessTheRemoteConfigurationSaysNot) {
    BootWithVariant(false);
    Ref<MultiplayerSubscriptionPopup> popup = Open();
    ASSERT_TRUE(popup);
    Tap("First/Continue");
    Game().Seconds(1);
    EXPECT_TRUE(Shows("Options/FreeTrial/Price")) << "without a record the weekly price is stated";
    Game().ExpectText("THEN $7.99 A WEEK");

    // The switch turns the line off on screen, and keeps it off when the offer opens again.
    Game().Server().WithWorld([](backend::World& world) {
        world.clientConfig.Set("MultiplayerSubscriptionInteractor", JsonValue::Object({{"ShowWeeklyPrice", false}}));
    });
    // Changing the server's world does not by itself change what the client holds. The fetch is
    // forced, and the wait that follows ends when the interactor gives the new answer, or fails
    // after the limit of 10.
    remoteconfig::RemoteConfig::ForceUpdate();
    ASSERT_TRUE(Game().RunUntil([] { return !MultiplayerSubscriptionInteractor::ShowWeeklyPrice(); }, 10));
    // The offer is still open here, so its option needs a moment to follow the new value without
    // being reopened.
    Game().Seconds(0.5);
    EXPECT_FALSE(Shows("Options/FreeTrial/Price"));
    EXPECT_TRUE(Shows("Options/FreeTrial/Period")) << "the option itself stays";
    Shot("plus_popup_trial_without_weekly_price.png");
    Tap("MultiplayerSubscriptionPopup/Close");
    popup = Open();
    Tap("First/Continue");
    Game().Seconds(1);
    EXPECT_FALSE(Shows("Options/FreeTrial/Price"));

    // Closed before the switch goes back, so this half checks what a new opening shows, where the
    // first half also checked a change under an open offer.
    Tap("MultiplayerSubscriptionPopup/Close");
    Game().Server().WithWorld([](backend::World& world) {
        world.clientConfig.Set("MultiplayerSubscriptionInteractor", JsonValue::Object({{"ShowWeeklyPrice", true}}));
    });
    remoteconfig::RemoteConfig::ForceUpdate();
    ASSERT_TRUE(Game().RunUntil([] { return MultiplayerSubscriptionInteractor::ShowWeeklyPrice(); }, 10));
    popup = Open();
    Tap("First/Continue");
    Game().Seconds(1);
    EXPECT_TRUE(Shows("Options/FreeTrial/Price")) << "switched back on, the line returns with the offer";
}

// The energy perks lines follow the game server's popup record each time the offer opens.
TEST_F(MultiplayerPopupVariants, TheEnergyLinesStateTheServersRechargeRateAndFreeRefills) {
    BootWithVariant(true);
    // One popup record and the texts it must produce. The rate is a fraction: 0.25 is stated as
    // "25% faster". The last two texts use an empty string to mean that the object must not be
    // found at all.
    struct Case {
        float rate;
        int refills;
        int days;
        std::string first;
        std::string second;      // empty: the line is hidden
        std::string disclaimer;  // empty: hidden
    };
    const std::string recharge = "Faster recharge applies to the arena's energy";
    // The rows separate what each value controls. With 2 refills and no rate, the second line
    // appears and the disclaimer has both parts, joined by a bar. With a rate of 0.25 and no
    // refills, the first line gains its percentage and asterisks, and only the recharge part
    // remains. With neither, the second line and the disclaimer are both gone.
    for (const Case& c : {
             Case{0, 2, 7, "More arena energy", "2 free energy refills every 7 days",
                  "**" + recharge + " | Unused refills do not carry over"},
             Case{0.25F, 0, 0, "More arena energy, recharging 25% faster**", "", "**" + recharge},
             Case{0, 0, 0, "More arena energy", "", ""},
         }) {
        SCOPED_TRACE(c.first + " / " + std::to_string(c.refills));
        PremiumPlusPopupConfig config;
        config.EnergySpeedUpChargeRate = c.rate;
        config.FreeEnergyRefillsPerPeriod = c.refills;
        config.FreeEnergyRefillsCooldownInDays = c.days;
        // Must be in place before Open, because the lines are filled in as the offer opens; the
        // close at the end of each round makes the next row a fresh opening.
        PremiumPlusPopupConfig::DefaultFactory().Override = config;
        ASSERT_TRUE(Open());
        EXPECT_EQ(Game().TextOf("Benefits/FirstLine/Text"), c.first);
        EXPECT_EQ(Shows("Benefits/SecondLine"), !c.second.empty());
        if (!c.second.empty()) EXPECT_EQ(Game().TextOf("Benefits/SecondLine/Text"), c.second);
        EXPECT_EQ(Shows("Benefits/Disclaimer"), !c.disclaimer.empty());
        if (!c.disclaimer.empty()) EXPECT_EQ(Game().TextOf("Benefits/Disclaimer"), c.disclaimer);
        Tap("MultiplayerSubscriptionPopup/Close");
    }
    // Takes the last row's zeros away again, so that they do not outlast this test.
    PremiumPlusPopupConfig::DefaultFactory().Override.reset();
}

TEST_F(MultiplayerPopupVariants, TheConfirmationRunsItsActionOnlyWhenConfirmed) {
    BootWithVariant(true);
    const Ref<SubscriptionConfirmationPopup> confirmation = Popup<SubscriptionConfirmationPopup>();
    int confirmed = 0;
    confirmation->Show("Cancel your trial?", [&] { ++confirmed; });
    Settle();
    Game().ExpectText("Cancel your trial?");
    Tap("SubscriptionConfirmationPopup/Buttons/Cancel");
    EXPECT_FALSE(confirmation->IsShowing());
    EXPECT_EQ(confirmed, 0);

    // The same popup is shown again with a new action. A final count of 1 shows that the cancelled
    // action was dropped and did not run along with the confirmed one.
    confirmation->Show("Start it now?", [&] { ++confirmed; });
    Settle();
    Tap("Buttons/Confirm");
    EXPECT_FALSE(confirmation->IsShowing());
    EXPECT_EQ(confirmed, 1);
}

// The menus offer the multiplayer subscription once at the first boost, and not on entering the arena or the tournament
// while their counts of matches are switched off.
TEST_F(MultiplayerPopupVariants, TheShowerOffersTheSubscriptionOnceAtTheFirstBoostAndNotWithoutCountsOfMatches) {
    BootWithVariant(true);
    // A subscriber, or a disabled subscription, would make the checks for no popup pass for the
    // wrong reason, so both are ruled out first.
    ASSERT_TRUE(Plus().IsEnabled() && !Plus().IsSubscriber());
    const Ref<MultiplayerSubscriptionPopupShower> shower = FindObjectOfType<MultiplayerSubscriptionPopupShower>();
    ASSERT_TRUE(shower);
    const Ref<MultiplayerSubscriptionPopup> popup = Popup<MultiplayerSubscriptionPopup>();

    // Starts from a copy of the current record, so only the count of matches differs and the other
    // arena settings keep their values.
    pvp::PvpConfig never = pvp::PvpConfig::Get();
    never.MatchToShowSubscriptionPopup = 0;
    pvp::PvpConfig::DefaultFactory().Override = never;
    shower->OnScreenChanged(MenusScreen::PvpArena);
    shower->OnScreenChanged(MenusScreen::Tournament);
    Game().Seconds(1);
    EXPECT_FALSE(popup->IsShowing());
    // The flags must stay unset as well, so an entry that showed nothing is not remembered as an
    // offer already made.
    EXPECT_FALSE(Plus().DisplayedBannerAfterPvp || Plus().DisplayedBannerAfterZivazAru);

    shower->OnToggleBoostMode();
    Game().Seconds(1.5);
    EXPECT_TRUE(popup->IsShowing());
    EXPECT_TRUE(Plus().DisplayedBannerAfterFirstBoost);
    Tap("MultiplayerSubscriptionPopup/Close");
    Game().Seconds(1);
    ASSERT_FALSE(popup->IsShowing());
    // The flag set by the first boost is what this second call meets; the earlier close matters,
    // since a popup still open would hide the difference.
    shower->OnToggleBoostMode();
    Game().Seconds(1.5);
    EXPECT_FALSE(popup->IsShowing()) << "the first boost only";
    pvp::PvpConfig::DefaultFactory().Override.reset();
}

// The application hands the interactor its one test-mode switch; while it is on, the price follows the tier chosen
// with the tester's controls (0 to 3), and otherwise the A/B record's.
TEST_F(MultiplayerPopupVariants, TheTestModeThatAppHandsOverPricesFromTheTestersTier) {
    BootWithVariant(true);
    // Addresses are compared, so the interactor must hold the application's own switch and not a
    // copy, which would miss the changes made through App below.
    EXPECT_EQ(Plus().AppleTest, &App::AppleTest());
    MultiplayerSubscriptionAbTestConfig variant;
    variant.PriceTier = 2;
    MultiplayerSubscriptionAbTestConfig::DefaultFactory().Override = variant;
    // The tester's tier, 3, is set to differ from the record's 2, so each result tells which
    // source it came from. It is set whatever the switch says, and takes effect once the test mode
    // is on.
    Plus().SetApplePriceTier(3);

    App::AppleTest().SetEnabled(false);
    EXPECT_EQ(Plus().PriceTier(), 2);
    App::AppleTest().SetEnabled(true);
    EXPECT_EQ(Plus().PriceTier(), 3);
    Plus().SetApplePriceTier(0);
    // Tier 0 is a choice like the others: it must not be read as nothing chosen, which would give
    // the record's 2.
    EXPECT_EQ(Plus().PriceTier(), 0);
    // A tier outside the four is taken to the nearest of them.
    Plus().SetApplePriceTier(9);
    // Past the top, 9 becomes 3; below the bottom, -2 becomes 0 in the next check.
    EXPECT_EQ(Plus().PriceTier(), 3);
    Plus().SetApplePriceTier(-2);
    EXPECT_EQ(Plus().PriceTier(), 0);
    // The switch belongs to the application and not to this fixture, so it is turned off along
    // with the override.
    App::AppleTest().SetEnabled(false);
    MultiplayerSubscriptionAbTestConfig::DefaultFactory().Override.reset();
}

}  // namespace
}  // namespace karvex::subscriptions
