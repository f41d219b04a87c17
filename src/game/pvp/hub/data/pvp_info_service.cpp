/*
 * Keeps the PvP hub's data loaded: the fetchers registered with one orchestrator are fetched as a
 * batch by a routine, while the squad war is fetched on its own beside them. Connection,
 * disconnection, the return to the menus and a change reported by the watcher all lead to
 * StartTryFetchRoutine, which lets one routine run at a time. The routine waits for a connection,
 * retries until the batch succeeds and then passes the player's clan to the analytics. Entering a
 * game stops it and drops what was fetched.
 */
#include "game/pvp/hub/data/pvp_info_service.h"

#include "game/app/app.h"
#include "game/pvp/leagues/ui/league_info_popup.h"

#include <algorithm>

#include "engine/routines/waits.h"
#include "framework/core/logging/debuglytics.h"
#include "game/clans/service/clan_analytics.h"
#include "game/clans/service/clans_interactor.h"
#include "game/clans/squadwars/clan_war_client.h"
#include "game/clans/squadwars/squad_wars_handler.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/profile/profile.h"
#include "game/pvp/multiplayer_manager.h"

namespace karvex::pvp {

PvpInfoService::PvpInfoService(metagame::IMetagameCommunication& communication, metagame::IMetagameStatus& status,
                               AbstractMultiplayerClient& abstractMultiplayerClient, app::IRoutineRunner& routineRunner)
    : _metagameCommunication(communication),
      _metagameStatus(status),
      _abstractMultiplayerClient(abstractMultiplayerClient),
      _routineRunner(routineRunner),
      _arenaStatsHandler(_metagameCommunication),
      _leagueProgressDataFetcher(_arenaStatsHandler),
      _playerRankingDataFetcher([this] { return &_abstractMultiplayerClient; }),
      _playerLeagueDataFetcher(std::make_shared<LeagueHandler>(_metagameCommunication)),
      _squadWarsDataFetcher(std::make_shared<clans::ClanWarClient>(
          std::make_shared<clans::SquadWarsLiveEventHandler>(_metagameCommunication))),
      _arenaChallengeHandler(_metagameCommunication),
      _arenaChallengeDataFetcher(_arenaChallengeHandler),
      _prizeHandler(_metagameCommunication),
      _arenaPrizeFetcher(_prizeHandler, "arena"),
      _clanArenaPrizeFetcher(_prizeHandler, "clan-arena") {
    _hubDataFetcherOrchestrator.RegisterDataFetcher(_leagueProgressDataFetcher);
    _hubDataFetcherOrchestrator.RegisterDataFetcher(_playerRankingDataFetcher);
    _hubDataFetcherOrchestrator.RegisterDataFetcher(_playerLeagueDataFetcher);
    _hubDataFetcherOrchestrator.RegisterDataFetcher(_arenaChallengeDataFetcher);
    _hubDataFetcherOrchestrator.RegisterDataFetcher(_arenaPrizeFetcher);
    _hubDataFetcherOrchestrator.RegisterDataFetcher(_clanArenaPrizeFetcher);
    _pvpCacheInvalidateWatcher.CacheInvalidated.Subscribe(this, &PvpInfoService::InvalidateCache);
    _pvpConfigService = std::make_unique<PvpConfigService>(_metagameCommunication);
}

PvpInfoService::~PvpInfoService() {
    Dispose();
}

// The destructor runs this again after an explicit call, so each step has to bear being repeated.
// The routine goes first because it uses the orchestrator and the fetchers disposed below it.
void PvpInfoService::Dispose() {
    // A routine left on the runner would go on polling this service's orchestrator after it is gone.
    StopTryFetchRoutine();
    _hubDataFetcherOrchestrator.Dispose();
    _leagueProgressDataFetcher.Dispose();
    _playerRankingDataFetcher.Dispose();
    _squadWarsDataFetcher.Dispose();
    _arenaChallengeDataFetcher.Dispose();
    _pvpCacheInvalidateWatcher.CacheInvalidated.UnsubscribeAll(this);
    _pvpCacheInvalidateWatcher.Dispose();
}

void PvpInfoService::FetchData() {
    _arenaChallengeDataFetcher.Fetch();
    _squadWarsDataFetcher.Fetch();
}

void PvpInfoService::FetchIfNeeded() {
    if (!_hubDataFetcherOrchestrator.IsDataFetched()) StartTryFetchRoutine();
    if (!_squadWarsDataFetcher.IsDataFetched()) RefetchSquadWars();
}

bool PvpInfoService::RefetchAfterMatchEnd(DateTime endOfMatch) {
    // A batch under way, as after a match played to its end, asks after that end already.
    if (_tryFetchRoutine) return false;
    // The server answers every visit with the end of the player's last match, long past or not: a hub whose progress
    // came after that end already holds what the match counted, and asking again would fetch the batch and rebuild
    // the hub a second time at every visit.
    const std::optional<DateTime> fetched = _leagueProgressDataFetcher.FetchedAt();
    // A missing time means no progress has come yet and leads to a new fetch, and so does an equal
    // one. With the match ended at 12:03, progress fetched at 12:05 is kept, while progress
    // fetched at 12:03 or earlier is asked for again.
    if (fetched && *fetched > endOfMatch) return false;
    InvalidateCache();
    return true;
}

void PvpInfoService::OnMetagameConnectOnce() {
    _pvpConfigService->Fetch();
    _pvpCacheInvalidateWatcher.StartWatch();
    RefetchSquadWars();
    StartTryFetchRoutine();
}

void PvpInfoService::OnMetagameDisconnect() {
    RefetchSquadWars();
    // The batch can be started while the connection is down, since the routine first waits for it
    // to return.
    StartTryFetchRoutine();
}

// If a batch is already running, only the squad war is asked for anew, because
// StartTryFetchRoutine then does nothing.
void PvpInfoService::InvalidateCache() {
    OnMetagameDisconnect();
}

void PvpInfoService::OnSceneChangedToMenus() {
    RefetchSquadWars();
    StartTryFetchRoutine();
}

void PvpInfoService::OnSceneChangedToGame() {
    StopTryFetchRoutine();
    // Both caches are dropped after the routine is stopped, so that no retry can start the batch
    // again behind the invalidation.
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
    // A set handle means a batch is under way. Each way out of the routine must therefore clear
    // it, or no later event could start another batch.
    if (_tryFetchRoutine) return;
    _tryFetchRoutine = _routineRunner.StartRoutine(TryFetchRoutine());
}

Routine PvpInfoService::TryFetchRoutine() {
    while (!_metagameStatus.IsConnected()) co_await NextFrame();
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
        // The delay grows before it is used: after the first failure the wait is 1.0 * 1.2 = 1.2
        // seconds, then 1.44, 1.73 and so on, until the ninth failure reaches the cap of 5
        // seconds.
        retryDelay = std::min(retryDelay * RetryGrowth, MaxRetryDelay);
        // Cleared before Fetch, since a batch that reports during the call would otherwise have
        // its answer wiped, and the wait below would never end.
        done = false;
        try {
            _hubDataFetcherOrchestrator.Fetch();
        } catch (const std::exception& error) {
            // An exception ends the routine with no retry, unlike a reported failure. The handlers
            // and the handle are cleared before it is thrown on, so that a later event can start a
            // new batch.
            core::Debuglytics::LogMessage("Game.Pvp.DataFetcherOrchestrator", error.what());
            _hubDataFetcherOrchestrator.FetchSucceeded.UnsubscribeAll(this);
            _hubDataFetcherOrchestrator.FetchFailed.UnsubscribeAll(this);
            _tryFetchRoutine = {};
            throw;
        }
        while (!done) co_await NextFrame();
        if (succeeded) break;
        co_await RealSeconds(retryDelay);
    }
    _hubDataFetcherOrchestrator.FetchSucceeded.UnsubscribeAll(this);
    _hubDataFetcherOrchestrator.FetchFailed.UnsubscribeAll(this);
    _tryFetchRoutine = {};
    UpdateClanInfo();
}

