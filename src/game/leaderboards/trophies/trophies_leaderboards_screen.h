#pragma once

#include "game/leaderboards/scoped/leaderboard_screen.h"
#include "game/leaderboards/trophies/trophies_leaderboards.h"

namespace karvex::leaderboards::trophies {

/// The power board's row as it is, trophies in its power score. Its scope is the shared row's GetLeaderboardScope:
/// the shared view sets and reads the scope of every row through that one accessor, whichever leaderboard it shows.
class LegendaryTrophiesLeaderboardElementView final : public LeaderboardElementView {};
class LegendaryTrophiesLeaderboardsTabsView final : public LeaderboardTabsView {};
/// The window "LegendaryTrophiesLeaderboardsView".
class LegendaryTrophiesLeaderboardsView final : public ScopedLeaderboardsView {};

/// One presentation of the legendary trophies leaderboard.
class LegendaryTrophiesLeaderboardsViewController final : public ScopedLeaderboardsViewController {
public:
    /// The title is the text of "legendaryTrophies", whatever the kind.
    LegendaryTrophiesLeaderboardsViewController(core::TagLogger logger, LeaderboardKind leaderboardKind,
                                                LegendaryTrophiesLeaderboardsView& powerLeaderboardsView,
                                                LegendaryTrophiesLeaderboardsTabsView& powerLeaderboardsTabsView,
                                                LegendaryTrophiesLeaderboardsDataFetcherOrchestrator* dataFetcher);

    /// The kind on display; the title is the trophies' whatever it is.
    LeaderboardKind Kind() const { return _leaderboardKind; }

private:
    LeaderboardKind _leaderboardKind;
};

/// The legendary trophies leaderboard in its Global, Local and Squad tabs
/// (`MenusScreen::LegendaryTrophiesLeaderboards`).
class LegendaryTrophiesLeaderboardsScreenViewController final : public ScopedLeaderboardsScreenViewController {
public:
    explicit LegendaryTrophiesLeaderboardsScreenViewController(const ui::ScreenViewControllerInput& input);

    void Setup(LeaderboardKind kind) { _leaderboardKind = kind; }
    void OnPresent() override;
    ScopedLeaderboardsViewController* CurrentViewController() const override {
        return _legendaryTrophiesLeaderboardsViewController.get();
    }

private:
    Ref<LegendaryTrophiesLeaderboardsView> _view;
    std::unique_ptr<LegendaryTrophiesLeaderboardsViewController> _legendaryTrophiesLeaderboardsViewController;
    LeaderboardKind _leaderboardKind = LeaderboardKind::LegacyTrophies;
};

}  // namespace karvex::leaderboards::trophies
