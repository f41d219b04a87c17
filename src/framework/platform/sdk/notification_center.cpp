/*
 * Keeps the configured channels and a global, non-owning pointer to the center that was
 * initialized last.
 */
#include "framework/platform/sdk/notification_center.h"

#include "engine/scene/global.h"

namespace karvex::platform {
namespace {

Global<NotificationCenter*> ready;

}  // namespace

NotificationCenter::~NotificationCenter() {
    // Cleared only by the center it points to, so destroying an older center leaves a newer one
    // registered; `Dispose` keeps the same rule.
    if (ready.Exists() && *ready == this) *ready = nullptr;
}

void NotificationCenter::Initialize(const NotificationCenterOptions& options, IAnalytics&, const IPlatformDeviceInfo&,
                                    IPlatformLogger*, const IPlatformIdentification&) {
    _channels = options.ChannelData;
    *ready = this;
}

INotificationCenter* NotificationCenter::Instance() {
    return ready.Exists() ? *ready : nullptr;
}

void NotificationCenter::Dispose() {
    _channels.clear();
    if (*ready == this) *ready = nullptr;
}

}  // namespace karvex::platform
