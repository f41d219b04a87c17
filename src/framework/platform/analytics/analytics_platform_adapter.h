#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/analytics/analytics_module.h"
#include "framework/platform/analytics/analytics_service.h"

namespace karvex::platform {

/// Sets up the platform's native side of the adapter.
class IAnalyticsPlatformAdapterBinding {
public:
    virtual ~IAnalyticsPlatformAdapterBinding() = default;

    virtual void SetupBinding() = 0;
};

/// The binding the adapter holds: it forwards to the native binding of the device.
class AnalyticsPlatformAdapterBinding : public IAnalyticsPlatformAdapterBinding {
public:
    explicit AnalyticsPlatformAdapterBinding(std::unique_ptr<IAnalyticsPlatformAdapterBinding> native);

    void SetupBinding() override;

private:
    std::unique_ptr<IAnalyticsPlatformAdapterBinding> _native;
};

/// On a phone, tells the platform's native adapter class to send the native library's own events through the game's
/// module ("AdaptNativeAnalytics", with no arguments).
class AnalyticsPlatformAdapterAndroidBinding : public IAnalyticsPlatformAdapterBinding {
public:
    static constexpr std::string_view NativeClass =
        "com.orlentagames.platform.analyticsadapter.AnalyticsAdapterWrapper";

    AnalyticsPlatformAdapterAndroidBinding();

    void SetupBinding() override;

private:
    /// The native class's name, standing for its handle: this build has no phone runtime whose class it could load.
    std::string_view _nativeBinding;
};

/// Hands the module's events to one of the platform layer's loggers.
class VornAnalyticsLoggerAdapter : public IAnalyticsLogger {
public:
    explicit VornAnalyticsLoggerAdapter(std::shared_ptr<IAnalyticsLogger> platformAnalyticsLogger);

    const IAnalyticsLogger* PlatformAnalyticsLogger() const { return _platformAnalyticsLogger.get(); }

    void LogEvent(std::string_view eventId, const analytics::TextParameters& parameters, bool timed) override;

private:
    std::shared_ptr<IAnalyticsLogger> _platformAnalyticsLogger;
};

/// Serves the platform layer's analytics from the game's own module.
class AnalyticsPlatformAdapter : public IAnalytics {
public:
    /// Takes the module's instance, making the module if it is not there yet.
    AnalyticsPlatformAdapter();

    bool IsInitialized() const override { return false; }

    void AddTrackingConsentListener(const std::function<void(bool)>& consentBlock) override;
    void SendEvent(std::string_view eventId, const analytics::TextParameters& parameters = {},
                   bool oneTime = false) override;
    void SendEvent(const analytics::CatalogMessage& message, bool oneTime = false) override;
    void SetIdentifier(std::string_view key, const analytics::Value& value) override;
    /// All platform loggers count as one class, so only the first receives events.
    void AddLogger(std::shared_ptr<IAnalyticsLogger> logger) override;
    void RemoveLogger(const IAnalyticsLogger& logger) override;
    void TriggerAllEventsUpload() override;
    void Dispose() override;

private:
    /// The module's instance itself, not its front.
    analytics::modules::IAnalytics& _analytics;
    std::vector<std::shared_ptr<VornAnalyticsLoggerAdapter>> _loggerAdapters;
    // The log level that comes next is not a field here: every platform service stores the level it is set to, so the
    // one field that holds it is the service base's (`IPlatformService::LogLevel`), Fatal (0) until it is set, which
    // the adapter keeps as set and never reads.
    std::unique_ptr<IAnalyticsPlatformAdapterBinding> _binding;
};

}  // namespace karvex::platform
