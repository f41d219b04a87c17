#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace karvex::analytics {

/// The lines of the event file, oldest first, over all launches: {"event", "parameters", "headers", ...}.
std::vector<JsonValue> LoggedEvents();
std::vector<JsonValue> LoggedEvents(std::string_view eventId);
std::vector<std::string> LoggedEventIds();

}  // namespace karvex::analytics
