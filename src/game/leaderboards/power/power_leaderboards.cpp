#include "game/leaderboards/power/power_leaderboards.h"

#include "base/fields.h"
#include "base/format.h"
#include "framework/net/socket/json_adapter.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::leaderboards::power {

void PowerLeaderboardsHandler::GetLeaderboardRequest::Describe(Fields& fields) {
    fields("leaderboardKind", leaderboardKind);
    fields("leaderboardScope", leaderboardScope);
}

void PowerLeaderboardsHandler::GetLeaderboardResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("leaderboard", leaderboard);
}

void PowerLeaderboardsHandler::GetLeaderboard(LeaderboardKind kind, LeaderboardScope scope,
                                              std::function<void(const GetLeaderboardResponse&)> callback,
                                              std::function<void()> failCallback) const {
    const GetLeaderboardRequest request{EnumToKey(kind), EnumToKey(scope)};
    _communication.SendRequest(
        RouteBuilder.RouteForAction(getLeaderboardRoute), net::JsonObjectInterfaceAdapter::FromClass(request),
        [callback = std::move(callback), failCallback = std::move(failCallback)](const JsonValue& json) {
            const auto answer = net::JsonObjectInterfaceAdapter::ToClass<GetLeaderboardResponse>(json);
            if (!answer.IsSuccess()) {
                if (failCallback) failCallback();
                return;
            }
            if (callback) callback(answer);
        });
}

std::string PowerLeaderboardsErrorCodes::GetError(LeaderboardKind kind, LeaderboardScope scope) {
    return Format("KVX-PWL-0{0:00}", static_cast<int>(scope) + 3 * static_cast<int>(kind));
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
        .GetLeaderboard(
            _leaderboardKind, Scope(),
            [onSuccess = std::move(onSuccess)](const PowerLeaderboardsHandler::GetLeaderboardResponse& answer) {
                onSuccess(answer.leaderboard ? std::make_shared<const LeaderboardPlayers>(*answer.leaderboard)
                                             : nullptr);
            },
            std::move(onFailure));
}

PowerLeaderboardsDataFetcherOrchestrator::PowerLeaderboardsDataFetcherOrchestrator(
    metagame::IMetagameCommunication& communication, const core::TagLogger& baseLogger, LeaderboardKind kind,
    ClanIdSource clanId)
    : ScopedLeaderboardsOrchestrator(MakeScopeFetchers<PowerLeaderboardDataFetcher>(
                                         communication, baseLogger.WithTags({"leaderboards-data-orchestrator"}), kind),
                                     std::move(clanId)),
      _kind(kind) {}

PowerLeaderboardsService::PowerLeaderboardsService(metagame::IMetagameCommunication& communication,
                                                   ScopedLeaderboardsOrchestrator::ClanIdSource clanId) {
    InitializeFetchers(communication, clanId);
}

void PowerLeaderboardsService::InitializeFetchers(metagame::IMetagameCommunication& communication,
                                                  const ScopedLeaderboardsOrchestrator::ClanIdSource& clanId) {
    for (const LeaderboardKind kind : PowerLeaderboardsHandler::GetLeaderboardKindValues()) {
        _dataFetchers[kind] =
            std::make_unique<PowerLeaderboardsDataFetcherOrchestrator>(communication, _logger, kind, clanId);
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
