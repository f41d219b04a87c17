#pragma once

#include <string_view>

#include "framework/analytics/catalog_message.h"
#include "framework/analytics/parameters.h"

namespace karvex::analytics {

/// The one door through which game code sends events and user properties. It stands beside the wrapper rather than
/// inside it: a class cannot implement an interface nested in itself.
class IAnalytics {
public:
    virtual ~IAnalytics() = default;

    virtual void LogEvent(std::string_view eventId, const Parameters& parameters = {}, bool oneTime = false) = 0;
    virtual void LogEvent(const CatalogMessage& message, bool oneTime = false) = 0;
    virtual void SetUserProperties(const Parameters& parameters) = 0;
    virtual void SetUserProperty(std::string_view key, const Value& value) = 0;
};

/// Passes events to the module once it is initialised. An absent or empty parameter is sent as "none"; an absent
/// user property is skipped.
class AnalyticsKarvexWrapper : public IAnalytics {
public:
    void LogEvent(std::string_view eventId, const Parameters& parameters = {}, bool oneTime = false) override;
    void LogEvent(const CatalogMessage& message, bool oneTime = false) override;
    void SetUserProperties(const Parameters& parameters) override;
    void SetUserProperty(std::string_view key, const Value& value) override;
};

}  // namespace karvex::analytics
