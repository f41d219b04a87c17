#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/fields.h"
#include "base/ref.h"
#include "base/signal.h"
#include "engine/content/asset.h"
#include "engine/content/resources.h"
#include "engine/scene/component.h"
#include "framework/platform/core/platform_options.h"
#include "framework/remoteconfig/config_document.h"

namespace karvex::platform {
class IAnalytics;
class IPlatformDeviceInfo;
class IPlatformIdentification;
}  // namespace karvex::platform

namespace karvex::platform::config {

struct RemoteConfigOptions {
    /// Carried for the host; the service does not read them.
    Ref<TextAsset> DefaultDebugConfig;
    std::vector<Ref<TextAsset>> DebugConfigs;
    /// Set by the builder.
    std::shared_ptr<const IOrlentaPlatformOptions> Options;
};

/// The debug configurations as content gives them.
class RemoteConfigConfigurationAsset : public Asset {
public:
    Ref<TextAsset> defaultDebugConfig;
    std::vector<Ref<TextAsset>> debugConfigs;

    RemoteConfigOptions ToRemoteConfigConfiguration() const;
    void Describe(Fields& fields);
};

/// Where the configuration service is and how to sign in to it.
struct RemoteConfigApiCredentials {
    /// The service's login, the same in every environment.
    static constexpr const char* DefaultUser = "rcuser";

    std::string Endpoint;
    std::string User;
    std::string Password;

    /// Production's for the production and alpha environments, staging's for the others: the endpoint and password come
    /// from the "remote_config" settings, the user is `DefaultUser`.
    static RemoteConfigApiCredentials DefaultCredentials(const RemoteConfigOptions& options);
};

/// Hears the application start, pause and resume.
class IEngineObserver {
public:
    virtual ~IEngineObserver() = default;
    virtual void OnStart() = 0;
    virtual void OnPause(bool paused) = 0;
};

/// A scene object that lasts across scenes and tells its observer when the application starts, pauses and resumes.
class RemoteConfigLifecycleListener : public Component {
public:
    /// Warns and changes nothing when a listener exists already.
    static void CreateWithObserver(IEngineObserver* observer);
    static RemoteConfigLifecycleListener* Instance();
    static IEngineObserver* Observer();
    static void SetObserver(IEngineObserver* observer);
    /// Destroys the listener and clears both slots.
    static void Dispose();

protected:
    void OnStart() override;
    void OnApplicationPause(bool paused) override;
};

/// The device's own copy of the configuration, for native code that reads it.
class INativeRemoteConfigBinding {
public:
    virtual ~INativeRemoteConfigBinding() = default;
    virtual std::string PlatformIdentifier() const = 0;
    virtual void UpdateData(const std::string& newData) = 0;
};

/// The native side's "RemoteConfigWrapper": initialized once, then given each new document. No native library ships
/// with this build, so the wrapper keeps what one would have received, its start and the last document, where native
/// code (and the tests, through `Data`) can read it. There is no Android activity here either, so "Init" takes no
/// context.
struct RemoteConfigWrapper {
    static void Init();
    static bool IsInitialized();
    static void SetData(const std::string& data);
    static const std::string& Data();
};

class RemoteConfigAndroidBinding : public INativeRemoteConfigBinding {
public:
    RemoteConfigAndroidBinding() { RemoteConfigWrapper::Init(); }

    std::string PlatformIdentifier() const override { return "android"; }
    void UpdateData(const std::string& newData) override { RemoteConfigWrapper::SetData(newData); }
};

/// What the platform's services see of its remote configuration: the download events, typed sections by root key and
/// the query of the next download.
class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;

    Signal<> DownloadStarted;
    Signal<> DownloadFinished;
    /// With the answer's text.
    Signal<const std::string&> DownloadFailed;
    Signal<> ConfigChanged;
    Signal<> ConfigUnchanged;

