// The manager's life, its manifest, and what it can tell without changing anything.

#include <algorithm>

#include "base/errors.h"
#include "base/files.h"
#include "base/log.h"
#include "engine/content/bundle_cache.h"
#include "engine/device/device.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "framework/core/tasks/routine_task.h"
#include "game/app/app.h"
#include "game/bundles/bundle_downloader_factory.h"
#include "game/bundles/bundles.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/bundles/manager/addresses.h"
#include "game/bundles/manager/breadcrumb.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"

namespace karvex::bundles {

KARVEX_COMPONENT(Bundles);

namespace {

constexpr double CacheHeadroom = 1.5;
constexpr std::int64_t CacheMarginBytes = 16 << 20;

/// The manager as the framework sees it: by bundle name.
class Provider final : public Tracked, public core::IBundleProvider {
public:
    explicit Provider(Bundles& manager) : _manager(manager) {}

    Signal<const std::string&>& BundleReady() override { return _manager.BundleReady; }
    bool IsReady(const std::string& name) override { return _manager.IsReady({_manager.GetBundle(name)}); }
    bool IsCached(const std::string& name) override { return _manager.IsCached({_manager.GetBundle(name)}); }

    bool Request(const std::string& name) override {
        return _manager.ManifestReady() && BundleDownloaderFactory(_manager).CreateTextureDownloader(name)->Request();
    }

    BundlesDownloadState GetDownloadState(const std::vector<std::string>& names) override {
        return _manager.GetDownloadState(_manager.ManifestReady() ? _manager.GetBundlesByName(names) : BundleSet());
    }

    Ref<Object> LoadAssetSync(const std::string& asset, const std::string& bundle, ObjectType type) override {
        return _manager.LoadAssetSync(asset, _manager.GetBundle(bundle), type);
    }

