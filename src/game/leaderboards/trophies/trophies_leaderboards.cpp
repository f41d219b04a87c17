/*
 * Sends the opening request of the legendary trophies leaderboard and builds its error codes. On
 * the first metagame connection the service walks its orchestrators, and each one sends the
 * request through a handler made for that call. Fetching the scopes is left to the shared
 * templates, which are instantiated here for this leaderboard's traits.
 */
#include "game/leaderboards/trophies/trophies_leaderboards.h"

#include <utility>

#include "base/fields.h"
#include "base/format.h"
#include "game/leaderboards/scoped/scoped_leaderboards_fetchers_impl.h"

namespace karvex::leaderboards {

template class ScopedLeaderboardDataFetcher<trophies::LegendaryTrophiesLeaderboardsTraits>;
template class ScopedLeaderboardsDataFetcherOrchestrator<trophies::LegendaryTrophiesLeaderboardsTraits>;

}  // namespace karvex::leaderboards

namespace karvex::leaderboards::trophies {

void LegendaryTrophiesLeaderboardsHandler::InitializeLeaderboard(
    std::function<void(const InitializeLeaderboardResponse&)> callback, std::function<void()> failCallback) const {
    _sender.Send<InitializeLeaderboardResponse>(InitializeLeaderboardRequest{}, initializeLeaderboardRoute,
                                                std::move(callback), std::move(failCallback));
}

std::string LegendaryTrophiesLeaderboardsErrorCodes::GetError(LeaderboardKind kind, LeaderboardScope scope) {
    // With enumerators counted from 0, Squad of the first kind gives 2 + 3 * 0 = 2, so
    // "KVX-TRL-002". The 3 is the number of scopes: a fourth scope would share its code with the
    // next kind's first.
    return Format("KVX-TRL-0{0:00}", static_cast<int>(scope) + 3 * static_cast<int>(kind));
}

LegendaryTrophiesLeaderboardsDataFetcherOrchestrator::LegendaryTrophiesLeaderboardsDataFetcherOrchestrator(
    metagame::IMetagameCommunication& communication, const core::TagLogger& baseLogger, LeaderboardKind kind)
    : ScopedLeaderboardsDataFetcherOrchestrator(communication, baseLogger, kind),
      _metagameCommunication(communication) {}

void LegendaryTrophiesLeaderboardsDataFetcherOrchestrator::InitializeLeaderboard() {
    // Both callbacks are empty, so neither an answer nor a failure reaches the orchestrator.
    LegendaryTrophiesLeaderboardsHandler(_metagameCommunication).InitializeLeaderboard({}, {});
}

void LegendaryTrophiesLeaderboardsService::OnMetagameConnectOnce() {
    // The request carries no kind, so a second kind would send the same request again.
    for (const auto& [kind, orchestrator] : DataFetchers()) orchestrator->InitializeLeaderboard();
}

}  // namespace karvex::leaderboards::trophies
