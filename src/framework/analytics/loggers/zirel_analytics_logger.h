#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/analytics/analytics_logger.h"
#include "framework/analytics/loggers/zirel_binding.h"

namespace karvex::analytics {

/// The analytics platform's logger, which also carries the user properties and knows the install.
/// Until it is initialised it drops what it is given and answers defaults.
class ZirelAnalyticsLogger : public IAnalyticsLogger {
public:
    explicit ZirelAnalyticsLogger(std::unique_ptr<IZirelBinding> binding = std::make_unique<ZirelAndroidLogger>());

    bool Initialized() const { return _initialized; }
    /// Takes the application key, the two upload tunings and the debug flag in one record together with the build's
    /// version and, from the platform layer, the install facts: the device's delivery keeps the install record
    /// itself and has no other way to learn them.
    void Initialize(const ZirelOptions& options);

    void LogEvent(std::string_view eventId, const TextParameters& parameters, bool oneTime) override;
    void SetHeaderModifier(std::string_view key, std::string_view value);
    /// The install facts, each the platform's answer once initialised, else empty, false or 0.
    std::string AdId() const;
    bool IsFirstSession() const;
    std::string ActivationDate() const;
    bool IsReinstall() const;
    int NumSessions() const;
    std::string FirstInstallId() const;
    std::string FirstInstallAppVersion() const;

    void AddTrackingConsentListener(const ConsentListener& listener) { _binding->AddTrackingConsentListener(listener); }
    void TriggerAllEventsUpload() { _binding->TriggerAllEventsUpload(); }
    void ZirelEventThreshold(std::int64_t threshold) { _binding->ZirelEventThreshold(threshold); }
    void ZirelPeriodicUploadInterval(std::int64_t interval) { _binding->ZirelPeriodicUploadInterval(interval); }

private:
    /// Whether the binding may be asked; says so when it may not.
    bool CanAsk() const;

    std::unique_ptr<IZirelBinding> _binding;
    bool _initialized = false;
};

}  // namespace karvex::analytics
