#include "framework/remoteconfig/remote_config.h"

#include <map>

#include "base/guard.h"
#include "base/log.h"
#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "engine/scene/application.h"
#include "engine/scene/engine.h"
#include "engine/scene/global.h"
#include "engine/scene/time.h"
#include "framework/analytics/analytics_module.h"
#include "framework/core/app/build_info.h"
#include "framework/core/app/region.h"
#include "framework/platform/monitor.h"

namespace karvex::remoteconfig {
namespace {

constexpr const char* CacheKey = "RemoteConfig.CacheData";
constexpr double ExpireSeconds = 660;

/// The "remote_config" settings.
struct ConfigAccess {
    std::string productionUrl;
    std::string productionUserName;
    std::string productionPassword;
    std::string stagingUrl;
    std::string stagingUserName;
    std::string stagingPassword;

    void Describe(Fields& fields) {
        fields("productionUrl", productionUrl);
        fields("productionUserName", productionUserName);
        fields("productionPassword", productionPassword);
        fields("stagingUrl", stagingUrl);
        fields("stagingUserName", stagingUserName);
        fields("stagingPassword", stagingPassword);
    }
};

/// The document in force: its text as stored, parsed once, and the records read from it so far.
struct Document {
    std::string text = Preferences::GetString(CacheKey);
    JsonValue json = JsonValue::TryParse(text).value_or(JsonValue());
    std::map<std::string, std::any, std::less<>> records;

    void Replace(std::string newText, JsonValue newJson) {
        text = std::move(newText);
        json = std::move(newJson);
        records.clear();
        Preferences::SetString(CacheKey, text);
        Preferences::Save();
    }
};

struct Events {
    Signal<> changed;
    Signal<> unchanged;
    Signal<> started;
    Signal<> finished;
    Signal<> failed;
    Signal<> refreshing;
};

/// Fetches the document, one download at a time.
class Downloader : public Tracked {
public:
    bool IsStarted() const { return static_cast<bool>(_client); }
    void Start(RemoteConfig::HTTPClientGet client);
    /// The answer to a download under way is dropped, since its query may be out of date.
    void DownloadAfresh();

private:
    void Download();
    void OnPauseChanged(bool paused);
    void OnDownloaded(bool success, const std::string& text);

