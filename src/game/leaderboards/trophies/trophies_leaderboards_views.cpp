/*
 * Instantiates the shared row, tabs and window templates for the legendary trophies leaderboard
 * and registers the three concrete components built on them.
 */
#include "game/leaderboards/trophies/trophies_leaderboards_views.h"

#include "game/leaderboards/scoped/scoped_leaderboards_views_impl.h"

namespace karvex::leaderboards {

// The row template takes only the scope type, while the tabs and the window take the whole traits.
template class ScopedLeaderboardElementView<trophies::LeaderboardScope>;
template class ScopedLeaderboardsTabsView<trophies::LegendaryTrophiesLeaderboardsTraits>;
template class ScopedLeaderboardsView<trophies::LegendaryTrophiesLeaderboardsTraits>;

}  // namespace karvex::leaderboards

namespace karvex::leaderboards::trophies {

KARVEX_COMPONENT(LegendaryTrophiesLeaderboardElementView);
KARVEX_COMPONENT(LegendaryTrophiesLeaderboardsTabsView);
KARVEX_COMPONENT(LegendaryTrophiesLeaderboardsView);

}  // namespace karvex::leaderboards::trophies
