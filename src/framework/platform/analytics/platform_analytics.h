#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/signal.h"
#include "base/tracked.h"
#include "framework/analytics/logger_registry.h"
#include "framework/platform/analytics/analytics_service.h"
#include "framework/platform/analytics/platform_zirel.h"
#include "framework/platform/consent/player_consent.h"

namespace karvex::platform {

class IPlatformIdentification;
class IPlatformPlayer;

/// The platform's console logger, for the loggers of the analytics options: each event goes to the engine's log as
/// "[ConsoleAnalyticsLogger] LogEvent eventId:… oneTime:…" with its parameters, one per line. Builds made for release
/// (without assertions) write nothing.
class ConsoleAnalyticsLogger : public IAnalyticsLogger {
public:
    void LogEvent(std::string_view eventId, const analytics::TextParameters& parameters, bool oneTime) override;
};

/// The platform's own analytics service, for when the options name no custom one.
class Analytics : public IAnalyticsInternal, public IAnalytics, public Tracked {
public:
    /// The identification must outlive the service. The consent is taken, so that the service is only ever made where
    /// the platform holds one, but not consulted. Without an analytics-platform logger of the caller's, the service
    /// makes its own, which starts the device's library.
    Analytics(const IAnalyticsOptions& options, IPlatformIdentification& identification, IPlayerConsent& playerConsent,
              std::shared_ptr<IZirel> zirel = nullptr);

    void SetInternalIdentifier(std::string_view key, const analytics::Value& value) override;
    void AddTrackingConsentListener(const std::function<void(bool)>& consentBlock) override;
    /// The parameters are a reference, which cannot be absent: a caller with none passes the empty map.
    void SendEvent(std::string_view eventId, const analytics::TextParameters& parameters = {},
                   bool oneTime = false) override;
    void SendEvent(const analytics::CatalogMessage& message, bool oneTime = false) override;
    /// Refuses the keys that carry the account id.
    void SetIdentifier(std::string_view key, const analytics::Value& value) override;
    void AddLogger(std::shared_ptr<IAnalyticsLogger> logger) override;
    void RemoveLogger(const IAnalyticsLogger& logger) override;
    void TriggerAllEventsUpload() override;
    /// True from the end of construction on.
    bool IsInitialized() const override { return _isInitialized; }
    void Dispose() override;

private:
    /// Sets both account headers to the player's account id, after an upload of what the previous account stored
    /// when `upload` is set.
    void UpdatePlayerId(const IPlatformPlayer& player, bool upload);

    IPlatformIdentification& _identification;
    /// In the order they were added, at most one of a class. A logger that throws loses only its own copy of the
    /// event: thrown on, one broken logger would lose every later logger's copy and end the feature that reported.
    analytics::LoggerRegistry _loggers;
    std::shared_ptr<IZirel> _zirel;
    Subscription _playerUpdated;
    bool _isInitialized = false;
};

}  // namespace karvex::platform
