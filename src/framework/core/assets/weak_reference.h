#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/enum.h"
#include "base/errors.h"
#include "engine/content/asset.h"
#include "engine/scene/component.h"
#include "framework/core/assets/bundle_provider.h"
#include "framework/core/tasks/routine_helper.h"

namespace karvex::core {

KARVEX_ENUM(ReferenceType, Bundle, Resources);

class WeakReferenceController;

/// A request that waits for a bundle to be ready, from its creation until its callbacks have run.
class IWeakReferenceRequest {
public:
    virtual ~IWeakReferenceRequest() = default;

    virtual bool IsReady() const = 0;
    /// Asks the bundle manager for the bundle again.
    virtual void Request() = 0;
    virtual const std::string& BundlePath() const = 0;
};

/// A request for one asset of a bundle.
class IWeakReferenceBundleRequest {
public:
    virtual ~IWeakReferenceBundleRequest() = default;

    virtual const std::string& AssetName() const = 0;
    virtual Ref<Object> Asset() const = 0;
};

/// Loads assets by where they are, and caches them until `UnloadAssets`. Callbacks may be empty, and may run before the
/// call returns; a failure comes with the name of the download status.
class WeakReferenceController {
public:
    using OnFail = std::function<void(const std::string&)>;

    /// The bundle manager is set and still there, and so is the routine helper.
    static bool IsValid();
    /// Takes the bundle manager from the slot that the application fills with its own, and the routine helper that
    /// the application publishes; the framework cannot reach the application itself.
    static void Init();

    /// Throws when an asset of another type is cached for that place.
    template <class T>
    static Ref<T> LoadAssetSync(const std::string& assetPath, ReferenceType referenceType,
                                const std::string& assetName) {
        return Cast<T>(LoadSync(assetPath, referenceType, assetName, ObjectType::Of<T>()));
    }

    template <class T>
    static Ref<T> LoadAssetFromBundle(const std::string& bundleName, const std::string& assetName) {
        return LoadAssetSync<T>(bundleName, ReferenceType::Bundle, assetName);
    }

    /// Succeeds with an empty reference when the bundle lacks the asset.
    template <class T>
    static void LoadAssetAsync(const std::string& assetPath, const std::string& assetName,
                               std::function<void(Ref<T>)> onSuccess = {}, OnFail onFail = {});

    static void LoadBundleAsync(const std::string& bundleName, std::function<void()> onSuccess = {},
                                OnFail onFail = {});
    static void UnloadAssets(bool forceUnload);
    static BundlesDownloadState GetDownloadState(const std::vector<std::string>& bundleNames);

private:
    template <class T>
    friend class GenericWeakReferenceBundleRequest;
    friend class WeakReferenceBundleRequest;

    template <class T>
    static Ref<T> Cast(const Ref<Object>& asset) {
        if (asset && !asset.As<T>()) throw InvalidCastError(asset->Name() + " is a " + asset->ClassName());
        return asset.As<T>();
    }

    /// The held bundle manager, or while the application has set none, one that answers as a manager without a
    /// manifest does.
    static IBundleProvider& Bundles();
    static IRoutineHelper& Routines();
    static std::string KeyOf(const std::string& assetPath, const std::string& assetName);
    static Ref<Object> Cached(const std::string& key);
    static void Store(const std::string& key, const Ref<Object>& asset);
    /// Keeps an unfinished request until its finish callback; `finished` tells whether that already ran.
    static void Keep(std::shared_ptr<IWeakReferenceRequest> request, const std::shared_ptr<bool>& finished);
    static void Forget(const IWeakReferenceRequest& request);

    static Ref<Object> LoadSync(const std::string& assetPath, ReferenceType referenceType, const std::string& assetName,
                                ObjectType type);
};

/// A request for a whole bundle. Made through `Create`, which starts its check at once: the check holds the request
/// until its callbacks have run, since the controller's set lets go of it inside its finish callback.
class WeakReferenceBundleRequest final : public IWeakReferenceRequest {
public:
    static std::shared_ptr<WeakReferenceBundleRequest> Create(
        const std::string& bundleName, std::function<void()> onSuccess, WeakReferenceController::OnFail onFail,
        std::function<void(IWeakReferenceRequest&)> onRequestFinish);

