#include "game/clans/service/clan_rank_controller.h"

#include <utility>

#include "base/guard.h"
#include "game/clans/service/clans_interactor.h"

namespace karvex::clans {

void ClanRankController::FetchClanRanking() {
    _rankList.clear();
    if (!_clansInteractor) {
        OnClanRankListFetchFinished(_rankList);
        return;
    }
    const std::string clanId = _clansInteractor->ClanPlayer().Clan().id;
    _clansInteractor->Client().GetTop(clanId, RankingType(),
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
    _clansInteractor->Client().GetRank(clanId, RankingType(),
                                       Guard(this, [this](bool found, std::vector<ClanRankInfo> around, int ownRank) {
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
            // A first row that the top already held follows it: there is no gap to mark.
            const bool overlaps = _rankList.contains(key);
            _rankList.insert_or_assign(key, std::move(row));
            if (std::exchange(first, false) && !overlaps) {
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

std::string TournamentRankController::RankingType() const {
    return GetDependency() ? ClansClient::GetTournamentType() : "tournament";
}

}  // namespace karvex::clans
