#include "framework/platform/sdk/crash_reporter_wrapper.h"

#include <memory>

#include "engine/scene/global.h"
#include "engine/sdk/reporting.h"
#include "engine/sdk/sdk.h"

namespace karvex::platform {
namespace {

Global<std::unique_ptr<CrashReporterWrapper>> instance;

}  // namespace

CrashReporterWrapper& CrashReporterWrapper::GetInstance() {
    if (!*instance) *instance = std::make_unique<CrashReporterWrapper>();
    return **instance;
}

void CrashReporterWrapper::ClearInstance() {
    instance->reset();
}

void CrashReporterWrapper::Initialize() {
    if (_initialized) {
        InitializationSuccessful();
        return;
    }
    auto& reporter = sdk::Get<sdk::CrashReporter>();
    reporter.Initialize(
        [this, alive = std::weak_ptr(_alive), &reporter] {
            if (alive.expired()) return;
            reporter.SetCollectionEnabled(true);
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

void CrashReporterWrapper::SetClientInfo(const std::string& userId,
                                         const OrderedMap<std::string, std::string>* customKeys) {
    SetUserId(userId);
    if (customKeys) SetCustomKeys(*customKeys);
}

void CrashReporterWrapper::SetCustomKeys(const OrderedMap<std::string, std::string>& keys) {
    for (const auto& [key, value] : keys) SetCustomKey(key, value);
}

void CrashReporterWrapper::SetUserId(const std::string& id) {
    sdk::Get<sdk::CrashReporter>().SetUserId(id);
    sdk::Get<sdk::AppAnalytics>().SetUserId(id);
}

void CrashReporterWrapper::SetCustomKey(const std::string& key, const std::string& value) {
    sdk::Get<sdk::CrashReporter>().SetCustomKey(key, value);
}

void CrashReporterWrapper::Log(const std::string& content) {
    sdk::Get<sdk::CrashReporter>().AddBreadcrumb(content);
}

}  // namespace karvex::platform
