#include "game/leaderboards/power/power_leaderboards.h"

#include "base/format.h"

namespace karvex::leaderboards::power {

void PowerLeaderboardsHandler::GetLeaderboard(LeaderboardKind kind, LeaderboardScope scope,
                                              std::function<void(const GetLeaderboardResponse&)> callback,
                                              std::function<void()> failCallback) const {
    Send<GetLeaderboardResponse>(GetLeaderboardRequest{EnumToKey(kind), EnumToKey(scope)}, getLeaderboardRoute,
                                 std::move(callback), WithoutAnswer<GetLeaderboardResponse>(std::move(failCallback)));
}

std::string PowerLeaderboardsErrorCodes::GetError(LeaderboardKind kind, LeaderboardScope scope) {
    return ScopeErrorCode("KVX-PWL", static_cast<int>(kind), scope);
}

PowerLeaderboardDataFetcher::PowerLeaderboardDataFetcher(metagame::IMetagameCommunication& communication,
                                                         const core::TagLogger& logger, LeaderboardKind kind,
                                                         LeaderboardScope scope)
    : ScopeLeaderboardDataFetcher(
          logger.WithTags({"power-leaderboard", Format("{0}", EnumName(kind)), EnumName(scope) + "-data-fetcher"}),
          scope, PowerLeaderboardsErrorCodes::GetError(kind, scope)),
      _metagameCommunication(communication),
      _leaderboardKind(kind) {}

void PowerLeaderboardDataFetcher::Send(Answered onSuccess, std::function<void()> onFailure) {
    PowerLeaderboardsHandler(_metagameCommunication)
        .GetLeaderboard(_leaderboardKind, Scope(), Reading(std::move(onSuccess)), std::move(onFailure));
}

PowerLeaderboardsDataFetcherOrchestrator::PowerLeaderboardsDataFetcherOrchestrator(
    metagame::IMetagameCommunication& communication, const core::TagLogger& baseLogger, LeaderboardKind kind)
    : ScopedLeaderboardsOrchestrator(baseLogger,
                                     MakeScopeFetchers<PowerLeaderboardDataFetcher>(communication, baseLogger, kind)) {}

PowerLeaderboardsService::PowerLeaderboardsService(metagame::IMetagameCommunication& communication) {
    InitializeFetchers(communication);
}

void PowerLeaderboardsService::InitializeFetchers(metagame::IMetagameCommunication& communication) {
    for (const LeaderboardKind kind : PowerLeaderboardsHandler::GetLeaderboardKindValues()) {
        _dataFetchers[kind] = std::make_unique<PowerLeaderboardsDataFetcherOrchestrator>(communication, _logger, kind);
    }
}

PowerLeaderboardsService::~PowerLeaderboardsService() {
    Dispose();
}

PowerLeaderboardsDataFetcherOrchestrator* PowerLeaderboardsService::GetPowerLeaderboardsDataFetcherOrchestrator(
    LeaderboardKind kind) const {
    const auto found = _dataFetchers.find(kind);
    return found == _dataFetchers.end() ? nullptr : found->second.get();
}

void PowerLeaderboardsService::Dispose() {
    for (const auto& [kind, orchestrator] : _dataFetchers) orchestrator->Dispose();
    _dataFetchers.clear();
}

}  // namespace karvex::leaderboards::power
