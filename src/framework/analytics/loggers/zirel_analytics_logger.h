#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/analytics/analytics_logger.h"
#include "framework/analytics/loggers/zirel_binding.h"

namespace karvex::analytics {

/// A logger that delivers to the analytics platform, and so also carries the header modifiers, the upload trigger,
/// the tracking consent and the install facts. A registry holds at most one.
class IZirel : public IAnalyticsLogger {
public:
    virtual bool Initialized() const = 0;
    virtual void SetInitialized(bool initialized) = 0;
    virtual void Initialize(std::string_view zirelAppKey, std::int64_t zirelEventThreshold,
                            std::int64_t zirelUploadInterval, bool isDebugBuild) = 0;
    virtual std::string AdId() const = 0;
    virtual bool IsFirstSession() const = 0;
    virtual std::string ActivationDate() const = 0;
    virtual bool IsReinstall() const = 0;
    virtual int NumSessions() const = 0;
    virtual std::string FirstInstallId() const = 0;
    virtual std::string FirstInstallAppVersion() const = 0;
    virtual void SetHeaderModifier(std::string_view key, std::string_view value) = 0;
    virtual void AddTrackingConsentListener(const ConsentListener& consentBlock) = 0;
    virtual void TriggerAllEventsUpload() = 0;
    virtual void ZirelEventThreshold(std::int64_t threshold) = 0;
    virtual void ZirelPeriodicUploadInterval(std::int64_t interval) = 0;
};

/// The analytics platform's logger, which also carries the user properties and knows the install.
/// Until it is initialised it drops what it is given and answers defaults.
class ZirelAnalyticsLogger : public IZirel {
public:
    /// Takes a new binding to the device's delivery, and keeps it.
    ZirelAnalyticsLogger();

    /// A new binding to the device's delivery. The logger makes its own; nothing else in the game asks for one.
    static std::unique_ptr<IZirelBinding> GetNativeLogger();

    bool Initialized() const override { return _initialized; }
    void SetInitialized(bool initialized) override { _initialized = initialized; }
    /// Hands the binding the build's version too, which the device's delivery records with the install.
    void Initialize(std::string_view zirelAppKey, std::int64_t zirelEventThreshold, std::int64_t zirelUploadInterval,
                    bool isDebugBuild) override;
    /// As above, with every start setting in one record.
    void Initialize(const ZirelOptions& options);

    void LogEvent(std::string_view eventId, const TextParameters& parameters, bool oneTime) override;
    void SetHeaderModifier(std::string_view key, std::string_view value) override;
    /// The install facts, each the platform's answer once initialised, else empty, false or 0.
    std::string AdId() const override;
    bool IsFirstSession() const override;
    std::string ActivationDate() const override;
    bool IsReinstall() const override;
    int NumSessions() const override;
    std::string FirstInstallId() const override;
    std::string FirstInstallAppVersion() const override;

    void AddTrackingConsentListener(const ConsentListener& consentBlock) override {
        _zirelNativeLogger->AddTrackingConsentListener(consentBlock);
    }
    void TriggerAllEventsUpload() override { _zirelNativeLogger->TriggerAllEventsUpload(); }
    void ZirelEventThreshold(std::int64_t threshold) override { _zirelNativeLogger->ZirelEventThreshold(threshold); }
    void ZirelPeriodicUploadInterval(std::int64_t interval) override {
        _zirelNativeLogger->ZirelPeriodicUploadInterval(interval);
    }

private:
    /// Whether the binding may be asked; says so when it may not.
    bool CanAsk() const;

    std::unique_ptr<IZirelBinding> _zirelNativeLogger;
    bool _initialized = false;
};

}  // namespace karvex::analytics
