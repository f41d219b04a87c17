/*
 * Opens the subscription popup the way a finished headshot challenge does and checks which step,
 * options, products and analytics events result. BootWith fixes the popup path, the challenge
 * layout and the headshot count, then OpenForTheChallenge shows the popup, and the helpers read
 * its state back. The tests cover counts below and at the goal of 10, on the two-step path, the
 * one-step variants and the one-tap step. Config overrides and the count must be in place before
 * the popup is set up, since its content follows from them.
 */
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/challenges/headshot/headshot_challenge.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/subscriptions/popup/headshot_layouts.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/subscriptions/state/subscription_configs.h"
#include "game/subscriptions/subscription_interactors.h"
#include "support/framework/logged_events.h"
#include "support/game/menus_test.h"

namespace karvex::subscriptions {
namespace {

using menus::MenusScreen;

/// A player far enough for the headshot challenge, never subscribed, on the home screen; the popup opens as the
/// challenge's end of level opens it.
class HeadshotLayouts : public menus::MenusTest {
protected:
    // Boots a fresh game and ends on the home screen, where the popup can be opened. The overrides
    // come after Boot and before the menus are entered. A test may call this repeatedly, as each
    // call replaces the configs and the headshot count.
    void BootWith(const std::string& popupPath, const std::string& headshotLayout, int headshots) {
        Boot({.primaryMissions = 9});
        SubscriptionAbTestConfig config;
        config.PopupPath = popupPath;
        // The free trial is forced for each path except "android": "ios" gives true, "android"
        // gives false.
        config.ForceFreeTrialSubscriptionPopup = popupPath != "android";
        SubscriptionAbTestConfig::DefaultFactory().Override = config;
        challenges::HeadshotChallengeConfig challenge;
        challenge.SubscriptionPopupHeadshotChallengeLayout = headshotLayout;
        challenges::HeadshotChallengeConfig::DefaultFactory().Override = challenge;
        SubscriptionPerksRemoteConfig::DefaultFactory().Override = SubscriptionPerksRemoteConfig();
        App::HeadshotChallenge().SetHeadshotCount(headshots);
        menus::SkipMenuTutorials();
        GotoMenus(MenusScreen::Home);
        Game().Seconds(2);
    }

    // SetupUi runs again on each opening, so a headshot count changed since the last one shows up.
    // The wait lets the popup finish opening before callers tap it. A popup that fails to show is
    // reported but still returned, so the calling test continues.
    Ref<SubscriptionPopup> OpenForTheChallenge() {
        const Ref<SubscriptionPopup> popup = Popup<SubscriptionPopup>();
        popup->SetupUi(true);
        popup->ShowFromHeadshotChallengeCompleted();
        Game().Seconds(1.5);
        EXPECT_TRUE(popup->IsShowing());
        return popup;
    }

    // Name of the step now on screen, or an empty string when no path is selected, which avoids
    // indexing an empty list. CurrentStep must otherwise be a valid index into the path.
    static std::string StepName(const SubscriptionPopup& popup) {
        const auto& path = popup.PathSelected();
        return path.empty() ? std::string() : path[static_cast<std::size_t>(popup.CurrentStep())]->Name();
    }

    /// Whether an object at the end of that path is active in the scene.
    bool Shows(std::string_view path) { return static_cast<bool>(Game().Find(path)); }

    // Collects product id and offer position from the logged impressions, keeping the log's order,
    // so back() is the latest one. The list covers everything logged so far, not just the last
    // tap.
    static std::vector<std::pair<std::string, std::string>> Impressions() {
        std::vector<std::pair<std::string, std::string>> shown;
        for (const JsonValue& event : analytics::LoggedEvents("OfferImpression")) {
            const JsonValue& parameters = event["parameters"];
            shown.emplace_back(parameters["product_id"].AsString(), parameters["offer_position"].AsString());
        }
        return shown;
    }

    // Does nothing unless KARVEX_SHOTS names a folder, so no test outcome depends on the pictures.
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/" + name);
    }

