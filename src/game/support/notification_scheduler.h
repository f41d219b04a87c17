#pragma once

#include <string>
#include <vector>

#include "base/date_time.h"

namespace karvex::support {

struct SimpleNotification {
    std::string Title;
    std::string Message;
    DateTime FireTime;
    std::string AnalyticsId;
};

/// A feature that wants to remind the player while the game is not running.
class INotificationScheduler {
public:
    virtual ~INotificationScheduler() = default;

    virtual std::vector<SimpleNotification> Notifications() const = 0;
};

}  // namespace karvex::support
