#include "game/bundles/remote/remote_view.h"

#include "base/log.h"
#include "engine/scene/application.h"
#include "engine/widgets/rect_transform.h"
#include "game/app/app.h"

namespace karvex::bundles {

KARVEX_COMPONENT(RemoteView);

void RemoteView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("LoadingParent", _loadingParent);
    fields.Required("OfflineParent", _offlineParent);
    fields("AssetBundleAssetHelper", _assetBundleAssetHelper);
}

void RemoteView::Dispose() {
    Log::Catching([this] { _assetBundleAssetHelper.Release(); });
    _downloadRoutine.Stop();
}

void RemoteView::OnEnable() {
    if (!_isDownloadCompleted && !_downloadRoutine.IsRunning()) _downloadRoutine = StartRoutine(Download());
}

void RemoteView::OnDismiss() {
    if (_destroyOnDismiss && App::IsValid() && !Application::IsQuitting()) Destroy(GetSceneObject());
}

// The loading state shows from the first enable on: hidden again when the view starts, the first download would go
// without it. The progress bars are the helper's to show, and it shows them only when the bundle must be downloaded.
Routine RemoteView::Download() {
    _loadingParent->SetActive(true);
    _offlineParent->SetActive(false);
    const Ref<SceneObject> content = co_await _assetBundleAssetHelper.Load();
    _loadingParent->SetActive(false);
    _offlineParent->SetActive(!content);
    if (!content) {
        Log::Error("[RemoteView:Start] Unable to download or load bundle asset.");
        co_return;
    }
    content->GetOrAddComponent<RectTransform>().Fill();
    _isDownloadCompleted = true;
    if (_onLoad) _onLoad(*content);
}

}  // namespace karvex::bundles
