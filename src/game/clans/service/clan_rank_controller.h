#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/signal.h"
#include "base/tracked.h"
#include "game/clans/model/clan_records.h"

namespace karvex::clans {

class ClansInteractor;

/// A clan ranking for the ranking screens: the top clans and those around the player's, in one list by rank (a rank
/// without a row marks the gap between them), and the rank of the player's clan.
class ClanRankController : public Tracked {
public:
    using RankList = std::map<int, std::optional<ClanRankInfo>>;

    /// With the list, also after failures.
    Signal<const RankList&> OnClanRankListFetchFinished;

    virtual ~ClanRankController() = default;

    void Inject(ClansInteractor& interactor) { _clansInteractor = &interactor; }
    ClansInteractor* GetDependency() const { return _clansInteractor; }
    /// "global" here; the PvP and tournament rankings name their own.
    virtual std::string RankingType() const { return "global"; }

    /// The top, then the clans around the player's.
    void FetchClanRanking();
    const RankList& ClanListRank() const { return _rankList; }
    int ClanRank() const { return _clanRank; }
    /// Whether the latest answer was a success.
    bool LastRequestSuccess() const { return _lastRequestSuccess; }

private:
    void OnTop(bool success, std::vector<ClanRankInfo> rows, int rank);
    void OnAround(bool success, std::vector<ClanRankInfo> rows, int rank);

    ClansInteractor* _clansInteractor = nullptr;
    RankList _rankList;
    int _clanRank = -1;
    bool _lastRequestSuccess = true;
};

/// The clan PvP ranking.
class MultiplayerRankController : public ClanRankController {
public:
    std::string RankingType() const override;
};

/// The clan zivaz-aru ranking of the tournament.
class TournamentRankController : public ClanRankController {
public:
    std::string RankingType() const override;
};

}  // namespace karvex::clans
