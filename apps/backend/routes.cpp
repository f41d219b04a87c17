/*
 * Holds the route tables and runs the handler that a request names. Handlers work through Call,
 * which finds the session's player or match and queues pushes and later work in the outbox instead
 * of sending them itself. Failures leave as exceptions: Refusal carries a code for the asker, and
 * InvalidOperationError marks a wrong use by a handler.
 */
#include "backend/routes.h"

#include <algorithm>
#include <map>
#include <regex>

#include "base/files.h"

namespace karvex::backend {
namespace {

// Statics inside a function are built on its first call, so routes can be added even while other
// files' globals are being initialised.
std::map<std::string, Route>& Routes(Endpoint endpoint) {
    static std::map<std::string, Route> game;
    static std::map<std::string, Route> match;
    return endpoint == Endpoint::Match ? match : game;
}

std::vector<std::pair<std::regex, WebRoute>>& WebRoutes() {
    static std::vector<std::pair<std::regex, WebRoute>> routes;
    return routes;
}

}  // namespace

Player& Call::CurrentPlayer() const {
    Player* player = world.FindPlayer(session.userId);
    if (!player) throw Refusal("KVX-401", "session not authenticated");
    return *player;
}

// A session may still name a match that has since ended; that is refused just like having joined
// none.
Match& Call::CurrentMatch() const {
    Match* match = session.matchId.empty() ? nullptr : matches.Find(session.matchId);
    if (!match) throw Refusal("KVX-401", "no match joined");
    return *match;
}

Match& Call::JoinMatch(const std::string& matchId, const std::string& playerId) const {
    Match* match = matches.Find(matchId);
    if (!match) throw Refusal("KVX-404", "no such match");
    if (!match->Has(playerId)) throw Refusal("KVX-403", "not a player of the match");
    // The session changes only after both checks, so a refused join leaves the earlier match and
    // user in place.
    session.matchId = matchId;
    session.userId = playerId;
    return *match;
}

void Call::Push(const std::string& route, const JsonValue& body) const {
    outbox.pushes.push_back({Outbox::To::Asker, {}, route, body});
}

void Call::PushTo(const std::string& userId, const std::string& route, const JsonValue& body) const {
    outbox.pushes.push_back({Outbox::To::Player, userId, route, body});
}

void Call::PushToAll(const std::string& route, const JsonValue& body) const {
    outbox.pushes.push_back({Outbox::To::Everyone, {}, route, body});
}

void Call::PushToMatch(const std::string& matchId, const std::string& route, const JsonValue& body) const {
    if (endpoint != Endpoint::Match) throw InvalidOperationError("a match's players are on the match server");
    outbox.pushes.push_back({Outbox::To::Match, matchId, route, body});
}

void Call::After(double seconds, LaterWork work) const {
    outbox.later.push_back({seconds, std::move(work), {}});
}

void Call::AfterInMatch(double seconds, const std::string& matchId, LaterInMatch work) const {
    // Keeps the id and not a reference, because the match may end during the wait; the work is
    // then silently skipped.
    After(seconds, [matchId, work = std::move(work)](const Call& later) {
        if (Match* match = later.matches.Find(matchId)) work(later, *match);
    });
}

void Call::AnswerAfter(double seconds, LaterAnswer answer) const {
    // Work queued by After has an empty answer and does not count, so a request may queue plenty
    // of work but only one answer.
    const auto answering = std::ranges::find_if(outbox.later, [](const auto& later) { return bool(later.answer); });
    if (answering != outbox.later.end()) throw InvalidOperationError("a request has one answer");
    outbox.later.push_back({seconds, {}, std::move(answer)});
}

WebAnswer WebAnswer::Json(const JsonValue& json, int status) {
    return {status, json.Dump(), "application/json"};
}

// The first handler of a name stays; adding the name again returns false and changes nothing.
bool AddRoute(const std::string& route, Route handler) {
    return Routes(Endpoint::Game).emplace(route, handler).second;
}

bool AddMatchRoute(const std::string& route, Route handler) {
    return Routes(Endpoint::Match).emplace(route, handler).second;
}

// Patterns are tried in the order they were added and the first match wins, so a narrow one must
// be added before a broad one that covers it.
bool AddWebRoute(const std::string& pattern, WebRoute handler) {
    WebRoutes().emplace_back(std::regex(pattern), handler);
    return true;
}

std::vector<std::string> RouteNames(Endpoint endpoint) {
    std::vector<std::string> names;
    for (const auto& [name, handler] : Routes(endpoint)) names.push_back(name);
    return names;
}

JsonValue RunRoute(const std::string& route, const Call& call) {
    const auto& routes = Routes(call.endpoint);
    if (const auto handler = routes.find(route); handler != routes.end()) return Success(handler->second(call));
    // Without a handler, a game route may still be answered from a content file of its name; match
    // routes have no such fallback.
    if (call.endpoint == Endpoint::Game && IsSafeFileName(route)) {
        const JsonValue fixed = call.world.Content("backend/answers/" + route + ".json");
        if (!fixed.IsNull()) return Success(fixed);
    }
    throw Refusal("KVX-404", "no such route: " + route);
}

WebAnswer RunWebRoute(World& world, const Request& request) {
    for (const auto& [pattern, handler] : WebRoutes()) {
        if (std::smatch match; std::regex_match(request.route, match, pattern)) {
            // Element 0 is the whole route, so the handler gets just the captured groups:
            // "/item/(.+)" on "/item/7" passes "7".
            return handler({world, request, {match.begin() + 1, match.end()}});
        }
    }
    throw Refusal("KVX-404", "no such route: " + request.route);
}

JsonValue Success(const JsonValue& members) {
    JsonValue answer = JsonValue::Object({{"code", "KVX-200"}, {"msg", ""}});
    // A handler that returns something other than an object, such as null, still yields a plain
    // success with code and msg.
    if (members.IsObject()) answer.Merge(members);
    return answer;
}

}  // namespace karvex::backend
