#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/enum.h"
#include "base/fields.h"
#include "framework/core/utils/text_utils.h"
#include "game/metagame/core/handler.h"
#include "game/metagame/core/payloads.h"

namespace karvex::leaderboards {

// The rows, the boards and the "getLeaderboard" action that the power leaderboards and the legendary trophies one
// share on the wire. Each names its own records and handler over these.

/// Reads and writes one row of a leaderboard, whose JSON members are its field names: `Entry` holds `publicId`,
/// `name`, `clanId`, `clanName`, `clanEmblem`, `countryCode`, `score`, `currentLeague` and `position`.
template <class Entry>
void DescribeLeaderboardEntry(Fields& fields, Entry& entry) {
    fields("publicId", entry.publicId);
    fields("name", entry.name);
    fields("clanId", entry.clanId);
    fields("clanName", entry.clanName);
    fields("clanEmblem", entry.clanEmblem);
    fields("countryCode", entry.countryCode);
    fields("score", entry.score);
    fields("currentLeague", entry.currentLeague);
    fields("position", entry.position);
}

/// One board: its `Entry` rows in the server's order, and the local player's own entry.
template <class Entry>
struct ScopedLeaderboardPlayers {
    std::vector<Entry> players;
    std::optional<Entry> player;

    void Describe(Fields& fields) {
        fields("players", players);
        fields("player", player);
    }
};

/// The request and the answer of a leaderboard handler's "getLeaderboard", and its sending on the queued path.
/// `Self` is the handler over it, which holds the action's text as `getLeaderboardRoute`; the answer carries a
/// `Players` board, and the request names a `Kind` and a `Scope`.
template <class Self, class Kind, class Scope, class Players>
class ScopedLeaderboardsHandler {
public:
    struct GetLeaderboardRequest {
        std::string leaderboardKind;
        std::string leaderboardScope;

        void Describe(Fields& fields) {
            fields("leaderboardKind", leaderboardKind);
            fields("leaderboardScope", leaderboardScope);
        }
    };

    struct GetLeaderboardResponse : metagame::BasePayloadResponse {
        std::optional<Players> leaderboard;

        void Describe(Fields& fields) {
            BasePayloadResponse::Describe(fields);
            fields("leaderboard", leaderboard);
        }
    };

    /// Queued. A success answer goes to `callback`; any other to `failCallback`, without its code.
    void GetLeaderboard(Kind kind, Scope scope, std::function<void(const GetLeaderboardResponse&)> callback,
                        std::function<void()> failCallback) const {
        _sender.Send<GetLeaderboardResponse>(GetLeaderboardRequest{EnumToKey(kind), EnumToKey(scope)},
                                             Self::getLeaderboardRoute, std::move(callback), std::move(failCallback));
    }

    /// The value's name with its first letter in lower case, as the wire spells it.
    template <class E>
        requires std::is_enum_v<E>
    static std::string EnumToKey(E value) {
        return EnumToKey(EnumName(value));
    }
    static std::string EnumToKey(std::string_view name) { return core::KarvexUtils::ToLowerFirstChar(name); }
    static std::vector<Kind> GetLeaderboardKindValues() { return EnumValues<Kind>(); }

protected:
    ScopedLeaderboardsHandler(metagame::IMetagameCommunication& communication, net::RouteBuilder routeBuilder)
        : _sender(communication, routeBuilder) {}

    metagame::HandlerSender _sender;
};

}  // namespace karvex::leaderboards
