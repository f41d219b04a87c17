/*
 * Registers loggers and hands each event to them one round at a time. The constructor puts in the
 * Zirel logger, then the enabled configured ones; Initialize later starts the Zirel logger with
 * the settings read at that moment. A catalogue message is first turned into a name and a map of
 * texts, so both kinds of event take the same path through _rounds and Distribute. _loggers and
 * _loggersTypes describe one set and change together, through logger_lists.
 */
#include "framework/analytics/analytics_internal.h"

#include <fmt/core.h>

#include <exception>
#include <typeinfo>
#include <utility>

#include "base/type_name.h"
#include "framework/analytics/analytics_helper.h"
#include "framework/analytics/protobuf_zirel_parser.h"

namespace karvex::analytics {
AnalyticsInternal::AnalyticsInternal(const std::vector<AnalyticsData::AnalyticsLogger>& availableLoggers,
                                     const OrderedMap<std::string, LoggerFactory>& loggerTypes)
    : _zirel(std::make_shared<ZirelAnalyticsLogger>()) {
    // The list and _zirel share this logger, so taking it out of the list stops its events but
    // leaves Initialize and SetHeaderModifier working on it.
    AddLogger(_zirel);
    for (const AnalyticsData::AnalyticsLogger& entry : availableLoggers) {
        if (entry.Enable) SetupLogger(entry, loggerTypes);
    }
    modules::AnalyticsHelper::Log("SDK initialized. Available loggers: {0}", logger_lists::Names(_loggersTypes));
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
            // The cast looks at the object's real class, so it also catches an IZirel of another
            // class than ZirelAnalyticsLogger, which the one-per-class check in AddLogger would
            // let in.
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
    // typeid of a reference to a polymorphic object gives its real class, so the log names the
    // concrete logger, not IZirel.
    const IZirel& zirel = *_zirel;
    modules::AnalyticsHelper::Log("Initializing Zirel logger: {0}", TypeName(typeid(zirel)));
    const AnalyticsData& data = AnalyticsData::Data();
    _zirel->Initialize(data.ZirelAppKey(), data.ZirelEventThreshold(), data.ZirelUploadInterval(), false);
}

void AnalyticsInternal::Initialize(std::string_view /*apiKey*/) {
    Initialize();
}

// An event that a logger sends while it handles another waits for that one to reach every logger, so that no logger
// hears an answer before what it answers.
void AnalyticsInternal::LogEvent(std::string_view eventId, const TextParameters* parameters, bool oneTime) {
    // If a logger answers an event with another, and that with a third, the chain has depths 1, 2
    // and 3; depth 4 is still sent, and an answer to it is dropped.
    _rounds.LogEvent(eventId, parameters ? *parameters : _emptyDictionary, oneTime,
                     [this](std::string_view id, const TextParameters& texts, bool once) {
                         // Distribute gets the live list, not a copy, so that it can tell when a
                         // logger was removed during the round.
                         logger_lists::Distribute(_loggers, id, texts, once);
                     });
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
    logger_lists::Add(_loggers, _loggersTypes, std::move(loggerInstance));
}

// Matches by address: another instance of a registered class removes nothing from the lists.
void AnalyticsInternal::RemoveLogger(const IAnalyticsLogger& loggerInstance) {
    logger_lists::Remove(_loggers, _loggersTypes, loggerInstance);
}

void AnalyticsInternal::RemoveAllLoggers() {
    logger_lists::RemoveAll(_loggers, _loggersTypes);
}

void AnalyticsInternal::LogMonitorEvent(std::string_view eventId, const platform::Monitor::Parameters& parameters) {
    // Built by the first monitoring event, which may already come from SetupLogger inside the
    // constructor.
    if (!_monitor) _monitor.emplace("Analytics");
    _monitor->LogEvent(eventId, parameters);
}

}  // namespace karvex::analytics