    RemoteConfig::HTTPClientGet _client;
    bool _downloading = false;
    bool _downloadAgain = false;
    double _downloadTime = 0;
};

Global<Document> document;
Global<Events> events;
Global<Downloader> downloader;
Global<std::vector<net::NameValueCollection>> customParameters;

void SecureGet(const net::SecureNetworking::Call& call, RemoteConfig::DownloadCallback onDone) {
    net::SecureNetworking::Get(call, [onDone = std::move(onDone)](const auto& response) {
        onDone(response && response->IsSuccess(), response ? response->Data : std::string());
    });
}

void ReportDownload(bool success, const std::string& text, double seconds) {
    platform::Monitor("RemoteConfig")
        .LogEvent("download", {
                                  {"success", success ? "True" : "False"},
                                  {"response", success ? "" : text},
                                  {"duration", std::to_string(static_cast<std::int64_t>(seconds * 1000))},
                              });
}

void Downloader::Start(RemoteConfig::HTTPClientGet client) {
    _client = std::move(client);
    Application::PauseChanged().Subscribe(this, &Downloader::OnPauseChanged);
    Download();
}

void Downloader::DownloadAfresh() {
    _downloadAgain = _downloading;
    Download();
}

void Downloader::Download() {
    if (_downloading || !IsStarted()) return;
    _downloading = true;
    _downloadTime = Time::RealtimeSinceStartupAsDouble();
    const auto access = Settings::Read<ConfigAccess>("remote_config");
    const net::SecureNetworking::Call call{access.productionUrl, "/config", access.productionUserName,
                                           access.productionPassword, RemoteConfig::GetQueryParameters()};
    events->started();
    _client(call, Guard(this, &Downloader::OnDownloaded));
}

void Downloader::OnPauseChanged(bool paused) {
    if (!paused && Time::RealtimeSinceStartupAsDouble() - _downloadTime > ExpireSeconds) Download();
}

void Downloader::OnDownloaded(bool success, const std::string& text) {
    const double duration = Time::RealtimeSinceStartupAsDouble() - _downloadTime;
    _downloading = false;
    if (std::exchange(_downloadAgain, false)) {
        Download();
    } else {
        success = success && RemoteConfig::UpdateLocalConfig(text);
        (success ? events->finished : events->failed)();
    }
    ReportDownload(success, text, duration);
}

void InitializeWithDefaultClient() {
    RemoteConfig::Initialize();
}

// After the modules that add to the query.
KARVEX_STARTUP_HOOK(Startup::AfterFirstScene, InitializeWithDefaultClient, 100);

}  // namespace

void RemoteConfig::Initialize(HTTPClientGet clientGet) {
    if (Initialized()) return Log::Info("RemoteConfig lib is already initialized");
    downloader->Start(clientGet ? std::move(clientGet) : SecureGet);
}

bool RemoteConfig::Initialized() {
    return downloader->IsStarted();
}

JsonValue RemoteConfig::Section(std::string_view key) {
    return document->json[key];
}

void RemoteConfig::AddCustomParameters(net::NameValueCollection parameters) {
    if (!parameters.empty()) customParameters->push_back(std::move(parameters));
}

net::NameValueCollection RemoteConfig::GetQueryParameters() {
    using analytics::modules::Analytics;
    net::NameValueCollection query{
        {"region", {core::Region::Id()}},
        {"language", {core::Region::Locale()}},
        {"os_v", {Device::OperatingSystem()}},
        {"device_type", {Device::Model()}},
        {"adid", {Analytics::AdId()}},
        {"activation_date", {Analytics::ActivationDate()}},
        {"fiu", {Analytics::FirstInstallId()}},
        {"fresh_install", {Analytics::IsFirstSession() ? "True" : "False"}},
        {"platform", {Device::Platform()}},
        {"build_n", {core::BuildInfo::BuildNumber()}},
        {"lib_v", {ApiVersion}},
        {"game_v", {core::BuildInfo::AppVersion()}},
        {"bundle_id", {core::BuildInfo::Data().value_or(core::BuildInfoData()).iPhoneBundleIdentifier}},
    };
    for (const net::NameValueCollection& parameters : *customParameters) {
        for (const auto& [name, values] : parameters)
            query[name].insert(query[name].end(), values.begin(), values.end());
    }
    return query;
}

void RemoteConfig::ForceUpdate() {
    document->Replace({}, {});
    downloader->DownloadAfresh();
}

bool RemoteConfig::UpdateLocalConfig(const std::string& newConfig) {
    const std::optional<JsonValue> json = newConfig.empty() ? JsonValue() : JsonValue::TryParse(newConfig);
    if (!json) return false;
    if (newConfig == document->text) {
        events->unchanged();
    } else {
        document->Replace(newConfig, *json);
        events->refreshing();
        events->changed();
    }
    return true;
}

Signal<>& RemoteConfig::Changed() {
    return events->changed;
}

Signal<>& RemoteConfig::ConfigUnchanged() {
    return events->unchanged;
}

Signal<>& RemoteConfig::DownloadStarted() {
    return events->started;
}

Signal<>& RemoteConfig::DownloadFinished() {
    return events->finished;
}

Signal<>& RemoteConfig::DownloadFailed() {
    return events->failed;
}

Signal<>& RemoteConfig::Refreshing() {
    return events->refreshing;
}

std::any& RemoteConfig::CachedRecord(std::string_view key) {
    auto& records = document->records;
    const auto known = records.find(key);
    return known != records.end() ? known->second : records[std::string(key)];
}

}  // namespace karvex::remoteconfig