    Ref<Object> LoadAsset(const std::string& asset, const std::string& bundle, ObjectType type) override {
        return _manager.LoadAsset(asset, _manager.GetBundle(bundle), type);
    }

private:
    Bundles& _manager;
};

}  // namespace

Bundles& Bundles::Initialize() {
    _backgroundDownloadSchedulers.clear();
    return *this;
}

std::optional<Manifest> Bundles::CreateManifest(std::string_view content) {
    if (content.empty()) return std::nullopt;
    return Manifest::Parse(content);
}

void Bundles::OnCreate() {
    GetSceneObject().KeepAcrossScenes();
    auto provider = std::make_unique<Provider>(*this);
    core::BundleProvider::Set(provider.get());
    _provider = std::move(provider);
    _manifestLoading = StartRoutine(LoadManifest());
}

void Bundles::OnStart() {
    UpdateHttpQueryParams();
    App::OnUserIdChanged().Subscribe(this, &Bundles::OnUserIdChanged);
}

void Bundles::OnDestroy() {
    App::OnUserIdChanged().Unsubscribe(this, &Bundles::OnUserIdChanged);
}

void Bundles::OnUserIdChanged(const std::string& /*userId*/) {
    UpdateHttpQueryParams();
}

void Bundles::UpdateHttpQueryParams() {
    _httpQueryParams = BuildHttpQueryParams();
}

void Bundles::OnUpdate() {
    // The engine's bundle cache is a folder that is there from the start, so there is no readiness of it to wait for.
    if (!App::IsValid() || !_manifestReady || !_manifest.IsLoaded()) return;
    if (IsDownloadIdle() && App::State() == AppState::Menus) QueueNextBackgroundDownload();
    UpdateDownloadQueue();
    _idleTime -= Time::UnscaledDeltaTime();
}

Routine Bundles::LoadManifest() {
    App::SetExtraLoading(true);
    // Installing needs the profile, which the application loads after creating this.
    co_await NextFrame();
    try {
        // The manifest ships beside the included bundles and is read as a file: the engine's web requests speak
        // http and https only, so a file:// address to the shipped folder could not be fetched.
        // An empty manifest installs nothing: the run goes on with its shipped content only.
        if (std::optional<Manifest> manifest = CreateManifest(ReadFile(IncludedBundlesPath() / ManifestName))) {
            co_await SetManifest(std::move(*manifest));
            // The sources that will be served make their downloaders now, with the rest of the loading: made in the
            // first background pass, they would be the allocations of a menu frame that exchanges nothing with the
            // server, and such frames allocate nothing. The pass then finds them made.
            for (const auto& scheduler : _backgroundDownloadSchedulers) {
                if (scheduler && scheduler->ShouldScheduleDownload()) scheduler->Downloader();
            }
        }
    } catch (const std::exception& error) {
        Log::Error("Cannot install the bundle manifest: {}", error.what());
    }
    // Lowered whatever became of the manifest: the scene changes wait while it is raised, and a run without content
    // still has its shipped menus and levels to go to.
    App::SetExtraLoading(false);
}

Routine Bundles::SetManifest(Manifest manifest) {
    if (_manifestReady) throw InvalidOperationError("Changing manifest isn't supported");
    // The states hold the records by reference, so the manifest that owns them moves into place before they are
    // made; it counts as installed only once `_manifestReady` is set at the end.
    _manifest = std::move(manifest);

    DeleteOldBundles(_manifest.Bundles);
    std::int64_t cacheableSize = 0;
    auto gears = std::make_unique<GearsCompositeBundleState>(
        App::GearManager(), std::string(gear::GearManager::BundleName), false, true, Logger());
    for (ManifestBundle& bundle : _manifest.Bundles) {
        BundleState& state = _members.emplace_back(bundle);
        auto composite = std::make_unique<CompositeBundleState>(bundle.Name, bundle.Included, false, Logger(),
                                                                std::vector<BundleState*>{&state});
        if (!bundle.Included) cacheableSize += bundle.Size;
        if (bundle.Preload && bundle.Included) {
            const auto included = StartIncludedLoad(&bundle);
            co_await included->InternalRoutine();
            if (included->HasValue()) {
                state.SetReady(included->Value());
                AnnounceReady(bundle.Name);
            }
        }
        if (gears->IsGearBundle(bundle.Name)) gears->AddBundleState(state);
        AddComposite(std::move(composite));
    }
    _gearsCompositeBundleState = static_cast<GearsCompositeBundleState*>(&AddComposite(std::move(gears)));
    BundleCache::Default().SetMaximumSize(
        static_cast<std::int64_t>(static_cast<double>(cacheableSize) * CacheHeadroom) + CacheMarginBytes);

    _manifestReady = true;
    ResetIdleTime();
    DeleteUnusedBundles();
}

CompositeBundleState& Bundles::AddComposite(std::unique_ptr<CompositeBundleState> composite) {
    const std::string name = composite->GetName();
    // A name is also a file name in the cache and among the shipped bundles: one that could lead out of its folder
    // makes the manifest as unusable as a name given twice.
    if (!IsSafeFileName(name)) throw FormatError("\"" + name + "\" cannot be the name of a bundle");
    if (_bundlesStates.contains(name)) throw FormatError("Two bundles are called " + name);
    return *(_bundlesStates[name] = std::move(composite));
}

CompositeBundleState& Bundles::operator[](std::string_view name) const {
    const auto* composite = _bundlesStates.Find(name);
    if (!composite) throw KeyNotFoundError("No bundle is called " + std::string(name));
    return **composite;
}

const core::TagLogger& Bundles::Logger() {
    static const core::TagLogger logger{"Bundles"};
    return logger;
}

// The debug log is dropped: the steps of downloads and loads are told by the manager's events and debug records.
void Bundles::Log(std::string_view /*message*/) const {}

void Bundles::LogDownload(std::string_view message, std::string_view bundleName, const BundleDownload* request) const {
    std::string line = fmt::format("{} {}", message, bundleName);
    if (request) line += " " + request->Error();
    Log(line);
}

CompositeBundleState* Bundles::FindState(std::string_view name) const {
    const auto* composite = _bundlesStates.Find(name);
    return composite && _manifestReady ? composite->get() : nullptr;
}

CompositeBundleState* Bundles::StateOf(const IBundle* bundle) const {
    return bundle ? FindState(bundle->GetName()) : nullptr;
}

CompositeBundleState* Bundles::StateOrBreadcrumb(const IBundle* bundle) const {
    CompositeBundleState* composite = StateOf(bundle);
    if (composite) return composite;
    const bool isNamed = bundle && !bundle->GetName().empty();
    LeaveBreadcrumb(isNamed ? "Bundle " + bundle->GetName() + " could not be found"
                            : "Trying to get info from a null bundle");
    return nullptr;
}

IBundle* Bundles::GetBundle(std::string_view bundleName) const {
    if (!_bundlesStates.contains(bundleName)) {
        LeaveBreadcrumb(fmt::format("Bundle {} doesn't exist. Returning null in GetBundle", bundleName));
    }
    return FindState(bundleName);
}

BundleSet Bundles::GetBundlesByName(const std::vector<std::string>& names) const {
    if (!HasBundles()) {
        Log::Error("Trying to access not ready bundle.");
        return {};
    }
    BundleSet bundles;
    for (const std::string& name : names) {
        if (IBundle* bundle = GetBundle(name)) bundles.push_back(bundle);
    }
    return bundles;
}

ManifestBundle* Bundles::FindBundleAsset(std::string_view assetName) {
    return _manifestReady ? _manifest.FindBundleAsset(assetName) : nullptr;
}

ManifestBundle* Bundles::FindBundleScene(std::string_view sceneName) {
    return _manifestReady ? _manifest.FindBundleScene(sceneName) : nullptr;
}

bool Bundles::HasDownloadedBundle(std::string_view bundleName) {
    const ManifestBundle* bundle = _manifest.Get(bundleName);
    return bundle && BundleCache::Default().IsVersionCached(bundle->Name, bundle->Hash());
}

bool Bundles::IsConnectionAvailable() {
    return Device::NetworkReachability() != Reachability::NotReachable;
}

bool Bundles::IsReady(const BundleSet& bundles) const {
    return _manifestReady && std::ranges::all_of(bundles, [this](const IBundle* bundle) {
               const CompositeBundleState* composite = StateOrBreadcrumb(bundle);
               return !composite || composite->IsReady();
           });
}

bool Bundles::IsCached(const BundleSet& bundles) const {
    return _manifestReady && std::ranges::all_of(bundles, [this](const IBundle* bundle) {
               const CompositeBundleState* composite = StateOrBreadcrumb(bundle);
               return !composite || composite->IsCached();
           });
}

bool Bundles::AreKnownReady(const BundleSet& bundles) const {
    return _manifestReady &&
           std::ranges::all_of(bundles, [this](const IBundle* bundle) { return StateOf(bundle)->IsReady(); });
}

bool Bundles::AreKnownCached(const BundleSet& bundles) const {
    return _manifestReady &&
           std::ranges::all_of(bundles, [this](const IBundle* bundle) { return StateOf(bundle)->IsCached(); });
}

BundlesDownloadState Bundles::GetDownloadState(const BundleSet& bundles) const {
    using Status = BundlesDownloadState::Status;
    if (!_manifestReady) return {Status::ErrorNoBundles, 0, 1};

    BundlesDownloadState report{Status::Downloading, 0, 0};
    for (const IBundle* bundle : bundles) {
        const CompositeBundleState* composite = StateOf(bundle);
        // A null or unknown entry has no bytes to count; it is passed over rather than read through.
        if (!composite) continue;
        for (const BundleState* state : composite->BundleStates()) {
            report.TotalSize += state->Bundle.Size;
            report.AvailableSize += state->AvailableSize();
            if (state->LastError() == BundleState::Error::NoInternetConnection) {
                report.CurrentStatus = Status::ErrorNoInternetConnection;
            } else if (state->LastError() != BundleState::Error::None && !report.IsError()) {
                report.CurrentStatus = Status::ErrorDownloadFailed;
            }
        }
    }
    if (report.AvailableSize == report.TotalSize) report.CurrentStatus = Status::Cached;
    return report;
}

}  // namespace karvex::bundles
