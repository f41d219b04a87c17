#include "game/remoteconfig/backend_remote_config.h"

#include "base/guard.h"
#include "engine/sdk/monitoring.h"
#include "framework/remoteconfig/backend_sections.h"

namespace karvex::remoteconfig {

namespace {

constexpr const char* CacheId = "BackendRemoteConfig::cacheId";
constexpr const char* CacheKey = "cache::key";

}  // namespace

BackendRemoteConfig::BackendRemoteConfig(metagame::IMetagameCommunication& communication,
                                         metagame::IMetagameStatus& status, core::IRoutineHelper& routineRunner)
    : _sender(communication, "retrieveRemoteConfigHandler"), _routineRunner(&routineRunner), _configCache(CacheId) {
    _configCache.Load();
    const auto cached = _configCache.GetObject<JsonValue>(CacheKey);
    BackendSections::Publish(cached ? *cached : JsonValue());

    status.ExecuteOnConnect(Guard(this, [this] {
        _isFetching = true;
        FetchConfig();
    }));
}

void BackendRemoteConfig::FetchConfig() {
    _sender.SendQueryParallel<const JsonValue&>("getRemoteConfig", JsonValue::Object(), "config",
                                                Guard(this, &BackendRemoteConfig::OnAnswer));
}

void BackendRemoteConfig::OnAnswer(bool success, const JsonValue& sections) {
    if (success && sections.IsObject()) {
        OnFetched(sections);
    } else {
        OnFailed();
    }
}

void BackendRemoteConfig::OnFetched(const JsonValue& sections) {
    _retry.Stop();
    _waitTime = InitialWaitTime;
    _isFetched = true;
    OnFetchSucceeded();

    _configCache.AddObject(CacheKey, sections);
    _configCache.Save();
    BackendSections::Publish(sections);
    sdk::Get<sdk::Monitoring>().LogBreadcrumb("Remote Config Updated");
    ConfigUpdated();
}

void BackendRemoteConfig::OnFailed() {
    if (!_retry) {
        _waitTime *= 2;
        _retry = _routineRunner->StartRoutine(RetryAfter(_waitTime));
    }
    OnFetchFailed();
    sdk::Get<sdk::Monitoring>().LogMessage("LOG-RC-001 Fail to get Remote Config", sdk::Severity::Error,
                                           {{"message", "remote config from authentication payload is null"}});
}

Routine BackendRemoteConfig::RetryAfter(float seconds) {
    co_await RealSeconds(seconds);
    _retry = {};  // first, since a fetch on a closed socket fails before it returns
    FetchConfig();
}

}  // namespace karvex::remoteconfig
