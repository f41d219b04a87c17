#pragma once

#include <array>
#include <stdexcept>
#include <string>

#include "base/date_time.h"
#include "framework/platform/core/platform_options.h"

namespace karvex::platform {

/// A local notification as the notification center reads it.
class INotification {
public:
    virtual ~INotification() = default;

    virtual const std::string& Title() const = 0;
    virtual const std::string& Description() const = 0;
    /// Red, green, blue and alpha.
    virtual const std::array<float, 4>& Color() const = 0;
    virtual const std::string& ChannelId() const = 0;
    virtual DateTime FireTime() const = 0;
    virtual const std::string& CampaignId() const = 0;
    virtual const std::string& AppIconId() const = 0;
    virtual const std::string& AdditionalIconId() const = 0;
};

/// A local notification as the notification center schedules it; only the builder fills one.
class Notification final : public INotification {
public:
    const std::string& Title() const override { return _title; }
    const std::string& Description() const override { return _description; }
    const std::array<float, 4>& Color() const override { return _color; }
    const std::string& ChannelId() const override { return _channelId; }
    DateTime FireTime() const override { return _fireTime; }
    const std::string& CampaignId() const override { return _campaignId; }
    const std::string& AppIconId() const override { return _appIconId; }
    const std::string& AdditionalIconId() const override { return _additionalIconId; }

    /// Two notifications are equal when every field is.
    bool operator==(const Notification& other) const {
        return _title == other._title && _description == other._description && _color == other._color &&
               _channelId == other._channelId && _fireTime == other._fireTime && _campaignId == other._campaignId &&
               _appIconId == other._appIconId && _additionalIconId == other._additionalIconId;
    }

private:
    friend class NotificationBuilder;

    std::string _title;
    std::string _description;
    std::array<float, 4> _color{};
    std::string _channelId;
    DateTime _fireTime;
    std::string _campaignId;
    std::string _appIconId;
    std::string _additionalIconId;
};

/// A value outside what the notification allows.
class ConstraintError : public std::length_error {
public:
    using std::length_error::length_error;
};

/// Fills a local notification and checks it before it is scheduled. Each step answers the builder.
class INotificationBuilder {
public:
    virtual ~INotificationBuilder() = default;

    /// Sets when it fires; a notification cannot be built without it.
    virtual INotificationBuilder& WithDateTimeTrigger(DateTime dateTime) = 0;
    virtual INotificationBuilder& WithCustomChannel(std::string channelId) = 0;
    virtual INotificationBuilder& WithCampaign(std::string campaignId) = 0;
    virtual INotificationBuilder& WithAppIcon(std::string iconId, std::array<float, 4> color) = 0;
    virtual INotificationBuilder& WithAdditionalIcon(std::string iconId) = 0;
    /// The notification, or the first rule that it breaks.
    virtual ValueResult<Notification> Build() const = 0;
};

class NotificationBuilder final : public INotificationBuilder {
public:
    static constexpr std::size_t MaxTitleSize = 50;
    static constexpr std::size_t MaxDescriptionSize = 150;

    static NotificationBuilder Create(std::string title, std::string description);

    NotificationBuilder& WithDateTimeTrigger(DateTime dateTime) override;
    NotificationBuilder& WithCustomChannel(std::string channelId) override;
    NotificationBuilder& WithCampaign(std::string campaignId) override;
    NotificationBuilder& WithAppIcon(std::string iconId, std::array<float, 4> color) override;
    /// With the colour (0, 0, 0, 0).
    NotificationBuilder& WithAppIcon(std::string iconId);
    NotificationBuilder& WithAdditionalIcon(std::string iconId) override;

    ValueResult<Notification> Build() const override;

private:
    Notification _notification;
    bool _hasTrigger = false;
};

}  // namespace karvex::platform
