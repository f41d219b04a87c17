/*
 * Passes each ranking question of PvP to the rankings handler, through the one template `Ask`,
 * which adds the arena's ranking kind. While no handler is set, `Ask` answers the callback itself
 * with an empty failure, so callers need no case of their own for it.
 */
#include "game/pvp/multiplayer_client.h"

#include <vector>

namespace karvex::pvp {
namespace {

using namespace leaderboards;

/// What a call answers while there is no handler to ask: a failure with nothing in it.
struct NoAnswer final : IGetPlayersResponse,
                        IGetPlayerMemberResponse,
                        IGetSquadsTopResponse,
                        IGetSquadsAroundResponse,
                        IGetSquadMemberResponse,
                        ISyncPlayerResponse {
    bool Success() const override { return false; }
    const std::vector<RankedPlayer>& RankedPlayers() const override { return players; }
    // Null, as is `CurrentSquad`, so a callback has to check before it reads the entry.
    const RankedPlayer* CurrentPlayer() const override { return nullptr; }
    const std::vector<RankedSquad>& TopSquads() const override { return squads; }
    const std::vector<RankedSquad>& RankedSquads() const override { return squads; }
    const RankedSquad* CurrentSquad() const override { return nullptr; }
    metagame::ServerResponseMsg ServerMsg() const override { return metagame::ServerResponseMsg::GENERIC_ERROR; }
    std::int32_t Score() const override { return 0; }
    std::int32_t Rank() const override { return -1; }

    // The getters return references to these two lists, and the answer is a temporary that ends
    // when the callback returns. A callback that needs them longer has to copy them.
    std::vector<RankedPlayer> players;
    std::vector<RankedSquad> squads;
};

// `Response` is named by the caller and has to be one of the bases of `NoAnswer`, or the fallback
// would not convert. A new kind of response is therefore added there first.
template <class Response, class Call>
void Ask(IPlayerRankingHandler* handler, Call call, IPlayerRankingHandler::Callback<Response> callback) {
    if (handler) {
        (handler->*call)(MultiplayerClient::Kind, std::move(callback));
        // The callback has been moved to the handler, which now owes the answer.
        return;
    }
    // Runs inside the caller's own call, so the caller must be ready for the answer before the
    // call returns.
    if (callback) callback(NoAnswer{});
}

}  // namespace

// The top and the around calls share a response type, so the compiler would not notice their
// handler methods being swapped, here or in the local pair.
void MultiplayerClient::GetGlobalTop(Callback<IGetPlayersResponse> callback) {
    Ask<IGetPlayersResponse>(_playerRankingHandler, &IPlayerRankingHandler::GetGlobalTop, std::move(callback));
}

void MultiplayerClient::GetGlobalAround(Callback<IGetPlayersResponse> callback) {
    Ask<IGetPlayersResponse>(_playerRankingHandler, &IPlayerRankingHandler::GetGlobalAround, std::move(callback));
}

void MultiplayerClient::GetGlobalMember(Callback<IGetPlayerMemberResponse> callback) {
    Ask<IGetPlayerMemberResponse>(_playerRankingHandler, &IPlayerRankingHandler::GetGlobalMember, std::move(callback));
}

void MultiplayerClient::GetLocalTop(Callback<IGetPlayersResponse> callback) {
    Ask<IGetPlayersResponse>(_playerRankingHandler, &IPlayerRankingHandler::GetLocalTop, std::move(callback));
}

void MultiplayerClient::GetLocalAround(Callback<IGetPlayersResponse> callback) {
    Ask<IGetPlayersResponse>(_playerRankingHandler, &IPlayerRankingHandler::GetLocalAround, std::move(callback));
}

void MultiplayerClient::GetLocalMember(Callback<IGetPlayerMemberResponse> callback) {
    Ask<IGetPlayerMemberResponse>(_playerRankingHandler, &IPlayerRankingHandler::GetLocalMember, std::move(callback));
}

void MultiplayerClient::GetSquadsTop(Callback<IGetSquadsTopResponse> callback) {
    Ask<IGetSquadsTopResponse>(_playerRankingHandler, &IPlayerRankingHandler::GetSquadsTop, std::move(callback));
}

void MultiplayerClient::GetSquadsAround(Callback<IGetSquadsAroundResponse> callback) {
    Ask<IGetSquadsAroundResponse>(_playerRankingHandler, &IPlayerRankingHandler::GetSquadsAround, std::move(callback));
}

void MultiplayerClient::GetSquadMember(Callback<IGetSquadMemberResponse> callback) {
    Ask<IGetSquadMemberResponse>(_playerRankingHandler, &IPlayerRankingHandler::GetSquadMember, std::move(callback));
}

void MultiplayerClient::SyncPlayer(Callback<ISyncPlayerResponse> callback) {
    Ask<ISyncPlayerResponse>(_playerRankingHandler, &IPlayerRankingHandler::SyncPlayer, std::move(callback));
}

}  // namespace karvex::pvp
