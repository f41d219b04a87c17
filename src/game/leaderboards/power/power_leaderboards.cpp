/*
 * Instantiates the shared fetcher templates for the power leaderboards and numbers their error
 * codes.
 */
#include "game/leaderboards/power/power_leaderboards.h"

#include <utility>

#include "base/fields.h"
#include "base/format.h"
#include "game/leaderboards/scoped/scoped_leaderboards_fetchers_impl.h"

namespace karvex::leaderboards {

template class ScopedLeaderboardDataFetcher<power::PowerLeaderboardsTraits>;
template class ScopedLeaderboardsDataFetcherOrchestrator<power::PowerLeaderboardsTraits>;

}  // namespace karvex::leaderboards

namespace karvex::leaderboards::power {

std::string PowerLeaderboardsErrorCodes::GetError(LeaderboardKind kind, LeaderboardScope scope) {
    // Three scopes per kind keep the codes distinct: kind 8 with scope 2 gives 26, hence
    // "KVX-PWL-026".
    return Format("KVX-PWL-0{0:00}", static_cast<int>(scope) + 3 * static_cast<int>(kind));
}

}  // namespace karvex::leaderboards::power
