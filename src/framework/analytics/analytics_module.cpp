/*
 * Forwards each static call to the instance that _defaultAnalytics points to. That is a null
 * object until InitializeOnLoadMethod, hooked to start-up, swaps in AnalyticsImpl and initialises
 * it. Nothing given to the null object is kept or replayed, so events, loggers, listeners and
 * header modifiers must come after the swap to have an effect.
 */
#include "framework/analytics/analytics_module.h"

#include <utility>

#include "base/errors.h"
#include "engine/scene/engine.h"
#include "engine/scene/global.h"
#include "framework/analytics/analytics_impl.h"

namespace karvex::analytics::modules {
namespace {

/// Stands behind the front until start-up.
class NullAnalytics : public IAnalytics {
public:
    // AnalyticsKarvexWrapper asks this before it sends, so until start-up its events stop there
    // and do not reach SendEvent below.
    bool Initialized() const override { return false; }
    bool IsEnabled() const override { return false; }
    std::string AdId() const override { return {}; }
    std::string ActivationDate() const override { return {}; }
    bool IsFirstSession() const override { return false; }
    int SessionCount() const override { return 0; }
    std::string FirstInstallId() const override { return {}; }

    void AddTrackingConsentListener(const std::function<void(bool)>&) override {}
    void Initialize() override {
        // The other calls do nothing or return an empty answer; this one throws, since returning
        // would let the caller go on as if the module ran.
        throw InvalidOperationError(
            "Cannot initialize NullAnalytics. You should wait for scene loading before calling Initialize.");
    }
    void SendEvent(std::string_view, const TextParameters&, bool) override {}
    void SendEvent(const CatalogMessage&, bool) override {}
    void SetHeaderModifier(std::string_view, const Value&) override {}
    void AddLogger(std::shared_ptr<IAnalyticsLogger>) override {}
    void RemoveLogger(const IAnalyticsLogger&) override {}
    void LogEvent(std::string_view, const Parameters&, bool) override {}
    void Upload() override {}
};

Global<NullAnalytics> nullAnalytics;

KARVEX_STARTUP_HOOK(Startup::BeforeFirstScene, Analytics::InitializeOnLoadMethod, -100);

}  // namespace

Global<IAnalytics*> Analytics::_defaultAnalytics{[] { return static_cast<IAnalytics*>(&*nullAnalytics); }};

IAnalytics& Analytics::DefaultAnalytics() {
    // The first star reaches the held pointer, the second the instance. The pointer starts at the
    // null object and is replaced only by the address of a real one, so it needs no null check.
    // SessionCount, RemoveLogger and Upload have no static form and are called through this
    // reference.
    return **_defaultAnalytics;
}

void Analytics::InitializeOnLoadMethod() {
    // The swap must come before Initialize, which throws on the null object. A second call finds
    // the pointer already changed, keeps the instance and only calls its Initialize again.
    if (*_defaultAnalytics == &*nullAnalytics) *_defaultAnalytics = &AnalyticsImpl::GetInstance();
    DefaultAnalytics().Initialize();
}

bool Analytics::Initialized() {
    return DefaultAnalytics().Initialized();
}

bool Analytics::IsEnabled() {
    return DefaultAnalytics().IsEnabled();
}

std::string Analytics::AdId() {
    return DefaultAnalytics().AdId();
}

std::string Analytics::ActivationDate() {
    return DefaultAnalytics().ActivationDate();
}

bool Analytics::IsFirstSession() {
    return DefaultAnalytics().IsFirstSession();
}

std::string Analytics::FirstInstallId() {
    return DefaultAnalytics().FirstInstallId();
}

void Analytics::AddTrackingConsentListener(const std::function<void(bool)>& consentBlock) {
    DefaultAnalytics().AddTrackingConsentListener(consentBlock);
}

void Analytics::Initialize() {
    DefaultAnalytics().Initialize();
}

void Analytics::SendEvent(std::string_view eventId, const TextParameters& parameters, bool oneTime) {
    DefaultAnalytics().SendEvent(eventId, parameters, oneTime);
}

void Analytics::SendEvent(const CatalogMessage& message, bool oneTime) {
    DefaultAnalytics().SendEvent(message, oneTime);
}

void Analytics::LogEvent(std::string_view eventId, const Parameters& parameters, bool oneTime) {
    DefaultAnalytics().LogEvent(eventId, parameters, oneTime);
}

void Analytics::SetHeaderModifier(std::string_view key, const Value& value) {
    DefaultAnalytics().SetHeaderModifier(key, value);
}

void Analytics::AddLogger(std::shared_ptr<IAnalyticsLogger> logger) {
    DefaultAnalytics().AddLogger(std::move(logger));
}

}  // namespace karvex::analytics::modules
