#include "framework/platform/liveops/monitoring.h"

#include "base/fields.h"
#include "base/guid.h"
#include "framework/platform/analytics/analytics_service.h"

namespace karvex::platform::liveops {

void Flag::Describe(Fields& fields) {
    fields("enable", enable);
    fields("name", name);
}

void FeatureFlags::Describe(Fields& fields) {
    fields("flags", flags);
}

void TriggeringOptions::Describe(Fields& fields) {
    fields("apiToken", apiToken);
    fields("url", url);
}

void LiveOpsRemoteConfig::Describe(Fields& fields) {
    fields("analyticsWhiteList", analyticsWhiteList);
    fields("enable", enable);
    fields("featureFlags", featureFlags);
    fields("triggeringOptions", triggeringOptions);
    fields("gameId", gameId);
}

AnalyticsWrapper::AnalyticsWrapper(IAnalytics& analytics, std::set<std::string, std::less<>> allowList,
                                   const IPlatformIdentification* identification)
    : _allowList(std::move(allowList)), _analytics(analytics), _identification(identification) {}

// The map is taken as the wrapper's own: every caller builds it for the one event, so setting the version entry on a
// copy sends the same event as setting it on the caller's map.
void AnalyticsWrapper::SendEvent(std::string_view eventId, analytics::TextParameters* parameters, bool oneTime) {
    if (!_allowList.contains(eventId)) return;
    analytics::TextParameters none;
    analytics::TextParameters& sent = parameters ? *parameters : none;
    sent[std::string(VersionKey)] = std::string(VersionValue);
    _analytics.SendEvent(eventId, sent, oneTime);
}

// The platform has no logger when its logger could not be built; the live-ops lines then go nowhere.
PlatformLogLevel LiveOpsLogger::LogLevel() const {
    return _logger ? _logger->LogLevel() : PlatformLogLevel::Suppress;
}

IPlatformLogger& LiveOpsLogger::WithField(const std::string& key, JsonValue value) {
    if (_logger) _logger = &_logger->WithField(key, std::move(value));
    return *this;
}

void LiveOpsLogger::Log(PlatformLogLevel level, const std::exception* exception, std::string_view message,
                        std::source_location caller) {
    if (_logger) _logger->Log(level, exception, "[LiveOps SDK] " + std::string(message), caller);
}

std::string TraceId::New() {
    return Guid::New().ToString();
}

}  // namespace karvex::platform::liveops
