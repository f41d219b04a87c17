#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "framework/net/socket/routes.h"

namespace karvex::metagame {

/// The routes that change what the player owns. When a queued request fails on one, the two sides no longer agree, so
/// the client reconnects and syncs. Handlers add theirs in their constructors.
class CriticalRoutesTable {
public:
    static void AddCriticalActions(const net::RouteBuilder& routeBuilder,
                                   std::initializer_list<std::string_view> actions);
    static void AddCriticalRoutes(std::span<const std::string> routes);
    static bool IsCriticalRoute(const std::string& route);
};

}  // namespace karvex::metagame
