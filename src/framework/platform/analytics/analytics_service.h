#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/analytics/analytics_logger.h"
#include "framework/analytics/catalog_message.h"
#include "framework/analytics/parameters.h"
#include "framework/platform/platform_service.h"

namespace karvex::platform {

using analytics::IAnalyticsLogger;

/// Where the platform layer sends its events and identifiers.
class IAnalytics : public IPlatformService {
public:
    virtual void AddTrackingConsentListener(const std::function<void(bool)>& consentBlock) = 0;
    virtual void SendEvent(std::string_view eventId, const analytics::TextParameters& parameters = {},
                           bool oneTime = false) = 0;
    virtual void SendEvent(const analytics::CatalogMessage& message, bool oneTime = false) = 0;
    /// Sets a header of every later event.
    virtual void SetIdentifier(std::string_view key, const analytics::Value& value) = 0;
    virtual void AddLogger(std::shared_ptr<IAnalyticsLogger> logger) = 0;
    virtual void RemoveLogger(const IAnalyticsLogger& logger) = 0;
    virtual void TriggerAllEventsUpload() = 0;
    virtual void Dispose() = 0;
};

/// What the platform's own service lets the platform layer set that callers may not: the account's headers.
class IAnalyticsInternal {
public:
    virtual ~IAnalyticsInternal() = default;

    virtual void SetInternalIdentifier(std::string_view key, const analytics::Value& value) = 0;
};

/// How the platform is to set up its analytics. Made with designated initializers in place of the two constructors
/// (loggers and custom analytics, with or without the app id); what is left out stays empty.
struct AnalyticsOptions {
    std::string ZirelAppId;
    std::vector<std::shared_ptr<IAnalyticsLogger>> Loggers;
    /// Installed in place of the platform's own service.
    std::shared_ptr<IAnalytics> CustomAnalytics;
};

}  // namespace karvex::platform
