#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "framework/core/logging/tag_logger.h"
#include "game/liveevents/model/live_event.h"
#include "game/support/notification_scheduler.h"

namespace karvex::liveevents {

/// The local notifications of live events: an event starts, an event is about to end, prizes wait.
class LiveEventsNotification final : public Tracked, public support::INotificationScheduler {
public:
    LiveEventsNotification(const core::TagLogger& logger, std::shared_ptr<LiveEvents> liveEvents)
        : _logger(logger.WithTags({"notifications"})), _liveEvents(std::move(liveEvents)) {}

    /// Built anew on each call; the prize reminders count from now.
    std::vector<support::SimpleNotification> Notifications() const override;

    support::SimpleNotification CreateEventStartNotification(const LiveEvent& liveEvent) const;
    support::SimpleNotification CreateEventAboutToEndNotification(const LiveEvent& liveEvent) const;
    std::vector<support::SimpleNotification> CreateRewardToClaimNotifications(const LiveEvent& liveEvent) const;
    static std::string GetAnalyticsId(std::string_view id, std::string_view eventId);

private:
    core::TagLogger _logger;
    std::shared_ptr<LiveEvents> _liveEvents;
};

/// Schedules nothing.
class NullNotificationScheduler final : public Tracked, public support::INotificationScheduler {
public:
    std::vector<support::SimpleNotification> Notifications() const override { return {}; }
};

}  // namespace karvex::liveevents
