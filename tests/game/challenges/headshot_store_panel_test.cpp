/*
 * Drives the headshot challenge's store panel in a booted game and checks its texts, layouts,
 * button states and selection. The tests set up the challenge or its configuration first and open
 * the panel afterwards. ShowSection keeps the section it creates in _section, which Text, Amount
 * and Reopen read, so these work only after it. Settle then waits out the entrance, because the
 * count shown before and after it differs. The last test reaches the panel through the store's own
 * tab, leaves _section empty and searches the whole scene instead.
 */
#include "game/challenges/headshot/headshot_store_panel.h"

#include <cstdlib>

#include "base/strings.h"

#include "backend/backend.h"
#include "backend/world.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/analytics/subscription_history_tracker.h"
#include "game/app/app.h"
#include "game/challenges/headshot/headshot_challenge.h"
#include "game/menus/menus_screen.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/packstore/pack_store_config.h"
#include "game/store/packstore/screens/pack_store_screens.h"
#include "game/subscriptions/perks/store_subscription.h"
#include "game/subscriptions/state/subscription_configs.h"
#include "support/framework/logged_events.h"
#include "support/game/menus_test.h"

namespace karvex::challenges {
namespace {

/// The store's Premium section, shown over the home screen as the store shows it, with the headshot challenge open.
class HeadshotStorePanel : public menus::MenusTest {
protected:
    void SetUp() override {
        Boot({.primaryMissions = 5, .specOpsMissions = 1});
        subscriptions::SubscriptionPerksRemoteConfig::DefaultFactory().Override =
            subscriptions::SubscriptionPerksRemoteConfig();
        menus::SkipMenuTutorials();
        GotoMenus(menus::MenusScreen::Home);
        Game().Seconds(1);
    }
    // The override is static and would outlive the test, so it is cleared here for every test,
    // even though only one sets it.
    void TearDown() override {
        HeadshotChallengeConfig::DefaultFactory().Override.reset();
        menus::MenusTest::TearDown();
    }

    static HeadshotChallenge& Challenge() { return App::HeadshotChallenge(); }

    // The new section replaces the reference in _section but does not destroy the earlier object.
    // A test that shows a second section has to destroy the first one itself.
    Ref<HeadshotChallengeStoreUi> ShowSection() {
        _section = Game().Show("subscriptions/SingleplayerStoreSubscriptionSection");
        Game().Seconds(0.2);
        return _section->GetComponentInChildren<HeadshotChallengeStoreUi>(true);
    }
    /// Runs the panel's entrance to its end.
    void Settle(const HeadshotChallengeStoreUi& panel) {
        // A fatal assertion leaves only this helper, so after a timeout the calling test still
        // runs on.
        ASSERT_TRUE(Game().RunUntil([&] { return panel.HasAnimatedOnce(); }, 10));
        Game().Seconds(0.5);
    }
    // Switches the same object off and on instead of creating a new one, so what the panel
    // remembers, such as having run its entrance, is kept.
    void Reopen() {
        _section->SetActive(false);
        _section->SetActive(true);
        Game().Seconds(0.2);
    }
    std::string Amount() { return Text("Left/Progress/Column/Amount"); }
    // The path is relative to the section's HeadshotChallenge child. It must exist and carry a
    // Label, as neither lookup is checked.
    std::string Text(std::string_view path) {
        return _section->GetTransform().Find("HeadshotChallenge/" + std::string(path))->GetComponent<Label>()->Text();
    }
    // Searches the whole game, not just _section. A missing object and an inactive one, or one
    // under an inactive parent, both give false.
    bool Shows(std::string_view path) {
        const Ref<SceneObject> object = Game().Find(path);
        return object && object->ActiveInHierarchy();
    }
    // Does nothing unless KARVEX_SHOTS names a folder, so the pictures play no part in passing or
    // failing.
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS"))
            Game().Screenshot(std::string(folder) + "/" + name + ".png");
    }

    Ref<SceneObject> _section;
};

TEST_F(HeadshotStorePanel, TheCountDownStartsAtTheRequirementOnceAndLaterOpeningsShowWhatIsLeft) {
    ASSERT_TRUE(Challenge().IsChallengeRunning());
    Challenge().SetHeadshotCount(4);
    const Ref<HeadshotChallengeStoreUi> panel = ShowSection();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->IsFourButtonLayout());
    EXPECT_TRUE(Shows("HeadshotChallenge/Right/Four"));
    EXPECT_FALSE(Shows("HeadshotChallenge/Right/Three"));
    EXPECT_FALSE(Shows("StoreWithPopup")) << "the challenge's panel stands in for the section's variants";
    // Has to be read before Settle: with 4 of 10 headshots made, the same label ends at 10 - 4 =
    // 6.
    EXPECT_EQ(Amount(), "10 HEADSHOTS TO GO") << "the entrance counts down from the requirement";
    Settle(*panel);
    EXPECT_EQ(Amount(), "6 HEADSHOTS TO GO");
    Shot("headshot_store_panel");
    EXPECT_FALSE(panel->FreeTrialButton()->GetComponent<Button>()->Enabled()) << "not earned yet";
    // No button has been pressed yet, so this is the panel's initial selection.
    EXPECT_EQ(panel->SelectedData().Get(), panel->MonthlyButton()->SubscriptionPackData().Get());
    EXPECT_EQ(Text("Right/Buy/Label"), "SUBSCRIBE: " + ToUpper(panel->SelectedData()->Title()));

