#include "framework/remoteconfig/remote_config.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/log.h"
#include "engine/device/device.h"
#include "engine/scene/application.h"
#include "engine/scene/engine.h"
#include "engine/scene/global.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/time.h"
#include "framework/analytics/analytics_module.h"
#include "framework/core/app/build_info.h"
#include "framework/core/app/region.h"
#include "framework/platform/config/platform_remote_config.h"
#include "framework/platform/monitor.h"
#include "framework/remoteconfig/config_document.h"

namespace karvex::remoteconfig {
namespace {

constexpr const char* CacheKey = "RemoteConfig.CacheData";

struct Events {
    Signal<> changed;
    Signal<> unchanged;
    Signal<> started;
    Signal<> finished;
    Signal<> failed;
    Signal<> refreshing;
};

Global<Events> events;
Global<std::vector<std::shared_ptr<const net::NameValueCollection>>> customParametersList;

// The duration is measured on the real-time clock rather than on the trusted UTC clock, which may be set from the
// server while a download is under way and so give a negative or inflated duration. It is written as a 64-bit count:
// a 32-bit cast of a pause longer than 24 days would be undefined rather than merely wrapped.
Global<platform::Monitor> monitor{[] { return platform::Monitor("RemoteConfig"); }};

void ReportDownload(bool success, const std::string& text, double seconds) {
    monitor->LogEvent("download", {
                                      {"success", success ? "True" : "False"},
                                      {"response", success ? "" : text},
                                      {"duration", std::to_string(static_cast<std::int64_t>(seconds * 1000))},
                                  });
}

/// The module's presence in the scenes, kept across scene loads: its start begins the first download, and a resume
/// long enough after the last download begins another.
class RemoteConfigLifecycle : public Component {
protected:
    void OnStart() override;
    void OnApplicationPause(bool paused) override;
};

KARVEX_COMPONENT(RemoteConfigLifecycle);

/// The document in force, and its downloads, one at a time.
/// Each document is also handed to the device's native configuration library ("Init" once, then "SetData"), which
/// native code reads.
struct Client {
    static constexpr double ExpireTime = 660;  // seconds of real time

    ConfigDocument document{CacheKey};
    HTTPClientGet clientGet;
    bool _downloading = false;
    /// The answer to the download under way is to be dropped, its query being out of date, and one more follows it.
    bool _downloadAgain = false;
    // Seconds of real time since start-up, kept as a double rather than a float: the same start also times the
    // download to the millisecond for its report, which a float's step (4 ms after 18 hours) would blur.
    double _downloadTime = 0;

    Client() {
        // The analytics module, whose install facts the query reads, is not initialized from here: its own start-up
        // step does that before the first scene, and a key read earlier than that, which makes this object, would
        // find only the null analytics, which refuses to initialize.
        if (!platform::config::RemoteConfigWrapper::IsInitialized()) platform::config::RemoteConfigWrapper::Init();
    }

    /// The first download waits for the lifecycle component's start, before its first frame, so that it carries the
    /// query as the modules started beside the first scene leave it.
    void Start(HTTPClientGet given) {
        clientGet = given ? std::move(given) : SecureGet;
        SceneObject& object = SceneObject::Create("RemoteConfig");
        Scenes::MoveToScene(object, Scenes::Persistent());
        // A housekeeping object, which the game's restart keeps: the module is initialized once a process and goes
        // on hearing the resumes of every later run.
        object.SetHidden(true);
        object.AddComponent<RemoteConfigLifecycle>();
    }

    void OnStart() {
        Download();
        if (!document.Text().empty()) platform::config::RemoteConfigWrapper::SetData(document.Text());
    }

    void OnPause(bool paused) {
        if (!paused && Time::RealtimeSinceStartupAsDouble() - _downloadTime > ExpireTime) Download();
    }

