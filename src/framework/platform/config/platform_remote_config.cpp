/*
 * Keeps one JSON document of remote configuration up to date and passes it to native code. A scene
 * object reports the application's start and resume to `RemoteConfig`, which downloads when due;
 * the answer goes through `OnDownloaded` to `UpdateLocalConfig`, which installs it, updates the
 * native copy and raises the events. The listener, the native state and the current instance are
 * globals shared by all `RemoteConfig` objects, so teardown first checks that they belong to the
 * object being destroyed.
 */
#include "framework/platform/config/platform_remote_config.h"

#include "base/guard.h"
#include "base/log.h"
#include "engine/device/preferences.h"
#include "engine/scene/global.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/time.h"
#include "framework/platform/core/device_info.h"
#include "framework/platform/core/platform_player.h"
#include "framework/platform/identification/platform_identification.h"

namespace karvex::platform::config {

KARVEX_ASSET(RemoteConfigConfigurationAsset);
KARVEX_COMPONENT(RemoteConfigLifecycleListener);

namespace {

struct ListenerSlots {
    Ref<RemoteConfigLifecycleListener> listener;
    IEngineObserver* observer = nullptr;
};

struct NativeState {
    bool initialized = false;
    std::string data;
};

Global<ListenerSlots> slots;
Global<NativeState> native;
Global<RemoteConfig*> instance;

// Each environment has its own key, so a document kept for one is not served in another. Without
// platform options the environment counts as production, here as in the credentials and the query.
std::string CacheKeyOf(const RemoteConfigOptions& options) {
    const PlatformEnvironment environment =
        options.Options ? options.Options->Environment() : PlatformEnvironment::Production;
    return RemoteConfig::CacheKeyPrefix + EnumName(environment);
}

}  // namespace

// `Options` stays null here; until it is set, the environment reads as production.
RemoteConfigOptions RemoteConfigConfigurationAsset::ToRemoteConfigConfiguration() const {
    return {.DefaultDebugConfig = defaultDebugConfig, .DebugConfigs = debugConfigs};
}

void RemoteConfigConfigurationAsset::Describe(Fields& fields) {
    fields("defaultDebugConfig", defaultDebugConfig);
    fields("debugConfigs", debugConfigs);
}

RemoteConfigApiCredentials RemoteConfigApiCredentials::DefaultCredentials(const RemoteConfigOptions& options) {
    const auto settings = remoteconfig::ConfigAccess::Read();
    const PlatformEnvironment environment =
        options.Options ? options.Options->Environment() : PlatformEnvironment::Production;
    // Alpha shares production's endpoint and password, but its cache key and its
    // `project_environment` parameter still carry its own name.
    if (environment == PlatformEnvironment::Production || environment == PlatformEnvironment::Alpha)
        return {settings.productionUrl, DefaultUser, settings.productionPassword};
    return {settings.stagingUrl, DefaultUser, settings.stagingPassword};
}

void RemoteConfigLifecycleListener::CreateWithObserver(IEngineObserver* observer) {
    // The observer is left as it was too, so the listener keeps reporting to the one it already
    // has.
    if (slots->listener) return Log::Warning("A RemoteConfig Listener has already been created");
    SceneObject& object = SceneObject::Create("RemoteConfigLifecycleListener");
    // In the persistent scene the object is not destroyed when another scene is loaded.
    Scenes::MoveToScene(object, Scenes::Persistent());
    slots->listener = &object.AddComponent<RemoteConfigLifecycleListener>();
    slots->observer = observer;
}

RemoteConfigLifecycleListener* RemoteConfigLifecycleListener::Instance() {
    return slots->listener ? &*slots->listener : nullptr;
}

IEngineObserver* RemoteConfigLifecycleListener::Observer() {
    return slots->observer;
}

void RemoteConfigLifecycleListener::SetObserver(IEngineObserver* observer) {
    slots->observer = observer;
}

void RemoteConfigLifecycleListener::Dispose() {
    // The whole scene object goes, not just the component. Clearing the slots afterwards lets a
    // later `CreateWithObserver` make a new listener.
    if (slots->listener) Destroy(slots->listener->GetSceneObject());
    slots->listener = nullptr;
    slots->observer = nullptr;
}

// The observer is read from the slot at each event, so `SetObserver` takes effect from the next
// one, and a null observer simply hears nothing.
void RemoteConfigLifecycleListener::OnStart() {
    if (slots->observer) slots->observer->OnStart();
}

void RemoteConfigLifecycleListener::OnApplicationPause(bool paused) {
    if (slots->observer) slots->observer->OnPause(paused);
}

void RemoteConfigWrapper::Init() {
    native->initialized = true;
}

bool RemoteConfigWrapper::IsInitialized() {
    return native->initialized;
}

void RemoteConfigWrapper::SetData(const std::string& data) {
    native->data = data;
}

const std::string& RemoteConfigWrapper::Data() {
    return native->data;
}

// The initializers read `_options`, not the parameter, which has been moved from by then. This
// relies on `_options` being declared before `_credentials` and `_document`.
RemoteConfig::RemoteConfig(RemoteConfigOptions options, IAnalytics* analytics, const IPlatformDeviceInfo& deviceInfo,
                           const IPlatformIdentification& identification, remoteconfig::HTTPClientGet httpClient)
    : _options(std::move(options)),
      _credentials(RemoteConfigApiCredentials::DefaultCredentials(_options)),
      _analytics(analytics),
      _deviceInfo(deviceInfo),
      _identification(identification),
      _document(CacheKeyOf(_options)),
      _httpClient(httpClient ? std::move(httpClient) : remoteconfig::SecureGet) {
    // Made before the listener, since a download needs the binding for its `platform` parameter
    // and for the new text.
    _binding = std::make_unique<RemoteConfigAndroidBinding>();
    RemoteConfigLifecycleListener::CreateWithObserver(this);
    Initialize();
}

RemoteConfig::~RemoteConfig() {
    Dispose();
    // A newer object may have taken the slot: with A made and then B, destroying A leaves B as the
    // `Instance`.
    if (instance.Exists() && *instance == this) *instance = nullptr;
}

RemoteConfig* RemoteConfig::Instance() {
    return *instance;
}

void RemoteConfig::Initialize() {
    *instance = this;
}

void RemoteConfig::Dispose() {
    // Another object's listener is left alone.
    if (slots.Exists() && slots->observer == this) RemoteConfigLifecycleListener::Dispose();
}

void RemoteConfig::OnStart() {
    Download();
    // The text already held goes to the native side without waiting for the download; an empty one
    // is not passed on.
    if (!_document.Text().empty()) _binding->UpdateData(_document.Text());
}

void RemoteConfig::OnPause(bool paused) {
    // Measured from the start of the last download, whether or not it succeeded. After one begun
    // at 100 s, a resume at 760 s does nothing, as 660 is not more than 660, while one at 761 s
    // downloads.
    if (!paused && Time::RealtimeSinceStartup() - _downloadTime > ExpireTime) Download();
}

void RemoteConfig::Download() {
    if (_isDownloading) return;
    // Set before the event and the request, so a `DownloadStarted` handler that calls
    // `ForceUpdate` queues another round instead of starting a second request beside this one.
    _isDownloading = true;
    _downloadTime = Time::RealtimeSinceStartup();
    // The query is built before `DownloadStarted` is raised, so parameters added by its handlers
    // wait for the next download.
    const net::SecureNetworking::Call call{_credentials.Endpoint, "/config", _credentials.User, _credentials.Password,
                                           GetQueryParameters()};
    DownloadStarted();
    _httpClient(call, Guard(this, &RemoteConfig::OnDownloaded));
}

void RemoteConfig::OnDownloaded(bool success, const std::string& text) {
    // Cleared first, or the `Download` below would return at once.
    _isDownloading = false;
    // The dropped answer raises neither `DownloadFinished` nor `DownloadFailed`. However many
    // times `ForceUpdate` was called meanwhile, one more download follows.
    if (std::exchange(_shouldDownloadAgain, false)) return Download();
    // A download that succeeds but brings a rejected text ends as failed too. For an accepted one,
    // `ConfigChanged` or `ConfigUnchanged` comes before `DownloadFinished`.
    if (success && UpdateLocalConfig(text)) {
        DownloadFinished();
    } else {
        DownloadFailed(text);
    }
}

net::NameValueCollection RemoteConfig::GetQueryParameters() const {
    const InstallInfo current = _identification.CurrentInstall();
    // A build number of "0" is sent as "1"; others go unchanged.
    const std::string buildNumber = current.gameBuildNumber == "0" ? "1" : current.gameBuildNumber;
    const PlatformEnvironment environment =
        _options.Options ? _options.Options->Environment() : PlatformEnvironment::Production;
    net::NameValueCollection query{
        {"region", {_deviceInfo.Region().CountryCode}},
        {"language", {_deviceInfo.Region().LanguageCode}},
        {"os_v", {_deviceInfo.System().Version}},
        {"device_type", {_deviceInfo.Model()}},
        {"adid", {_identification.AdId()}},
        {"activation_date", {_identification.FirstInstall().GameInstallDate().ToString("yyyy-MM-dd")}},
        {"fiu", {_identification.DeviceId()}},
        {"fresh_install", {_identification.IsFirstSession() ? "True" : "False"}},
        {"platform", {_binding->PlatformIdentifier()}},
        {"lib_v", {current.platformVersion}},
        {"game_v", {current.gameVersion}},
        {"bundle_id", {_identification.BundleId()}},
        {"build_n", {buildNumber}},
        {"player_id", {_identification.Player().AccountId()}},
        {"project_id", {_identification.GameTokenId()}},
        {"project_environment", {ToLowercaseString(environment)}},
    };
    // Custom values are added after the built-in ones and replace nothing: a custom `region` of
    // "X" gives that parameter two values, the country code and then "X". The collections are read
    // here at each download, so later changes to their contents count.
    for (const auto& parameters : _customParameters) {
        for (const auto& [name, values] : *parameters)
            query[name].insert(query[name].end(), values.begin(), values.end());
    }
    return query;
}

void RemoteConfig::AddCustomParameters(std::shared_ptr<const net::NameValueCollection> collection) {
    // Duplicates are found by pointer, not by content: two separate collections with equal entries
    // are both kept, and their values are sent twice.
    if (!collection || collection->empty() ||
        std::ranges::find(_customParameters, collection) != _customParameters.end())
        return;
    _customParameters.push_back(std::move(collection));
}

// The flag must be set before `Download`, which does nothing while a request is under way. The
// records are dropped along with the text because `Get` returns a kept record before it looks at
// the text. Until a new document is installed, `Get` then gives the caller's default. The result
// of this `Install` is not used, so no change event is raised.
void RemoteConfig::ForceUpdate() {
    if (_isDownloading) _shouldDownloadAgain = true;
    _document.Install({});
    _document.ForgetRecords();
    Download();
}

bool RemoteConfig::UpdateLocalConfig(const std::string& newConfig) {
    switch (_document.Install(newConfig)) {
        case remoteconfig::ConfigDocument::Update::Rejected: return false;
        case remoteconfig::ConfigDocument::Update::Unchanged: ConfigUnchanged(); break;
        case remoteconfig::ConfigDocument::Update::Changed:
            // The native copy is updated before the event, so handlers of `ConfigChanged` find it
            // current. An unchanged text is not sent again.
            _binding->UpdateData(newConfig);
            ConfigChanged();
            break;
    }
    return true;
}

}  // namespace karvex::platform::config
