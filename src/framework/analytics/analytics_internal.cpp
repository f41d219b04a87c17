#include "framework/analytics/analytics_internal.h"

#include <fmt/core.h>

#include <algorithm>
#include <exception>
#include <typeinfo>
#include <utility>

#include "base/log.h"
#include "base/type_name.h"
#include "framework/analytics/analytics_helper.h"
#include "framework/analytics/protobuf_zirel_parser.h"

namespace karvex::analytics {
namespace {

/// Ends the chain when a logger answers every event with another.
constexpr int MaxDepth = 4;

}  // namespace

AnalyticsInternal::AnalyticsInternal(const std::vector<AnalyticsData::AnalyticsLogger>& availableLoggers,
                                     const OrderedMap<std::string, LoggerFactory>& loggerTypes)
    : _zirel(std::make_shared<ZirelAnalyticsLogger>()) {
    AddLogger(_zirel);
    for (const AnalyticsData::AnalyticsLogger& entry : availableLoggers) {
        if (entry.Enable) SetupLogger(entry, loggerTypes);
    }
    std::string names;
    for (const std::type_info* type : _loggersTypes) names += (names.empty() ? "" : ", ") + TypeName(*type);
    modules::AnalyticsHelper::Log("SDK initialized. Available loggers: {0}", names);
}

void AnalyticsInternal::SetupLogger(const AnalyticsData::AnalyticsLogger& entry,
                                    const OrderedMap<std::string, LoggerFactory>& loggerTypes) {
    const LoggerFactory* factory = loggerTypes.Find(entry.Logger);
    if (!factory) return modules::AnalyticsHelper::LogError("Logger type not found for {0}", entry.Logger);
    try {
        std::shared_ptr<IAnalyticsLogger> logger = (*factory)();
        if (!logger) {
            modules::AnalyticsHelper::LogError("Could not create logger instance from {0}", entry.Logger);
        } else if (dynamic_cast<IZirel*>(logger.get())) {
            modules::AnalyticsHelper::LogWarning("Cannot use multiple Zirel implementations. Will not add logger {0}",
                                                 entry.Logger);
        } else {
            AddLogger(std::move(logger));
        }
    } catch (const std::exception& error) {
        modules::AnalyticsHelper::LogError("SetupLoggers exception: {0}", error.what());
        LogMonitorEvent("faildToInstantiate", {{"logger", entry.Logger}});
        modules::AnalyticsHelper::LogError("Error while instantiating logger {0}", entry.Logger);
    }
}

void AnalyticsInternal::Initialize() {
    if (!_zirel) return modules::AnalyticsHelper::LogError("Zirel instance is null");
    if (_zirel->Initialized()) return modules::AnalyticsHelper::LogWarning("Zirel SDK already initialized");
    const IZirel& zirel = *_zirel;
    modules::AnalyticsHelper::Log("Initializing Zirel logger: {0}", TypeName(typeid(zirel)));
    const AnalyticsData& data = AnalyticsData::Data();
    _zirel->Initialize(data.ZirelAppKey(), data.ZirelEventThreshold(), data.ZirelUploadInterval(), false);
}

void AnalyticsInternal::Initialize(std::string_view /*apiKey*/) {
    Initialize();
}

// An event that a logger sends while it handles another waits for that one to reach every logger, so that no logger
// hears an answer before what it answers; a chain of answers ends after a few rounds instead of never.
void AnalyticsInternal::LogEvent(std::string_view eventId, const TextParameters* parameters, bool oneTime) {
    const TextParameters& texts = parameters ? *parameters : _emptyDictionary;
    if (_depth > 0) {
        if (_depth < MaxDepth) _waiting.push_back({std::string(eventId), texts, oneTime, _depth + 1});
        return;
    }
    _depth = 1;
    Distribute(eventId, texts, oneTime);
    while (!_waiting.empty()) {
        const WaitingEvent event = std::move(_waiting.front());
        _waiting.pop_front();
        _depth = event.depth;
        Distribute(event.id, event.parameters, event.oneTime);
    }
    _depth = 0;
}

// A logger that throws loses only its own copy of the event: the loggers after it still receive it, and the sender
// never sees the failure, since nothing that goes wrong in analytics may stop the game code that reports. Thrown on,
// one broken logger would lose every later logger's copy and end a purchase or a mission. The module's own
// diagnostics write nothing, so the failure is left at debug level for whoever looks.
void AnalyticsInternal::Distribute(std::string_view eventId, const TextParameters& parameters, bool oneTime) const {
    const auto loggers = _loggers;
    for (const auto& logger : loggers) {
        // A logger removed by one before it while this event goes round no longer hears it.
        if (std::ranges::find(_loggers, logger) == _loggers.end()) continue;
        const IAnalyticsLogger& each = *logger;
        try {
            logger->LogEvent(eventId, parameters, oneTime);
        } catch (const std::exception& error) {
            Log::Debug("Analytics logger {} failed on {}: {}", TypeName(typeid(each)), eventId, error.what());
        } catch (...) {
            Log::Debug("Analytics logger {} failed on {}", TypeName(typeid(each)), eventId);
        }
    }
}

void AnalyticsInternal::LogEvent(const CatalogMessage* message, bool oneTime) {
    if (!message) return modules::AnalyticsHelper::LogError("Proto message is null, skipping.");
    const TextParameters parameters = ProtobufZirelParser::ToStringMap(*message);
    LogEvent(ProtobufZirelParser::GetProtoName(*message), &parameters, oneTime);
}

// A header without a value has no text to send; it is dropped rather than sent as an empty header, which would
// clear one that the platform already holds.
void AnalyticsInternal::SetHeaderModifier(std::string_view key, const Value& value) {
    if (value.Text()) _zirel->SetHeaderModifier(key, *value.Text());
}

void AnalyticsInternal::AddLogger(std::shared_ptr<IAnalyticsLogger> loggerInstance) {
    // A caller whose logger could not be made hands an empty pointer; there is no class to register it under.
    if (!loggerInstance) return;
    const IAnalyticsLogger& logger = *loggerInstance;
    if (HoldsType(typeid(logger))) {
        modules::AnalyticsHelper::LogWarning("Cannot add duplicate logger: {0}", TypeName(typeid(logger)));
        return;
    }
    _loggers.push_back(std::move(loggerInstance));
    _loggersTypes.push_back(&typeid(logger));
    modules::AnalyticsHelper::Log("Logger {0} added.", TypeName(typeid(logger)));
}

bool AnalyticsInternal::HoldsType(const std::type_info& type) const {
    return std::ranges::any_of(_loggersTypes, [&](const std::type_info* held) { return *held == type; });
}

// A logger that was refused frees nothing: its class stays taken by the one registered, which would otherwise stay on
// beside a second of its class.
void AnalyticsInternal::RemoveLogger(const IAnalyticsLogger& loggerInstance) {
    if (const auto found =
            std::ranges::find_if(_loggers, [&](const auto& other) { return other.get() == &loggerInstance; });
        found != _loggers.end()) {
        std::erase_if(_loggersTypes, [&](const std::type_info* type) { return *type == typeid(loggerInstance); });
        _loggers.erase(found);
    }
    modules::AnalyticsHelper::Log("Logger {0} removed.", TypeName(typeid(loggerInstance)));
}

void AnalyticsInternal::RemoveAllLoggers() {
    for (const auto& logger : std::vector(_loggers)) RemoveLogger(*logger);
}

void AnalyticsInternal::LogMonitorEvent(std::string_view eventId, const platform::Monitor::Parameters& parameters) {
    if (!_monitor) _monitor.emplace("Analytics");
    _monitor->LogEvent(eventId, parameters);
}

}  // namespace karvex::analytics
