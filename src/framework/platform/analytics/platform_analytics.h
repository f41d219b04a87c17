#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/signal.h"
#include "base/tracked.h"
#include "framework/analytics/logger_registry.h"
#include "framework/analytics/loggers/zirel_analytics_logger.h"
#include "framework/platform/analytics/analytics_service.h"
#include "framework/platform/consent/player_consent.h"

namespace karvex::platform {

/// What the platform's own analytics needs to know of the player and the install.
class IAnalyticsIdentity {
public:
    virtual ~IAnalyticsIdentity() = default;

    virtual std::string AccountId() const = 0;
    virtual analytics::InstallFacts Install() const = 0;

    Signal<> AccountChanged;
};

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
    /// The identity must outlive the service. The consent is taken, so that the service is only ever made where the
    /// platform holds one, but not consulted: the delivery keeps its own tracking consent, which it asks the player
    /// for. Without an analytics-platform logger of the caller's, the service makes and starts its own.
    Analytics(const AnalyticsOptions& options, IAnalyticsIdentity& identity, IPlayerConsent& playerConsent,
              std::shared_ptr<analytics::IZirel> zirel = nullptr);

    /// True from the end of construction on, and nothing can ask before then: the constructor hands no one this
    /// service while it sets it up, so no flag is kept.
    bool IsInitialized() const override { return true; }

    void AddTrackingConsentListener(const std::function<void(bool)>& consentBlock) override;
    void SendEvent(std::string_view eventId, const analytics::TextParameters& parameters = {},
                   bool oneTime = false) override;
    void SendEvent(const analytics::CatalogMessage& message, bool oneTime = false) override;
    /// Refuses the keys that carry the account id.
    void SetIdentifier(std::string_view key, const analytics::Value& value) override;
    void SetInternalIdentifier(std::string_view key, const analytics::Value& value) override;
    void AddLogger(std::shared_ptr<IAnalyticsLogger> logger) override;
    void RemoveLogger(const IAnalyticsLogger& logger) override;
    void TriggerAllEventsUpload() override;
    void Dispose() override;

private:
    void SendAccountId();
    void OnAccountChanged();

    IAnalyticsIdentity& _identity;
    std::shared_ptr<analytics::IZirel> _zirel;
    analytics::LoggerRegistry _loggers;
};

}  // namespace karvex::platform