// Runs only after a batch has succeeded. With no ranking record, or an empty clan id in it,
// nothing is sent to the analytics.
void PvpInfoService::UpdateClanInfo() {
    const auto& player = _playerRankingDataFetcher.RankedPlayer();
    if (player && !player->clanId.empty())
        clans::ClanAnalytics::SetClanInfo(player->clanId, player->clanName, player->rank);
}

PvpCacheInvalidateWatcher::~PvpCacheInvalidateWatcher() {
    Dispose();
}

void PvpCacheInvalidateWatcher::StartWatch() {
    // A first connection seen while the game is shutting down has no squads or profile left to watch.
    if (!App::IsValid()) return;
    clans::ClansInteractor& clans = App::ClansInteractor();
    clans.OnPlayerRoleChanged.Subscribe(
        this, [this](const std::string&, clans::ClanRoles, clans::PlayerRoleChangeStatus) { Invalidate(); });
    _clans = &clans;
    profile::Profile& profile = App::User();
    profile.SelectedWeaponChanged.Subscribe(
        this, [this](const Ref<weapons::WeaponData>&, const Ref<weapons::WeaponData>&) { Invalidate(); });
    _profile = &profile;
}

void PvpCacheInvalidateWatcher::Dispose() {
    // The Ref tells whether the interactor is still there, so nothing is unsubscribed from an
    // object already gone. Both references are emptied below, which makes a second call skip these
    // lines.
    if (_clans) static_cast<clans::ClansInteractor&>(*_clans).OnPlayerRoleChanged.UnsubscribeAll(this);
    if (_profile) static_cast<profile::Profile&>(*_profile).SelectedWeaponChanged.UnsubscribeAll(this);
    _clans = {};
    _profile = {};
    CacheInvalidated.Clear();
}

std::optional<ScoreMultiplierConfig> PvpInfoService::GetScoreMultiplierConfig() const {
    return ScoreMultiplierConfig::Get();
}

}  // namespace karvex::pvp
