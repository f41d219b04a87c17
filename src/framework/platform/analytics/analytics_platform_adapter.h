#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/analytics/analytics_module.h"
#include "framework/platform/analytics/analytics_service.h"

namespace karvex::platform {

/// Serves the platform layer's analytics from the game's own module. On a phone the adapter also tells the platform's
/// native library, when it is made, to send its own events this way; here the platform layer has no native side, so
/// there is nothing to tell.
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
    class VornAnalyticsLoggerAdapter;

    /// The module's instance itself, not its front.
    analytics::modules::IAnalytics& _analytics;
    std::vector<std::shared_ptr<VornAnalyticsLoggerAdapter>> _loggerAdapters;
};

}  // namespace karvex::platform
