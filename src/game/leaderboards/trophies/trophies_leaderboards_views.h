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

/// The Global, Local and Squad tabs above the leaderboard.
class LegendaryTrophiesLeaderboardsTabsView : public ScopedLeaderboardsTabsView<LegendaryTrophiesLeaderboardsTraits> {};

/// The window "LegendaryTrophiesLeaderboardsView": one virtualised list a scope, the player's own bar under them, and
/// the loading and error panels.
class LegendaryTrophiesLeaderboardsView : public ScopedLeaderboardsView<LegendaryTrophiesLeaderboardsTraits> {};

}  // namespace karvex::leaderboards::trophies
