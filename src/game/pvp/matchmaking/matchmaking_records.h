#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/json.h"

namespace karvex::pvp {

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

/// The body of the waiting push: the server's hint of the wait.
struct MatchWaiting {
    int expectedTimeout = 0;

    static MatchWaiting FromJson(const JsonValue& push);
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

/// A matchmaker started without what it needs. Nothing raises it: the matchmaker is always given its handler.
class DependenciesNotMetException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The matchmaking events as an older server sent them. Nothing builds them: the pushes are read as `MatchFoundPush`
/// and the find-match answer as `WaitingForMatchResponse`.
struct MatchFoundEventArgs {
    std::string playerId;
    std::string enemyPlayerId;
    std::string matchId;
    std::string enemyName;
    int enemyScore = 0;
    bool host = false;
    int elo = 0;
    int enemyElo = 0;
    int enemyRank = 0;
};

struct MatchFoundEvent {
    std::string type;
    MatchFoundEventArgs args;
};

struct WaitingForMatchEvent {
    std::string type;
    WaitingForMatchResponse args;
};

/// Spells "{prefix}.{message}" for the matchmaking messages. The matchmaker's own routes come from
/// `MatchmakingHandler`, which names the server and the handler as well.
struct MatchmakingRoutesBuilder {
    std::string prefix;

    std::string BuildMatchMakingMessage(std::string_view msg) const;
    std::string BuildRemovedFromQueue() const { return BuildMatchMakingMessage("removedFromQueue"); }
    std::string BuildCancel() const { return BuildMatchMakingMessage("cancel"); }
    std::string BuildWaitingForMatch() const { return BuildMatchMakingMessage("waitingForMatch"); }
    std::string BuildMatchFound() const { return BuildMatchMakingMessage("matchFound"); }
    std::string BuildTimeout() const { return BuildMatchMakingMessage("timeout"); }
    std::string BuildAnalyzed() const { return BuildMatchMakingMessage("analyzed"); }
};

}  // namespace karvex::pvp
