/*
 * Fetches the backend's configuration, caches it and publishes it as typed records. At
 * construction the cached copy, or else the defaults, is published, so readers have values before
 * the server answers. Once the metagame connects, the retrying fetcher drives the data fetcher,
 * whose two signals come back to the handlers here. A success replaces the records and the cache;
 * a failure leaves both as they were.
 */
#include "game/remoteconfig/backend_remote_config.h"

#include "base/guard.h"
#include "engine/sdk/monitoring.h"
#include "framework/remoteconfig/backend_sections.h"
#include "game/home/topbar/hamburger_menu.h"
#include "game/remoteconfig/backend_remote_config_payload.h"

namespace karvex::remoteconfig {

namespace {

constexpr const char* CacheId = "BackendRemoteConfig::cacheId";
constexpr const char* CacheKey = "cache::key";

}  // namespace

void BackendRemoteConfigDataFetcher::Response::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("config", config);
}

BackendRemoteConfigDataFetcher::BackendRemoteConfigDataFetcher(metagame::IMetagameCommunication& communication)
    : _handlerSender(communication, "retrieveRemoteConfigHandler") {}

void BackendRemoteConfigDataFetcher::Fetch() {
    // Both callbacks carry the same response type and meet in OnAnswer, which makes the final
    // decision between success and failure.
    _handlerSender.SendParallel<Response>(JsonValue::Object(), "getRemoteConfig",
                                          Guard(this, [this](const Response& answer) { OnAnswer(true, answer); }),
                                          Guard(this, [this](const Response& answer) { OnAnswer(false, answer); }));
}

void BackendRemoteConfigDataFetcher::OnAnswer(bool success, const Response& answer) {
    // A good code without the configuration counts as a failure: taken as a success, it would replace the records
    // in force, and the cached copy, with nothing, and the fetch would not be tried again.
    if (success && answer.config.IsObject()) {
        // Stored before the signal, because the success handler takes its payload from this
        // fetcher and not from an argument.
        _backendRemoteConfigResponse = answer;
        _fetched = true;
        FetchSucceeded();
    } else {
        FetchFailed();
    }
}

void BackendRemoteConfigDataFetcher::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

BackendRemoteConfig::BackendRemoteConfig(metagame::IMetagameCommunication& communication,
                                         metagame::IMetagameStatus& status, app::IRoutineRunner& routineRunner)
    : _metagameStatus(&status),
      _configCache(CacheId),
      _dataProvider(communication),
      _retryDataFetcher(_logger, _dataProvider, routineRunner) {
    // The cache has to be loaded before LoadCache looks up its entry below.
    _configCache.Load();
    // Both outcomes are subscribed before the connect callback is registered, so a fetch started
    // from it finds its handlers in place.
    _dataProvider.FetchSucceeded.Subscribe(this, &BackendRemoteConfig::OnFetchSucceededHandler);
    _dataProvider.FetchFailed.Subscribe(this, &BackendRemoteConfig::OnFetchFailedHandler);
    _metagameStatus->ExecuteOnConnect(Guard(this, &BackendRemoteConfig::OnConnect));

    const std::optional<BackendRemoteConfigPayload> cached = LoadCache();
    // With no cached entry a default-constructed configuration is published, which still gives the
    // sections their records.
    Publish(cached ? cached->Convert() : BaseBackendRemoteConfig());

    // Every typed key of this source, made now so that each reads what was just published and follows each change.
#define KARVEX_SECTION_KEY(member, Record) Record::DefaultFactory();
    KARVEX_BACKEND_SECTIONS(KARVEX_SECTION_KEY)
#undef KARVEX_SECTION_KEY
    home::HamburgerMenuRemoteConfig::DefaultFactory();
}

BackendRemoteConfig::~BackendRemoteConfig() {
    _dataProvider.Dispose();
}

void BackendRemoteConfig::OnConnect() {
    _isFetching = true;
    _retryDataFetcher.Fetch();
}

void BackendRemoteConfig::FetchConfig() {
    _retryDataFetcher.Fetch();
}

const RemoteConfigRecords& BackendRemoteConfig::Get() {
    return BackendSections::All();
}

std::optional<BackendRemoteConfigPayload> BackendRemoteConfig::LoadCache() {
    const auto cached = _configCache.GetObject<JsonValue>(CacheKey);
    // A missing entry is told apart from a cached configuration, so the constructor can choose the
    // defaults.
    if (!cached) return std::nullopt;
    return FromJson<BackendRemoteConfigPayload>(*cached);
}

void BackendRemoteConfig::OnFetchSucceededHandler() {
    _isFetched = true;
    // Goes out before the new records are published: a listener reading the sections here still
    // gets the previous ones. Those who need the new values belong on ConfigUpdated.
    OnFetchSucceeded();

    const JsonValue& payload = _dataProvider.GetBackendRemoteConfigPayload();
    const BaseBackendRemoteConfig config = FromJson<BackendRemoteConfigPayload>(payload).Convert();
    // The raw JSON is cached, not the converted records, so the next start runs it through the
    // same parsing and conversion as a fresh answer.
    _configCache.AddObject(CacheKey, payload);
    _configCache.Save();
    Publish(config);
    sdk::Get<sdk::Monitoring>().LogBreadcrumb("Remote Config Updated");
    // Comes last, when the new records are already published and the cache has been saved.
    ConfigUpdated();
}

void BackendRemoteConfig::OnFetchFailedHandler() {
    // Nothing is published on failure, so the records from the cache, the defaults or an earlier
    // fetch stay in force.
    OnFetchFailed();
    sdk::Get<sdk::Monitoring>().LogMessage("LOG-RC-001 Fail to get Remote Config", sdk::Severity::Error,
                                           {{"message", "remote config from authentication payload is null"}});
}

void BackendRemoteConfig::Publish(const BaseBackendRemoteConfig& config) {
    BackendSections::Publish(config.Records());
}

}  // namespace karvex::remoteconfig
