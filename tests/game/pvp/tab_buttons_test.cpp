#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "game/pvp/hub/onboarding/pvp_menu_onboarding.h"
#include "game/pvp/hub/screens/feature_availability.h"
#include "game/pvp/hub/screens/pvp_hub_view.h"
#include "game/pvp/hub/screens/pvp_view_factory.h"
#include "game/pvp/hub/screens/tab_button_presenters.h"
#include "support/game/game_test.h"

namespace karvex::pvp {
namespace {

/// A feature that opens when the test says so.
struct Feature final : IFeatureAvailabilityChecker {
    bool available = false;
    int trophies = 600;

    bool IsAvailable() const override { return available; }
    int GetNecessaryTrophies() const override { return trophies; }
    void Dispose() override {}
    void Open() {
        // Set before the signal is raised, so that a listener asking IsAvailable() from its
        // handler already gets the new answer.
        available = true;
        AvailabilityChanged();
    }
};

/// Writes down the order in which the buttons and their onboarding act.
struct Journal final : IOnboardingStep, Tracked {
    std::vector<std::string> lines;

    std::vector<Signal<>*> Done() override { return {}; }
    void Execute() override { lines.emplace_back("onboarding shown"); }
    void Complete() override { lines.emplace_back("onboarding done"); }
    // Stays false even after Complete(), so the journal shows what the presenter does of itself,
    // not what a finished step would hold back.
    bool IsCompleted() const override { return false; }
    void Dismiss() override { lines.emplace_back("onboarding hidden"); }
    std::function<void()> Line(std::string line) {
        // The line is copied but the journal is captured by address, so the callback may be called
        // only while the journal lives.
        return [this, line] { lines.push_back(line); };
    }
};

class PvpTabButtons : public GameTest {
protected:
    void Open() {
        CreateApp({.offline = true});
        hub = Game().Show("pvp/PvpView")->GetComponent<PvpHubView>();
        views = hub->GetComponent<PvpViewFactory>();
        // The arena status and the weapon take no feature and no callback for a locked press: they
        // are open from the start.
        arenaStatus = std::make_unique<ArenaStatusTabButtonPresenter>(views->GetArenaStatsButtonView(),
                                                                      journal.Line("arena status"));
        weapon = std::make_unique<WeaponTabButtonViewPresenter>(views->GetWeaponButtonView(), journal.Line("weapon"));
        // The gears alone are given an onboarding step, and the journal itself plays it.
        gear = std::make_unique<GearTabButtonViewPresenter>(views->GetGearButtonView(), &gears, journal,
                                                            journal.Line("gears"), journal.Line("gears locked"));
        weekly = std::make_unique<WeeklyCompetitionTabButtonPresenter>(views->GetWeeklyCompetitionButtonView(),
                                                                       &weeklyCompetition, journal.Line("weekly"),
                                                                       journal.Line("weekly locked"));
        challenge = std::make_unique<ArenaChallengeTabButtonPresenter>(views->GetArenaChallengeButtonView(),
                                                                       &arenaChallenge, journal.Line("challenge"),
                                                                       journal.Line("challenge locked"));
        for (TabButtonPresenter* each : All()) each->PresentButton();
        Game().Frames(2);
        // Drops whatever presenting the buttons has written, so that a test's list holds only its
        // own actions.
        journal.lines.clear();
    }

    std::vector<TabButtonPresenter*> All() const {
        return {arenaStatus.get(), weapon.get(), gear.get(), weekly.get(), challenge.get()};
    }
    // The weapon is left out: its button is never marked as the current tab, so it takes no part
    // in selection.
    std::vector<SelectableTabButtonPresenter*> Tabs() const {
        return {arenaStatus.get(), gear.get(), weekly.get(), challenge.get()};
    }

    bool Shown(const std::string& path) const {
        // Paths are relative to the battle area, and one that leads nowhere counts as hidden.
        const Ref<Transform> found = hub->GetTransform().Find("Body/BattleArea/" + path);
        return found && found->GetSceneObject().ActiveInHierarchy();
    }
    bool Pressable(const std::string& button) const {
        return hub->GetTransform()
            .Find("Body/BattleArea/" + button)
            ->GetSceneObject()
            .GetComponent<Button>()
            ->Interactable();
    }
    /// A locked button's label is in its locked colour, an open one's white.
    bool Locked(const std::string& button) const {
        const Ref<Transform> label = hub->GetTransform().Find("Body/BattleArea/" + button + "/Label");
        return label && label->GetSceneObject().GetComponent<Label>()->GetColor() != Color(1, 1, 1, 1);
    }
    // Tests compare this only with another button's icon, never with a fixed colour, so they don't
    // depend on the palette.
    Color IconColor(const std::string& button) const {
        return hub->GetTransform()
            .Find("Body/BattleArea/" + button + "/Icon")
            ->GetSceneObject()
            .GetComponent<Image>()
            ->GetColor();
    }
    // Names the buttons whose line is visible, in the order of Buttons; with the lines of Gears
    // and ArenaStatus both on, it would give ArenaStatus first.
    std::vector<std::string> Marked() const {
        std::vector<std::string> marked;
        for (const char* button : Buttons) {
            if (Shown(std::string(button) + "/Line")) marked.emplace_back(button);
        }
        return marked;
    }

