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