    Reopen();
    EXPECT_EQ(Amount(), "6 HEADSHOTS TO GO") << "the entrance runs once";
    // One event for ShowSection and one for Reopen: each opening is logged, although the entrance
    // runs only once.
    EXPECT_EQ(analytics::LoggedEvents("HeadshotChallengeShowStore").size(), 2u);
}

TEST_F(HeadshotStorePanel, ACompleteChallengeOpensTheFreeTrialWhoseSelectionNamesIt) {
    Challenge().SetHeadshotCount(HeadshotChallenge::HeadShotTotalRequired());
    const Ref<HeadshotChallengeStoreUi> panel = ShowSection();
    Settle(*panel);
    EXPECT_EQ(Amount(), "10 HEADSHOTS! CHALLENGE COMPLETE") << "the count, not a placeholder";
    const Ref<HeadshotChallengeSubscriptionButton> trial = panel->FreeTrialButton();
    EXPECT_TRUE(trial->GetComponent<Button>()->Enabled());
    Shot("headshot_store_panel_complete");

    // Pressed is called on the subscription button itself, not by way of its Button, which is why
    // the enabled state is checked separately above.
    trial->Pressed();
    EXPECT_TRUE(trial->IsSelected());
    EXPECT_FALSE(panel->MonthlyButton()->IsSelected());
    EXPECT_EQ(panel->SelectedData().Get(), trial->SubscriptionPackData().Get());
    EXPECT_EQ(Text("Right/Buy/Label"), "SUBSCRIBE: FREE TRIAL");
    // Pressing the selected one again changes nothing.
    trial->Pressed();
    EXPECT_TRUE(trial->IsSelected());
    panel->WeeklyButton()->Pressed();
    EXPECT_FALSE(trial->IsSelected());
    EXPECT_TRUE(panel->WeeklyButton()->IsSelected());
}

TEST_F(HeadshotStorePanel, ASubscriberSeesThreeChoicesAndAnOffChallengeGivesTheSectionItsVariant) {
    App::SubscriptionHistoryTracker().SetHasEverSubscribed(true);
    Ref<HeadshotChallengeStoreUi> panel = ShowSection();
    Settle(*panel);
    EXPECT_FALSE(panel->IsFourButtonLayout());
    EXPECT_TRUE(Shows("HeadshotChallenge/Right/Three"));
    EXPECT_FALSE(Shows("HeadshotChallenge/Right/Four"));
    EXPECT_FALSE(Shows("HeadshotChallenge/Left/Progress")) << "no challenge progress";
    Shot("headshot_store_panel_three");
    // Shows searches by path through the whole game, so the first section must be gone before the
    // second is examined.
    Destroy(*_section);

    HeadshotChallengeConfig off;
    off.Enabled = false;
    HeadshotChallengeConfig::DefaultFactory().Override = off;
    ShowSection();
    EXPECT_FALSE(Shows("SingleplayerStoreSubscriptionSection(Clone)/HeadshotChallenge"));
    EXPECT_TRUE(Shows("StoreWithPopup"));
    EXPECT_FALSE(Shows("Control"));
}

TEST_F(HeadshotStorePanel, AfterARefusalTheFreeTrialCountsDownToTheNextChallenge) {
    Challenge().SetHeadshotCount(HeadshotChallenge::HeadShotTotalRequired());
    // The count is brought to the requirement first, so that there is an earned trial to refuse.
    Challenge().DenyFreeTrial();
    ASSERT_FALSE(Challenge().IsTimerUnlocked());
    const Ref<HeadshotChallengeStoreUi> panel = ShowSection();
    Game().Seconds(1.5);
    // Only the beginning is compared, since the time that follows depends on the clock.
    EXPECT_TRUE(Amount().starts_with("Next challenge in ")) << Amount();
}

TEST_F(HeadshotStorePanel, TheOlderPacksStoresPremiumTabShowsThePanel) {
    Game().Server().WithWorld(
        [](backend::World& world) { world.clientConfig.Set("PackStore", JsonValue::Object({{"Enabled", false}})); });
    remoteconfig::RemoteConfig::ForceUpdate();
    // The setting is changed on the server, so the game has to fetch it before the store opens;
    // otherwise the store could still be chosen by the old value.
    ASSERT_TRUE(Game().RunUntil([] { return !store::PackStoreConfig::Get().Enabled; }, 10));
    Challenge().SetHeadshotCount(7);
    store::PresentPackStore(Shell().ViewPresenter(), store::Category::Packages);
    Game().Seconds(1.5);
    Tap("BottomBar/Premium");
    const Ref<HeadshotChallengeStoreUi> panel = FindObjectOfType<HeadshotChallengeStoreUi>();
    ASSERT_TRUE(panel);
    Settle(*panel);
    EXPECT_TRUE(panel->GetSceneObject().ActiveInHierarchy());
    EXPECT_TRUE(panel->IsFourButtonLayout());
    // 10 required less 7 made leaves 3. The text is looked for on the screen because Amount would
    // need _section.
    Game().ExpectText("3 HEADSHOTS TO GO");
    Shot("headshot_store_panel_in_store");
}

}  // namespace
}  // namespace karvex::challenges
