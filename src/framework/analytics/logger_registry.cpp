#include "framework/analytics/logger_registry.h"

#include <fmt/core.h>

#include <algorithm>
#include <exception>
#include <typeinfo>
#include <utility>

#include "base/log.h"
#include "base/type_name.h"
#include "framework/analytics/analytics_helper.h"

namespace karvex::analytics {
namespace {

/// Ends the chain when a logger answers every event with another.
constexpr int MaxDepth = 4;

const std::type_info& ClassOf(const IAnalyticsLogger& logger) {
    return typeid(logger);
}

std::string NameOf(const IAnalyticsLogger& logger) {
    return TypeName(ClassOf(logger));
}

}  // namespace

void LoggerRegistry::AddLogger(std::shared_ptr<IAnalyticsLogger> logger) {
    // A caller whose logger could not be made hands an empty pointer; there is no class to register it under.
    if (!logger) return;
    if (HoldsType(ClassOf(*logger))) {
        modules::AnalyticsHelper::LogWarning("Cannot add duplicate logger: {0}", NameOf(*logger));
        return;
    }
    _loggersTypes.push_back(&ClassOf(*logger));
    modules::AnalyticsHelper::Log("Logger {0} added.", NameOf(*logger));
    _loggers.push_back(std::move(logger));
}

bool LoggerRegistry::HoldsType(const std::type_info& type) const {
    return std::ranges::any_of(_loggersTypes, [&](const std::type_info* held) { return *held == type; });
}

// A logger that was refused frees nothing: its class stays taken by the one registered, which would otherwise stay on
// beside a second of its class.
void LoggerRegistry::RemoveLogger(const IAnalyticsLogger& logger) {
    if (const auto found = std::ranges::find_if(_loggers, [&](const auto& other) { return other.get() == &logger; });
        found != _loggers.end()) {
        std::erase_if(_loggersTypes, [&](const std::type_info* type) { return *type == ClassOf(logger); });
        _loggers.erase(found);
    }
    modules::AnalyticsHelper::Log("Logger {0} removed.", NameOf(logger));
}

void LoggerRegistry::RemoveAllLoggers() {
    for (const auto& logger : std::vector(_loggers)) RemoveLogger(*logger);
}

std::string LoggerRegistry::LoggerNames() const {
    std::string names;
    for (const std::type_info* type : _loggersTypes) names += (names.empty() ? "" : ", ") + TypeName(*type);
    return names;
}

// An event that a logger sends while it handles another waits for that one to reach every logger, so that no logger
// hears an answer before what it answers; a chain of answers ends after a few rounds instead of never.
void LoggerRegistry::LogEvent(std::string_view eventId, const TextParameters& parameters, bool oneTime) {
    if (_depth > 0) {
        if (_depth < MaxDepth) _waiting.push_back({std::string(eventId), parameters, oneTime, _depth + 1});
        return;
    }
    _depth = 1;
    Distribute(eventId, parameters, oneTime);
    while (!_waiting.empty()) {
        const WaitingEvent event = std::move(_waiting.front());
        _waiting.pop_front();
        _depth = event.depth;
        Distribute(event.id, event.parameters, event.oneTime);
    }
    _depth = 0;
}

// A logger that throws loses only its own copy of the event: the loggers after it still receive it, and the sender
// never sees the failure, since nothing that goes wrong in analytics may stop the game code that reports. The module's
// own diagnostics write nothing, so the failure that this hides is left at debug level for whoever looks.
void LoggerRegistry::Distribute(std::string_view eventId, const TextParameters& parameters, bool oneTime) const {
    const auto loggers = _loggers;
    for (const auto& logger : loggers) {
        // A logger removed by one before it while this event goes round no longer hears it.
        if (std::ranges::find(_loggers, logger) == _loggers.end()) continue;
        // A logger that fails costs neither the loggers after it their event nor the feature that reported it its
        // work: thrown on, one broken logger would lose every later logger's copy and end a purchase or a mission.
        try {
            logger->LogEvent(eventId, parameters, oneTime);
        } catch (const std::exception& error) {
            Log::Debug("Analytics logger {} failed on {}: {}", NameOf(*logger), eventId, error.what());
        } catch (...) {
            Log::Debug("Analytics logger {} failed on {}", NameOf(*logger), eventId);
        }
    }
}

}  // namespace karvex::analytics
