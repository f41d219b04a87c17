#pragma once

#include "engine/routines/routine.h"
#include "framework/ui/views/component_view.h"
#include "game/bundles/remote/asset_bundle_asset_helper.h"

namespace karvex {
class Image;
}

namespace karvex::achievements {

/// Fills an image with a picture of a downloaded bundle once it shows: transparent until the picture is in, and never
/// loaded twice once it is.
class RemoteSprite : public ui::ComponentView {
public:
    void Describe(Fields& fields) override;

    static void SetAlpha(Image& image, float alpha);
    /// Gives back the picture and stops a load under way.
    void Dispose();

    bool IsDownloadCompleted() const { return _isDownloadCompleted; }
    bool IsLoading() const { return _downloadRoutine.IsRunning(); }
    // Read by the tests.
    const bundles::AssetBundleAssetHelper& AssetLoader() const { return _assetBundleAssetHelper; }

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnDismiss() override;
    Routine DownloadImageRoutine();

    bundles::AssetBundleAssetHelper& Loader() { return _assetBundleAssetHelper; }

private:
    void StartLoad();

    Ref<Image> _targetImage;
    bundles::AssetBundleAssetHelper _assetBundleAssetHelper;
    RoutineHandle _downloadRoutine;
    bool _isDownloadCompleted = false;
};

/// A picture of the running pass's theme: from the theme's bundle, or from its translation's when that holds it. Its
/// asset name in content is the picture's name within the theme ("Banner" for "Dunes-Banner").
class RemoteThemededSprite final : public RemoteSprite {
private:
    void OnCreate() override;
};

}  // namespace karvex::achievements
