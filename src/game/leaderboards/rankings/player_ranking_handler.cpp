/*
 * Sends ranking queries and score requests to the metagame server and turns its JSON answers into
 * results for callbacks. Each Get method picks a route, a scope and the extra status codes it
 * accepts, then goes through `Query`, which builds the request, reads the answer and wraps it in
 * an adapter. `SyncPlayer` and `AddPlayerToPodium` use `SendRequest` and handle their answers
 * themselves. Adapters that carry ranked records pass them through `RankingChinaCompliance` before
 * a callback can read them. A result lives only while its callback runs, so callers must copy what
 * they want to keep.
 */
#include "game/leaderboards/rankings/player_ranking_handler.h"

#include <initializer_list>
#include <memory>

#include "base/fields.h"
#include "base/log.h"
#include "framework/net/socket/json_adapter.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::leaderboards {
namespace {

// The requests, the answers and their adapters stay in this file, the cheat's two records among them (nested in the
// handler, below): callers see only the result interfaces.

using metagame::BasePayloadResponse;
using metagame::MetagameUtils;
using metagame::ServerResponseMsg;
using net::KarvexStatusCodes;

// The strings given to `fields` are the names in the JSON, so they must stay as the server expects
// them even if a member is renamed.
struct RankingsHandlerRequest {
    std::string kind;
    std::string scope;

    void Describe(Fields& fields) {
        fields("kind", kind);
        fields("scope", scope);
    }
};

/// The local player's score and rank alone: the same two members as a query's.
struct PlayerScoreAndRankRequest {
    std::string kind;
    std::string scope;

    void Describe(Fields& fields) {
        fields("kind", kind);
        fields("scope", scope);
    }
};

// The answer to the top and around queries for players. The base part is described first and
// carries the code and message that `Query` checks. `player` is optional, so an answer without the
// local player's own record differs from one with a zeroed record.
struct PlayersResponse : BasePayloadResponse {
    std::vector<RankedPlayer> rankedPlayers;
    std::optional<RankedPlayer> player;

    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("rankedPlayers", rankedPlayers);
        fields("player", player);
    }
};

// Serves both the member queries and `SyncPlayer`, which takes just the score and rank from it.
struct PlayerMemberResponse : BasePayloadResponse {
    std::optional<RankedPlayer> player;

    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("player", player);
    }
};

// The JSON says clan where the result interfaces say squad; the adapters below are where the name
// changes.
struct SquadsTopResponse : BasePayloadResponse {
    std::vector<RankedSquad> rankedClans;

    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("rankedClans", rankedClans);
    }
};

struct SquadsAroundResponse : BasePayloadResponse {
    std::vector<RankedSquad> rankedClans;
    std::optional<RankedSquad> clan;

    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("rankedClans", rankedClans);
        fields("clan", clan);
    }
};

struct SquadMemberResponse : BasePayloadResponse {
    std::optional<RankedSquad> clan;

    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("clan", clan);
    }
};

// Gives a null pointer for an empty optional. The pointer leads into the optional itself, so it
// holds only as long as the adapter that owns the answer.
template <class T>
const T* PointerOf(const std::optional<T>& value) {
    return value ? &*value : nullptr;
}

class PlayersResponseAdapter final : public IGetPlayersResponse {
public:
    PlayersResponseAdapter(bool success, PlayersResponse answer) : _success(success), _answer(std::move(answer)) {
        // Changes the records in place, in the list and in the player's own entry alike. The local
        // player may stand in both, and each is a separate copy that needs the step.
        for (RankedPlayer& player : _answer.rankedPlayers) RankingChinaCompliance::ApplyToPlayer(&player);
        if (_answer.player) RankingChinaCompliance::ApplyToPlayer(&*_answer.player);
    }
    bool Success() const override { return _success; }
    const std::vector<RankedPlayer>& RankedPlayers() const override { return _answer.rankedPlayers; }
    const RankedPlayer* CurrentPlayer() const override { return PointerOf(_answer.player); }

private:
    bool _success;
    PlayersResponse _answer;
};

