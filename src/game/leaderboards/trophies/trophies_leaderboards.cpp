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
    Send<InitializeLeaderboardResponse>(InitializeLeaderboardRequest{}, initializeLeaderboardRoute, std::move(callback),
                                        std::move(failCallback));
}

std::string LegendaryTrophiesLeaderboardsErrorCodes::GetError(LeaderboardKind kind, LeaderboardScope scope) {
    return Format("KVX-TRL-0{0:00}", static_cast<int>(scope) + 3 * static_cast<int>(kind));
}

LegendaryTrophiesLeaderboardsDataFetcherOrchestrator::LegendaryTrophiesLeaderboardsDataFetcherOrchestrator(
    metagame::IMetagameCommunication& communication, const core::TagLogger& baseLogger, LeaderboardKind kind)
    : ScopedLeaderboardsDataFetcherOrchestrator(communication, baseLogger, kind),
      _metagameCommunication(communication) {}

void LegendaryTrophiesLeaderboardsDataFetcherOrchestrator::InitializeLeaderboard() {
    LegendaryTrophiesLeaderboardsHandler(_metagameCommunication).InitializeLeaderboard({}, {});
}

LegendaryTrophiesLeaderboardsService::LegendaryTrophiesLeaderboardsService(
    metagame::IMetagameCommunication& communication) {
    InitializeFetchers(communication);
}

void LegendaryTrophiesLeaderboardsService::InitializeFetchers(metagame::IMetagameCommunication& communication) {
    for (const LeaderboardKind kind : LegendaryTrophiesLeaderboardsHandler::GetLeaderboardKindValues()) {
        _dataFetchers[kind] =
            std::make_unique<LegendaryTrophiesLeaderboardsDataFetcherOrchestrator>(communication, _logger, kind);
    }
}

LegendaryTrophiesLeaderboardsService::~LegendaryTrophiesLeaderboardsService() {
    Dispose();
}

LegendaryTrophiesLeaderboardsDataFetcherOrchestrator*
LegendaryTrophiesLeaderboardsService::GetLegendaryTrophiesLeaderboardsDataFetcherOrchestrator(
    LeaderboardKind kind) const {
    const auto found = _dataFetchers.find(kind);
    return found == _dataFetchers.end() ? nullptr : found->second.get();
}

void LegendaryTrophiesLeaderboardsService::OnMetagameConnectOnce() {
    for (const auto& [kind, orchestrator] : _dataFetchers) orchestrator->InitializeLeaderboard();
}

void LegendaryTrophiesLeaderboardsService::Dispose() {
    for (const auto& [kind, orchestrator] : _dataFetchers) orchestrator->Dispose();
    _dataFetchers.clear();
}

}  // namespace karvex::leaderboards::trophies
