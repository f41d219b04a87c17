/*
 * Loads assets and bundles by place through static functions that share one asset cache, one set
 * of unfinished requests, and the held bundle manager and routine helper. Public calls run Init
 * first when either of those two is absent. A synchronous load looks in the cache, then in the
 * resources or the bundle. An asynchronous one creates a request whose Check routine polls each
 * frame, runs the callbacks and finally has the request removed from the set.
 */
#include "framework/core/assets/weak_reference.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "engine/content/resources.h"
#include "engine/scene/global.h"
#include "framework/core/tasks/routine_helper.h"

namespace karvex::core {

KARVEX_ASSET(WeakReferenceBundle);
KARVEX_COMPONENT(WeakReferenceReplacer);

namespace {

// Keyed by KeyOf, which includes neither the reference type nor the asset's type.
Global<std::map<std::string, Ref<Object>>> loadedAssets;
Global<std::set<std::shared_ptr<IWeakReferenceRequest>>> bundleRequests;
Global<Ref<IBundleProvider>> bundles;
Global<Ref<IRoutineHelper>> routineHelper;

}  // namespace

bool WeakReferenceController::IsValid() {
    return *bundles && *routineHelper;
}

// While the application has set no manager, the held one stays null and IsValid stays false, so
// each later call tries again and picks the manager up once it is there.
void WeakReferenceController::Init() {
    *bundles = BundleProvider::IsSet() ? Ref<IBundleProvider>(&BundleProvider::Get()) : nullptr;
    *routineHelper = &RoutineHelper::Shared();
}

IBundleProvider& WeakReferenceController::Bundles() {
    return *bundles ? **bundles : BundleProvider::Get();
}

IRoutineHelper& WeakReferenceController::Routines() {
    return *routineHelper ? **routineHelper : RoutineHelper::Shared();
}

std::string WeakReferenceController::KeyOf(const std::string& assetPath, const std::string& assetName) {
    // "icons" and "coin" give "icons/coin"; with no asset name the path is the whole key, as for a
    // resource named by its full path.
    return assetName.empty() ? assetPath : (std::filesystem::path(assetPath) / assetName).generic_string();
}

Ref<Object> WeakReferenceController::Cached(const std::string& key) {
    const auto found = loadedAssets->find(key);
    return found == loadedAssets->end() ? nullptr : found->second;
}

void WeakReferenceController::Store(const std::string& key, const Ref<Object>& asset) {
    // A failed load leaves no entry, so the next call for that place tries again.
    if (asset) (*loadedAssets)[key] = asset;
}

void WeakReferenceController::Keep(std::shared_ptr<IWeakReferenceRequest> request,
                                   const std::shared_ptr<bool>& finished) {
    // A bundle that is ready already finishes its request inside the creation, before there is anything to keep:
    // putting it in the set then would keep it for good, as nothing would take it out again.
    if (!*finished) bundleRequests->insert(std::move(request));
}

void WeakReferenceController::Forget(const IWeakReferenceRequest& request) {
    // Matched by address, because the finish callback has a plain reference and not the shared
    // pointer.
    std::erase_if(*bundleRequests, [&request](const auto& kept) { return kept.get() == &request; });
}

Ref<Object> WeakReferenceController::LoadSync(const std::string& assetPath, ReferenceType referenceType,
                                              const std::string& assetName, ObjectType type) {
    if (!IsValid()) Init();
    const std::string key = KeyOf(assetPath, assetName);
    Ref<Object> asset = Cached(key);
    // A cached asset is returned without a look at `type`; the typed callers check it in Cast.
    if (asset) return asset;

    if (referenceType == ReferenceType::Resources) asset = ContentLibrary::Shipped().Load(key, type);
    // For a bundle the asset path is the bundle's name, hence the swapped arguments.
    if (referenceType == ReferenceType::Bundle) asset = Bundles().LoadAssetSync(assetName, assetPath, type);
    Store(key, asset);
    return asset;
}

void WeakReferenceController::LoadBundleAsync(const std::string& bundleName, std::function<void()> onSuccess,
                                              OnFail onFail) {
    if (!IsValid()) Init();
    // Shared between the callback and Keep, since the callback may run inside Create, before Keep
    // is reached.
    auto finished = std::make_shared<bool>(false);
    auto onRequestFinish = [finished](IWeakReferenceRequest& request) {
        *finished = true;
        Forget(request);
    };
    Keep(WeakReferenceBundleRequest::Create(bundleName, std::move(onSuccess), std::move(onFail),
                                            std::move(onRequestFinish)),
         finished);
}

void WeakReferenceController::UnloadAssets(bool forceUnload) {
    if (!IsValid()) Init();
    // The cache is emptied before the loop, which then walks a map of its own. Without
    // `forceUnload` the cache just lets go of its references.
    for (const auto& [key, asset] : std::exchange(*loadedAssets, {})) {
        if (forceUnload) Resources::UnloadAsset(asset);
    }
}

BundlesDownloadState WeakReferenceController::GetDownloadState(const std::vector<std::string>& bundleNames) {
    if (!IsValid()) Init();
    return Bundles().GetDownloadState(bundleNames);
}

std::shared_ptr<WeakReferenceBundleRequest> WeakReferenceBundleRequest::Create(
    const std::string& bundleName, std::function<void()> onSuccess, WeakReferenceController::OnFail onFail,
    std::function<void(IWeakReferenceRequest&)> onRequestFinish) {
    auto request = std::make_shared<WeakReferenceBundleRequest>();
    // The request stays with the manager it started with, even if another is set while it waits.
    request->_bundles = &WeakReferenceController::Bundles();
    request->_bundle = bundleName;
    request->_onSuccess = std::move(onSuccess);
    request->_onFail = std::move(onFail);
    request->_onRequestFinish = std::move(onRequestFinish);
    request->_bundleName = bundleName;
    request->_routineHelper = &WeakReferenceController::Routines();
    // Everything Check uses, callbacks included, must be filled in before this point, as the
    // routine may run to its end inside StartRoutine.
    request->Request();
    request->_routine = request->_routineHelper->StartRoutine(Check(request));
    return request;
}

// `self` is taken by value so that the routine's own frame owns the request across its waits and
// past Forget.
Routine WeakReferenceBundleRequest::Check(std::shared_ptr<WeakReferenceBundleRequest> self) {
    BundlesDownloadState state = self->_bundles->GetDownloadState({self->_bundle});
    // Cached (0) and Downloading (1) are no errors, so a bundle that is cached but not yet ready
    // is still waited for; the negative states end the loop.
    while (!self->IsReady() && !state.IsError()) {
        co_await NextFrame();
        state = self->_bundles->GetDownloadState({self->_bundle});
    }
    // Readiness is asked before the state is judged, so a ready bundle succeeds even if its last
    // state was an error.
    if (self->IsReady()) {
        if (self->_onSuccess) self->_onSuccess();
    } else if (self->_onFail) {
        self->_onFail(std::string(EnumName(state.CurrentStatus)));
    }
    // Runs after the success or failure callback, so the request is still in the controller's set,
    // if it was put there, while that callback runs.
    if (self->_onRequestFinish) self->_onRequestFinish(*self);
    self->_routineHelper->StopRoutine(self->_routine);
}

void WeakReferenceObject::Describe(Fields& fields) {
    fields("referencePath", _referencePath);
    fields("referenceType", _referenceType);
    fields("assetName", _assetName);
}

void WeakReferenceBundle::AssetData::Describe(Fields& fields) {
    fields("bundleName", _bundleName);
    fields("isIncluded", _isIncluded);
    fields("isPreload", _isPreload);
}

void WeakReferenceBundle::Describe(Fields& fields) {
    fields("assetsData", assetsData);
}

}  // namespace karvex::core
