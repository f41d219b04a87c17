#include "framework/platform/analytics/analytics_platform_adapter.h"

#include <algorithm>
#include <utility>

#include "base/log.h"
#include "framework/analytics/analytics_impl.h"

namespace karvex::platform {

using analytics::AnalyticsImpl;

VornAnalyticsLoggerAdapter::VornAnalyticsLoggerAdapter(std::shared_ptr<IAnalyticsLogger> platformAnalyticsLogger)
    : _platformAnalyticsLogger(std::move(platformAnalyticsLogger)) {}

void VornAnalyticsLoggerAdapter::LogEvent(std::string_view eventId, const analytics::TextParameters& parameters,
                                          bool timed) {
    _platformAnalyticsLogger->LogEvent(eventId, parameters, timed);
}

AnalyticsPlatformAdapterBinding::AnalyticsPlatformAdapterBinding(
    std::unique_ptr<IAnalyticsPlatformAdapterBinding> native)
    : _native(std::move(native)) {}

void AnalyticsPlatformAdapterBinding::SetupBinding() {
    _native->SetupBinding();
}

AnalyticsPlatformAdapterAndroidBinding::AnalyticsPlatformAdapterAndroidBinding() : _nativeBinding(NativeClass) {}

// The platform layer of this build has no native library: all of its events already come to the game's module
// through the adapter, so there is no native side to redirect and no class to call.
void AnalyticsPlatformAdapterAndroidBinding::SetupBinding() {}

AnalyticsPlatformAdapter::AnalyticsPlatformAdapter()
    : _analytics(AnalyticsImpl::GetInstance()),
      _binding(std::make_unique<AnalyticsPlatformAdapterBinding>(
          std::make_unique<AnalyticsPlatformAdapterAndroidBinding>())) {
    _binding->SetupBinding();
}

void AnalyticsPlatformAdapter::AddTrackingConsentListener(const std::function<void(bool)>& consentBlock) {
    _analytics.AddTrackingConsentListener(consentBlock);
}

void AnalyticsPlatformAdapter::SendEvent(std::string_view eventId, const analytics::TextParameters& parameters,
                                         bool oneTime) {
    _analytics.SendEvent(eventId, parameters, oneTime);
}

void AnalyticsPlatformAdapter::SendEvent(const analytics::CatalogMessage& message, bool oneTime) {
    _analytics.SendEvent(message, oneTime);
}

void AnalyticsPlatformAdapter::SetIdentifier(std::string_view key, const analytics::Value& value) {
    _analytics.SetHeaderModifier(key, value);
}

void AnalyticsPlatformAdapter::AddLogger(std::shared_ptr<IAnalyticsLogger> logger) {
    // An empty logger would be called with every event the module sends; there is nothing to wrap.
    if (!logger) return;
    _loggerAdapters.push_back(std::make_shared<VornAnalyticsLoggerAdapter>(std::move(logger)));
    _analytics.AddLogger(_loggerAdapters.back());
}

void AnalyticsPlatformAdapter::RemoveLogger(const IAnalyticsLogger& logger) {
    const auto found = std::ranges::find_if(
        _loggerAdapters, [&](const auto& adapter) { return adapter->PlatformAnalyticsLogger() == &logger; });
    // A logger that was never added has no wrapper, so neither the adapter nor the module holds anything of it.
    if (found == _loggerAdapters.end()) return;
    _analytics.RemoveLogger(**found);
    _loggerAdapters.erase(found);
}

void AnalyticsPlatformAdapter::TriggerAllEventsUpload() {
    _analytics.Upload();
}

void AnalyticsPlatformAdapter::Dispose() {
    Log::Info("[AnalyticsPlatformAdapter] Cannot dispose of legacy Analytics instance.");
}

}  // namespace karvex::platform