    bool IsReady() const override { return _bundles->IsReady(_bundle); }
    void Request() override { _bundles->Request(_bundle); }
    const std::string& BundlePath() const override { return _bundleName; }

private:
    static Routine Check(std::shared_ptr<WeakReferenceBundleRequest> self);

    // The framework knows bundles by name only, so the bundle record is its name, and the composite downloader over
    // it is the one that the bundle manager builds when it is asked for the bundle: its readiness and download state
    // are the manager's answers for that name.
    Ref<IBundleProvider> _bundles;
    std::string _bundle;
    std::function<void()> _onSuccess;
    WeakReferenceController::OnFail _onFail;
    std::function<void(IWeakReferenceRequest&)> _onRequestFinish;
    std::string _bundleName;
    Ref<IRoutineHelper> _routineHelper;
    RoutineHandle _routine;
};

/// A request for one asset of a bundle, made and kept alive as a whole-bundle request is.
template <class T>
class GenericWeakReferenceBundleRequest final : public IWeakReferenceRequest, public IWeakReferenceBundleRequest {
public:
    static std::shared_ptr<GenericWeakReferenceBundleRequest> Create(
        const std::string& bundleName, const std::string& assetName, std::function<void(Ref<T>)> onSuccess,
        WeakReferenceController::OnFail onFail, std::function<void(IWeakReferenceRequest&)> onRequestFinish) {
        auto request = std::make_shared<GenericWeakReferenceBundleRequest>();
        request->_bundles = &WeakReferenceController::Bundles();
        request->_bundle = bundleName;
        request->_onSuccess = std::move(onSuccess);
        request->_onFail = std::move(onFail);
        request->_onRequestFinish = std::move(onRequestFinish);
        request->_assetName = assetName;
        request->_bundlePath = WeakReferenceController::KeyOf(bundleName, assetName);
        request->_routineHelper = &WeakReferenceController::Routines();
        request->Request();
        request->_routine = request->_routineHelper->StartRoutine(Check(request));
        return request;
    }

    const std::string& AssetName() const override { return _assetName; }
    Ref<Object> Asset() const override { return _asset; }
    bool IsReady() const override { return _bundles->IsReady(_bundle); }
    void Request() override { _bundles->Request(_bundle); }
    const std::string& BundlePath() const override { return _bundlePath; }

private:
    static Routine Check(std::shared_ptr<GenericWeakReferenceBundleRequest> self) {
        BundlesDownloadState state = self->_bundles->GetDownloadState({self->_bundle});
        while (!self->IsReady() && !state.IsError()) {
            co_await NextFrame();
            state = self->_bundles->GetDownloadState({self->_bundle});
        }
        if (self->IsReady()) {
            self->_asset =
                self->_bundles->LoadAssetSync(self->_assetName, self->_bundle, ObjectType::Of<T>()).template As<T>();
            if (self->_onSuccess) self->_onSuccess(self->_asset);
        } else if (self->_onFail) {
            self->_onFail(std::string(EnumName(state.CurrentStatus)));
        }
        if (self->_onRequestFinish) self->_onRequestFinish(*self);
        self->_routineHelper->StopRoutine(self->_routine);
    }

