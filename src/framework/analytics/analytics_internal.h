#pragma once

#include <cstdint>
#include <deque>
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

    /// One event that a logger sent while the module was handing out another, waiting for that one to go round.
    struct WaitingEvent {
        std::string id;
        TextParameters parameters;
        bool oneTime;
        int depth;
    };

    bool HoldsType(const std::type_info& type) const;
    void Distribute(std::string_view eventId, const TextParameters& parameters, bool oneTime) const;

    /// In registration order, which is the order every event is handed out in.
    std::vector<std::shared_ptr<IAnalyticsLogger>> _loggers;
    /// The classes of the registered loggers, in the order they came: at most one logger of each.
    std::vector<const std::type_info*> _loggersTypes;
    std::optional<platform::Monitor> _monitor;
    std::shared_ptr<IZirel> _zirel;
    const TextParameters _emptyDictionary;
    std::deque<WaitingEvent> _waiting;
    /// 0 at rest, 1 while a sender's event is handed out, 2 for one that a logger sent in answer, and so on.
    int _depth = 0;
};

}  // namespace karvex::analytics
