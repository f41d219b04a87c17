#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/ordered_map.h"
#include "base/signal.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "game/clans/model/clan_records.h"
#include "game/menus/shell/dependent.h"
#include "game/pvp/legacy/pvp_rank_data.h"

namespace karvex::pvp {
class MultiplayerManager;
}

namespace karvex::clans {

class ClansInteractor;

/// A clan ranking for the ranking screens: the top clans and those around the player's, in one list by rank (a rank
/// without a row marks the gap between them), and the rank of the player's clan. A component of the screen that shows
/// the ranking; the clans service is injected.
class ClanRankController : public Component, public menus::IDependent<ClansInteractor> {
public:
    using RankList = std::map<int, std::optional<ClanRankInfo>>;

    /// With the list, also after failures.
    Signal<const RankList&> OnClanRankListFetchFinished;

    void Inject(ClansInteractor& interactor) override { _clansInteractor = &interactor; }
    ClansInteractor* GetDependency() const override { return _clansInteractor; }
    /// "global" here; the PvP and tournament rankings name their own.
    virtual std::string RankingType() const { return "global"; }

    /// The top, then the clans around the player's. Each step runs on the answer of the one before rather than in a
    /// routine that looks for it once a frame; the list, the rank and the event are the same. A routine needs an
    /// active object to run on, and the controllers sit on tabs that are often hidden while their ranking loads: on a
    /// hidden one it would never run, and the fetch, which must always end with its event, would never end. Run on
    /// the answers, it needs no object to run on, so none is taken and no routine is handed back; whoever waits for
    /// the ranking waits for the event.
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

/// The PvP rankings of the older arena: the clan ranking of the base, and the global player ranking (the top three and
/// the players around the local player, with a gap marker between them when they are apart).
class MultiplayerRankController : public ClanRankController {
public:
    /// Keyed by the rank position in decimal, in insertion order; an empty entry marks the gap. Not `ListRank`: that
    /// is the accessor's name, which a type of the class may not share.
    using RankList = OrderedMap<std::string, std::optional<pvp::PvpRankData>>;

    std::string RankingType() const override;

    /// Starts, on this component, the top request and then the around request, one step a frame; the caller may wait
    /// for the routine it answers.
    RoutineHandle FetchPlayersRank();
    const RankList& ListRank() const { return _listRank; }
    bool IsPlayerOnRank() const { return _isPlayerOnRank; }
    int CurrentRewardTier() const { return _currentRewardTier; }
    /// The points the player lacks for the next tier, as the server counts them in his own entry; 0 before.
    int PointsForNextReward() const { return _pointsForNextReward; }
    void SetPointsForNextReward(int points) { _pointsForNextReward = points; }
    /// The game's PvP manager; none without a game around the screen.
    static pvp::MultiplayerManager* Manager();

    /// Applies a top and an around answer to the list as a fetch does; for the fetch and its tests.
    void ApplyTop(bool success, const std::vector<leaderboards::RankedPlayer>& players);
    void ApplyAround(bool success, const std::vector<leaderboards::RankedPlayer>& players,
                     const leaderboards::RankedPlayer* currentPlayer);

private:
    Routine FetchPlayersRankRoutine();

    RankList _listRank;
    bool _isPlayerOnRank = false;
    int _currentRewardTier = -1;
    int _pointsForNextReward = 0;
};

}  // namespace karvex::clans
