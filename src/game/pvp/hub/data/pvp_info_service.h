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

/// Tells when the hub's data no longer holds: the player's role in his squad or his selected rifle has changed.
class PvpCacheInvalidateWatcher : public Tracked {
public:
    /// Disposes the watcher: the service's own disposal does it first, and this covers a watcher ended without it.
    ~PvpCacheInvalidateWatcher() override;

    Signal<> CacheInvalidated;

    void StartWatch();
    void Dispose();

private:
    void Invalidate() { CacheInvalidated(); }

    Ref<Tracked> _clans;
    Ref<Tracked> _profile;
};

/// What the hub and its neighbours ask of the PvP data service: the PvP configuration and every piece of the hub's
/// data from the game server, with the batch's report.
class IPvpInfoService {
public:
    virtual ~IPvpInfoService() = default;

    virtual IPvpConfigService& GetPvpConfigService() = 0;
    /// The game server's score bonus by league, read anew at each call; none once the game has ended.
    virtual std::optional<ScoreMultiplierConfig> GetScoreMultiplierConfig() const = 0;
    virtual ILeagueProgressAsyncData& GetLeagueProgressDataFetcher() = 0;
    /// The player's own record in the global PvP ranking: his league and place.
    virtual IPlayerRankAsyncData& GetPlayerRankingDataFetcher() = 0;
    /// The player's record of the older league list; it takes part in the batch.
    virtual ILegacyPlayerLeagueAsyncData& GetPlayerLeagueDataFetcher() = 0;
    /// The player's squad's war, fetched beside the batch on the same occasions.
    virtual SquadWarsDataFetcher& GetSquadWarsDataFetcher() = 0;
    /// The hub's batch: its events, and whether the last one succeeded.
    virtual app::IDataFetchStatusReport& GetHubDataFetcherOrchestratorStatusReporter() = 0;
    virtual IArenaChallengeDataProvider& GetArenaChallengeDataFetcher() = 0;
    /// The prizes of the players' ("arena") and the squads' ("clan-arena") weekly competitions.
    virtual IWeeklyCompetitionPrizeAsyncData& GetArenaWeeklyCompetitionPrizeAsyncData() = 0;
    virtual IWeeklyCompetitionPrizeAsyncData& GetClanWeeklyCompetitionPrizeAsyncData() = 0;
    /// Asks the arena challenge and the squad war for their data again.
    virtual void FetchData() = 0;
    /// Starts a batch unless the hub's data is there or one is under way, and fetches a squad war not yet known.
    virtual void FetchIfNeeded() = 0;
    /// A match of the player's ends, or ended, then on the game server, which counts it only then: unless the hub's
    /// data is newer, it is asked for again as after a lost connection, and shows as loading until the batch is in.
    /// True when it is asked for again.
    virtual bool RefetchAfterMatchEnd(DateTime endOfMatch) = 0;
};

/// Owns the PvP hub's data from the game server and keeps it fresh: one batch of its fetchers after the first
/// connection, after a disconnection and each time the menus load again, retried with a growing pause until it
/// succeeds; a new batch also follows a change of the player's squad role or selected rifle.
class PvpInfoService final : public IPvpInfoService,
                             public core::IService,
                             public app::IServiceMetagameListener,
                             public app::IServiceSceneChangeListener {
public:
    static constexpr float FirstFetchDelay = 1.0f;
    static constexpr float RetryGrowth = 1.2f;
    static constexpr float MaxRetryDelay = 5.0f;

    PvpInfoService(metagame::IMetagameCommunication& communication, metagame::IMetagameStatus& status,
                   AbstractMultiplayerClient& abstractMultiplayerClient, app::IRoutineRunner& routineRunner);
    ~PvpInfoService() override;

    IPvpConfigService& GetPvpConfigService() override { return *_pvpConfigService; }
    std::optional<ScoreMultiplierConfig> GetScoreMultiplierConfig() const override;
    ILeagueProgressAsyncData& GetLeagueProgressDataFetcher() override { return _leagueProgressDataFetcher; }
    IPlayerRankAsyncData& GetPlayerRankingDataFetcher() override { return _playerRankingDataFetcher; }
    ILegacyPlayerLeagueAsyncData& GetPlayerLeagueDataFetcher() override { return _playerLeagueDataFetcher; }
    SquadWarsDataFetcher& GetSquadWarsDataFetcher() override { return _squadWarsDataFetcher; }
    app::IDataFetchStatusReport& GetHubDataFetcherOrchestratorStatusReporter() override {
        return _hubDataFetcherOrchestrator;
    }
    IArenaChallengeDataProvider& GetArenaChallengeDataFetcher() override { return _arenaChallengeDataFetcher; }
    IWeeklyCompetitionPrizeAsyncData& GetArenaWeeklyCompetitionPrizeAsyncData() override { return _arenaPrizeFetcher; }
    IWeeklyCompetitionPrizeAsyncData& GetClanWeeklyCompetitionPrizeAsyncData() override {
        return _clanArenaPrizeFetcher;
    }
    void FetchData() override;
    void FetchIfNeeded() override;
    bool RefetchAfterMatchEnd(DateTime endOfMatch) override;
    /// Whether a batch routine is under way; the tests wait on it.
    bool IsFetchRoutineRunning() const { return static_cast<bool>(_tryFetchRoutine); }

    void OnMetagameConnectOnce() override;
    void OnMetagameDisconnect() override;
    void OnSceneChangedToMenus() override;
    void OnSceneChangedToGame() override;
    /// Ends the batch, the fetchers and the watcher; the service registry ends a service by destroying it, and the
    /// destructor calls this.
    void Dispose();

private:
    /// What a disconnection does: the squad war again, and a new batch.
    void InvalidateCache();
    /// The player's squad, from his own ranking record, for the analytics.
    void UpdateClanInfo();
    void StartTryFetchRoutine();
    void RefetchSquadWars();
    void StopTryFetchRoutine();
    Routine TryFetchRoutine();

    DataFetcherOrchestrator _hubDataFetcherOrchestrator;
    metagame::IMetagameCommunication& _metagameCommunication;
    metagame::IMetagameStatus& _metagameStatus;
    AbstractMultiplayerClient& _abstractMultiplayerClient;
    app::IRoutineRunner& _routineRunner;
    // Members are built in the order they are declared: each game-server handler stands before the fetcher built over
    // it, and the fetchers in the order they are built.
    ArenaStatsHandler _arenaStatsHandler;
    LeagueProgressDataFetcher _leagueProgressDataFetcher;
    PlayerRankDataFetcher _playerRankingDataFetcher;
    LegacyPlayerLeagueDataFetcher _playerLeagueDataFetcher;
    // Over a squad-war client of its own, built on the game server's squad-wars handler; it takes no part in the batch.
    SquadWarsDataFetcher _squadWarsDataFetcher;
    metagame::ArenaChallengeHandler _arenaChallengeHandler;
    ArenaChallengeDataFetcher _arenaChallengeDataFetcher;
    metagame::PrizeHandler _prizeHandler;
    WeeklyCompetitionPrizeDataFetcher _arenaPrizeFetcher;
    WeeklyCompetitionPrizeDataFetcher _clanArenaPrizeFetcher;
    PvpCacheInvalidateWatcher _pvpCacheInvalidateWatcher;
    RoutineHandle _tryFetchRoutine;
    // Made last, once the fetchers are registered and the watcher is heard: it loads the kept configuration at once.
    std::unique_ptr<PvpConfigService> _pvpConfigService;
};

}  // namespace karvex::pvp
