/*
 * Instantiates the shared scoped leaderboard templates for the power scope and traits, so that
 * their member code is compiled here, and names the three power views derived from them as
 * components.
 */
#include "game/leaderboards/power/power_leaderboards_views.h"

#include "game/leaderboards/scoped/scoped_leaderboards_views_impl.h"

namespace karvex::leaderboards {

template class ScopedLeaderboardElementView<power::LeaderboardScope>;
template class ScopedLeaderboardsTabsView<power::PowerLeaderboardsTraits>;
template class ScopedLeaderboardsView<power::PowerLeaderboardsTraits>;

}  // namespace karvex::leaderboards

namespace karvex::leaderboards::power {

KARVEX_COMPONENT(PowerLeaderboardElementView);
KARVEX_COMPONENT(PowerLeaderboardsTabsView);
KARVEX_COMPONENT(PowerLeaderboardsView);

}  // namespace karvex::leaderboards::power
