#include "framework/platform/monitor.h"

#include <fmt/core.h>

#include <utility>

#include "engine/sdk/monitoring.h"

namespace karvex::platform {

Monitor::Monitor(std::string id, Parameters defaultParameters)
    : _id(std::move(id)), _defaultParameters(std::move(defaultParameters)) {}

void MonitoringAndroidBinding::LogEvent(std::string_view eventId,
                                        const OrderedMap<std::string, std::string>& parameters) {
    sdk::Properties sent;
    for (const auto& [key, value] : parameters) {
        if (!key.empty() && !value.empty()) sent.emplace_back(key, value);
    }
    // The monitoring service of the engine's SDK layer takes the event where a phone build hands it to its native
    // monitoring library. It needs no start of ours, and this engine has no editor to keep the event from.
    sdk::Get<sdk::Monitoring>().SendEvent(eventId, sent);
}

void Monitor::LogEvent(std::string_view eventId, const Parameters& parameters) const {
    Parameters merged = _defaultParameters;
    for (const auto& [key, value] : parameters) merged[key] = value;
    MonitoringAndroidBinding::LogEvent(fmt::format("{}.{}", _id, eventId), merged);
}

}  // namespace karvex::platform
