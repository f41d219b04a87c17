#pragma once

#include <vector>

#include "framework/platform/core/platform_options.h"

namespace karvex::platform {

class IAnalytics;
class IPlatformLogger;
class IPlatformDeviceInfo;
class IPlatformIdentification;

/// The platform's local notifications, set up with the channels that they are posted on.
class INotificationCenter {
public:
    virtual ~INotificationCenter() = default;

    /// The channels of the options, in their order.
    virtual const std::vector<NotificationChannel>& Channels() const = 0;
};

/// Made by the platform's builder only for a host that gives notification center options; the game gives none.
class NotificationCenter final : public INotificationCenter {
public:
    NotificationCenter() = default;
    ~NotificationCenter() override;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    /// Sets the center up from the channel data of the options; `Instance` then answers it.
    void Initialize(const NotificationCenterOptions& options, IAnalytics& analytics,
                    const IPlatformDeviceInfo& deviceInfo, IPlatformLogger* logger,
                    const IPlatformIdentification& identification);
    /// The center set up last, until it is disposed; absent before.
    static INotificationCenter* Instance();
    void Dispose();

    const std::vector<NotificationChannel>& Channels() const override { return _channels; }

private:
    std::vector<NotificationChannel> _channels;
};

}  // namespace karvex::platform
