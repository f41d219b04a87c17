#pragma once

#include <functional>
#include <string>
#include <vector>

#include "backend/matches.h"
#include "backend/script.h"
#include "backend/world.h"
#include "base/errors.h"

namespace karvex::backend {

/// Thrown by a route to answer with an error. "KVX-404" is status 404 on the web.
class Refusal : public Error {
public:
    /// The metadata, an object of texts, goes with the error as the server's own errors carry theirs.
    Refusal(std::string code, const std::string& message, JsonValue metadata = {})
        : Error(message), _code(std::move(code)), _metadata(std::move(metadata)) {}

    const std::string& Code() const { return _code; }
    const JsonValue& Metadata() const { return _metadata; }

private:
    std::string _code;
    JsonValue _metadata;
};

/// The stand-in's two sockets: the game server's and the match server's. They speak the same frames, each with its own
/// routes.
enum class Endpoint { Game, Match };

/// One connection to the game server or to the match server.
struct Session {
    /// Empty until authenticated on the game server, or until a match is joined on the match server.
    std::string userId;
    /// The device that the game named on authenticating ("fiu"); game server only.
    std::string deviceId;
    /// The match joined; match server only.
    std::string matchId;
};

struct Call;

/// Work for later, with the world as it is then. Its `session` is the asker's, and its pushes to "itself" go to the
/// asker's connection, if that is still open.
using LaterWork = std::function<void(const Call& later)>;
/// Likewise, and what it returns is the answer to the request that scheduled it.
using LaterAnswer = std::function<JsonValue(const Call& later)>;
class Match;
/// Work for later in one match, which is dropped if the match has ended by then.
using LaterInMatch = std::function<void(const Call& later, Match& match)>;

/// What a route asks of the sockets besides its answer. The socket loop carries it out once the route has returned: the
/// answer goes first, then the pushes, in the order they were asked.
struct Outbox {
    enum class To { Asker, Player, Everyone, Match };

    struct Push {
        To to = To::Asker;
        /// The user id for `Player`, the match id for `Match`.
        std::string target;
        std::string route;
        JsonValue body;
    };

    struct Later {
        double seconds = 0;
        LaterWork work;
        LaterAnswer answer;  // set for the one that answers the request
    };

    std::vector<Push> pushes;
    std::vector<Later> later;
};

/// One request to the game server or to the match server, as a route sees it.
struct Call {
    World& world;
    Session& session;
    JsonValue body;
    Matches& matches;
    Outbox& outbox;
    Endpoint endpoint = Endpoint::Game;

    /// Refuses the request unless the session is authenticated.
    Player& CurrentPlayer() const;
    /// Refuses the request unless the session has joined a match that is still under way.
    Match& CurrentMatch() const;
    /// Makes this match-server session the player's in the match, or refuses when the match has ended or the player is
    /// not one of its players. Joining the same match again is allowed.
    Match& JoinMatch(const std::string& matchId, const std::string& playerId) const;

    /// Pushes on this call's socket, after the answer: to the connection that asked,
    void Push(const std::string& route, const JsonValue& body) const;
    /// to every connection of the player (by user id on the game server, by the id that joined on the match server),
    void PushTo(const std::string& userId, const std::string& route, const JsonValue& body) const;
    /// to every connection,
    void PushToAll(const std::string& route, const JsonValue& body) const;
    /// or, on the match server, to every connection that has joined the match.
    void PushToMatch(const std::string& matchId, const std::string& route, const JsonValue& body) const;

    /// Runs the work that many seconds later on the stand-in's clock. The socket loop keeps the time itself; a test
    /// that moves the clock calls `Backend::Update`.
    void After(double seconds, LaterWork work) const;
    /// The same for a match: the work runs only if the match is still under way then.
    void AfterInMatch(double seconds, const std::string& matchId, LaterInMatch work) const;
    /// Answers this request that many seconds later with what `answer` returns then (or with its refusal); what the
    /// route itself returns is dropped. A notification is never answered, but the work still runs.
    void AnswerAfter(double seconds, LaterAnswer answer) const;
};

/// Answers the members of the reply, to which "code" and "msg" are added; null will do for none.
using Route = JsonValue (*)(const Call& call);

/// One web request.
struct WebCall {
    World& world;
    const Request& request;
    /// What the groups of the route's pattern matched.
    std::vector<std::string> matches;
};

struct WebAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";

    static WebAnswer Json(const JsonValue& json, int status = 200);
};

using WebRoute = WebAnswer (*)(const WebCall& call);

bool AddRoute(const std::string& route, Route handler);
bool AddMatchRoute(const std::string& route, Route handler);
bool AddWebRoute(const std::string& pattern, WebRoute handler);
/// The routes that have code, of one endpoint, in order.
std::vector<std::string> RouteNames(Endpoint endpoint);

/// Runs the route of the call's endpoint. On the game server a route without code gives its fixed answer,
/// `content/backend/answers/<route>.json`; any other is refused.
JsonValue RunRoute(const std::string& route, const Call& call);
WebAnswer RunWebRoute(World& world, const Request& request);

/// The members with the code of success, unless they have a code of their own.
JsonValue Success(const JsonValue& members = {});

}  // namespace karvex::backend

/// In a source file: `KARVEX_ROUTE("metagame.playerHandler.levelUp", LevelUp);`
#define KARVEX_ROUTE(route, handler) \
    [[maybe_unused]] static const bool isRouted##handler = ::karvex::backend::AddRoute(route, handler)

/// In a source file: `KARVEX_MATCH_ROUTE("match.matchHandler.playerReady", PlayerReady);`
#define KARVEX_MATCH_ROUTE(route, handler) \
    [[maybe_unused]] static const bool isRouted##handler = ::karvex::backend::AddMatchRoute(route, handler)

/// The pattern is a regular expression over method and path: `KARVEX_WEB_ROUTE("GET /acc/([^/]+)/profiles", List);`
#define KARVEX_WEB_ROUTE(pattern, handler) \
    [[maybe_unused]] static const bool isRouted##handler = ::karvex::backend::AddWebRoute(pattern, handler)