    // Nothing downloads before initialization has chosen the client.
    void Download() {
        if (_downloading || !clientGet) return;
        _downloading = true;
        _downloadTime = Time::RealtimeSinceStartupAsDouble();
        const auto access = RemoteConfigData::Get().Access;
        net::SecureNetworking::Call call{access.productionUrl, "/config", access.productionUserName,
                                         access.productionPassword, RemoteConfig::GetQueryParameters()};
        events->started();
        clientGet(call, OnDownloaded);
    }

    static void OnDownloaded(bool success, const std::string& text);
};

Global<std::unique_ptr<Client>> clientSlot;

Client& TheClient() {
    if (!*clientSlot) *clientSlot = std::make_unique<Client>();
    return **clientSlot;
}

void Client::OnDownloaded(bool success, const std::string& text) {
    Client& client = TheClient();
    const double seconds = Time::RealtimeSinceStartupAsDouble() - client._downloadTime;
    client._downloading = false;
    if (std::exchange(client._downloadAgain, false)) {
        client.Download();
    } else {
        success = success && RemoteConfig::UpdateLocalConfig(text);
        (success ? events->finished : events->failed)();
    }
    ReportDownload(success, text, seconds);
}

void RemoteConfigLifecycle::OnStart() {
    TheClient().OnStart();
}

void RemoteConfigLifecycle::OnApplicationPause(bool paused) {
    TheClient().OnPause(paused);
}

void InitializeWithDefaultClient() {
    RemoteConfig::Initialize();
}

// After the modules that add to the query.
KARVEX_STARTUP_HOOK(Startup::AfterFirstScene, InitializeWithDefaultClient, 100);

}  // namespace

void RemoteConfig::Initialize(HTTPClientGet clientGet) {
    if (Initialized()) return Log::Info("RemoteConfig lib is already initialized");
    // A given client comes with a module of its own: one that an early read of a key made is replaced, records and
    // all. No download has run before this call, so nothing is lost but the records, which are read again.
    if (clientGet) *clientSlot = std::make_unique<Client>();
    TheClient().Start(std::move(clientGet));
}

bool RemoteConfig::Initialized() {
    return clientSlot.Exists() && *clientSlot && (*clientSlot)->clientGet;
}

bool RemoteConfig::IsValid() {
    return clientSlot.Exists() && *clientSlot;
}

JsonValue RemoteConfig::Section(std::string_view key) {
    return TheClient().document.Section(key);
}

void RemoteConfig::AddCustomParameters(std::shared_ptr<const net::NameValueCollection> parameters) {
    if (!parameters || parameters->empty() ||
        std::ranges::find(*customParametersList, parameters) != customParametersList->end())
        return;
    customParametersList->push_back(std::move(parameters));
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
        {"platform", {"android"}},
        {"build_n", {core::BuildInfo::BuildNumber()}},
        {"lib_v", {ApiVersion}},
        {"game_v", {core::BuildInfo::AppVersion()}},
        {"bundle_id", {core::BuildInfo::Data().value_or(core::BuildInfoData()).iPhoneBundleIdentifier}},
    };
    for (const auto& parameters : *customParametersList) {
        for (const auto& [name, values] : *parameters)
            query[name].insert(query[name].end(), values.begin(), values.end());
    }
    return query;
}

void RemoteConfig::ForceUpdate() {
    Client& client = TheClient();
    if (client._downloading) client._downloadAgain = true;
    client.document.Install({});
    client.document.ForgetRecords();
    client.Download();
}

bool RemoteConfig::UpdateLocalConfig(const std::string& newConfig) {
    switch (TheClient().document.Install(newConfig)) {
        case ConfigDocument::Update::Rejected: return false;
        case ConfigDocument::Update::Unchanged: events->unchanged(); break;
        case ConfigDocument::Update::Changed:
            platform::config::RemoteConfigWrapper::SetData(newConfig);
            events->refreshing();
            events->changed();
            break;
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
    return TheClient().document.Record(key);
}

const std::string& RemoteConfig::DocumentText() {
    return TheClient().document.Text();
}

}  // namespace karvex::remoteconfig
