#pragma once

#include <map>
#include <memory>
#include <string>

#include "base/enum.h"
#include "game/leaderboards/power/power_leaderboards.h"
#include "game/leaderboards/scoped/scoped_leaderboards_views.h"

namespace karvex::leaderboards::power {

/// What each scope has answered: absent before its answer, null after a failure or an answer without a board.
using LeaderboardsData = std::map<LeaderboardScope, std::shared_ptr<const LeaderboardPlayers>>;

/// One row of a power leaderboard: position and medal, flag, league and division, name, squad and power score.
class PowerLeaderboardElementView : public ScopedLeaderboardElementView<LeaderboardScope> {
public:
    /// The scope whose list the row belongs to. `LeaderboardScope` names the type here, so the accessors say Get and
    /// Set.
    LeaderboardScope GetLeaderboardScope() const { return _leaderboardScope; }
    void SetLeaderboardScope(LeaderboardScope scope) { _leaderboardScope = scope; }
};

/// The Global, Local and Squad tabs above the leaderboard.
class PowerLeaderboardsTabsView : public ScopedLeaderboardsTabsView<PowerLeaderboardsTraits> {};

/// The window "PowerLeaderboardsView": one virtualised list a scope, the player's own bar under them, and the loading
/// and error panels.
class PowerLeaderboardsView : public ScopedLeaderboardsView<PowerLeaderboardsTraits> {};

}  // namespace karvex::leaderboards::power
