#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/analytics/analytics_logger.h"
#include "framework/analytics/parameters.h"

namespace karvex::sdk {
class AnalyticsDelivery;
}

namespace karvex::platform {

class IPlatformIdentification;

using analytics::IAnalyticsLogger;

/// The platform's logger to the analytics platform: besides the events it carries the header values, the tracking
/// consent and the upload trigger.
class IZirel : public IAnalyticsLogger {
public:
    virtual void SetHeaderModifier(std::string_view key, std::string_view value) = 0;
    virtual void AddTrackingConsentListener(const std::function<void(bool)>& consentBlock) = 0;
    virtual void TriggerAllEventsUpload() = 0;
};

/// The platform's way to the analytics platform's library on one kind of device.
class IZirelBinding {
public:
    virtual ~IZirelBinding() = default;

    virtual void LogEvent(std::string_view eventId, const analytics::TextParameters& parameters, bool oneTime) = 0;
    virtual void SetHeaderModifier(std::string_view key, std::string_view value) = 0;
    virtual void AddTrackingConsentListener(const std::function<void(bool)>& consentBlock) = 0;
    virtual void TriggerAllEventsUpload() = 0;
};

/// Calls the device's analytics delivery, which stands in for the phone library's bridge: it is started with the
/// player and the install as the identification knows them, and hears each call with the bridge's arguments.
class ZirelAndroidLogger final : public IZirelBinding {
public:
    /// An application id without the "android-" prefix is given it.
    ZirelAndroidLogger(const IPlatformIdentification& identification, std::string applicationId, bool debug);

    void LogEvent(std::string_view eventId, const analytics::TextParameters& parameters, bool oneTime) override;
    void SetHeaderModifier(std::string_view key, std::string_view value) override;
    /// The library asks for no consent: the listener hears true at once.
    void AddTrackingConsentListener(const std::function<void(bool)>& consentBlock) override { consentBlock(true); }
    void TriggerAllEventsUpload() override;

private:
    sdk::AnalyticsDelivery& _bridge;
};

/// The platform's analytics-platform logger, over a binding of its own to the device's library.
class ZirelAnalyticsLogger final : public IZirel {
public:
    ZirelAnalyticsLogger(const IPlatformIdentification& identification, std::string applicationId, bool debug);

    void LogEvent(std::string_view eventId, const analytics::TextParameters& parameters, bool oneTime) override;
    void SetHeaderModifier(std::string_view key, std::string_view value) override;
    void AddTrackingConsentListener(const std::function<void(bool)>& consentBlock) override;
    void TriggerAllEventsUpload() override;

private:
    std::unique_ptr<IZirelBinding> _binding;
};

}  // namespace karvex::platform