class PlayerMemberResponseAdapter final : public IGetPlayerMemberResponse {
public:
    PlayerMemberResponseAdapter(bool success, PlayerMemberResponse answer)
        : _success(success), _answer(std::move(answer)) {
        // An answer without a record skips the step, since an empty optional must not be
        // dereferenced; `CurrentPlayer` then returns null.
        if (_answer.player) RankingChinaCompliance::ApplyToPlayer(&*_answer.player);
    }
    bool Success() const override { return _success; }
    const RankedPlayer* CurrentPlayer() const override { return PointerOf(_answer.player); }

private:
    bool _success;
    PlayerMemberResponse _answer;
};

class SquadsTopResponseAdapter final : public IGetSquadsTopResponse {
public:
    SquadsTopResponseAdapter(bool success, SquadsTopResponse answer) : _success(success), _answer(std::move(answer)) {
        // Done once on construction, so the accessors can hand out the list by reference without
        // any further work.
        for (RankedSquad& squad : _answer.rankedClans) RankingChinaCompliance::ApplyToSquad(&squad);
    }
    bool Success() const override { return _success; }
    const std::vector<RankedSquad>& TopSquads() const override { return _answer.rankedClans; }

private:
    bool _success;
    SquadsTopResponse _answer;
};

class SquadsAroundResponseAdapter final : public IGetSquadsAroundResponse {
public:
    SquadsAroundResponseAdapter(bool success, SquadsAroundResponse answer)
        : _success(success), _answer(std::move(answer)) {
        for (RankedSquad& squad : _answer.rankedClans) RankingChinaCompliance::ApplyToSquad(&squad);
        // The squad's own entry is stored apart from the list, so it is treated separately.
        if (_answer.clan) RankingChinaCompliance::ApplyToSquad(&*_answer.clan);
    }
    bool Success() const override { return _success; }
    const std::vector<RankedSquad>& RankedSquads() const override { return _answer.rankedClans; }
    const RankedSquad* CurrentSquad() const override { return PointerOf(_answer.clan); }

private:
    bool _success;
    SquadsAroundResponse _answer;
};

class SquadMemberResponseAdapter final : public IGetSquadMemberResponse {
public:
    SquadMemberResponseAdapter(bool success, SquadMemberResponse answer)
        : _success(success), _answer(std::move(answer)) {
        if (_answer.clan) RankingChinaCompliance::ApplyToSquad(&*_answer.clan);
    }
    bool Success() const override { return _success; }
    const RankedSquad* CurrentSquad() const override { return PointerOf(_answer.clan); }

private:
    bool _success;
    SquadMemberResponse _answer;
};

// Copies two numbers out of the answer and keeps no reference to it. No name or other part of the
// record is passed on, and a caller tells failure from a real score of 0 by `ServerMsg` or by the
// rank of -1.
class PlayerScoreAndRankResponseAdapter final : public ISyncPlayerResponse {
public:
    static constexpr std::int32_t errorScore = 0;
    static constexpr std::int32_t errorRank = -1;

    PlayerScoreAndRankResponseAdapter(ServerResponseMsg serverMsg, const PlayerMemberResponse& answer)
        : _serverMsg(serverMsg) {
        // A failed answer, or one without the player's record, keeps the error score and rank.
        if (serverMsg != ServerResponseMsg::SUCCESS || !answer.player) return;
        _score = answer.player->score;
        _rank = answer.player->rank;
    }
    ServerResponseMsg ServerMsg() const override { return _serverMsg; }
    std::int32_t Score() const override { return _score; }
    std::int32_t Rank() const override { return _rank; }

private:
    ServerResponseMsg _serverMsg;
    std::int32_t _score = errorScore;
    std::int32_t _rank = errorRank;
};

constexpr std::string_view CodeNotFound = KarvexStatusCodes::CodeNotFound;

