/*
 * Keeps one shared set of full route strings, filled by handlers and asked about by route. Actions
 * become routes through the handler's route builder before they are stored.
 */
#include "game/metagame/core/critical_routes.h"

#include <set>
#include <vector>

#include "engine/scene/global.h"

namespace karvex::metagame {
namespace {

Global<std::set<std::string>> criticalRoutes;

}  // namespace

void CriticalRoutesTable::AddCriticalActions(const net::RouteBuilder& routeBuilder,
                                             std::initializer_list<std::string_view> actions) {
    std::vector<std::string> routes;
    for (const std::string_view action : actions) routes.push_back(routeBuilder.RouteForAction(action));
    AddCriticalRoutes(routes);
}

// Adding a route twice leaves one entry, so a handler may be constructed again.
void CriticalRoutesTable::AddCriticalRoutes(std::span<const std::string> routes) {
    criticalRoutes->insert(routes.begin(), routes.end());
}

// Matches the whole route exactly, including case.
bool CriticalRoutesTable::IsCriticalRoute(const std::string& route) {
    return criticalRoutes->contains(route);
}

}  // namespace karvex::metagame
