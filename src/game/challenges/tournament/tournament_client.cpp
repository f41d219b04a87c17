/*
 * Passes the tournament's ranking, prize and level calls on to the handlers held by the client,
 * and turns a missing handler into a failed answer through the caller's callback. The four ranking
 * queries ask for the same ranking kind and differ only in the handler method they reach. Prize
 * and level answers are adapted on the way back, so callers see the tournament's own reward type
 * and a level result that is never absent. Collecting a reward is the exception: it uses no
 * handler and reports success.
 */
#include "game/challenges/tournament/tournament_client.h"

#include "game/challenges/tournament/tournament_rewards.h"

namespace karvex::challenges {

KARVEX_COMPONENT(TournamentClient);

namespace {

/// What a ranking query answers while there is no rankings client.
struct NoPlayers final : leaderboards::IGetPlayersResponse,
                         leaderboards::IGetPlayerMemberResponse,
                         leaderboards::IGetSquadMemberResponse {
    // One type implements all three response interfaces, so the same temporary fits whichever
    // response a query's callback takes.
    bool Success() const override { return false; }
    const std::vector<leaderboards::RankedPlayer>& RankedPlayers() const override { return players; }
    const leaderboards::RankedPlayer* CurrentPlayer() const override { return nullptr; }
    const leaderboards::RankedSquad* CurrentSquad() const override { return nullptr; }

    // Kept as a member because the accessor returns a reference, which needs a list that outlives
    // the accessor's own call.
    std::vector<leaderboards::RankedPlayer> players;
};

}  // namespace

// The metagame initializer hands the handlers over at start-up; a call before then (or in a build without a game
// server) fails through its callback instead of dereferencing a handler that is not there.

void TournamentClient::GetGlobalTop(RankingCallback<leaderboards::IGetPlayersResponse> callback) {
    // The callback is moved only on the path that returns, so the fallback below still holds it.
    if (_playerRankingHandler) return _playerRankingHandler->GetGlobalTop(_tournamentKind, std::move(callback));
    // Runs before the query returns. The temporary answer dies when the callback ends, so a
    // callback must copy whatever it wants to keep.
    if (callback) callback(NoPlayers());
}

void TournamentClient::GetGlobalAround(RankingCallback<leaderboards::IGetPlayersResponse> callback) {
    if (_playerRankingHandler) return _playerRankingHandler->GetGlobalAround(_tournamentKind, std::move(callback));
    if (callback) callback(NoPlayers());
}

void TournamentClient::GetGlobalMember(RankingCallback<leaderboards::IGetPlayerMemberResponse> callback) {
    if (_playerRankingHandler) return _playerRankingHandler->GetGlobalMember(_tournamentKind, std::move(callback));
    if (callback) callback(NoPlayers());
}

void TournamentClient::GetSquadMember(RankingCallback<leaderboards::IGetSquadMemberResponse> callback) {
    if (_playerRankingHandler) return _playerRankingHandler->GetSquadMember(_tournamentKind, std::move(callback));
    if (callback) callback(NoPlayers());
}

void TournamentClient::GetRewards(const std::string& /*id*/, RewardsCallback callback) {
    if (!_prizeHandler) {
        if (callback) callback(false, false, std::nullopt);
        return;
    }
    // The lambda captures the callback alone and not the client, so an answer that arrives late
    // does not touch this component.
    _prizeHandler->Retrieve(_tournamentType, [callback = std::move(callback)](
                                                 bool success, const metagame::TournamentRewardResource& answer) {
        if (!callback) return;
        if (answer.Id.empty()) {
            // Success is passed on unchanged: true with no reward means the request worked and
            // there is no prize, so callers have to look at both values.
            callback(success, false, std::nullopt);
        } else {
            callback(success, false, TournamentRewardResource(answer));
        }
    });
}

void TournamentClient::CollectReward(const std::string& /*id*/, const std::string& /*rewardId*/,
                                     std::function<void(bool)> callback) {
    if (callback) callback(true);
}

void TournamentClient::StartLevel(std::function<void(bool)> callback) {
    if (!_zivazAruHandler) {
        if (callback) callback(false);
        return;
    }
    _zivazAruHandler->StartLevel(std::move(callback));
}

void TournamentClient::ReportLevelResult(int scoreDelta, int headshots, int kills, int roundType, bool won,
                                         const std::string& weaponId, ReportCallback callback) {
    if (!_zivazAruHandler) {
        if (callback) callback(false, {});
        return;
    }
    _zivazAruHandler->ReportLevelResult(
        scoreDelta, headshots, kills, roundType, won, weaponId,
        [callback = std::move(callback)](bool success, const std::optional<metagame::LevelRewards>& rewards) {
            // A missing rewards value becomes a default-made one, so a callback can read its
            // argument without checking. It refers to a temporary that lasts only for this call.
            if (callback) callback(success, rewards.value_or(metagame::LevelRewards()));
        });
}

}  // namespace karvex::challenges
