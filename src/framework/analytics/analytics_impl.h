#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "base/ref.h"
#include "base/tracked.h"
#include "framework/analytics/analytics_internal.h"
#include "framework/analytics/analytics_module.h"

namespace karvex::analytics {

/// The real analytics module. It is one object of the engine's own lifetime rather than a persistent scene component:
/// it is made at its first use, before the first scene, and lasts until the engine ends, so no scene load and no
/// restart of the game (which clears the persistent scene of all but a listed few) can take it or make a second one.
/// Its start is therefore the engine's first frame after creation, and its pause bookkeeping follows the
/// application's pause event rather than a component's pause callback.
class AnalyticsImpl : public modules::IAnalytics, public Tracked {
public:
    using LoggerFactory = AnalyticsInternal::LoggerFactory;

    static AnalyticsImpl& GetInstance();

    AnalyticsImpl();

    /// Runs first in every start-up: the game's consent check. Set it once, when the program is loaded.
    static void SetConsentInitializer(void (*initializer)());

    /// Lets the settings name one more class of logger. Classes cannot be found by their names at run time, so each
    /// one the settings may name is listed here with the way to make it. Call it before start-up.
    void RegisterLoggerType(std::string_view name, LoggerFactory factory);

    bool Initialized() const override { return _initialized; }
    bool IsEnabled() const override { return true; }
    std::string AdId() const override;
    std::string ActivationDate() const override;
    bool IsFirstSession() const override;
    int SessionCount() const override;
    std::string FirstInstallId() const override;
    bool IsReinstall() const;
    std::string FirstInstallAppVersion() const;

    void AddTrackingConsentListener(const std::function<void(bool)>& consentBlock) override;
    void Initialize() override;
    void SendEvent(std::string_view eventId, const TextParameters& parameters = {}, bool oneTime = false) override;
    void SendEvent(const CatalogMessage& message, bool oneTime = false) override;
    void SetHeaderModifier(std::string_view key, const Value& value) override;
    void AddLogger(std::shared_ptr<IAnalyticsLogger> logger) override;
    void RemoveLogger(const IAnalyticsLogger& logger) override;
    void LogEvent(std::string_view eventId, const Parameters& parameters = {}, bool oneTime = false) override;
    void Upload() override;
    void ZirelEventThreshold(std::int64_t threshold);
    void ZirelPeriodicUploadInterval(std::int64_t interval);
    void TriggerAllEventsUpload();

    /// When the game was last paused; now, if it never was.
    DateTime LastSession() const;
    void SetLastSession(DateTime time);

private:
    void StartBookkeeping();
    void OnFrame();
    void SendPlayerId();
    void ReportUpdate();
    void OnPauseChanged(bool paused);

    /// Absent until Initialize builds it, so each use checks: what comes before then (or after a start-up whose
    /// analytics-platform logger failed) is lost or answered empty.
    std::unique_ptr<AnalyticsInternal> _analyticsInternal;
    OrderedMap<std::string, LoggerFactory> _loggerTypes;
    /// What the platform layer registers before start-up, handed over once the registry exists.
    std::vector<std::shared_ptr<IAnalyticsLogger>> _earlyLoggers;
    std::vector<std::function<void(bool)>> _earlyConsentBlocks;
    bool _initialized = false;
    bool _bookkeeping = false;
    bool _started = false;
};

}  // namespace karvex::analytics
