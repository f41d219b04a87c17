#pragma once

#include <string>

#include "game/bundles/remote/asset_bundle_system.h"

namespace karvex::ui {
class ImageProgress;
}

namespace karvex::bundles {

/// A field of a view that loads one asset or one instance behind progress bars. The view runs its routines, and calls
/// `Release` when it ends. Each routine delivers its instance or asset as its value, where a callback would otherwise
/// be handed in.
struct AssetBundleAssetHelper {
    void Describe(Fields& fields);

    /// An instance under `Parent`; empty on failure.
    ValueRoutine<Ref<SceneObject>> Load();

    template <class T>
    ValueRoutine<Ref<T>> Load() {
        co_await LoadHandle(ObjectType::Of<T>());
        co_return AssetHandler.template Asset<T>();
    }

    void Release();
    void ShowProgressBars(bool show) const;

    Ref<AssetBundleConfig> HitListAssetBundleConfig;
    std::string AssetName;
    Ref<Transform> Parent;
    Ref<SceneObject> Instance;
    /// None in a view that shows no progress.
    Ref<SceneObject> ProgressBarParent;
    /// Either bar may be unset (no view sets a loading bar), and a bar goes with its view when that closes while the
    /// download still reports, so each report checks its bar.
    Ref<ui::ImageProgress> DownloadProgress;
    Ref<ui::ImageProgress> LoadingProgress;
    /// The handle of the asset of the typed load; empty when there is none.
    bundles::AssetHandler AssetHandler;

private:
    AssetLoad Request() const;
    Routine LoadHandle(ObjectType type);
    void ReleaseHandle();
};

}  // namespace karvex::bundles
