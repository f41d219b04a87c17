/*
 * Builds the local notifications for the live events of the shared list, from each event's state
 * and its notification configuration. Notifications decides which ones apply and the Create
 * methods fill in texts, fire time and analytics id. Events without a configuration are skipped in
 * that walk. Nothing is scheduled here; the list is handed back to the caller.
 */
#include "game/liveevents/live_events_notification.h"

#include "base/format.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/ui/text/widget_utils.h"
#include "game/liveevents/live_events_localization.h"

namespace karvex::liveevents {

std::vector<support::SimpleNotification> LiveEventsNotification::Notifications() const {
    std::vector<support::SimpleNotification> notifications;
    // Made with the list of a successful fetch; without one it announces nothing.
    if (!_liveEvents) return notifications;
    for (const LiveEvent& event : _liveEvents->events) {
        if (!event.HasNotificationConfig()) continue;
        const NotificationConfig& config = *event.notificationConfig;
        // An event that is coming soon never reaches the ending test, even when its start
        // notification is switched off.
        if (event.IsComingSoon()) {
            if (config.isComingSoonEnabled) notifications.push_back(CreateEventStartNotification(event));
        } else if (event.IsEventRunning() && config.isEndedEnabled) {
            notifications.push_back(CreateEventAboutToEndNotification(event));
        }
        // Independent of the branch above: a running event with unclaimed prizes can get both the
        // ending notification and the reminders.
        if (config.isRewardsToClaimEnabled && event.GetNumberOfUnclaimedPrizes() > 0) {
            // The returned vector lives until the loop ends, so its elements can be moved out
            // instead of copied.
            for (support::SimpleNotification& reminder : CreateRewardToClaimNotifications(event)) {
                notifications.push_back(std::move(reminder));
            }
        }
    }
    return notifications;
}

support::SimpleNotification LiveEventsNotification::CreateEventStartNotification(const LiveEvent& liveEvent) const {
    return {
        .Title = LiveEventsLocalization::Get(liveEvent.localizationKey, "NotificationEventStartTitle"),
        .Message = LiveEventsLocalization::Get(liveEvent.localizationKey, "NotificationEventStartContent"),
        .FireTime = liveEvent.GetStartDate(),
        .AnalyticsId = GetAnalyticsId("LiveEventsEventStartedNotification", liveEvent.id),
    };
}

// Fires the lead time before the end: with two hours ahead, an event ending at 20:00 notifies at
// 18:00.
support::SimpleNotification LiveEventsNotification::CreateEventAboutToEndNotification(
    const LiveEvent& liveEvent) const {
    // The builders are public and may be handed an event without a configuration: it then has the default lead time.
    const TimeSpan ahead =
        liveEvent.HasNotificationConfig() ? liveEvent.notificationConfig->GetEndedDurationAhead() : TimeSpan(2, 0, 0);
    // The same lead time fills the title and the message and sets the fire time, so the text
    // agrees with the moment it appears.
    const std::string leadTime = ui::WidgetUtils::FormatTimeSpanByBiggestUnit(ahead, false);
    return {
        .Title =
            Format(LiveEventsLocalization::Get(liveEvent.localizationKey, "NotificationEventEndingTitle"), leadTime),
        .Message =
            Format(LiveEventsLocalization::Get(liveEvent.localizationKey, "NotificationEventEndingContent"), leadTime),
        .FireTime = liveEvent.GetEndDate() - ahead,
        .AnalyticsId = GetAnalyticsId("LiveEventsEventAboutToEndNotification", liveEvent.id),
    };
}

std::vector<support::SimpleNotification> LiveEventsNotification::CreateRewardToClaimNotifications(
    const LiveEvent& liveEvent) const {
    std::vector<support::SimpleNotification> notifications;
    // An event without a configuration has no claim durations to remind at.
    if (!liveEvent.HasNotificationConfig()) return notifications;
    // Read once, so every reminder is measured from the same moment.
    const DateTime now = core::TrustedClock::UtcNow();
    // One reminder per configured duration, in the configured order. An entry that cannot be
    // parsed still yields one, at the default of two hours, so the numbering below matches the
    // configuration.
    const std::vector<TimeSpan> durations = liveEvent.notificationConfig->GetClaimDurations();
    for (std::size_t n = 0; n < durations.size(); ++n) {
        // Texts are the same for each reminder; only the time and the id differ. The number in the
        // id counts from 0, so durations of 2 and 24 hours give Reward0 at two hours from now and
        // Reward1 at 24.
        notifications.push_back({
            .Title = LiveEventsLocalization::Get(liveEvent.localizationKey, "NotificationPrizeToClaimTitle"),
            .Message = LiveEventsLocalization::Get(liveEvent.localizationKey, "NotificationPrizeToClaimContent"),
            .FireTime = now + durations[n],
            .AnalyticsId = GetAnalyticsId(Format("LiveEventsReward{0}ToClaimNotification", n), liveEvent.id),
        });
    }
    return notifications;
}

// Joins the kind of notification and the event's id with an underscore, so the same kind stays
// distinct for events with different ids.
std::string LiveEventsNotification::GetAnalyticsId(std::string_view id, std::string_view eventId) {
    std::string text(id);
    text += '_';
    text += eventId;
    return text;
}

}  // namespace karvex::liveevents
