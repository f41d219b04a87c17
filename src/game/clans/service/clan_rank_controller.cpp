#include "game/clans/service/clan_rank_controller.h"

#include <utility>

#include "base/guard.h"
#include "engine/routines/waits.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/clans/service/clans_interactor.h"
#include "game/leaderboards/rankings/player_ranking_handler.h"
#include "game/leaderboards/rankings/ranked_records.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"

namespace karvex::clans {

KARVEX_COMPONENT(MultiplayerRankController);

void ClanRankController::FetchClanRanking() {
    _rankList.clear();
    // Before the screen injects the clans service there is no client to ask; the fetch still ends with its event, so
    // a view waiting for it shows its empty list.
    if (!_clansInteractor) {
        OnClanRankListFetchFinished(_rankList);
        return;
    }
    const std::string clanId = _clansInteractor->ClanPlayer().Clan().id;
    _clansInteractor->ClansClient().GetTop(clanId, RankingType(),
                                           Guard(this, [this](bool success, std::vector<ClanRankInfo> rows, int rank) {
                                               OnTop(success, std::move(rows), rank);
                                           }));
}

void ClanRankController::OnTop(bool success, std::vector<ClanRankInfo> rows, int rank) {
    // The flag follows the latest answer: one failure must not hide the ranking for the controller's whole life.
    _lastRequestSuccess = success;
    if (success) {
        _clanRank = rank;
        const bool all = rank >= 0 && rank <= 10;
        int stored = 0;
        for (ClanRankInfo& row : rows) {
            if (!all && stored++ >= 3) break;
            const int key = row.Rank;
            _rankList.insert_or_assign(key, std::move(row));
        }
    }
    if (!_clansInteractor) {
        OnClanRankListFetchFinished(_rankList);
        return;
    }
    const std::string clanId = _clansInteractor->ClanPlayer().Clan().id;
    _clansInteractor->ClansClient().GetRank(
        clanId, RankingType(), Guard(this, [this](bool found, std::vector<ClanRankInfo> around, int ownRank) {
            OnAround(found, std::move(around), ownRank);
        }));
}

void ClanRankController::OnAround(bool success, std::vector<ClanRankInfo> rows, int rank) {
    _lastRequestSuccess = _lastRequestSuccess && success;
    if (success) {
        _clanRank = rank;
        bool first = true;
        for (ClanRankInfo& row : rows) {
            const int key = row.Rank;
            _rankList.insert_or_assign(key, std::move(row));
            // The views show an empty entry as the gap between the top and the squads around the player's.
            if (std::exchange(first, false)) {
                const int next = static_cast<int>(_rankList.size()) + 1;
                if (key != next) _rankList.insert_or_assign(next, std::nullopt);
            }
        }
    }
    OnClanRankListFetchFinished(_rankList);
}

std::string MultiplayerRankController::RankingType() const {
    return GetDependency() ? ClansClient::GetArenaType() : "arena";
}

pvp::MultiplayerManager* MultiplayerRankController::Manager() {
    return app::Holdings::Find<pvp::MultiplayerManager>();
}

RoutineHandle MultiplayerRankController::FetchPlayersRank() {
    return StartRoutine(FetchPlayersRankRoutine());
}

Routine MultiplayerRankController::FetchPlayersRankRoutine() {
    _listRank.clear();
    pvp::MultiplayerManager* pvpManager = Manager();
    // Without the PvP manager (a screen run with no game around it) there is no client to ask: the list stays empty.
    // With one, a client not yet given its rankings handler answers each request at once as a failure, which the
    // steps below read as no top and no rank.
    if (!pvpManager) co_return;
    pvp::AbstractMultiplayerClient& client = pvpManager->Client();
    struct Answer {
        bool done = false;
        bool success = false;
        std::vector<leaderboards::RankedPlayer> players;
        std::optional<leaderboards::RankedPlayer> current;
    };
    const auto top = std::make_shared<Answer>();
    client.GetGlobalTop([top](const leaderboards::IGetPlayersResponse& response) {
        top->success = response.Success();
        top->players = response.RankedPlayers();
        top->done = true;
    });
    while (!top->done) co_await NextFrame();
    ApplyTop(top->success, top->players);
    const auto around = std::make_shared<Answer>();
    client.GetGlobalAround([around](const leaderboards::IGetPlayersResponse& response) {
        around->success = response.Success();
        around->players = response.RankedPlayers();
        if (const leaderboards::RankedPlayer* current = response.CurrentPlayer()) around->current = *current;
        around->done = true;
    });
    while (!around->done) co_await NextFrame();
    ApplyAround(around->success, around->players, around->current ? &*around->current : nullptr);
}

void MultiplayerRankController::ApplyTop(bool success, const std::vector<leaderboards::RankedPlayer>& players) {
    if (!success) return;
    for (std::size_t i = 0; i < players.size() && i < 3; ++i)
        _listRank.insert_or_assign(std::to_string(players[i].rank), pvp::PvpRankData::FromRankedPlayer(players[i]));
}

void MultiplayerRankController::ApplyAround(bool success, const std::vector<leaderboards::RankedPlayer>& players,
                                            const leaderboards::RankedPlayer* currentPlayer) {
    const bool named = !players.empty() && currentPlayer;
    const int rank = named ? currentPlayer->rank : -1;
    _currentRewardTier = named ? currentPlayer->rankingTier : -1;
    // The server counts what the player lacks for the next tier; an answer without him keeps the last count. Left
    // at 0, the ranking list would tell every player that nothing stands between him and the next tier.
    if (named) _pointsForNextReward = currentPlayer->pointsForNextTier;
    // The PvP manager exists only inside a running game; a controller run on its own keeps the list alone.
    pvp::MultiplayerManager* manager = Manager();
    if (manager) manager->SetPlayerRank(rank);
    if (success) {
        _isPlayerOnRank = rank > 0;
        bool first = true;
        for (const leaderboards::RankedPlayer& player : players) {
            if (std::exchange(first, false)) {
                const int next = static_cast<int>(_listRank.size()) + 1;
                if (player.rank != next) _listRank.insert_or_assign(std::to_string(next), std::nullopt);
            }
            _listRank.insert_or_assign(std::to_string(player.rank), pvp::PvpRankData::FromRankedPlayer(player));
        }
    }
    const auto own = _listRank.find(std::to_string(rank));
    if (own != _listRank.end() && own->second && manager) manager->Player().SetPvpScore(own->second->score);
}

}  // namespace karvex::clans
