/*
 * Exercises the hub's tab state, the selectors that turn tabs on and off, and the queue of popups,
 * as plain objects with no game booted. A tab change goes through the view state, whose signal
 * carries the old and the new option to its subscribers: a recorder, the provider that remembers
 * the tab, and in one test the selectors. The queue tests use fake popups that write their names
 * into a shared list when presented and stay up until dismissed by hand. Both kinds of test
 * therefore check an ordered record of what was told or shown as well as the end state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/pvp/arenachallenge/arena_challenge_presenters.h"
#include "game/pvp/hub/screens/pvp_view_state.h"

namespace karvex::pvp {
namespace {

using Option = PvpViewOption;

// One recorded notification; the defaulted equality lets whole lists of them be compared in a
// single expectation.
struct Change {
    Option from;
    Option to;
    bool operator==(const Change&) const = default;
};

/// A view state over a provider, with every change it tells written down.
struct ViewStateFixture : Tracked {
    PvpViewOptionProvider provider{Option::ArenaStatus};
    // Built over the provider, so it has to be declared after it: members are initialised in the
    // order of declaration.
    PvpViewState state{provider};
    std::vector<Change> changes;

    ViewStateFixture() {
        state.PvpViewOptionChanged.Subscribe(this, [this](const PvpViewOptionChangedInfo& info) {
            changes.push_back({info.OldPvpViewOption, info.NewPvpViewOption});
        });
        // The provider learns the new tab last, as the hub wires it.
        state.PvpViewOptionChanged.Subscribe(
            this, [this](const PvpViewOptionChangedInfo& info) { provider.OnPvpViewChanged(info); });
    }
};

TEST(PvpViewState, EachWayOfChangingTheTabTellsTheOldAndTheNewOneOrNothing) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing; the
        // state they act on is passed in.
        void (*act)(PvpViewState&);
        std::vector<Change> expected;
        Option current;
    };
    const std::vector<Case> cases = {
        {"start on the current tab still tells it",
         [](PvpViewState& s) { s.StartViewOption(); },
         {{Option::ArenaStatus, Option::ArenaStatus}},
         Option::ArenaStatus},
        {"try the current tab tells nothing",
         [](PvpViewState& s) { s.TryChangeViewOption(Option::ArenaStatus); },
         {},
         Option::ArenaStatus},
        {"change to the current tab tells it",
         [](PvpViewState& s) { s.ChangeViewOption(Option::ArenaStatus); },
         {{Option::ArenaStatus, Option::ArenaStatus}},
         Option::ArenaStatus},
        {"try another tab",
         [](PvpViewState& s) {
             s.TryChangeViewOption(Option::Gears);
             // Gears is already current here, so this repeat tells nothing: three calls leave two
             // changes, and the second one starts from Gears.
             s.TryChangeViewOption(Option::Gears);
             s.TryChangeViewOption(Option::ArenaChallenge);
         },
         {{Option::ArenaStatus, Option::Gears}, {Option::Gears, Option::ArenaChallenge}},
         Option::ArenaChallenge},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each row, so that no tab or recorded change carries over from the
        // row before.
        ViewStateFixture fixture;
        c.act(fixture.state);
        EXPECT_EQ(fixture.changes, c.expected) << c.name;
        EXPECT_EQ(fixture.state.CurrentPvpView(), c.current) << c.name;
        // The provider learns of a tab only through the signal, so this also checks that the
        // change reached its subscriber.
        EXPECT_EQ(fixture.provider.GetPvpViewOption(), c.current) << c.name;
    }
}

TEST(PvpViewState, TheProviderReopensOnTheLastTabUntilItIsReset) {
    ViewStateFixture first;
    first.state.TryChangeViewOption(Option::WeeklyCompetition);
    // The next build of the hub starts on the remembered tab, told as a change from its own first tab.
    PvpViewState rebuilt(first.provider);
    std::vector<Change> told;
    Tracked owner;
    // Subscribed before the start below, since the start is what tells the remembered tab.
    rebuilt.PvpViewOptionChanged.Subscribe(&owner, [&](const PvpViewOptionChangedInfo& info) {
        told.push_back({info.OldPvpViewOption, info.NewPvpViewOption});
    });
    rebuilt.StartViewOption();
    EXPECT_EQ(told, (std::vector<Change>{{Option::ArenaStatus, Option::WeeklyCompetition}}));
    first.provider.ResetViewOption();
    EXPECT_EQ(first.provider.GetPvpViewOption(), Option::ArenaStatus);
}

struct CountingTab final : IPvpTab {
    int activated = 0;
    int deactivated = 0;
    void ActivateTab() override { ++activated; }
    void DeactivateTab() override { ++deactivated; }
};

TEST(PvpTabSelector, ATabOnceShownIsDeactivatedAtEveryLaterChangeToAnotherTab) {
    ViewStateFixture fixture;
    CountingTab status;
    CountingTab gears;
    CountingTab challenge;
    PvpTabSelector statusSelector(Option::ArenaStatus, status);
    PvpTabSelector gearsSelector(Option::Gears, gears);
    PvpTabSelector challengeSelector(Option::ArenaChallenge, challenge);
    for (PvpTabSelector* selector : {&statusSelector, &gearsSelector, &challengeSelector}) {
        // The selector pointer is captured by value, so each handler keeps its own selector after
        // the loop variable moves on.
        fixture.state.PvpViewOptionChanged.Subscribe(
            selector, [selector](const PvpViewOptionChangedInfo& info) { selector->OnPvpViewChanged(info); });
    }
    // The state is already on ArenaStatus, and trying the current tab would tell nothing, so only
    // a start activates the first tab.
    fixture.state.StartViewOption();
    fixture.state.TryChangeViewOption(Option::Gears);
    fixture.state.TryChangeViewOption(Option::ArenaChallenge);
    EXPECT_EQ(status.activated, 1);
    // Once on the change to Gears and again on the change to ArenaChallenge, although it was
    // already off by then.
    EXPECT_EQ(status.deactivated, 2);
    EXPECT_EQ(gears.activated, 1);
    EXPECT_EQ(gears.deactivated, 1);
    // Never shown, so never deactivated.
    EXPECT_EQ(challenge.activated, 1);
    EXPECT_EQ(challenge.deactivated, 0);
}

/// A popup of the queue: it has something to show or not, and is dismissed by hand.
struct QueuedPopup final : IMainViewPresenter {
    QueuedPopup(std::string name, bool hasSomething, std::vector<std::string>& shown)
        : name(std::move(name)), hasSomething(hasSomething), shown(shown) {}
    bool HasSomethingToPresent() const override { return hasSomething; }
    void Present() override { shown.push_back(name); }
    // Raises the signal that the queue waits for before it goes on to the next popup.
    void Dismiss() { Dismissed(); }

    std::string name;
    bool hasSomething;
    // A reference to the test's list, which must outlive the popup; sharing it records the order
    // across popups.
    std::vector<std::string>& shown;
};

TEST(MainViewPresentingQueue, EachPopupWithSomethingToShowHasOneTurnAfterTheOneBeforeIsDismissed) {
    std::vector<std::string> shown;
    QueuedPopup won("won", true, shown);
    QueuedPopup nothing("nothing", false, shown);
    QueuedPopup failed("failed", true, shown);
    QueuedPopup late("late", true, shown);
    MainViewPresentingQueue queue;
    int presents = 0;
    Tracked owner;
    queue.OnPresent.Subscribe(&owner, [&] { ++presents; });
    for (QueuedPopup* popup : {&won, &nothing, &failed}) queue.Register(*popup);

    queue.DispatchQueue();
    EXPECT_EQ(shown, (std::vector<std::string>{"won"}));
    EXPECT_TRUE(queue.IsPresenting());
    // Neither a second dispatch nor a registration counts while one is on screen.
    queue.DispatchQueue();
    queue.Register(late);
    EXPECT_EQ(shown.size(), 1U);
    // The dismissal alone moves the queue on, with no new dispatch; "nothing" is passed over and
    // "failed" comes up.
    won.Dismiss();
    EXPECT_EQ(shown, (std::vector<std::string>{"won", "failed"}));
    failed.Dismiss();
    EXPECT_FALSE(queue.IsPresenting());
    // Counts the popups shown, "won" and "failed", not the three registered at the start.
    EXPECT_EQ(presents, 2);
    // Every turn has been had: dispatching again shows nothing.
    queue.DispatchQueue();
    // "late", registered while "won" was up, gets no turn even now.
    EXPECT_EQ(shown.size(), 2U);
    EXPECT_FALSE(queue.IsPresenting());
}

TEST(MainViewPresentingQueue, AQueueWithNothingToShowEndsAtOnceWithoutPresenting) {
    std::vector<std::string> shown;
    QueuedPopup first("first", false, shown);
    QueuedPopup second("second", false, shown);
    MainViewPresentingQueue queue;
    int presents = 0;
    Tracked owner;
    queue.OnPresent.Subscribe(&owner, [&] { ++presents; });
    queue.Register(first);
    queue.Register(second);
    // Nobody dismisses anything here: popups with nothing to show are passed over within this one
    // call.
    queue.DispatchQueue();
    EXPECT_FALSE(queue.IsPresenting());
    EXPECT_EQ(presents, 0);
    EXPECT_TRUE(shown.empty());
}

}  // namespace
}  // namespace karvex::pvp