    // The order matters: Marked() answers in it, and the test that taps them all expects its
    // journal lines in it.
    static constexpr const char* Buttons[] = {"ArenaStatus", "Arsenal", "Gears", "WeeklyCompetition", "ArenaChallenge"};

    // The features and the journal are declared before the presenters that point at them. Members
    // are destroyed in reverse order, so the presenters go first.
    Feature gears;
    Feature weeklyCompetition;
    Feature arenaChallenge;
    Journal journal;
    Ref<PvpHubView> hub;
    Ref<PvpViewFactory> views;
    std::unique_ptr<ArenaStatusTabButtonPresenter> arenaStatus;
    std::unique_ptr<WeaponTabButtonViewPresenter> weapon;
    std::unique_ptr<GearTabButtonViewPresenter> gear;
    std::unique_ptr<WeeklyCompetitionTabButtonPresenter> weekly;
    std::unique_ptr<ArenaChallengeTabButtonPresenter> challenge;
};

TEST_F(PvpTabButtons, ALockedFeatureOnlyTellsHowToOpenItAndItsUnlockRepaintsIt) {
    Open();
    EXPECT_FALSE(Locked("ArenaStatus"));
    EXPECT_FALSE(Locked("Arsenal"));
    for (const char* locked : {"Gears", "WeeklyCompetition", "ArenaChallenge"}) {
        SCOPED_TRACE(locked);
        EXPECT_TRUE(Locked(locked));
        // No tab has been selected yet, so the Arsenal's icon serves as the sample of an
        // unselected one.
        EXPECT_EQ(IconColor(locked), IconColor("Arsenal")) << "the base image shows the selection, not the lock";
        Game().Tap(std::string("PvpView/Body/BattleArea/") + locked);
    }
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"gears locked", "weekly locked", "challenge locked"}))
        << "no tab opens and no onboarding step is done";

    journal.lines.clear();
    // The arena challenge stays locked on purpose, to show that an unlock repaints its own button
    // and no other.
    gears.Open();
    weeklyCompetition.Open();
    EXPECT_FALSE(Locked("Gears"));
    EXPECT_FALSE(Locked("WeeklyCompetition"));
    EXPECT_TRUE(Locked("ArenaChallenge"));
    // One line for two unlocks: the weekly competition has no onboarding step to show.
    EXPECT_EQ(journal.lines, std::vector<std::string>{"onboarding shown"}) << "the gears repainted point at themselves";

    journal.lines.clear();
    // Five taps give six lines, since the tap on the gears writes both the finished onboarding and
    // the opening of the tab.
    for (const char* button : Buttons) Game().Tap(std::string("PvpView/Body/BattleArea/") + button);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"arena status", "weapon", "onboarding done", "gears", "weekly",
                                                       "challenge locked"}))
        << "the gears' onboarding is done before the tab opens";
}

TEST_F(PvpTabButtons, OnlyTheCurrentTabIsMarkedAndTheBlockingLeavesItAlonePressable) {
    Open();
    gears.Open();
    weeklyCompetition.Open();
    arenaChallenge.Open();
    struct Case {
        PvpViewOption option;
        const char* button;
    };
    // The arena challenge must stay last: the check after the loop expects its mark to be the one
    // left standing.
    for (const Case& each : {Case{PvpViewOption::Gears, "Gears"}, Case{PvpViewOption::ArenaStatus, "ArenaStatus"},
                             Case{PvpViewOption::WeeklyCompetition, "WeeklyCompetition"},
                             Case{PvpViewOption::ArenaChallenge, "ArenaChallenge"}}) {
        SCOPED_TRACE(each.button);
        for (SelectableTabButtonPresenter* tab : Tabs()) tab->UpdateButtonSelection(each.option);
        EXPECT_EQ(Marked(), std::vector<std::string>{each.button}) << "the weapon is never marked";
        for (const char* button : Buttons) {
            // Holds in both directions: with the gears current, the gears' icon equals itself and
            // each of the other four must differ from it.
            EXPECT_EQ(IconColor(button) == IconColor(each.button), std::string(button) == each.button) << button;
        }

        for (SelectableTabButtonPresenter* tab : Tabs()) tab->UpdateButtonInteractability(each.option);
        // Blocked by a call of its own, because Tabs() does not include the weapon and the loop
        // above passes it by.
        weapon->BlockButton();
        for (const char* button : Buttons) EXPECT_EQ(Pressable(button), std::string(button) == each.button) << button;
        // Frees all five, so that the next case starts with nothing blocked by this one.
        for (TabButtonPresenter* any : All()) any->UnlockButton();
        for (const char* button : Buttons) EXPECT_TRUE(Pressable(button)) << button;
    }
    // Presented again, a tab keeps its mark.
    gear->PresentButton();
    // The gears were current only in the first case, so presenting them again must neither mark
    // them nor take the mark from the challenge.
    EXPECT_EQ(Marked(), std::vector<std::string>{"ArenaChallenge"});

    journal.lines.clear();
    // The gears are open with their onboarding still pending, so disposing of them has a step to
    // dismiss. The tap that follows must add neither "onboarding done" nor "gears".
    gear->Dispose();
    Game().Tap("PvpView/Body/BattleArea/Gears");
    EXPECT_EQ(journal.lines, std::vector<std::string>{"onboarding hidden"}) << "a disposed button does nothing";
}

}  // namespace
}  // namespace karvex::pvp
