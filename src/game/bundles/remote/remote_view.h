#pragma once

#include <functional>

#include "framework/ui/views/base_view_controller.h"
#include "framework/ui/views/component_view.h"
#include "game/bundles/remote/asset_bundle_asset_helper.h"

namespace karvex::bundles {

/// A view whose content is a template in a bundle. After a failure it tries again when it is next enabled.
/// Templates start from "bundles/RemoteView".
class RemoteView : public ui::ComponentView, public ui::IRemoteView {
public:
    void Describe(Fields& fields) override;
    const std::function<void(SceneObject&)>& OnLoad() const override { return _onLoad; }
    void SetOnLoad(std::function<void(SceneObject&)> onLoad) override { _onLoad = std::move(onLoad); }
    void SetDestroyOnDismiss(bool destroyOnDismiss) override { _destroyOnDismiss = destroyOnDismiss; }
    /// Destroys the content.
    void Dispose();

private:
    void OnEnable() override;
    void OnDisable() override { _downloadRoutine.Stop(); }
    void OnDestroy() override { Dispose(); }
    void OnDismiss() override;

    Routine Download();

    Ref<SceneObject> _loadingParent;
    Ref<SceneObject> _offlineParent;
    AssetBundleAssetHelper _assetBundleAssetHelper;
    RoutineHandle _downloadRoutine;
    bool _isDownloadCompleted = false;
    bool _destroyOnDismiss = false;
    std::function<void(SceneObject&)> _onLoad;
};

}  // namespace karvex::bundles
