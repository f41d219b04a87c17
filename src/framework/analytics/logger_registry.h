#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "framework/analytics/analytics_logger.h"

namespace karvex::analytics {

/// Hands each event to its loggers in the order of their registration. A logger may throw, add or remove loggers,
/// or send an event of its own, which waits until all have seen the current one.
class LoggerRegistry {
public:
    /// Refuses a second logger of a class.
    void AddLogger(std::shared_ptr<IAnalyticsLogger> logger);
    void RemoveLogger(const IAnalyticsLogger& logger);
    void RemoveAllLoggers();
    /// The loggers' classes, joined by ", ".
    std::string LoggerNames() const;

    void LogEvent(std::string_view eventId, const TextParameters& parameters, bool oneTime);

private:
    struct WaitingEvent {
        std::string id;
        TextParameters parameters;
        bool oneTime;
        int depth;
    };

    void Distribute(std::string_view eventId, const TextParameters& parameters, bool oneTime) const;

    std::vector<std::shared_ptr<IAnalyticsLogger>> _loggers;
    /// The classes of the registered loggers, in the order they came: at most one logger of each.
    std::vector<const std::type_info*> _loggersTypes;

    bool HoldsType(const std::type_info& type) const;
    std::deque<WaitingEvent> _waiting;
    /// 0 at rest, 1 while a sender's event is handed out, 2 for one that a logger sent in answer, and so on.
    int _depth = 0;
};

}  // namespace karvex::analytics
