#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "framework/analytics/analytics_logger.h"

namespace karvex::analytics {

/// The loggers in the order of their registration, which is the order every event is handed out in.
using LoggerList = std::vector<std::shared_ptr<IAnalyticsLogger>>;
/// The classes of the registered loggers, in the order they came: at most one logger of each.
using LoggerTypes = std::vector<const std::type_info*>;

// The steps on a pair of those lists, which the shared registry and the analytics module each keep.
namespace logger_lists {

bool HoldsType(const LoggerTypes& types, const std::type_info& type);
/// Refuses an empty pointer and a second logger of a class.
void Add(LoggerList& loggers, LoggerTypes& types, std::shared_ptr<IAnalyticsLogger> logger);
/// A logger that was refused frees nothing: its class stays taken by the one registered.
void Remove(LoggerList& loggers, LoggerTypes& types, const IAnalyticsLogger& logger);
void RemoveAll(LoggerList& loggers, LoggerTypes& types);
/// The classes, joined by ", ".
std::string Names(const LoggerTypes& types);
/// Hands the event to each logger of the list as it stands; one that throws loses only its own copy.
void Distribute(const LoggerList& loggers, std::string_view eventId, const TextParameters& parameters, bool oneTime);

}  // namespace logger_lists

/// Hands out events a round at a time: an event sent while one goes round, as a logger may send in answer, waits until
/// that one has reached every logger, and a chain of answers ends after a few rounds instead of never.
class EventRounds {
public:
    using Distributor = std::function<void(std::string_view eventId, const TextParameters& parameters, bool oneTime)>;

    void LogEvent(std::string_view eventId, const TextParameters& parameters, bool oneTime,
                  const Distributor& distribute);

private:
    /// One event that a logger sent while another went round, waiting for that one to finish.
    struct WaitingEvent {
        std::string id;
        TextParameters parameters;
        bool oneTime;
        int depth;
    };

    std::deque<WaitingEvent> _waiting;
    /// 0 at rest, 1 while a sender's event is handed out, 2 for one that a logger sent in answer, and so on.
    int _depth = 0;
};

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
    LoggerList _loggers;
    LoggerTypes _loggersTypes;
    EventRounds _rounds;
};

}  // namespace karvex::analytics
