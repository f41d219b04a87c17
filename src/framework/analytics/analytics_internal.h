#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "base/ordered_map.h"
#include "framework/analytics/analytics_data.h"
#include "framework/analytics/catalog_message.h"
#include "framework/analytics/logger_registry.h"
#include "framework/analytics/loggers/zirel_analytics_logger.h"
#include "framework/platform/monitor.h"

namespace karvex::analytics {

/// The module's registry and distributor: the analytics-platform logger first, then the configured loggers, then
/// those added later, each event handed to all of them in that order.
class AnalyticsInternal {
public:
    using LoggerFactory = std::function<std::shared_ptr<IAnalyticsLogger>()>;

    /// Creates the analytics-platform logger and the configured loggers, each found by its name among the types.
    AnalyticsInternal(const std::vector<AnalyticsData::AnalyticsLogger>& availableLoggers,
                      const OrderedMap<std::string, LoggerFactory>& loggerTypes);

    /// Starts the analytics-platform logger with the module's settings, unless it already runs.
    void Initialize();
    /// As Initialize: the key always comes from the settings, so this one is not used.
    void Initialize(std::string_view apiKey);

    void LogEvent(std::string_view eventId, const TextParameters* parameters, bool oneTime);
    void LogEvent(const CatalogMessage* message, bool oneTime);
    /// Only the analytics-platform logger sees header modifiers.
    void SetHeaderModifier(std::string_view key, const Value& value);
    /// Refuses a second logger of a class.
    void AddLogger(std::shared_ptr<IAnalyticsLogger> loggerInstance);
    void RemoveLogger(const IAnalyticsLogger& loggerInstance);
    void RemoveAllLoggers();
    void LogMonitorEvent(std::string_view eventId, const platform::Monitor::Parameters& parameters);

    IZirel& Zirel() const { return *_zirel; }

private:
    void SetupLogger(const AnalyticsData::AnalyticsLogger& entry,
                     const OrderedMap<std::string, LoggerFactory>& loggerTypes);

    /// In registration order, which is the order every event is handed out in.
    LoggerList _loggers;
    /// The classes of the registered loggers, in the order they came: at most one logger of each.
    LoggerTypes _loggersTypes;
    std::optional<platform::Monitor> _monitor;
    std::shared_ptr<IZirel> _zirel;
    const TextParameters _emptyDictionary;
    /// An event that a logger sends while another goes round waits for that one.
    EventRounds _rounds;
};

}  // namespace karvex::analytics
