#include "game/metagame/core/critical_routes.h"

#include <set>

#include "engine/scene/global.h"

namespace karvex::metagame {
namespace {

Global<std::set<std::string>> criticalRoutes;

}  // namespace

void CriticalRoutesTable::AddCriticalActions(const net::RouteBuilder& routeBuilder,
                                             std::initializer_list<std::string_view> actions) {
    for (const std::string_view action : actions) criticalRoutes->insert(routeBuilder.RouteForAction(action));
}

void CriticalRoutesTable::AddCriticalRoutes(std::initializer_list<std::string_view> routes) {
    for (const std::string_view route : routes) criticalRoutes->emplace(route);
}

bool CriticalRoutesTable::IsCriticalRoute(const std::string& route) {
    return criticalRoutes->contains(route);
}

}  // namespace karvex::metagame
