#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "base/signal.h"
#include "framework/ui/views/widget_download_status.h"
#include "game/bundles/feature_bundle_telemetry.h"
#include "game/bundles/views/downloader_handle.h"

namespace karvex {
class Image;
class RectTransform;
}  // namespace karvex

namespace karvex::bundles {

using ui::IBundleDownloadUtilView;

/// Requests some content, and turns each look at its download into one of three events.
class BundleDownloadUtil {
private:
    DownloaderHandle _downloader;

public:
    Signal<> BundleReady;
    /// Available bytes, total bytes.
    Signal<std::int64_t, std::int64_t> BundleNotReady;
    Signal<> BundleFailed;

    void Activate(DownloaderHandle bundleDownloader);
    bool CheckBundleReady();

    std::int64_t GetAvailableSize() const { return _downloader->DownloadState().AvailableSize; }
    std::int64_t GetTotalSize() const { return _downloader->DownloadState().TotalSize; }
    float GetBundleProgress() const { return _downloader->DownloadState().Progress(); }
};

/// A small bar with a byte count, or a sign of failure, laid over whatever waits for a download.
class BundleDownloadUtilView : public ui::ComponentView, public IBundleDownloadUtilView {
public:
    static constexpr std::string_view TemplateName = "bundles/DownloadUtilView";

    void Describe(Fields& fields) override;
    /// Follows that rectangle's size, at the shares its template gives.
    void Init(const Ref<RectTransform>& anchoring);

    Signal<>& Updated() override { return _updated; }
    Signal<>& OnClick() override { return _onClick; }
    void Activate() override;
    void DisableView() override;
    void ShowProgress(std::int64_t availableSize, std::int64_t totalSize) override;
    void ShowFailed() override { ShowWidget(true); }
    void Click() { _onClick(); }

private:
    void OnUpdate() override { _updated(); }
    void ShowWidget(bool failed);

    Ref<SceneObject> _downloadWidget;
    Ref<Image> _progress;
    Ref<Label> _downloadText;
    Ref<SceneObject> _downloadFailed;
    Signal<> _updated;
    Signal<> _onClick;
};

/// Downloads some content behind a view, and calls back once when it is ready and once if it fails.
class BundleDownloadUtilViewController : public Tracked {
public:
    /// Call it once. Either callback may be empty, and may destroy the controller.
    void Init(const Ref<IBundleDownloadUtilView>& view, DownloaderHandle bundleDownloader,
              std::function<void()> onBundleReady = {}, std::function<void()> onBundleFailed = {},
              std::string_view featureName = {});
    void ActivateView() { _view->Activate(); }
    void Dispose();

private:
    void CheckUpdateUntilReady();
    void TriggerOnBundleReadyOnce();
    void TriggerOnBundleFailedOnce();

    std::shared_ptr<BundleDownloadUtil> _downloadUtil;
    Ref<IBundleDownloadUtilView> _view;
    DownloaderHandle _bundleDownloader;
    bool _isReady = false;
    bool _triggered = false;
    bool _triggeredBundleFailed = false;
    std::function<void()> _bundleReady;
    std::function<void()> _bundleFailed;
    std::optional<FeatureBundleTelemetry> _karvexTelemetry;
};

}  // namespace karvex::bundles
