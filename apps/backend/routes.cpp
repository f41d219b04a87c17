#include "backend/routes.h"

#include <map>
#include <regex>

#include "base/files.h"

namespace karvex::backend {
namespace {

std::map<std::string, Route>& Routes() {
    static std::map<std::string, Route> routes;
    return routes;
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

WebAnswer WebAnswer::Json(const JsonValue& json, int status) {
    return {status, json.Dump(), "application/json"};
}

bool AddRoute(const std::string& route, Route handler) {
    return Routes().emplace(route, handler).second;
}

bool AddWebRoute(const std::string& pattern, WebRoute handler) {
    WebRoutes().emplace_back(std::regex(pattern), handler);
    return true;
}

JsonValue RunRoute(const std::string& route, const Call& call) {
    if (const auto handler = Routes().find(route); handler != Routes().end()) return Success(handler->second(call));
    if (IsSafeFileName(route)) {
        const JsonValue fixed = call.world.Content("backend/answers/" + route + ".json");
        if (!fixed.IsNull()) return Success(fixed);
    }
    throw Refusal("KVX-404", "no such route: " + route);
}

WebAnswer RunWebRoute(World& world, const Request& request) {
    for (const auto& [pattern, handler] : WebRoutes()) {
        if (std::smatch match; std::regex_match(request.route, match, pattern)) {
            return handler({world, request, {match.begin() + 1, match.end()}});
        }
    }
    throw Refusal("KVX-404", "no such route: " + request.route);
}

JsonValue Success(const JsonValue& members) {
    JsonValue answer = JsonValue::Object({{"code", "KVX-200"}, {"msg", ""}});
    if (members.IsObject()) answer.Merge(members);
    return answer;
}

}  // namespace karvex::backend
