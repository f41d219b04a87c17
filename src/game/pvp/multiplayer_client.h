#pragma once

#include <memory>

#include "game/leaderboards/rankings/player_ranking_handler.h"

namespace karvex::metagame {
class PrizeHandler;
}

namespace karvex::pvp {

/// The arena's ranking as PvP asks for it: the top, the part around the player and the player's own entry,
/// worldwide, in the player's region and by squad. Every call answers its callback exactly once.
class AbstractMultiplayerClient {
public:
    template <class Response>
    using Callback = leaderboards::IPlayerRankingHandler::Callback<Response>;

    virtual ~AbstractMultiplayerClient() = default;

    virtual void GetGlobalTop(Callback<leaderboards::IGetPlayersResponse> callback) = 0;
    virtual void GetGlobalAround(Callback<leaderboards::IGetPlayersResponse> callback) = 0;
    virtual void GetGlobalMember(Callback<leaderboards::IGetPlayerMemberResponse> callback) = 0;
    virtual void GetLocalTop(Callback<leaderboards::IGetPlayersResponse> callback) = 0;
    virtual void GetLocalAround(Callback<leaderboards::IGetPlayersResponse> callback) = 0;
    virtual void GetLocalMember(Callback<leaderboards::IGetPlayerMemberResponse> callback) = 0;
    virtual void GetSquadsTop(Callback<leaderboards::IGetSquadsTopResponse> callback) = 0;
    virtual void GetSquadsAround(Callback<leaderboards::IGetSquadsAroundResponse> callback) = 0;
    virtual void GetSquadMember(Callback<leaderboards::IGetSquadMemberResponse> callback) = 0;
    /// The player's score and rank alone, through the request queue.
    virtual void SyncPlayer(Callback<leaderboards::ISyncPlayerResponse> callback) = 0;
};

/// The PvP manager's client: each call goes to the game's one rankings handler with the arena's ranking kind and
/// hands its answer on unchanged. Before the metagame has given it the handler it answers each call at once as a
/// failure.
class MultiplayerClient final : public AbstractMultiplayerClient {
public:
    /// The metagame's set-up gives it the one handler of the run.
    void SetPlayerRankingHandler(leaderboards::IPlayerRankingHandler* handler) { _playerRankingHandler = handler; }
    leaderboards::IPlayerRankingHandler* PlayerRankingHandler() const { return _playerRankingHandler; }
    /// The metagame's one prize handler of the run, which the tournament and the clans share.
    void SetPrizeHandler(std::shared_ptr<metagame::PrizeHandler> handler) { _prizeHandler = std::move(handler); }
    metagame::PrizeHandler* PrizeHandler() const { return _prizeHandler.get(); }

    void GetGlobalTop(Callback<leaderboards::IGetPlayersResponse> callback) override;
    void GetGlobalAround(Callback<leaderboards::IGetPlayersResponse> callback) override;
    void GetGlobalMember(Callback<leaderboards::IGetPlayerMemberResponse> callback) override;
    void GetLocalTop(Callback<leaderboards::IGetPlayersResponse> callback) override;
    void GetLocalAround(Callback<leaderboards::IGetPlayersResponse> callback) override;
    void GetLocalMember(Callback<leaderboards::IGetPlayerMemberResponse> callback) override;
    void GetSquadsTop(Callback<leaderboards::IGetSquadsTopResponse> callback) override;
    void GetSquadsAround(Callback<leaderboards::IGetSquadsAroundResponse> callback) override;
    void GetSquadMember(Callback<leaderboards::IGetSquadMemberResponse> callback) override;
    void SyncPlayer(Callback<leaderboards::ISyncPlayerResponse> callback) override;

    static constexpr leaderboards::RankingKind Kind = leaderboards::RankingKind::PvP;

private:
    leaderboards::IPlayerRankingHandler* _playerRankingHandler = nullptr;
    std::shared_ptr<metagame::PrizeHandler> _prizeHandler;
};

}  // namespace karvex::pvp
