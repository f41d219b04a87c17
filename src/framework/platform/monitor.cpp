#include "framework/platform/monitor.h"

#include <fmt/core.h>

#include <utility>

#include "engine/sdk/monitoring.h"

namespace karvex::platform {

Monitor::Monitor(std::string id, Parameters defaultParameters)
    : _id(std::move(id)), _defaultParameters(std::move(defaultParameters)) {}

void Monitor::LogEvent(std::string_view eventId, const Parameters& parameters) const {
    Parameters merged = _defaultParameters;
    for (const auto& [key, value] : parameters) merged[key] = value;

    sdk::Properties sent;
    for (const auto& [key, value] : merged) {
        if (!key.empty() && !value.empty()) sent.emplace_back(key, value);
    }
    // The monitoring service of the engine's SDK layer takes the event where a phone build hands it to its native
    // monitoring library.
    sdk::Get<sdk::Monitoring>().SendEvent(fmt::format("{}.{}", _id, eventId), sent);
}

}  // namespace karvex::platform
