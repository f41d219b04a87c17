/*
 * Passes user ids, custom keys and log lines on to the engine's crash reporter and analytics, and
 * starts the two in order. One wrapper is made on first request and held in a global until it is
 * cleared. The outcome of a start arrives through two callbacks, which update the initialized flag
 * and raise the matching signal.
 */
#include "framework/platform/sdk/crash_reporter_wrapper.h"

#include <memory>

#include "engine/scene/global.h"
#include "engine/sdk/reporting.h"
#include "engine/sdk/sdk.h"

namespace karvex::platform {
namespace {

Global<std::unique_ptr<FirebaseAppWrapper>> instance;

}  // namespace

IFirebaseAppWrapper& FirebaseAppFactory::GetInstance() {
    if (!*instance) *instance = std::make_unique<FirebaseAppWrapper>();
    return **instance;
}

void FirebaseAppFactory::ClearInstance() {
    // Destroys the wrapper, so a reference taken from `GetInstance` earlier must not be used
    // afterwards.
    instance->reset();
}

void FirebaseAppWrapper::Initialize() {
    // Once started, a further call only raises the success signal again, so a late subscriber
    // still gets its answer; earlier subscribers hear it again too.
    if (_initialized) {
        InitializationSuccessful();
        return;
    }
    auto& reporter = sdk::Get<sdk::CrashReporter>();
    reporter.Initialize(
        [this, alive = std::weak_ptr(_alive), &reporter] {
            if (alive.expired()) return;
            reporter.SetCollectionEnabled(true);
            // Set before the signal, so that a subscriber reading `Initialized` already sees true.
            _initialized = true;
            InitializationSuccessful();
            // Analytics collection starts only once the subscribers have run.
            sdk::Get<sdk::AppAnalytics>().SetCollectionEnabled(true);
        },
        [this, alive = std::weak_ptr(_alive)] {
            if (alive.expired()) return;
            _initialized = false;
            InitializationFailed();
        });
}

void FirebaseAppWrapper::SetClientInfo(const std::string& userId,
                                       const OrderedMap<std::string, std::string>* customKeys) {
    SetUserId(userId);
    if (customKeys) SetCustomKeys(*customKeys);
}

void FirebaseAppWrapper::SetCustomKeys(const OrderedMap<std::string, std::string>& keys) {
    for (const auto& [key, value] : keys) SetCustomKey(key, value);
}

void FirebaseAppWrapper::SetUserId(const std::string& id) {
    sdk::Get<sdk::CrashReporter>().SetUserId(id);
    sdk::Get<sdk::AppAnalytics>().SetUserId(id);
}

void FirebaseAppWrapper::SetCustomKey(const std::string& key, const std::string& value) {
    sdk::Get<sdk::CrashReporter>().SetCustomKey(key, value);
}

void FirebaseAppWrapper::Log(const std::string& content) {
    sdk::Get<sdk::CrashReporter>().AddBreadcrumb(content);
}

}  // namespace karvex::platform
