#include "game/bundles/views/download_util.h"

#include "base/log.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/ui/layout/distributors.h"
#include "framework/ui/text/widget_utils.h"

namespace karvex::bundles {

KARVEX_COMPONENT(BundleDownloadUtilView);

void BundleDownloadUtil::Activate(DownloaderHandle bundleDownloader) {
    _downloader = std::move(bundleDownloader);
    // A caller may hand none, which the first check reports as a failure; asking it for its content would throw.
    if (_downloader) _downloader->Request();
}

bool BundleDownloadUtil::CheckBundleReady() {
    if (!_downloader) {
        BundleFailed();
        return false;
    }
    const BundlesDownloadState state = _downloader->DownloadState();
    if (_downloader->IsReady()) {
        BundleReady();
        return true;
    }
    if (state.IsError()) {
        Log::Debug("{}", EnumName(state.CurrentStatus));
        BundleFailed();
    } else {
        BundleNotReady(GetAvailableSize(), GetTotalSize());
    }
    return false;
}

void BundleDownloadUtilView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("downloadWidget", _downloadWidget);
    fields.Required("progress", _progress);
    fields.Required("downloadText", _downloadText);
    fields.Required("downloadFailed", _downloadFailed);
    fields.Method("Click", &BundleDownloadUtilView::Click);
}

void BundleDownloadUtilView::Init(const Ref<RectTransform>& anchoring) {
    GetComponent<ui::SetSizeFromObjectAnchor>()->UpdateAnchor(anchoring, -1, -1);
}

void BundleDownloadUtilView::Activate() {
    GetSceneObject().SetActive(true);
}

void BundleDownloadUtilView::DisableView() {
    _downloadWidget->SetActive(false);
    GetSceneObject().SetActive(false);
}

void BundleDownloadUtilView::ShowProgress(std::int64_t availableSize, std::int64_t totalSize) {
    ShowWidget(false);
    // A set of no bytes that is not yet loaded fills nothing: 0 / 0 would hand the bar a fill that is not a number.
    _progress->SetFillAmount(totalSize > 0 ? static_cast<float>(availableSize) / static_cast<float>(totalSize) : 0);
    _downloadText->SetText(ui::ByteDownloadFormatter::FormatBytes(availableSize, totalSize));
}

void BundleDownloadUtilView::ShowWidget(bool failed) {
    _downloadWidget->SetActive(true);
    _downloadFailed->SetActive(failed);
    _progress->GetSceneObject().SetActive(!failed);
    _downloadText->GetSceneObject().SetActive(!failed);
}

void BundleDownloadUtilViewController::Init(const Ref<IBundleDownloadUtilView>& view, DownloaderHandle bundleDownloader,
                                            std::function<void()> onBundleReady, std::function<void()> onBundleFailed,
                                            std::string_view featureName) {
    _view = view;
    _downloadUtil = std::make_shared<BundleDownloadUtil>();
    _bundleDownloader = std::move(bundleDownloader);
    _karvexTelemetry.emplace(featureName);
    _bundleReady = std::move(onBundleReady);
    _bundleFailed = std::move(onBundleFailed);

    // In this order, so that on readiness the view hides itself before the ready callback runs, and on failure the
    // view shows the failure before the failure callback runs.
    view->Updated().Subscribe(this, &BundleDownloadUtilViewController::CheckUpdateUntilReady);
    _downloadUtil->BundleNotReady.Subscribe(
        this, [view](std::int64_t available, std::int64_t total) { view->ShowProgress(available, total); });
    _downloadUtil->BundleFailed.Subscribe(this, [view] { view->ShowFailed(); });
    _downloadUtil->BundleReady.Subscribe(this, [view] { view->DisableView(); });
    view->OnClick().Subscribe(this, &BundleDownloadUtilViewController::CheckUpdateUntilReady);
    _downloadUtil->BundleReady.Subscribe(this, &BundleDownloadUtilViewController::TriggerOnBundleReadyOnce);
    _downloadUtil->BundleFailed.Subscribe(this, &BundleDownloadUtilViewController::TriggerOnBundleFailedOnce);

    // Without a downloader there is no download to measure: the first check reports the failure, and the telemetry
    // only notes that it finished without a start.
    if (_bundleDownloader && !_bundleDownloader->IsCached()) _karvexTelemetry->StartMeasure();
    _downloadUtil->Activate(_bundleDownloader);
    ActivateView();
}

void BundleDownloadUtilViewController::Dispose() {
    // The view may have gone with its screen before the controller is disposed of; reaching through it would throw.
    if (_view) {
        _view->Updated().UnsubscribeAll(this);
        _view->OnClick().UnsubscribeAll(this);
    }
    _downloadUtil.reset();
    _bundleReady = nullptr;
    _bundleFailed = nullptr;
}

void BundleDownloadUtilViewController::CheckUpdateUntilReady() {
    // The copy, and the check of this controller after the call, outlive a callback that disposes of or destroys it.
    const auto downloadUtil = _downloadUtil;
    if (!downloadUtil || _isReady) return;
    const Ref<BundleDownloadUtilViewController> self(this);
    const bool isReady = downloadUtil->CheckBundleReady();
    if (self) _isReady = isReady;
}

// Each callback is marked as run before it runs: it may destroy this controller, or check the download again.
void BundleDownloadUtilViewController::TriggerOnBundleReadyOnce() {
    if (std::exchange(_triggered, true)) return;
    _karvexTelemetry->FinishMeasureWithSuccess(_bundleDownloader->GetAvailableSize());
    if (const auto bundleReady = std::exchange(_bundleReady, nullptr)) bundleReady();
}

void BundleDownloadUtilViewController::TriggerOnBundleFailedOnce() {
    if (std::exchange(_triggeredBundleFailed, true)) return;
    _karvexTelemetry->FinishMeasurementWithFail();
    if (const auto bundleFailed = std::exchange(_bundleFailed, nullptr)) bundleFailed();
}

}  // namespace karvex::bundles