/// Sends one query outside the queue and hands its callback the adapter built from the answer.
template <class Answer, class Adapter, class Result>
void Query(metagame::IMetagameCommunication& communication, std::string_view action, RankingKind kind,
           std::string_view scope, std::initializer_list<std::string_view> extraCodes,
           IPlayerRankingHandler::Callback<Result> callback) {
    const RankingsHandlerRequest request{std::string(PlayerRankingHandler::KindText(kind)), std::string(scope)};
    // The array behind an `initializer_list` may be gone when the answer arrives, so the codes are
    // copied into a vector that the handler owns. The vector holds views, not strings: pass only
    // codes whose text lives on, such as constants.
    std::vector<std::string_view> accepted(extraCodes);
    communication.SendRequestParallel(
        PlayerRankingHandler::RouteBuilder.RouteForAction(action), net::JsonObjectInterfaceAdapter::FromClass(request),
        [accepted = std::move(accepted), callback = std::move(callback)](const JsonValue& json) {
            auto answer = net::JsonObjectInterfaceAdapter::ToClass<Answer>(json);
            // An accepted extra code turns an answer that is no plain success into one. For
            // example, a squad query answered with `CodePlayerHasNoClan` reports `Success()` as
            // true and logs no warning.
            bool success = KarvexStatusCodes::IsSuccess(answer.code);
            for (const std::string_view extra : accepted) success = success || answer.code == extra;
            if (!success) Log::Warning("PlayerRankingHandler Error: " + answer.msg);
            // Comes after the code and message have been read, because the answer is moved into
            // the adapter here. The callback gets a result after a failure too, and has to look at
            // `Success()`.
            const Adapter result(success, std::move(answer));
            // An empty callback would throw when called: a caller that wants no answer passes none.
            if (callback) callback(result);
        });
}

}  // namespace

PlayerRankingHandler::PlayerRankingHandler(metagame::IMetagameCommunication& communication)
    : _communication(communication) {}

std::string_view PlayerRankingHandler::KindText(RankingKind kind) {
    // Every kind other than `PvP` is sent as `kindZaru`, so a new kind needs its own case here.
    return kind == RankingKind::PvP ? kindPvP : kindZaru;
}

void PlayerRankingHandler::GetGlobalTop(RankingKind kind, Callback<IGetPlayersResponse> callback) {
    // Not found is accepted here, so such an answer reaches the callback as a success with
    // whatever players it carried.
    Query<PlayersResponse, PlayersResponseAdapter>(_communication, topRoute, kind, scopeGlobal, {CodeNotFound},
                                                   std::move(callback));
}

void PlayerRankingHandler::GetGlobalAround(RankingKind kind, Callback<IGetPlayersResponse> callback) {
    // No extra codes: only what `IsSuccess` accepts counts as a success.
    Query<PlayersResponse, PlayersResponseAdapter>(_communication, aroundRoute, kind, scopeGlobal, {},
                                                   std::move(callback));
}

void PlayerRankingHandler::GetGlobalMember(RankingKind kind, Callback<IGetPlayerMemberResponse> callback) {
    // Uses the same route, kind and global scope as `SyncPlayer`, but returns the whole record.
    Query<PlayerMemberResponse, PlayerMemberResponseAdapter>(_communication, memberRoute, kind, scopeGlobal, {},
                                                             std::move(callback));
}

void PlayerRankingHandler::GetLocalTop(RankingKind kind, Callback<IGetPlayersResponse> callback) {
    // Differs from `GetGlobalTop` in its accepted codes as well as its scope: not found is not
    // added here.
    Query<PlayersResponse, PlayersResponseAdapter>(_communication, topRoute, kind, scopeLocal, {}, std::move(callback));
}

void PlayerRankingHandler::GetLocalAround(RankingKind kind, Callback<IGetPlayersResponse> callback) {
    Query<PlayersResponse, PlayersResponseAdapter>(_communication, aroundRoute, kind, scopeLocal, {},
                                                   std::move(callback));
}

void PlayerRankingHandler::GetLocalMember(RankingKind kind, Callback<IGetPlayerMemberResponse> callback) {
    Query<PlayerMemberResponse, PlayerMemberResponseAdapter>(_communication, memberRoute, kind, scopeLocal, {},
                                                             std::move(callback));
}

void PlayerRankingHandler::GetSquadsTop(RankingKind kind, Callback<IGetSquadsTopResponse> callback) {
    // A player without a squad is an ordinary case, so that code is accepted along with not found
    // in all three squad queries. The result may then hold no squads, and success alone does not
    // promise an entry.
    Query<SquadsTopResponse, SquadsTopResponseAdapter>(_communication, topRoute, kind, scopeSquad,
                                                       {CodeNotFound, CodePlayerHasNoClan}, std::move(callback));
}

