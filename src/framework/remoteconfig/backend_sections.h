#pragma once

#include <string_view>

#include "base/json.h"
#include "base/signal.h"

namespace karvex::remoteconfig {

/// The configuration in force from the game server: a JSON object with one section for each feature.
/// Features read theirs through a BackendConfig record (typed_config.h).
class BackendSections {
public:
    /// Null when the server sent no such section.
    static JsonValue Section(std::string_view member);
    static void Publish(JsonValue sections);
    /// Raised by `Publish`, for typed records to read their sections again.
    static Signal<>& Refreshing();
};

}  // namespace karvex::remoteconfig
