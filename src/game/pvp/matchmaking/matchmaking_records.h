#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "base/json.h"

namespace karvex::pvp {

// The waiting push is read where it is heard, for its one number ("expectedTimeout"), so it has no record. What the
// matchmaking messages never needed is left out: a route formatter that nothing called (the handler spells the
// routes), an exception that nothing raised, and event records that nothing built.

/// The game server's word that a match was found: all its keys, and the match server's address.
struct MatchFoundPush {
    MatchFoundPush() = default;
    explicit MatchFoundPush(const JsonValue& push);

    JsonValue Args = JsonValue::Object();
    /// Empty when "host" is missing or null; none when it is not a text.
    std::optional<std::string> GameServerUrl;

    std::string MatchId() const { return Args["matchId"].AsString(); }
    /// A number's text form rounded to the nearest integer, 0 when it is none.
    int RoundedNumber(std::string_view key) const;
    double Number(std::string_view key) const;
};

/// The answer to a find-match request. An error answer reads as zeros.
struct WaitingForMatchResponse {
    double timeout = 0;
    float estimatedTimeout = 0;
    int respawnCost = 0;
    float currencyMultiplier = 0;

    static WaitingForMatchResponse FromJson(const JsonValue& answer);
};

/// The special bullets that a match-found push grants, by id.
struct AvailableSpecialBullets {
    std::map<std::string, int> specialBullets;

    static AvailableSpecialBullets FromJson(const JsonValue& push);
};

/// Joining a queue while a search is under way.
class InvalidStateToJoinException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace karvex::pvp