void PlayerRankingHandler::GetSquadsAround(RankingKind kind, Callback<IGetSquadsAroundResponse> callback) {
    Query<SquadsAroundResponse, SquadsAroundResponseAdapter>(_communication, aroundRoute, kind, scopeSquad,
                                                             {CodeNotFound, CodePlayerHasNoClan}, std::move(callback));
}

void PlayerRankingHandler::GetSquadMember(RankingKind kind, Callback<IGetSquadMemberResponse> callback) {
    // `CurrentSquad` can be null even when `Success()` is true, as for a player without a squad.
    Query<SquadMemberResponse, SquadMemberResponseAdapter>(_communication, memberRoute, kind, scopeSquad,
                                                           {CodeNotFound, CodePlayerHasNoClan}, std::move(callback));
}

// Asks for the player's global record and reports a `ServerResponseMsg` in place of the yes or no
// of a query. On failure the callback still runs, with score 0 and rank -1.
void PlayerRankingHandler::SyncPlayer(RankingKind kind, Callback<ISyncPlayerResponse> callback) {
    const PlayerScoreAndRankRequest request{std::string(KindText(kind)), std::string(scopeGlobal)};
    _communication.SendRequest(
        RouteBuilder.RouteForAction(memberRoute), net::JsonObjectInterfaceAdapter::FromClass(request),
        [callback = std::move(callback)](const JsonValue& json) {
            const auto answer = net::JsonObjectInterfaceAdapter::ToClass<PlayerMemberResponse>(json);
            const ServerResponseMsg serverMsg = MetagameUtils::ServerResponseMsgFromStatusCode(answer.code);
            if (serverMsg != ServerResponseMsg::SUCCESS) Log::Warning("PlayerRankingHandler Error: " + answer.msg);
            const PlayerScoreAndRankResponseAdapter result(serverMsg, answer);
            // As for a query: an empty callback is not called.
            if (callback) callback(result);
        });
}

// Declared inside the handler and defined here, so the header need not show its members. One
// request changes the score of one user.
struct PlayerRankingHandler::IncrementScoresRequest {
    std::string kind;
    std::string userID;
    std::int32_t scoreDelta = 0;

    void Describe(Fields& fields) {
        fields("kind", kind);
        fields("userID", userID);
        fields("scoreDelta", scoreDelta);
    }
};

// Adds nothing to the base answer: only the code and message are read.
struct PlayerRankingHandler::IncrementScoresResponse : BasePayloadResponse {};

// Sends one request for each user, and the callback runs once for each success, not once at the
// end. With three users of whom one fails it runs twice; an empty map sends nothing and never
// calls it.
void PlayerRankingHandler::AddPlayerToPodium(const OrderedMap<std::string, std::int32_t>& scoreDeltaByUserId,
                                             std::function<void()> callback) {
    // The one handler is handed to every request, so the callback sits behind a shared pointer:
    // copies of the handler then call the same function object, which lives until the last of them
    // is gone.
    auto shared = std::make_shared<std::function<void()>>(std::move(callback));
    const metagame::ResponseHandler onAnswer = [shared](const JsonValue& json) {
        const auto answer = net::JsonObjectInterfaceAdapter::ToClass<IncrementScoresResponse>(json);
        if (MetagameUtils::ServerResponseMsgFromStatusCode(answer.code) != ServerResponseMsg::SUCCESS) {
            Log::Error("AddPlayerToPodium Error: " + answer.msg);
            // A failure ends only this user's answer; the other requests go on and may still call
            // the callback.
            return;
        }
        if (*shared) (*shared)();
    };
    for (const auto& [userId, delta] : scoreDeltaByUserId) {
        // The kind is fixed to `kindPvP`, so this method leaves the other ranking alone.
        const IncrementScoresRequest request{std::string(kindPvP), userId, delta};
        _communication.SendRequest(RouteBuilder.RouteForAction(incrementScoresCheatsRoute),
                                   net::JsonObjectInterfaceAdapter::FromClass(request), onAnswer);
    }
}

}  // namespace karvex::leaderboards
