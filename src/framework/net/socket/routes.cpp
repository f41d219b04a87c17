/*
 * Joins the names with dots, unchecked, so an empty action leaves a trailing dot.
 */
#include "framework/net/socket/routes.h"

#include <fmt/core.h>

namespace karvex::net {

std::string RouteBuilder::RouteForAction(std::string_view action) const {
    return fmt::format("{}.{}.{}", _serverName, _handlerName, action);
}

}  // namespace karvex::net
