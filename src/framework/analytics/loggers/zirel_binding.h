#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/atomic_signal.h"
#include "engine/sdk/analytics_delivery.h"
#include "framework/analytics/parameters.h"

namespace karvex::analytics {

using ConsentListener = std::function<void(bool consented)>;
using ZirelOptions = sdk::AnalyticsOptions;
using sdk::InstallFacts;

/// The way to the analytics platform on one kind of device.
class IZirelBinding {
public:
    virtual ~IZirelBinding() = default;

    /// The application key, the two upload tunings and the debug flag, with the build's version and, where a caller
    /// keeps them, the install facts.
    virtual void Initialize(const ZirelOptions& options) = 0;
    virtual void LogEvent(std::string_view eventId, const TextParameters& parameters, bool oneTime) = 0;
    virtual void SetHeaderModifier(std::string_view key, std::string_view value) = 0;
    virtual void TriggerAllEventsUpload() = 0;
    virtual void AddTrackingConsentListener(const ConsentListener& internConsentBlock) = 0;
    virtual std::string AdId() const = 0;
    virtual bool IsFirstSession() const = 0;
    virtual std::string ActivationDate() const = 0;
    virtual bool IsReinstall() const = 0;
    virtual int SessionCount() const = 0;
    virtual std::string FirstInstallId() const = 0;
    virtual std::string FirstInstallAppVersion() const = 0;
    virtual void ZirelEventThreshold(std::int64_t threshold) = 0;
    virtual void ZirelPeriodicUploadInterval(std::int64_t interval) = 0;
};

/// Calls the device's analytics delivery. This build has no phone runtime to bridge into: the engine's delivery takes
/// each call with the same arguments in the same order, and keeps the install record the platform library would. It
/// answers the install facts as one record, which each query reads its own field of, and is started with the build's
/// version and, where a caller keeps them, the install facts, since it has no device runtime to ask for either.
class ZirelAndroidLogger : public IZirelBinding {
public:
    void Initialize(const ZirelOptions& options) override;
    void LogEvent(std::string_view eventId, const TextParameters& parameters, bool oneTime) override;
    void SetHeaderModifier(std::string_view key, std::string_view value) override;
    void TriggerAllEventsUpload() override;
    /// The platform asks for no tracking consent, so the listener hears true at once.
    void AddTrackingConsentListener(const ConsentListener& internConsentBlock) override { internConsentBlock(true); }
    std::string AdId() const override;
    bool IsFirstSession() const override;
    std::string ActivationDate() const override;
    bool IsReinstall() const override;
    int SessionCount() const override;
    std::string FirstInstallId() const override;
    std::string FirstInstallAppVersion() const override;
    void ZirelEventThreshold(std::int64_t threshold) override;
    void ZirelPeriodicUploadInterval(std::int64_t interval) override;

private:
    /// The delivery, taken by the first call that needs it and kept for every later one.
    sdk::AnalyticsDelivery& ZirelAndroid() const;

    mutable sdk::AnalyticsDelivery* _zirelAndroid = nullptr;
};

/// Stands in where there is no delivery: prints each call and raises it as an event.
class ZirelConsoleLogger : public IZirelBinding {
public:
    /// Shared by every console binding; subscribed and unsubscribed by compare-and-swap, from any thread.
    static AtomicSignal<>& InitializedEvent();
    static AtomicSignal<std::string_view, const TextParameters&, bool>& ReceivedEvent();
    static AtomicSignal<std::string_view, std::string_view>& HeaderModifiedEvent();
    static void CleanupEvents();
    /// Forgets the first-install id, so that the next query makes a new one.
    static void ClearFiu();

    void Initialize(const ZirelOptions& options) override;
    void LogEvent(std::string_view eventId, const TextParameters& parameters, bool oneTime) override;
    void SetHeaderModifier(std::string_view key, std::string_view value) override;
    void TriggerAllEventsUpload() override;
    void AddTrackingConsentListener(const ConsentListener& internConsentBlock) override { internConsentBlock(true); }
    std::string AdId() const override;
    bool IsFirstSession() const override;
    std::string ActivationDate() const override;
    bool IsReinstall() const override;
    int SessionCount() const override;
    std::string FirstInstallId() const override;
    std::string FirstInstallAppVersion() const override;
    void ZirelEventThreshold(std::int64_t threshold) override;
    void ZirelPeriodicUploadInterval(std::int64_t interval) override;

    std::int64_t EventCountThreshold() const { return _eventCountThreshold; }
    std::int64_t PeriodicUploadInterval() const { return _periodicUploadInterval; }

private:
    std::int64_t _eventCountThreshold = 0;
    std::int64_t _periodicUploadInterval = 0;
};

/// Drops everything, and answers queries as the console binding does.
class ZirelNullLogger : public IZirelBinding {
public:
    void Initialize(const ZirelOptions&) override {}
    void Initialize(bool) {}
    void LogEvent(std::string_view, const TextParameters&, bool) override {}
    void SetHeaderModifier(std::string_view, std::string_view) override {}
    void TriggerAllEventsUpload() override {}
    void AddTrackingConsentListener(const ConsentListener& internConsentBlock) override {
        _loggerBehaviorProvider.AddTrackingConsentListener(internConsentBlock);
    }
    std::string AdId() const override { return _loggerBehaviorProvider.AdId(); }
    bool IsFirstSession() const override { return _loggerBehaviorProvider.IsFirstSession(); }
    std::string ActivationDate() const override { return _loggerBehaviorProvider.ActivationDate(); }
    bool IsReinstall() const override { return _loggerBehaviorProvider.IsReinstall(); }
    int SessionCount() const override { return _loggerBehaviorProvider.SessionCount(); }
    std::string FirstInstallId() const override { return _loggerBehaviorProvider.FirstInstallId(); }
    std::string FirstInstallAppVersion() const override { return _loggerBehaviorProvider.FirstInstallAppVersion(); }
    void ZirelEventThreshold(std::int64_t) override {}
    void ZirelPeriodicUploadInterval(std::int64_t) override {}

private:
    ZirelConsoleLogger _loggerBehaviorProvider;
};

}  // namespace karvex::analytics
