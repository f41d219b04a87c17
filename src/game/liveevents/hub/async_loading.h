#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/guard.h"
#include "base/signal.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/ui/popups/loading_popup.h"
#include "framework/ui/popups/popup_view.h"
#include "framework/ui/views/component_view.h"
#include "framework/ui/views/widget_download_status.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/bundles/views/downloader_handle.h"

namespace karvex {
class Image;
class Label;
}  // namespace karvex

namespace karvex::bundles {
class BundleDownloadUtilView;
class BundleDownloadUtilViewController;
}  // namespace karvex::bundles

namespace karvex::menus {
class EmptyLoadingWindow;
}

namespace karvex::liveevents {

/// Stands in front of an event screen while its data and its content are on their way: a download bar, a spinner and
/// an error code.
class AsyncLoadingView : public ui::ComponentView {
public:
    static constexpr std::string_view TemplateName = "AsyncLoadingView";

    void Describe(Fields& fields) override;

    using ComponentView::Show;
    void Show(bool showBackground);
    void ShowLoading();
    void DismissLoading();
    /// Shows the code as it is, an empty one too.
    void ShowErrorCode(const std::string& errorCode);
    Ref<ui::IBundleDownloadUtilView> GetBundleDownloadView() const;

private:
    Ref<bundles::BundleDownloadUtilView> _bundleDownloadUtilView;
    Ref<menus::EmptyLoadingWindow> _emptyLoadingWindow;
    Ref<Label> _errorCodeText;
    Ref<Image> _background;
};

/// Downloads content behind a download bar and tells once whether it is ready or has failed.
class AsyncBundleDownloaderViewController : public Tracked {
public:
    Signal<> BundleReady;
    Signal<> BundleFailed;

    AsyncBundleDownloaderViewController(const core::TagLogger& logger,
                                        Ref<ui::IBundleDownloadUtilView> bundleDownloadView,
                                        bundles::DownloaderHandle bundleDownloader, std::string featureName);
    ~AsyncBundleDownloaderViewController() override;

    void Present();
    void Dispose();

private:
    void OnBundleReady();
    void OnBundleFailed();

    core::TagLogger _logger;
    Ref<ui::IBundleDownloadUtilView> _bundleDownloadView;
    bundles::DownloaderHandle _bundleDownloader;
    std::string _featureName;
    std::unique_ptr<bundles::BundleDownloadUtilViewController> _bundleViewController;
};

/// Waits for some data and some content together in front of the player, shows the data's error code, and tells once
/// when both are there.
class AsyncDependenciesLoaderViewController : public Tracked {
public:
    Signal<> FetchSucceeded;

    AsyncDependenciesLoaderViewController(const core::TagLogger& logger,
                                          app::IDataFetchStatusReportWithError& dataFetcherWithError,
                                          bundles::DownloaderHandle bundleDownloader,
                                          Ref<AsyncLoadingView> asyncLoadingView);
    ~AsyncDependenciesLoaderViewController() override;

    void Present();
    void Dispose();

private:
    void OnBundleFetched();
    void OnBundleFailed();
    void OnDataFetcherWithErrorFetchSucceeded();
    void OnDataFetcherWithErrorFetchFailed();
    void TryToTriggerFetchSuccess();
    void UnsubscribeData();

    core::TagLogger _logger;
    // Both tracked: a fetcher gone with its service, or a loading view destroyed with its canvas, is skipped rather
    // than called; a gone fetcher never reports its data, so the loader then never finishes.
    Ref<app::IDataFetchStatusReportWithError> _dataFetcherWithError;
    Ref<AsyncLoadingView> _asyncLoadingView;
    std::unique_ptr<AsyncBundleDownloaderViewController> _asyncBundleDownloaderViewController;
    bool _isBundleReady = false;
    bool _hasTriggered = false;
};

/// The events hub's loading-and-error popup, made from the hub asset's own template. The hub's controllers take
/// theirs from `LoadingAndErrorPopupFactory`, which hands out the menus' popups of the same contract, so no screen of
/// ours places this one yet.
class LoadingAndErrorPopup : public ui::PopupView, public ui::ILoadingAndErrorPopup {
public:
    static constexpr std::string_view localizationKeyDefaultTitle = "ErrorMaintenanceTitle";
    static constexpr std::string_view localizationKeyDefaultMessage = "LiveEventStandardErrorMessage";

    void Describe(Fields& fields) override;

    void ShowLoading(bool canDismiss) override;
    void ShowError(const std::string& title, const std::string& message, const std::string& code) override;
    void ShowError(const std::string& code) override;
    void ShowErrorWithMessage(const std::string& title, const std::string& message, const std::string& code) {
        ShowError(title, message, code);
    }
    void Dismiss(bool instant = false) override { PopupView::Dismiss(instant); }

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    Ref<SceneObject> _loading;
    Ref<SceneObject> _error;
    Ref<Label> _titleText;
    Ref<Label> _messageText;
    Ref<Label> _errorCode;
    Ref<Button> _dismissButton;
};

}  // namespace karvex::liveevents