    static SinglePlayerSubscriptionInteractor& Premium() { return App::SinglePlayerSubscriptionInteractor(); }
};

TEST_F(HeadshotLayouts, BeforeTheHeadshotsAreInTheFirstStepCountsThemAndTheWeekIsOfferedWithTheSkull) {
    BootWith("ios", "Control", 3);
    const Ref<SubscriptionPopup> popup = OpenForTheChallenge();
    ASSERT_TRUE(popup);
    EXPECT_EQ(StepName(*popup), "HeadshotFirst");
    // With 3 of 10 headshots, 10 - 3 = 7 remain, and the progress text below reads 3 / 10.
    Game().ExpectText("7 more headshots in the campaign earn a free week of Premium");
    Game().ExpectText("3 / 10");
    Shot("headshot_first_step.png");

    Tap("HeadshotFirst/Continue");
    Game().Seconds(1);
    EXPECT_EQ(StepName(*popup), "Choices");
    const Ref<SubscriptionHeadshotChallengeLayout> layout =
        Game().Find("Headshot/Choices")->GetComponent<SubscriptionHeadshotChallengeLayout>();
    // Below the goal the trial is hidden and the plain week takes its place, with the skull shown
    // instead of the centre element.
    EXPECT_FALSE(Shows("Options/FreeTrial"));
    EXPECT_TRUE(Shows("Options/Week"));
    EXPECT_TRUE(Shows("Options/Week/Skull"));
    EXPECT_FALSE(Shows("Options/Week/Center"));
    // Must be an ASSERT, because the next line dereferences the buyable.
    ASSERT_TRUE(layout->GetSubscriptionBuyable());
    EXPECT_EQ(layout->GetSubscriptionBuyable()->IapId()->DefaultId(), "com.brisvale.karvex.weeklypremium.bundle.low");
    EXPECT_EQ(Impressions().back(),
              (std::pair<std::string, std::string>{"com.brisvale.karvex.weeklypremium.bundle.low", "1"}));
    Game().ExpectText("$4.99 per week");
    Shot("headshot_choices_weekly.png");

    // Choosing another option reports its own impression at once, before Continue is tapped: the
    // year is logged at position 3, the week earlier at position 1.
    Tap("Options/Year");
    EXPECT_EQ(Impressions().back(),
              (std::pair<std::string, std::string>{"com.brisvale.karvex.yearlypremium.bundle.high", "3"}));
    Tap("Choices/Continue");
    Game().Seconds(2);
    // Two seconds after Continue the purchase has gone through and the popup has closed by itself.
    EXPECT_TRUE(Premium().IsSubscriber());
    EXPECT_FALSE(popup->IsShowing());
    // Bought through the challenge's step: it is not offered again.
    EXPECT_TRUE(App::HeadshotChallenge().HasEverCompletedChallenge());
}

TEST_F(HeadshotLayouts, WithTheHeadshotsInTheEarnedTrialIsChosenAndBuysTheWeekAfterIt) {
    BootWith("ios", "Control", 10);
    const Ref<SubscriptionPopup> popup = OpenForTheChallenge();
    ASSERT_TRUE(popup);
    Game().ExpectText("Your free week of Premium");
    Tap("HeadshotFirst/Continue");
    Game().Seconds(1);
    // The reverse of the 3-headshot case: at 10 the trial replaces the week.
    EXPECT_TRUE(Shows("Options/FreeTrial"));
    EXPECT_FALSE(Shows("Options/Week"));
    EXPECT_TRUE(Shows("Notes/Trial"));
    // No option has been tapped yet, so an enabled button shows that the trial is already
    // selected.
    EXPECT_TRUE(Game().Find("Choices/Continue")->GetComponent<Button>()->Interactable());
    // The trial reports the "high" weekly product, not the "low" one of the plain week, and its
    // position is the literal text "Null" instead of a number.
    EXPECT_EQ(Impressions().back(),
              (std::pair<std::string, std::string>{"com.brisvale.karvex.weeklypremium.bundle.high", "Null"}));
    Game().ExpectText("Free for 7 days, then $4.99 per week");
    Shot("headshot_choices_trial.png");
    Tap("Choices/Continue");
    Game().Seconds(2);
    EXPECT_TRUE(Premium().IsSubscriber());
}

TEST_F(HeadshotLayouts, TheOneStepVariantsShowTheirOwnStep) {
    struct Variant {
        const char* layout;
        const char* step;
        const char* text;
    };
    // The three options show the plain week first, so their header sells Premium itself.
    const Variant variants[] = {{"OneStepV1", "OneButton", "10 headshots! challenge complete"},
                                {"OneStepV2", "ThreeButtons", "Become a Premium player"}};
    // Each variant gets its own boot, and the trace puts the layout name into failure messages. A
    // failed ASSERT ends the whole test, so later variants would not run.
    for (const auto& [layout, step, text] : variants) {
        SCOPED_TRACE(layout);
        BootWith("ios", layout, 10);
        const Ref<SubscriptionPopup> popup = OpenForTheChallenge();
        ASSERT_TRUE(popup);
        EXPECT_EQ(StepName(*popup), step);
        Game().ExpectText(text);
        Game().ExpectText("10 / 10");
        // Built from the step, not the layout: OneStepV1 is saved as headshot_OneButton.png.
        Shot(std::string("headshot_") + step + ".png");
        Tap("SubscriptionPopup/Close");
        EXPECT_FALSE(popup->IsShowing());
    }
}

TEST_F(HeadshotLayouts, TheOneTapStepHidesTheChallengeUntilAHeadshotAndItsButtonWaitsForTheLast) {
    BootWith("android", "Control", 0);
    Ref<SubscriptionPopup> popup = OpenForTheChallenge();
    ASSERT_TRUE(popup);
    EXPECT_EQ(StepName(*popup), "OneTap");
    // The first challenge without a headshot: no challenge, and nothing reported.
    EXPECT_FALSE(Shows("OneTap/Challenge"));
    // Also sets the baseline for the later count: nothing has been logged before the second
    // opening.
    EXPECT_TRUE(Impressions().empty());
    Tap("SubscriptionPopup/Close");

    // Changes the count without rebooting, so only the headshots differ between the two openings.
    // With 4 of 10, 10 - 4 = 6 are left to go.
    App::HeadshotChallenge().SetHeadshotCount(4);
    popup = OpenForTheChallenge();
    EXPECT_TRUE(Shows("OneTap/Challenge"));
    Game().ExpectText("6 HEADSHOTS TO GO");
    // Since the log was empty before, all four impressions belong to this opening.
    EXPECT_EQ(Impressions().size(), 4U);
    Shot("headshot_one_tap.png");
    // Short of the headshots, the challenge's button buys nothing.
    Tap("Challenge/Trial");
    // The same wait after which the other tests already find a subscriber, so a purchase started
    // by the tap would have shown by now.
    Game().Seconds(2);
    EXPECT_FALSE(Premium().IsSubscriber());
    EXPECT_TRUE(popup->IsShowing());
}

}  // namespace
}  // namespace karvex::subscriptions
