#pragma once

#include <optional>

#include <memory>

#include "base/ref.h"
#include "framework/core/services/service_list.h"
#include "game/app/services/routine_runner.h"
#include "game/app/services/service_listeners.h"
#include "game/metagame/handlers/arena_challenge_handler.h"
#include "game/metagame/handlers/progress_handlers.h"
#include "game/pvp/arenachallenge/arena_challenge_data_fetcher.h"
#include "game/pvp/hub/data/data_fetcher_orchestrator.h"
#include "game/pvp/hub/data/hub_fetchers.h"
#include "game/pvp/hub/data/pvp_config_service.h"
#include "game/pvp/leagues/data/league_providers.h"
#include "game/pvp/leagues/ui/squad_wars_button.h"

namespace karvex::metagame {
class IMetagameCommunication;
class IMetagameStatus;
}  // namespace karvex::metagame

namespace karvex::pvp {

struct ScoreMultiplierConfig;

/// Owns the PvP hub's data from the game server and keeps it fresh: one batch of its fetchers after the first
/// connection, after a disconnection and each time the menus load again, retried with a growing pause until it
/// succeeds.
class PvpInfoService final : public core::IService,
                             public app::IServiceMetagameListener,
                             public app::IServiceSceneChangeListener {
public:
    static constexpr float FirstFetchDelay = 1.0f;
    static constexpr float RetryGrowth = 1.2f;
    static constexpr float MaxRetryDelay = 5.0f;

    PvpInfoService(metagame::IMetagameCommunication& communication, metagame::IMetagameStatus& status,
                   app::IRoutineRunner& routineRunner);
    ~PvpInfoService() override;

    IPvpConfigService& GetPvpConfigService() { return _pvpConfigService; }
    /// The game server's score bonus by league, read anew at each call; none once the game has ended.
    std::optional<ScoreMultiplierConfig> GetScoreMultiplierConfig() const;
    LeagueProgressDataFetcher& GetLeagueProgressDataFetcher() { return _leagueProgressDataFetcher; }
    PlayerLeagueDataFetcher& GetPlayerLeagueDataFetcher() { return _playerLeagueDataFetcher; }
    /// The player's own record in the global PvP ranking: his league and place.
    PlayerRankDataFetcher& GetPlayerRankingDataFetcher() { return _playerRankDataFetcher; }
    ArenaChallengeDataFetcher& GetArenaChallengeDataFetcher() { return _arenaChallengeDataFetcher; }
    WeeklyCompetitionPrizeDataFetcher& GetArenaWeeklyCompetitionPrizeAsyncData() { return _arenaPrizeFetcher; }
    WeeklyCompetitionPrizeDataFetcher& GetClanWeeklyCompetitionPrizeAsyncData() { return _clanArenaPrizeFetcher; }
    /// The player's squad's war, fetched beside the batch on the same occasions.
    SquadWarsDataFetcher& GetSquadWarsDataFetcher() { return _squadWarsDataFetcher; }
    /// The hub's batch: its events, and whether the last one succeeded.
    DataFetcherOrchestrator& GetHubDataFetcherOrchestratorStatusReporter() { return _hubDataFetcherOrchestrator; }

    /// Asks the arena challenge for its data again.
    void FetchData();
    /// Starts a batch unless the hub's data is there or one is under way.
    void FetchIfNeeded();
    bool IsFetchRoutineRunning() const { return static_cast<bool>(_tryFetchRoutine); }

    void OnMetagameConnectOnce() override;
    void OnMetagameDisconnect() override;
    void OnSceneChangedToMenus() override;
    void OnSceneChangedToGame() override;

private:
    void StartTryFetchRoutine();
    void RefetchSquadWars();
    void StopTryFetchRoutine();
    Routine TryFetchRoutine();

    metagame::IMetagameStatus& _status;
    app::IRoutineRunner& _routineRunner;
    DataFetcherOrchestrator _hubDataFetcherOrchestrator;
    ArenaStatsHandler _arenaStatsHandler;
    LeagueProgressDataFetcher _leagueProgressDataFetcher;
    PlayerLeagueDataFetcher _playerLeagueDataFetcher;
    PlayerRankDataFetcher _playerRankDataFetcher;
    metagame::ArenaChallengeHandler _arenaChallengeHandler;
    ArenaChallengeDataFetcher _arenaChallengeDataFetcher;
    metagame::PrizeHandler _prizeHandler;
    WeeklyCompetitionPrizeDataFetcher _arenaPrizeFetcher;
    WeeklyCompetitionPrizeDataFetcher _clanArenaPrizeFetcher;
    PvpConfigService _pvpConfigService;
    SquadWarsDataFetcher _squadWarsDataFetcher;
    RoutineHandle _tryFetchRoutine;
};

}  // namespace karvex::pvp
