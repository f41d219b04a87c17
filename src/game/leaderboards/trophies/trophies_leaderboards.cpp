#include "game/leaderboards/trophies/trophies_leaderboards.h"

#include "base/fields.h"
#include "base/format.h"
#include "framework/net/socket/json_adapter.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::leaderboards::trophies {

void LegendaryTrophiesLeaderboardsHandler::GetLeaderboardRequest::Describe(Fields& fields) {
    fields("leaderboardKind", leaderboardKind);
    fields("leaderboardScope", leaderboardScope);
}

void LegendaryTrophiesLeaderboardsHandler::GetLeaderboardResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("leaderboard", leaderboard);
}

namespace {

template <class Response>
metagame::ResponseHandler Reading(std::function<void(const Response&)> callback, std::function<void()> failCallback) {
    return [callback = std::move(callback), failCallback = std::move(failCallback)](const JsonValue& json) {
        const auto answer = net::JsonObjectInterfaceAdapter::ToClass<Response>(json);
        if (!answer.IsSuccess()) {
            if (failCallback) failCallback();
            return;
        }
        if (callback) callback(answer);
    };
}

}  // namespace

void LegendaryTrophiesLeaderboardsHandler::GetLeaderboard(LeaderboardKind kind, LeaderboardScope scope,
                                                          std::function<void(const GetLeaderboardResponse&)> callback,
                                                          std::function<void()> failCallback) const {
    const GetLeaderboardRequest request{EnumToKey(kind), EnumToKey(scope)};
    _communication.SendRequest(RouteBuilder.RouteForAction(getLeaderboardRoute),
                               net::JsonObjectInterfaceAdapter::FromClass(request),
                               Reading(std::move(callback), std::move(failCallback)));
}

void LegendaryTrophiesLeaderboardsHandler::InitializeLeaderboard(
    std::function<void(const InitializeLeaderboardResponse&)> callback, std::function<void()> failCallback) const {
    _communication.SendRequest(RouteBuilder.RouteForAction(initializeLeaderboardRoute),
                               net::JsonObjectInterfaceAdapter::FromClass(InitializeLeaderboardRequest{}),
                               Reading(std::move(callback), std::move(failCallback)));
}

std::string LegendaryTrophiesLeaderboardsErrorCodes::GetError(LeaderboardKind kind, LeaderboardScope scope) {
    return Format("KVX-TRL-0{0:00}", static_cast<int>(scope) + 3 * static_cast<int>(kind));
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
        .GetLeaderboard(
            _leaderboardKind, Scope(),
            [onSuccess =
                 std::move(onSuccess)](const LegendaryTrophiesLeaderboardsHandler::GetLeaderboardResponse& answer) {
                onSuccess(answer.leaderboard ? std::make_shared<const LeaderboardPlayers>(*answer.leaderboard)
                                             : nullptr);
            },
            std::move(onFailure));
}

LegendaryTrophiesLeaderboardsDataFetcherOrchestrator::LegendaryTrophiesLeaderboardsDataFetcherOrchestrator(
    metagame::IMetagameCommunication& communication, const core::TagLogger& baseLogger, LeaderboardKind kind,
    ClanIdSource clanId)
    : ScopedLeaderboardsOrchestrator(MakeScopeFetchers<LegendaryTrophiesLeaderboardDataFetcher>(
                                         communication, baseLogger.WithTags({"leaderboards-data-orchestrator"}), kind),
                                     std::move(clanId)),
      _metagameCommunication(communication),
      _kind(kind) {}

void LegendaryTrophiesLeaderboardsDataFetcherOrchestrator::InitializeLeaderboard() {
    LegendaryTrophiesLeaderboardsHandler(_metagameCommunication).InitializeLeaderboard({}, {});
}

LegendaryTrophiesLeaderboardsService::LegendaryTrophiesLeaderboardsService(
    metagame::IMetagameCommunication& communication, ScopedLeaderboardsOrchestrator::ClanIdSource clanId) {
    InitializeFetchers(communication, clanId);
}

void LegendaryTrophiesLeaderboardsService::InitializeFetchers(
    metagame::IMetagameCommunication& communication, const ScopedLeaderboardsOrchestrator::ClanIdSource& clanId) {
    for (const LeaderboardKind kind : LegendaryTrophiesLeaderboardsHandler::GetLeaderboardKindValues()) {
        _dataFetchers[kind] = std::make_unique<LegendaryTrophiesLeaderboardsDataFetcherOrchestrator>(
            communication, _logger, kind, clanId);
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
