#include "game/leaderboards/power/power_leaderboards.h"

#include <utility>

#include "base/fields.h"
#include "base/format.h"
#include "framework/core/utils/text_utils.h"
#include "game/leaderboards/scoped/scoped_leaderboards_fetchers_impl.h"

namespace karvex::leaderboards {

template class ScopedLeaderboardDataFetcher<power::PowerLeaderboardsTraits>;
template class ScopedLeaderboardsDataFetcherOrchestrator<power::PowerLeaderboardsTraits>;

}  // namespace karvex::leaderboards

namespace karvex::leaderboards::power {

void PowerLeaderboardEntry::Describe(Fields& fields) {
    fields("publicId", publicId);
    fields("name", name);
    fields("clanId", clanId);
    fields("clanName", clanName);
    fields("clanEmblem", clanEmblem);
    fields("countryCode", countryCode);
    fields("score", score);
    fields("currentLeague", currentLeague);
    fields("position", position);
}

void LeaderboardPlayers::Describe(Fields& fields) {
    fields("players", players);
    fields("player", player);
}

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
    Send<GetLeaderboardResponse>(GetLeaderboardRequest{EnumToKey(kind), EnumToKey(scope)}, getLeaderboardRoute,
                                 std::move(callback), std::move(failCallback));
}

std::string PowerLeaderboardsHandler::EnumToKey(std::string_view name) {
    return core::KarvexUtils::ToLowerFirstChar(name);
}

std::string PowerLeaderboardsErrorCodes::GetError(LeaderboardKind kind, LeaderboardScope scope) {
    return Format("KVX-PWL-0{0:00}", static_cast<int>(scope) + 3 * static_cast<int>(kind));
}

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