    /// The root key's section read as a new record, kept until the document changes; a key that the document lacks
    /// is kept as the default. Without any document, the default, kept for nothing.
    template <class T>
    T Get(std::string_view root, T defaultValue = {}) {
        remoteconfig::ConfigDocument& document = Document();
        std::any& cached = document.Record(root);
        if (const T* record = std::any_cast<T>(&cached)) return *record;
        if (document.Text().empty()) return defaultValue;
        // The section is read into a fresh record, not over the default: members it lacks keep the type's own
        // values. A section of the wrong kind, which the reader cannot turn into the type, counts as a missing one.
        T value{};
        const JsonValue section = document.Section(root);
        if (section.IsNull() || !ReadJson(section, value)) value = std::move(defaultValue);
        cached = value;
        return value;
    }

    /// The record that `Get` keeps for the root key, which later reads return as it then stands until the document
    /// changes; null while none is kept. `Get` hands out copies, records being values here, so a reader that changes
    /// the kept record for every later reader, as the experiments do with their state, reaches it through this.
    template <class T>
    T* Kept(std::string_view root) {
        return std::any_cast<T>(&Document().Record(root));
    }

    virtual net::NameValueCollection GetQueryParameters() const = 0;
    /// A collection with entries, not added before, whose contents at each download are added to its query.
    virtual void AddCustomParameters(std::shared_ptr<const net::NameValueCollection> collection) = 0;
    /// Drops the document and downloads it anew; a download under way is followed by one more.
    virtual void ForceUpdate() = 0;
    /// False, changing nothing and raising no event, when the text is neither empty nor a JSON object: installing it
    /// would replace the last good document with one that serves no key (see `ConfigDocument::Install`). The
    /// download that brought it then counts as failed.
    virtual bool UpdateLocalConfig(const std::string& newConfig) = 0;

protected:
    /// The cached document (its text is `dataCached`, its records `objectCache`).
    virtual remoteconfig::ConfigDocument& Document() = 0;
};

/// The platform's own client of the remote-configuration service: the whole document, downloaded at start and on a
/// resume more than 660 s after the last download, kept per environment, and served as typed sections by root key.
/// The platform holds it (`OrlentaPlatform::RemoteConfig()`); the one made last is also its `Instance`.
class RemoteConfig final : public Tracked, public IRemoteConfig, public IEngineObserver {
public:
    static constexpr const char* CacheKeyPrefix = "RemoteConfig.CacheData.";

    /// The services must outlive it. Without a client, downloads use the secure GET.
    RemoteConfig(RemoteConfigOptions options, IAnalytics* analytics, const IPlatformDeviceInfo& deviceInfo,
                 const IPlatformIdentification& identification, remoteconfig::HTTPClientGet httpClient = {});
    ~RemoteConfig() override;
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    net::NameValueCollection GetQueryParameters() const override;
    void AddCustomParameters(std::shared_ptr<const net::NameValueCollection> collection) override;
    void ForceUpdate() override;
    bool UpdateLocalConfig(const std::string& newConfig) override;

    /// The one made last, while it lives; null before.
    static RemoteConfig* Instance();
    /// Makes this one the `Instance`; the constructor does so.
    void Initialize();

    /// Stops following the application's start and pauses: the listener outlives scene loads, and would otherwise
    /// call a service that is gone. The destructor calls it too.
    void Dispose();

    void OnStart() override;
    void OnPause(bool paused) override;

private:
    static constexpr float ExpireTime = 660;  // seconds of real time

    /// Does nothing while a download is under way.
    void Download();
    void OnDownloaded(bool success, const std::string& text);
    remoteconfig::ConfigDocument& Document() override { return _document; }

    RemoteConfigOptions _options;
    RemoteConfigApiCredentials _credentials;
    IAnalytics* _analytics;
    const IPlatformDeviceInfo& _deviceInfo;
    const IPlatformIdentification& _identification;
    std::vector<std::shared_ptr<const net::NameValueCollection>> _customParameters;
    std::unique_ptr<INativeRemoteConfigBinding> _binding;
    remoteconfig::ConfigDocument _document;
    remoteconfig::HTTPClientGet _httpClient;
    bool _isDownloading = false;
    /// The answer to the download under way is to be dropped, and one more follows it.
    bool _shouldDownloadAgain = false;
    /// Seconds of real time since start-up, at the last download's start.
    float _downloadTime = 0;
};

}  // namespace karvex::platform::config
