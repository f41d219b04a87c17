/*
 * Gets the bundle that holds a wanted asset loaded and hands out counted handles to its assets.
 * One process-wide state keeps the settings, the two resolved addresses, the manifest index and a
 * handler per bundle; initialization fills the first three in that order, and the loads depend on
 * them. A load finds its handler, tries to borrow the bundle manager's copy, and otherwise starts
 * a download or joins the one under way, before the handler loads and counts the asset. Instances
 * carry their handle in a component that gives it back on destruction. The calls with callbacks
 * run the same routines in the background.
 */
#include "game/bundles/remote/asset_bundle_system.h"

#include <map>

#include "base/files.h"
#include "base/log.h"
#include "engine/content/bundle_cache.h"
#include "engine/content/bundle_download.h"
#include "engine/content/resources.h"
#include "engine/http/http.h"
#include "engine/http/url.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "framework/core/tasks/routine_helper.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/bundles/manager/addresses.h"

namespace karvex::bundles {

KARVEX_COMPONENT(AssetBundleAssetAutoRelease);

namespace {

struct Loader {
    bool isInitialized = false;
    /// Held by the running initialization, so that it also ends when that routine is stopped.
    std::weak_ptr<void> initializing;
    // Set before the addresses and the index, so it can be present while `isInitialized` is still
    // false.
    Ref<AssetBundleSystemConfig> config;
    std::string remoteUrl;
    std::string localLoadUrl;
    std::map<std::string, ManifestBundle> bundleNames;
    // Loads keep plain pointers to these handlers across waits. That holds because a std::map
    // never moves its elements and nothing here erases one.
    std::map<std::string, AssetBundleHandler> assetBundleHandlers;
};

Global<Loader> loader;

void LogVerbose(const std::string& line) {
    // Silent until the settings are there. The line goes in as an argument, not as the format, so
    // braces in an address or a name are not read as placeholders.
    if (loader->config && loader->config->Verbose) Log::Info("{0}", line);
}

// The name is escaped: one that holds '?', '#' or a space would otherwise end or change the path.
std::string JoinUrl(const std::string& base, std::string_view name) {
    // Exactly one slash joins the two: "a/b" and "a/b/" both give "a/b/x" for the name "x".
    return base + (base.ends_with('/') ? "" : "/") + EscapeUrlComponent(name);
}

struct Fetched {
    std::string text;
    /// Empty when the request succeeded.
    std::string error;
};

/// The engine's web requests speak http and https only, so a file address is read as a file, at once.
ValueRoutine<Fetched> Fetch(std::string address, ProgressSink progress) {
    if (address.starts_with(AssetBundleSystem::FILE_PROTOCOL)) {
        try {
            co_return Fetched{ReadFile(address.substr(AssetBundleSystem::FILE_PROTOCOL.size()))};
        } catch (const IoError& error) {
            co_return Fetched{{}, error.what()};
        }
    }
    // Needs loaded settings, since the timeout is read from them without a check.
    const auto transfer = http::Get(address, {}, loader->config->HttpRequestTimeOut);
    while (!transfer->IsDone()) {
        if (progress) progress(transfer->Progress());
        co_await NextFrame();
    }
    const HttpResponse& response = transfer->Response();
    co_return response.IsSuccess() ? Fetched{response.body} : Fetched{{}, response.error};
}

const ManifestBundle* FindRecord(const std::string& name) {
    // The result points into the index, which `LoadManifest` clears. It must not be kept across a
    // wait; the callers here finish with it before their next co_await.
    const auto found = AssetBundleSystem::BundleNames().find(name);
    return found == AssetBundleSystem::BundleNames().end() ? nullptr : &found->second;
}

/// The manager's composite of that name, from its table: the composites are there while its manifest is still being
/// installed, before its own queries answer. None while no application runs: the loader outlives each one.
const CompositeBundleState* ManagersComposite(const std::string& name) {
    if (!App::IsValid()) return nullptr;
    const auto* composite = App::Bundles().BundlesStates().Find(name);
    return composite ? composite->get() : nullptr;
}

/// The name may also be that of one of the manager's composites, whose member holds the asset.
AssetBundleHandler* HandlerFor(const Ref<AssetBundleConfig>& config, const std::string& assetName) {
    const std::string& bundleName = config->BundleName;
    // A bundle of the manifest wins over a composite of the same name; the manager is asked only
    // when the index has no such record.
    const ManifestBundle* record = FindRecord(bundleName);
    if (const CompositeBundleState* composite = record ? nullptr : ManagersComposite(bundleName)) {
        if (const BundleState* holder = composite->FindBundleStateByAsset(assetName))
            record = FindRecord(holder->Name());
    }
    if (!record) return nullptr;
    // Keyed by the record's name, not by the requested one, so that a composite's name and its
    // member's lead to the same handler. try_emplace builds a handler on first use only: later
    // loads get the existing one, which keeps the config of the first.
    return &loader->assetBundleHandlers.try_emplace(record->Name, *record, config, nullptr).first->second;
}

// Leaves the handler as it is when the manager does not know the bundle, has not asked for it, or
// failed to load it. The caller then sees `IsDownloaded()` unchanged and goes on to its own
// download.
Routine BorrowFromManager(AssetBundleHandler* handler, std::string assetName, ObjectType type) {
    const std::string& name = handler->Manifest().Name;
    const CompositeBundleState* composite = ManagersComposite(name);
    const BundleState* state = composite ? composite->GetBundleState(name) : nullptr;
    if (!state) co_return;
    // A bundle that ships with the game is read from the build on the spot: no server has it to download.
    if (handler->Manifest().Included && !state->IsReady()) App::Bundles().LoadAssetSync(assetName, composite, type);
    // Waits only while the manager has a request under way. With no request the condition is false
    // at once, and a request that ends without a ready bundle must not hold the load here forever.
    co_await While([state] { return state->HasRequest() && !state->IsReady(); });
    if (state->IsReady()) handler->Borrow(state->LoadedBundle());
}

template <class T>
Routine Deliver(ValueRoutine<T> work, std::function<void(T)> callback) {
    // Work and callback are taken by value, so they live in the routine's own frame after the
    // starting call has returned. The work runs to its end even when the callback is empty.
    T result = co_await std::move(work);
    if (callback) callback(std::move(result));
}

template <class T>
void RunInBackground(ValueRoutine<T> work, std::function<void(T)> callback) {
    core::RoutineHelper::Shared().StartRoutine(Deliver(std::move(work), std::move(callback)));
}

}  // namespace

std::string AssetBundleSystem::PlatformName() {
    // The namespace must be spelled out: inside this member the bare name means the member itself,
    // which would call itself without end.
    return bundles::PlatformName();
}

bool AssetBundleSystem::IsInitialized() {
    return loader->isInitialized;
}

Ref<AssetBundleSystemConfig> AssetBundleSystem::Config() {
    return loader->config;
}

const std::string& AssetBundleSystem::RemoteUrl() {
    return loader->remoteUrl;
}

const std::string& AssetBundleSystem::LocalLoadUrl() {
    return loader->localLoadUrl;
}

const std::map<std::string, ManifestBundle>& AssetBundleSystem::BundleNames() {
    return loader->bundleNames;
}

const std::map<std::string, AssetBundleHandler>& AssetBundleSystem::AssetBundleHandlers() {
    return loader->assetBundleHandlers;
}

ValueRoutine<bool> AssetBundleSystem::InitializationRoutine() {
    if (IsInitialized()) co_return true;
    // Only one initialization runs while others wait for it. A waiter that finds it failed leaves
    // this block and makes an attempt of its own below.
    if (!loader->initializing.expired()) {
        Log::Info("[AssetBundleSystem:Initialize()] AssetBundleSystem still Initializing, waiting for it !");
        co_await Until([] { return loader->initializing.expired(); });
        if (IsInitialized()) {
            Log::Info("[AssetBundleSystem:Initialize()] is now initialized.");
            co_return true;
        }
    }

    Log::Info("[AssetBundleSystem:Initialize()] Initializing ...");
    // Only the lifetime of this object counts, its value is never read. It ends with the routine,
    // so each exit below lets the waiters go on without resetting a flag.
    const auto running = std::make_shared<bool>();
    loader->initializing = running;
    loader->config = co_await AssetBundleSystemConfig::Load({});
    if (!loader->config) co_return false;

    try {
        // Both addresses must be resolved before `LoadManifest`, which builds the manifest's
        // address from the second.
        const AssetBundleSystemEnvironmentConfig& paths = loader->config->EnvironmentConfig();
        loader->remoteUrl = paths.ResolvedRemoteUrl();
        loader->localLoadUrl = paths.ResolvedLocalLoadUrl();
    } catch (const Error& error) {
        // A platform that the bundles are not made for.
        Log::Exception(error);
        co_return false;
    }
    LogVerbose("[AssetBundleSystem:Initialize()] RemoteUrl: " + loader->remoteUrl);
    LogVerbose("[AssetBundleSystem:Initialize()] LocalLoadUrl: " + loader->localLoadUrl);

    const bool isManifestLoaded = co_await LoadManifest();
    // The only place that sets the flag. Once it is true, settings, addresses and index are all
    // filled, which is what the loads check for.
    loader->isInitialized = isManifestLoaded && loader->config;
    LogVerbose(fmt::format("[AssetBundleSystem:Initialize()] Initialized: {0}", IsInitialized() ? "True" : "False"));
    co_return IsInitialized();
}

ValueRoutine<bool> AssetBundleSystem::LoadManifest(ProgressSink loadingProgress) {
    LogVerbose("[AssetBundleSystem:LoadManifest()] Loading Manifest ...");
    const std::string& localLoadUrl = loader->localLoadUrl;
    const std::string folder =
        localLoadUrl.find("://") == std::string::npos ? std::string(FILE_PROTOCOL) + localLoadUrl : localLoadUrl;
    const std::string address = JoinUrl(folder, MANIFEST_NAME);
    LogVerbose(fmt::format("[AssetBundleSystem:LoadManifest()] {0}, TimeOut: {1}", address,
                           loader->config->HttpRequestTimeOut));
    const Fetched fetched = co_await Fetch(address, std::move(loadingProgress));
    // An empty text counts as a failure even without an error; the logged reason is then blank.
    if (!fetched.error.empty() || fetched.text.empty()) {
        Log::Error("[AssetBundleSystem:LoadManifest()] Failed to load manifest, {0}", fetched.error);
        co_return false;
    }
    try {
        const Manifest manifest = Manifest::Parse(fetched.text);
        // Cleared only after the parse has succeeded, so a text that cannot be parsed leaves the
        // former index in place.
        loader->bundleNames.clear();
        for (const ManifestBundle& bundle : manifest.Bundles) {
            // emplace does not overwrite: of two records with one name the first stays, and the
            // second is only warned of.
            if (loader->bundleNames.emplace(bundle.Name, bundle).second) continue;
            Log::Warning("[AssetBundleSystem:LoadManifest()] BundleNames already contains key {0}", bundle.Name);
        }
        LogVerbose(fmt::format("[AssetBundleSystem:LoadManifest()] Manifested loaded, bundles count: {0}",
                               loader->bundleNames.size()));
        co_return true;
    } catch (const Error& error) {
        Log::Error("[AssetBundleSystem:LoadManifest()] Failed to load manifest, {0}", error.what());
        Log::Exception(error);
        co_return false;
    }
}

ValueRoutine<bool> AssetBundleSystem::IsCachedOrLoadedRoutine(Ref<AssetBundleConfig> config) {
    if (!co_await InitializationRoutine()) co_return false;
    const ManifestBundle* record = FindRecord(config->BundleName);
    if (!record) co_return false;
    // The engine's cache is ready from its first query on.
    const bool cached = BundleCache::Default().IsVersionCached(record->Name, record->Hash());
    const auto handler = AssetBundleHandlers().find(record->Name);
    // A bundle in memory counts even when the cache lacks this version. No handler is made here,
    // so asking leaves no trace in the table.
    if (handler != AssetBundleHandlers().end()) co_return cached || handler->second.IsDownloaded();
    co_return cached;
}

ValueRoutine<AssetHandler> AssetBundleSystem::LoadAssetAsyncRoutine(AssetLoad load, ObjectType type) {
    if (!co_await InitializationRoutine()) co_return {};
    co_return co_await LoadAssetBundleAssetAsync(std::move(load), type);
}

ValueRoutine<AssetHandler> AssetBundleSystem::LoadAssetBundleAssetAsync(AssetLoad load, ObjectType type) {
    if (!IsInitialized()) {
        Log::Error("[AssetBundleSystem:LoadAssetBundleAssetAsync()] Not initialized");
        co_return {};
    }
    AssetBundleHandler* handler = HandlerFor(load.config, load.assetName);
    if (!handler) co_return {};

    // Borrowing comes first, since a copy that the manager already has, or is just loading, saves
    // the download.
    co_await BorrowFromManager(handler, load.assetName, type);
    if (!handler->IsDownloaded()) {
        if (!handler->IsDownloading()) {
            const Ref<ContentLibrary> downloaded = co_await DownloadAsync(load.config, *handler, load.downloadProgress);
            // Another load may have borrowed the bundle manager's copy meanwhile; that one is kept, and the
            // download's own copy, never handed out, is let go.
            if (!handler->IsDownloaded()) handler->SetLoadedBundle(downloaded);
        } else {
            // Joins the download of another load instead of starting a second one. If that one
            // fails, this load ends with an empty handle too.
            co_await handler->AwaitDownload(load.downloadProgress);
        }
        // The handler uses its bundle unchecked in `LoadAssetAsync`, so a load without one has to
        // end here.
        if (!handler->IsDownloaded()) co_return {};
    }
    co_return co_await handler->LoadAssetAsync(load.assetName, type, load.loadingProgress);
}

ValueRoutine<Ref<ContentLibrary>> AssetBundleSystem::DownloadAsync(Ref<AssetBundleConfig> config,
                                                                   AssetBundleHandler& handler,
                                                                   ProgressSink downloadProgress) {
    if (!IsInitialized()) {
        Log::Error("[AssetBundleSystem:DownloadAsync()] Not initialized");
        co_return nullptr;
    }
    const std::string bundleName = config->BundleName;
    const ManifestBundle* record = FindRecord(bundleName);
    if (!record) {
        Log::Error("[AssetBundleSystem:DownloadAsync()] Manifest not found, bundle name: {0}", bundleName);
        co_return nullptr;
    }
    const std::string url = JoinUrl(loader->remoteUrl, bundleName);
    LogVerbose(fmt::format("{0}, Hash: {1}, CRC: {2}", url, record->hashString, record->Crc));
    // Held by this routine alone, so that the request goes also when the routine is stopped during the wait.
    const auto request =
        BundleDownload::Start({.url = url,
                               .name = bundleName,
                               .version = record->Hash(),
                               .crc = record->Crc,
                               // The host is not trusted to end the body where the manifest says it ends.
                               .size = record->Size,
                               .timeoutSeconds = static_cast<double>(loader->config->HttpRequestTimeOut)});
    // During this wait the handler reports that it is downloading, which is how later loads find
    // the request and join it. The error is read only after the wait, when the request is done.
    co_await handler.DownloadBundle(request, std::move(downloadProgress));
    if (request->Error().empty()) co_return request->TakeBundle();
    Log::Error("[AssetBundleSystem:DownloadAsync()] Error on download {0}, message: {1}", bundleName, request->Error());
    co_return nullptr;
}

ValueRoutine<Ref<SceneObject>> AssetBundleSystem::InstantiateParentRoutine(AssetLoad load, Ref<Transform> parent) {
    const AssetHandler handle = co_await LoadAssetAsyncRoutine(std::move(load), ObjectType::Of<SceneObject>());
    const Ref<SceneObject> original = handle.Asset<SceneObject>();
    if (!original) co_return nullptr;
    // The parent may be empty, and only a present one may be dereferenced, hence the two
    // overloads.
    const Ref<SceneObject> instance = parent ? karvex::Instantiate(original, *parent) : karvex::Instantiate(original);
    // The instance takes over the handle. Without this component nobody would give it back, the
    // count would stay above 0 and the bundle would remain loaded.
    instance->AddComponent<AssetBundleAssetAutoRelease>().AssetHandler = handle;
    co_return instance;
}

ValueRoutine<Ref<SceneObject>> AssetBundleSystem::InstantiateFullRoutine(AssetLoad load, Vector3 position,
                                                                         Quaternion rotation, Ref<Transform> parent) {
    const AssetHandler handle = co_await LoadAssetAsyncRoutine(std::move(load), ObjectType::Of<SceneObject>());
    const Ref<SceneObject> original = handle.Asset<SceneObject>();
    if (!original) co_return nullptr;
    // Placed as it is made, so that its components are created where it stands.
    const Ref<SceneObject> instance = karvex::Instantiate(original, position, rotation, parent);
    instance->AddComponent<AssetBundleAssetAutoRelease>().AssetHandler = handle;
    co_return instance;
}

// The handle is taken by reference, which this language never lets be null, so there is no warning for a missing
// handle: what would be one here is an empty handle, warned of below.
void AssetBundleSystem::Release(const AssetHandler& assetHandler) {
    // Each handle is to be released once. Handles are plain values, so releasing a copy as well
    // can take a count from 1 to -1, and the handler unloads only when its counts are exactly 0. A
    // handle with a handler but no asset is warned of by `ReleaseAsset`.
    if (assetHandler.Handler) {
        assetHandler.Handler->ReleaseAsset(assetHandler.AssetObject);
    } else {
        Log::Warning("[AssetBundleSystem:Release()] Cant release asset, because assetHandler.Handler is null");
    }
}

void AssetBundleSystem::Initialize(std::function<void(bool)> onInitialized) {
    // When the loader is ready, the callback runs at once, before this call returns; otherwise it
    // runs later from the background routine.
    if (IsInitialized()) {
        if (onInitialized) onInitialized(true);
        return;
    }
    RunInBackground(InitializationRoutine(), std::move(onInitialized));
}

void AssetBundleSystem::IsCachedOrLoaded(Ref<AssetBundleConfig> config, std::function<void(bool)> result) {
    RunInBackground(IsCachedOrLoadedRoutine(config), std::move(result));
}

void AssetBundleSystem::LoadAssetAsync(AssetLoad load, ObjectType type, std::function<void(AssetHandler)> onLoad) {
    // The callback is also told of failure, by an empty handle. A handle with an asset is the
    // receiver's to release.
    RunInBackground(LoadAssetAsyncRoutine(std::move(load), type), std::move(onLoad));
}

void AssetBundleSystem::Instantiate(AssetLoad load, Ref<Transform> parent, OnInstantiate onInstantiate) {
    // On failure the callback gets an empty reference. The instance needs no release by the
    // receiver: destroying it is enough.
    RunInBackground(InstantiateParentRoutine(std::move(load), parent), std::move(onInstantiate));
}

void AssetBundleSystem::Instantiate(AssetLoad load, Vector3 position, Quaternion rotation, Ref<Transform> parent,
                                    OnInstantiate onInstantiate) {
    RunInBackground(InstantiateFullRoutine(std::move(load), position, rotation, parent), std::move(onInstantiate));
}

}  // namespace karvex::bundles
