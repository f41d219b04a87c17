#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ordered_map.h"
#include "base/tracked.h"
#include "framework/net/socket/routes.h"
#include "game/leaderboards/rankings/ranked_records.h"
#include "game/metagame/core/payloads.h"

namespace karvex::metagame {
class IMetagameCommunication;
}

namespace karvex::leaderboards {

/// A page of players: the top of a ranking or the part around the local player.
class IGetPlayersResponse {
public:
    virtual ~IGetPlayersResponse() = default;
    virtual bool Success() const = 0;
    /// In the server's order; empty when the answer had none.
    virtual const std::vector<RankedPlayer>& RankedPlayers() const = 0;
    /// The local player's entry; null when the answer had none.
    virtual const RankedPlayer* CurrentPlayer() const = 0;
};

class IGetPlayerMemberResponse {
public:
    virtual ~IGetPlayerMemberResponse() = default;
    virtual bool Success() const = 0;
    virtual const RankedPlayer* CurrentPlayer() const = 0;
};

class IGetSquadsTopResponse {
public:
    virtual ~IGetSquadsTopResponse() = default;
    virtual bool Success() const = 0;
    virtual const std::vector<RankedSquad>& TopSquads() const = 0;
};

class IGetSquadsAroundResponse {
public:
    virtual ~IGetSquadsAroundResponse() = default;
    virtual bool Success() const = 0;
    virtual const std::vector<RankedSquad>& RankedSquads() const = 0;
    /// The local player's clan; null without one.
    virtual const RankedSquad* CurrentSquad() const = 0;
};

class IGetSquadMemberResponse {
public:
    virtual ~IGetSquadMemberResponse() = default;
    virtual bool Success() const = 0;
    virtual const RankedSquad* CurrentSquad() const = 0;
};

/// The local player's score and rank alone.
class ISyncPlayerResponse {
public:
    virtual ~ISyncPlayerResponse() = default;
    virtual metagame::ServerResponseMsg ServerMsg() const = 0;
    /// 0 unless the answer succeeded with the player's entry.
    virtual std::int32_t Score() const = 0;
    /// -1 unless the answer succeeded with the player's entry.
    virtual std::int32_t Rank() const = 0;
};

/// The arena and tournament rankings, worldwide, in the local region and by squad. Every call answers its callback
/// exactly once, on failure too; several may be under way at once and be answered in any order.
class IPlayerRankingHandler {
public:
    template <class Response>
    using Callback = std::function<void(const Response&)>;

    virtual ~IPlayerRankingHandler() = default;

    virtual void GetGlobalTop(RankingKind kind, Callback<IGetPlayersResponse> callback) = 0;
    virtual void GetGlobalAround(RankingKind kind, Callback<IGetPlayersResponse> callback) = 0;
    virtual void GetGlobalMember(RankingKind kind, Callback<IGetPlayerMemberResponse> callback) = 0;
    virtual void GetLocalTop(RankingKind kind, Callback<IGetPlayersResponse> callback) = 0;
    virtual void GetLocalAround(RankingKind kind, Callback<IGetPlayersResponse> callback) = 0;
    virtual void GetLocalMember(RankingKind kind, Callback<IGetPlayerMemberResponse> callback) = 0;
    virtual void GetSquadsTop(RankingKind kind, Callback<IGetSquadsTopResponse> callback) = 0;
    virtual void GetSquadsAround(RankingKind kind, Callback<IGetSquadsAroundResponse> callback) = 0;
    virtual void GetSquadMember(RankingKind kind, Callback<IGetSquadMemberResponse> callback) = 0;
    /// Through the request queue, unlike the rest.
    virtual void SyncPlayer(RankingKind kind, Callback<ISyncPlayerResponse> callback) = 0;
};

/// The game server's "rankingsHandler". It keeps nothing but its communication: no cache, no retry, no timer.
class PlayerRankingHandler final : public IPlayerRankingHandler, public Tracked {
public:
    static constexpr net::RouteBuilder RouteBuilder{"metagame", "rankingsHandler"};
    static constexpr std::string_view topRoute = "getTop";
    static constexpr std::string_view aroundRoute = "getAround";
    static constexpr std::string_view memberRoute = "getMember";
    static constexpr std::string_view kindPvP = "arena";
    static constexpr std::string_view kindZaru = "tournament";
    static constexpr std::string_view scopeGlobal = "global";
    static constexpr std::string_view scopeLocal = "local";
    static constexpr std::string_view scopeSquad = "clan";
    /// The server's code for a player without a clan.
    static constexpr std::string_view CodePlayerHasNoClan = "KVX-RNK-005";
    static constexpr std::string_view incrementScoresCheatsRoute = "incrementScores";

    explicit PlayerRankingHandler(metagame::IMetagameCommunication& communication);

    metagame::IMetagameCommunication& MetagameHandler() const { return _communication; }

    void GetGlobalTop(RankingKind kind, Callback<IGetPlayersResponse> callback) override;
    void GetGlobalAround(RankingKind kind, Callback<IGetPlayersResponse> callback) override;
    void GetGlobalMember(RankingKind kind, Callback<IGetPlayerMemberResponse> callback) override;
    void GetLocalTop(RankingKind kind, Callback<IGetPlayersResponse> callback) override;
    void GetLocalAround(RankingKind kind, Callback<IGetPlayersResponse> callback) override;
    void GetLocalMember(RankingKind kind, Callback<IGetPlayerMemberResponse> callback) override;
    void GetSquadsTop(RankingKind kind, Callback<IGetSquadsTopResponse> callback) override;
    void GetSquadsAround(RankingKind kind, Callback<IGetSquadsAroundResponse> callback) override;
    void GetSquadMember(RankingKind kind, Callback<IGetSquadMemberResponse> callback) override;
    void SyncPlayer(RankingKind kind, Callback<ISyncPlayerResponse> callback) override;

    /// A cheat of the test servers: adds to the arena scores of the players, one queued request each, in the map's
    /// order. The callback runs once for each request that succeeds.
    void AddPlayerToPodium(const OrderedMap<std::string, std::int32_t>& scoreDeltaByUserId,
                           std::function<void()> callback);

    /// "arena" for PvP; any other kind is the tournament's.
    static std::string_view KindText(RankingKind kind);

private:
    /// The cheat's request and its answer (a code and a message only), kept in the source file.
    struct IncrementScoresRequest;
    struct IncrementScoresResponse;

    metagame::IMetagameCommunication& _communication;
};

}  // namespace karvex::leaderboards
