#pragma once

#include <array>
#include <stdexcept>
#include <string>

#include "base/date_time.h"
#include "framework/platform/core/platform_options.h"

namespace karvex::platform {

/// A local notification as the notification center schedules it.
struct Notification {
    std::string Title;
    std::string Description;
    std::array<float, 4> Color{};
    std::string ChannelId;
    DateTime FireTime;
    std::string CampaignId;
    std::string AppIconId;
    std::string AdditionalIconId;
};

/// A value outside what the notification allows.
class ConstraintError : public std::length_error {
public:
    using std::length_error::length_error;
};

/// Checks a local notification before it is scheduled.
class NotificationBuilder {
public:
    static constexpr std::size_t MaxTitleSize = 50;
    static constexpr std::size_t MaxDescriptionSize = 150;

    static NotificationBuilder Create(std::string title, std::string description);

    NotificationBuilder& WithDateTimeTrigger(DateTime dateTime);
    NotificationBuilder& WithCustomChannel(std::string channelId);
    NotificationBuilder& WithCampaign(std::string campaignId);
    NotificationBuilder& WithAppIcon(std::string iconId, std::array<float, 4> color = {});
    NotificationBuilder& WithAdditionalIcon(std::string iconId);

    /// The notification, or the first rule that it breaks.
    ValueResult<Notification> Build() const;

private:
    Notification _notification;
    bool _hasTrigger = false;
};

}  // namespace karvex::platform
