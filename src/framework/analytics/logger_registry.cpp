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

namespace logger_lists {

bool HoldsType(const LoggerTypes& types, const std::type_info& type) {
    return std::ranges::any_of(types, [&](const std::type_info* held) { return *held == type; });
}

void Add(LoggerList& loggers, LoggerTypes& types, std::shared_ptr<IAnalyticsLogger> logger) {
    // A caller whose logger could not be made hands an empty pointer; there is no class to register it under.
    if (!logger) return;
    if (HoldsType(types, ClassOf(*logger))) {
        modules::AnalyticsHelper::LogWarning("Cannot add duplicate logger: {0}", NameOf(*logger));
        return;
    }
    types.push_back(&ClassOf(*logger));
    modules::AnalyticsHelper::Log("Logger {0} added.", NameOf(*logger));
    loggers.push_back(std::move(logger));
}

// A refused logger's class stays taken by the one registered, which would otherwise stay on beside a second of its
// class.
void Remove(LoggerList& loggers, LoggerTypes& types, const IAnalyticsLogger& logger) {
    if (const auto found = std::ranges::find_if(loggers, [&](const auto& other) { return other.get() == &logger; });
        found != loggers.end()) {
        std::erase_if(types, [&](const std::type_info* type) { return *type == ClassOf(logger); });
        loggers.erase(found);
    }
    modules::AnalyticsHelper::Log("Logger {0} removed.", NameOf(logger));
}

void RemoveAll(LoggerList& loggers, LoggerTypes& types) {
    for (const auto& logger : LoggerList(loggers)) Remove(loggers, types, *logger);
}

std::string Names(const LoggerTypes& types) {
    std::string names;
    for (const std::type_info* type : types) names += (names.empty() ? "" : ", ") + TypeName(*type);
    return names;
}

// A logger that throws loses only its own copy of the event: the loggers after it still receive it, and the sender
// never sees the failure, since nothing that goes wrong in analytics may stop the game code that reports. Thrown on,
// one broken logger would lose every later logger's copy and end a purchase or a mission. The module's own
// diagnostics write nothing, so the failure that this hides is left at debug level for whoever looks.
void Distribute(const LoggerList& loggers, std::string_view eventId, const TextParameters& parameters, bool oneTime) {
    const LoggerList round = loggers;
    for (const auto& logger : round) {
        // A logger removed by one before it while this event goes round no longer hears it.
        if (std::ranges::find(loggers, logger) == loggers.end()) continue;
        try {
            logger->LogEvent(eventId, parameters, oneTime);
        } catch (const std::exception& error) {
            Log::Debug("Analytics logger {} failed on {}: {}", NameOf(*logger), eventId, error.what());
        } catch (...) {
            Log::Debug("Analytics logger {} failed on {}", NameOf(*logger), eventId);
        }
    }
}

}  // namespace logger_lists

void EventRounds::LogEvent(std::string_view eventId, const TextParameters& parameters, bool oneTime,
                           const Distributor& distribute) {
    if (_depth > 0) {
        if (_depth < MaxDepth) _waiting.push_back({std::string(eventId), parameters, oneTime, _depth + 1});
        return;
    }
    _depth = 1;
    distribute(eventId, parameters, oneTime);
    while (!_waiting.empty()) {
        const WaitingEvent event = std::move(_waiting.front());
        _waiting.pop_front();
        _depth = event.depth;
        distribute(event.id, event.parameters, event.oneTime);
    }
    _depth = 0;
}

void LoggerRegistry::AddLogger(std::shared_ptr<IAnalyticsLogger> logger) {
    logger_lists::Add(_loggers, _loggersTypes, std::move(logger));
}

void LoggerRegistry::RemoveLogger(const IAnalyticsLogger& logger) {
    logger_lists::Remove(_loggers, _loggersTypes, logger);
}

void LoggerRegistry::RemoveAllLoggers() {
    logger_lists::RemoveAll(_loggers, _loggersTypes);
}

std::string LoggerRegistry::LoggerNames() const {
    return logger_lists::Names(_loggersTypes);
}

void LoggerRegistry::LogEvent(std::string_view eventId, const TextParameters& parameters, bool oneTime) {
    _rounds.LogEvent(eventId, parameters, oneTime, [this](std::string_view id, const TextParameters& texts, bool once) {
        logger_lists::Distribute(_loggers, id, texts, once);
    });
}

}  // namespace karvex::analytics
