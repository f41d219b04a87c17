#include "game/pvp/hub/data/pvp_info_service.h"

#include "game/app/app.h"
#include "game/pvp/leagues/ui/league_info_popup.h"

#include <algorithm>

#include "engine/routines/waits.h"
#include "game/app/holdings.h"
#include "game/leaderboards/rankings/player_ranking_handler.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::pvp {

PvpInfoService::PvpInfoService(metagame::IMetagameCommunication& communication, metagame::IMetagameStatus& status,
                               app::IRoutineRunner& routineRunner)
    : _status(status),
      _routineRunner(routineRunner),
      _arenaStatsHandler(communication),
      _leagueProgressDataFetcher(_arenaStatsHandler),
      _playerLeagueDataFetcher(communication),
      _playerRankDataFetcher([] { return app::Holdings::Find<leaderboards::IPlayerRankingHandler>(); }),
      _arenaChallengeHandler(communication),
      _arenaChallengeDataFetcher(_arenaChallengeHandler),
      _prizeHandler(communication),
      _arenaPrizeFetcher(_prizeHandler, "arena"),
      _clanArenaPrizeFetcher(_prizeHandler, "clan-arena"),
      _pvpConfigService(communication) {
    _hubDataFetcherOrchestrator.RegisterDataFetcher(_leagueProgressDataFetcher);
    _hubDataFetcherOrchestrator.RegisterDataFetcher(_playerRankDataFetcher);
    _hubDataFetcherOrchestrator.RegisterDataFetcher(_playerLeagueDataFetcher);
    _hubDataFetcherOrchestrator.RegisterDataFetcher(_arenaChallengeDataFetcher);
    _hubDataFetcherOrchestrator.RegisterDataFetcher(_arenaPrizeFetcher);
    _hubDataFetcherOrchestrator.RegisterDataFetcher(_clanArenaPrizeFetcher);
}

PvpInfoService::~PvpInfoService() {
    StopTryFetchRoutine();
    _hubDataFetcherOrchestrator.Dispose();
}

void PvpInfoService::FetchData() {
    _arenaChallengeDataFetcher.Fetch();
}

void PvpInfoService::FetchIfNeeded() {
    if (!_hubDataFetcherOrchestrator.IsDataFetched()) StartTryFetchRoutine();
}

void PvpInfoService::OnMetagameConnectOnce() {
    _pvpConfigService.Fetch();
    StartTryFetchRoutine();
    RefetchSquadWars();
}

void PvpInfoService::OnMetagameDisconnect() {
    StartTryFetchRoutine();
    RefetchSquadWars();
}

void PvpInfoService::OnSceneChangedToMenus() {
    StartTryFetchRoutine();
    RefetchSquadWars();
}

void PvpInfoService::OnSceneChangedToGame() {
    StopTryFetchRoutine();
    _hubDataFetcherOrchestrator.InvalidateCache();
    _squadWarsDataFetcher.Invalidate();
}

void PvpInfoService::RefetchSquadWars() {
    _squadWarsDataFetcher.Invalidate();
    _squadWarsDataFetcher.Fetch();
}

void PvpInfoService::StopTryFetchRoutine() {
    // The routine's handlers point into its frame, which stopping ends.
    _hubDataFetcherOrchestrator.FetchSucceeded.UnsubscribeAll(this);
    _hubDataFetcherOrchestrator.FetchFailed.UnsubscribeAll(this);
    _tryFetchRoutine.Stop();
    _tryFetchRoutine = {};
}

void PvpInfoService::StartTryFetchRoutine() {
    if (_tryFetchRoutine) return;
    _tryFetchRoutine = _routineRunner.StartRoutine(TryFetchRoutine());
}

Routine PvpInfoService::TryFetchRoutine() {
    while (!_status.IsConnected()) co_await NextFrame();
    bool done = false;
    bool succeeded = false;
    _hubDataFetcherOrchestrator.FetchSucceeded.Subscribe(this, [&done, &succeeded] {
        done = true;
        succeeded = true;
    });
    _hubDataFetcherOrchestrator.FetchFailed.Subscribe(this, [&done, &succeeded] {
        done = true;
        succeeded = false;
    });
    _hubDataFetcherOrchestrator.InvalidateCache();
    float retryDelay = FirstFetchDelay;
    co_await RealSeconds(FirstFetchDelay);
    while (true) {
        retryDelay = std::min(retryDelay * RetryGrowth, MaxRetryDelay);
        done = false;
        _hubDataFetcherOrchestrator.Fetch();
        while (!done) co_await NextFrame();
        if (succeeded) break;
        co_await RealSeconds(retryDelay);
    }
    _hubDataFetcherOrchestrator.FetchSucceeded.UnsubscribeAll(this);
    _hubDataFetcherOrchestrator.FetchFailed.UnsubscribeAll(this);
    _tryFetchRoutine = {};
}

std::optional<ScoreMultiplierConfig> PvpInfoService::GetScoreMultiplierConfig() const {
    if (!App::IsValid()) return std::nullopt;
    return ScoreMultiplierConfigPayload::Get().Convert();
}

}  // namespace karvex::pvp
