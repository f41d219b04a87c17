#pragma once

#include <map>
#include <memory>
#include <string>

#include "base/enum.h"
#include "game/leaderboards/scoped/scoped_leaderboards_views.h"
#include "game/leaderboards/trophies/trophies_leaderboards.h"

namespace karvex::leaderboards::trophies {

/// What each scope has answered: absent before its answer, null after a failure or an answer without a board.
using LeaderboardsData = std::map<LeaderboardScope, std::shared_ptr<const LeaderboardPlayers>>;

/// One row of the legendary trophies leaderboard: position and medal, flag, league and division, name, squad and
/// trophies.
class LegendaryTrophiesLeaderboardElementView : public ScopedLeaderboardElementView<LeaderboardScope> {
public:
    /// The scope whose list the row belongs to.
    LeaderboardScope LaderboardScope() const { return _leaderboardScope; }
    void SetLaderboardScope(LeaderboardScope scope) { _leaderboardScope = scope; }
};

/// What the shared tabs and window are made of for this leaderboard.
struct LegendaryTrophiesLeaderboardsViewTraits {
    using Scope = LeaderboardScope;
    using Kind = LeaderboardKind;
    using Entry = LegendaryTrophiesLeaderboardEntry;
    using Players = LeaderboardPlayers;
    using ElementView = LegendaryTrophiesLeaderboardElementView;
    using Orchestrator = LegendaryTrophiesLeaderboardsDataFetcherOrchestrator;

    static LeaderboardScope RowScope(const LegendaryTrophiesLeaderboardElementView& row) {
        return row.LaderboardScope();
    }
    static void SetRowScope(LegendaryTrophiesLeaderboardElementView& row, LeaderboardScope scope) {
        row.SetLaderboardScope(scope);
    }
    /// The text of "legendaryTrophies", whatever the kind.
    static std::string TitleKey(LeaderboardKind) { return "legendaryTrophies"; }
};

/// The Global, Local and Squad tabs above the leaderboard.
class LegendaryTrophiesLeaderboardsTabsView
    : public ScopedLeaderboardsTabsView<LegendaryTrophiesLeaderboardsViewTraits> {};

/// The window "LegendaryTrophiesLeaderboardsView": one virtualised list a scope, the player's own bar under them, and
/// the loading and error panels.
class LegendaryTrophiesLeaderboardsView : public ScopedLeaderboardsView<LegendaryTrophiesLeaderboardsViewTraits> {};

}  // namespace karvex::leaderboards::trophies
