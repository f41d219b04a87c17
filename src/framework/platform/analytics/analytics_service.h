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

/// How the platform is to set up its analytics.
class IAnalyticsOptions {
public:
    virtual ~IAnalyticsOptions() = default;

    virtual const std::vector<std::shared_ptr<IAnalyticsLogger>>& Loggers() const = 0;
    /// Installed in place of the platform's own service.
    virtual const std::shared_ptr<IAnalytics>& CustomAnalytics() const = 0;
    virtual const std::string& ZirelAppId() const = 0;
};

/// Either part may be left empty. The builder sets the app id.
class AnalyticsOptions final : public IAnalyticsOptions {
public:
    AnalyticsOptions(std::vector<std::shared_ptr<IAnalyticsLogger>> customLoggers,
                     std::shared_ptr<IAnalytics> customAnalytics)
        : AnalyticsOptions({}, std::move(customLoggers), std::move(customAnalytics)) {}
    AnalyticsOptions(std::string zirelAppId, std::vector<std::shared_ptr<IAnalyticsLogger>> customLoggers,
                     std::shared_ptr<IAnalytics> customAnalytics)
        : _loggers(std::move(customLoggers)),
          _customAnalytics(std::move(customAnalytics)),
          _zirelAppId(std::move(zirelAppId)) {}

    const std::vector<std::shared_ptr<IAnalyticsLogger>>& Loggers() const override { return _loggers; }
    const std::shared_ptr<IAnalytics>& CustomAnalytics() const override { return _customAnalytics; }
    const std::string& ZirelAppId() const override { return _zirelAppId; }
    void SetZirelAppId(std::string zirelAppId) { _zirelAppId = std::move(zirelAppId); }

private:
    std::vector<std::shared_ptr<IAnalyticsLogger>> _loggers;
    std::shared_ptr<IAnalytics> _customAnalytics;
    std::string _zirelAppId;
};

}  // namespace karvex::platform
