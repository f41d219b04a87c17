#include "game/leaderboards/trophies/trophies_leaderboards.h"

#include "base/format.h"

namespace karvex::leaderboards::trophies {

void LegendaryTrophiesLeaderboardsHandler::GetLeaderboard(LeaderboardKind kind, LeaderboardScope scope,
                                                          std::function<void(const GetLeaderboardResponse&)> callback,
                                                          std::function<void()> failCallback) const {
    Send<GetLeaderboardResponse>(GetLeaderboardRequest{EnumToKey(kind), EnumToKey(scope)}, getLeaderboardRoute,
                                 std::move(callback), WithoutAnswer<GetLeaderboardResponse>(std::move(failCallback)));
}

void LegendaryTrophiesLeaderboardsHandler::InitializeLeaderboard(
    std::function<void(const InitializeLeaderboardResponse&)> callback, std::function<void()> failCallback) const {
    Send<InitializeLeaderboardResponse>(InitializeLeaderboardRequest{}, initializeLeaderboardRoute, std::move(callback),
                                        WithoutAnswer<InitializeLeaderboardResponse>(std::move(failCallback)));
}

std::string LegendaryTrophiesLeaderboardsErrorCodes::GetError(LeaderboardKind kind, LeaderboardScope scope) {
    return ScopeErrorCode("KVX-TRL", static_cast<int>(kind), scope);
}

LegendaryTrophiesLeaderboardDataFetcher::LegendaryTrophiesLeaderboardDataFetcher(
    metagame::IMetagameCommunication& communication, const core::TagLogger& logger, LeaderboardKind kind,
    LeaderboardScope scope)
    : ScopeLeaderboardDataFetcher(
          logger.WithTags({"trophy-leaderboard", Format("{0}", EnumName(kind)), EnumName(scope) + "-data-fetcher"}),
          scope, LegendaryTrophiesLeaderboardsErrorCodes::GetError(kind, scope)),
      _metagameCommunication(communication),
      _leaderboardKind(kind) {}

void LegendaryTrophiesLeaderboardDataFetcher::Send(Answered onSuccess, std::function<void()> onFailure) {
    LegendaryTrophiesLeaderboardsHandler(_metagameCommunication)
        .GetLeaderboard(_leaderboardKind, Scope(), Reading(std::move(onSuccess)), std::move(onFailure));
}

LegendaryTrophiesLeaderboardsDataFetcherOrchestrator::LegendaryTrophiesLeaderboardsDataFetcherOrchestrator(
    metagame::IMetagameCommunication& communication, const core::TagLogger& baseLogger, LeaderboardKind kind)
    : ScopedLeaderboardsOrchestrator(
          baseLogger, MakeScopeFetchers<LegendaryTrophiesLeaderboardDataFetcher>(communication, baseLogger, kind)),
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