    Ref<IBundleProvider> _bundles;
    std::string _bundle;
    std::function<void(Ref<T>)> _onSuccess;
    WeakReferenceController::OnFail _onFail;
    std::function<void(IWeakReferenceRequest&)> _onRequestFinish;
    std::string _assetName;
    std::string _bundlePath;
    Ref<T> _asset;
    Ref<IRoutineHelper> _routineHelper;
    RoutineHandle _routine;
};

template <class T>
void WeakReferenceController::LoadAssetAsync(const std::string& assetPath, const std::string& assetName,
                                             std::function<void(Ref<T>)> onSuccess, OnFail onFail) {
    if (!IsValid()) Init();
    const std::string key = KeyOf(assetPath, assetName);
    // Only what was found is stored, here as after a request: a place remembered as empty would keep its picture or
    // sound missing until the next unload, even once its bundle has been downloaded after all. A cached bundle that
    // lacks the asset still answers at once, with none.
    if (Bundles().IsCached(assetPath)) {
        Ref<T> loaded = LoadAssetSync<T>(assetPath, ReferenceType::Bundle, assetName);
        if (onSuccess) onSuccess(loaded);
        return;
    }
    if (const Ref<Object> cached = Cached(key)) {
        if (onSuccess) onSuccess(Cast<T>(cached));
        return;
    }
    auto finished = std::make_shared<bool>(false);
    auto onRequestFinish = [key, finished](IWeakReferenceRequest& request) {
        *finished = true;
        auto& assetRequest = dynamic_cast<IWeakReferenceBundleRequest&>(request);
        if (!assetRequest.AssetName().empty()) Store(key, assetRequest.Asset());
        Forget(request);
    };
    Keep(GenericWeakReferenceBundleRequest<T>::Create(assetPath, assetName, std::move(onSuccess), std::move(onFail),
                                                      std::move(onRequestFinish)),
         finished);
}

/// Names a heavy asset without loading it. The type of asset that a reference must name is the one its owner asks for
/// when it loads it; for authoring tools a field may say it too, as a "WeakReference" note holding the type's name
/// (fields carry notes where the inspector's field attributes would stand).
class WeakReferenceObject {
public:
    void Describe(Fields& fields);

    /// A bundle's name, or a folder or whole path among the resources.
    const std::string& ReferencePath() const { return _referencePath; }
    const std::string& AssetName() const { return _assetName; }

    template <class T>
    Ref<T> GetAssetReference() const {
        if (_referencePath.empty()) return nullptr;
        return WeakReferenceController::LoadAssetSync<T>(_referencePath, _referenceType, _assetName);
    }

private:
    std::string _referencePath;
    ReferenceType _referenceType = ReferenceType::Bundle;
    std::string _assetName;
};

/// A weak reference into a bundle that may have to be downloaded first.
class WeakReferenceObjectAsync : public WeakReferenceObject {
public:
    /// Whether the bundle is ready, as the bundle manager answers for the bundle of that name: the reference path of
    /// a bundle reference is the bundle's name.
    bool IsReady() const { return BundleProvider::Get().IsReady(ReferencePath()); }

    template <class T>
    void GetAssetReferenceAsync(std::function<void(Ref<T>)> onSuccess = {},
                                WeakReferenceController::OnFail onFail = {}) const {
        if (!ReferencePath().empty()) {
            WeakReferenceController::LoadAssetAsync<T>(ReferencePath(), AssetName(), std::move(onSuccess),
                                                       std::move(onFail));
        } else if (onFail) {
            onFail("Reference Path is null or empty");
        }
    }
};

/// Tells the content build which bundles hold weakly referenced assets; the running game does not read it. Content
/// writes it as a file of its own: there is no editor with an asset menu to create it from.
class WeakReferenceBundle : public Asset {
public:
    /// One bundle, whether the build includes it and whether it is loaded ahead of use.
    class AssetData {
    public:
        void Describe(Fields& fields);

        const std::string& BundleName() const { return _bundleName; }
        bool IsIncluded() const { return _isIncluded; }
        bool IsPreload() const { return _isPreload; }

    private:
        std::string _bundleName;
        bool _isIncluded = false;
        bool _isPreload = false;
    };

    void Describe(Fields& fields) override;

    std::vector<AssetData> assetsData;
};

/// A marker for the editor tool that makes references weak; our content is written as text, with no such tool, so
/// nothing places it.
class WeakReferenceReplacer : public Component {};

}  // namespace karvex::core
