#pragma once

#include <string>
#include <vector>

#include "backend/script.h"
#include "backend/world.h"
#include "base/errors.h"

namespace karvex::backend {

/// Thrown by a route to answer with an error. "KVX-404" is status 404 on the web.
class Refusal : public Error {
public:
    Refusal(std::string code, const std::string& message) : Error(message), _code(std::move(code)) {}

    const std::string& Code() const { return _code; }

private:
    std::string _code;
};

/// One connection to the game server.
struct Session {
    std::string userId;  // empty until authenticated
};

/// One request to the game server.
struct Call {
    World& world;
    Session& session;
    JsonValue body;

    /// Refuses the request unless the session is authenticated.
    Player& CurrentPlayer() const;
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
bool AddWebRoute(const std::string& pattern, WebRoute handler);

/// Runs the route, or else gives its fixed answer, `content/backend/answers/<route>.json`; refuses any other.
JsonValue RunRoute(const std::string& route, const Call& call);
WebAnswer RunWebRoute(World& world, const Request& request);

/// The members with the code of success, unless they have a code of their own.
JsonValue Success(const JsonValue& members = {});

}  // namespace karvex::backend

/// In a source file: `KARVEX_ROUTE("metagame.playerHandler.levelUp", LevelUp);`
#define KARVEX_ROUTE(route, handler) \
    [[maybe_unused]] static const bool isRouted##handler = ::karvex::backend::AddRoute(route, handler)

/// The pattern is a regular expression over method and path: `KARVEX_WEB_ROUTE("GET /acc/([^/]+)/profiles", List);`
#define KARVEX_WEB_ROUTE(pattern, handler) \
    [[maybe_unused]] static const bool isRouted##handler = ::karvex::backend::AddWebRoute(pattern, handler)
