/*
 * Waits for a content bundle and for data in front of an event screen, and holds a popup that
 * shows either a loading panel or an error. The dependencies loader drives the wait: Present shows
 * the view, listens to the bundle controller and, if the data is missing, to the data fetcher, and
 * each arrival then tries to raise FetchSucceeded, which needs both. The views show what they are
 * told, while the controllers hold the progress and the subscriptions. Dispose ends those
 * subscriptions and also runs from the controllers' destructors.
 */
#include "game/liveevents/hub/async_loading.h"

#include "base/fields.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/bundles/views/download_util.h"
#include "game/menus/menu_music.h"
#include "game/menus/screens/empty_loading_window.h"

namespace karvex::liveevents {

KARVEX_COMPONENT(AsyncLoadingView);
KARVEX_COMPONENT(LoadingAndErrorPopup);

void AsyncLoadingView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("bundleDownloadUtilView", _bundleDownloadUtilView);
    fields.Required("emptyLoadingWindow", _emptyLoadingWindow);
    fields.Required("errorCodeText", _errorCodeText);
    fields.Required("background", _background);
}

void AsyncLoadingView::Show(bool showBackground) {
    ComponentView::Show();
    _background->GetSceneObject().SetActive(showBackground);
}

void AsyncLoadingView::ShowLoading() {
    _emptyLoadingWindow->Show();
}

void AsyncLoadingView::DismissLoading() {
    _emptyLoadingWindow->Dismiss();
}

// The label stays on after this call, and a later call replaces its text.
void AsyncLoadingView::ShowErrorCode(const std::string& errorCode) {
    _errorCodeText->GetSceneObject().SetActive(true);
    _errorCodeText->SetText(errorCode);
}

Ref<ui::IBundleDownloadUtilView> AsyncLoadingView::GetBundleDownloadView() const {
    return Ref<ui::IBundleDownloadUtilView>(_bundleDownloadUtilView.Get());
}

AsyncBundleDownloaderViewController::AsyncBundleDownloaderViewController(
    const core::TagLogger& logger, Ref<ui::IBundleDownloadUtilView> bundleDownloadView,
    bundles::DownloaderHandle bundleDownloader, std::string featureName)
    : _logger(logger.WithTags({"bundle"})),
      _bundleDownloadView(std::move(bundleDownloadView)),
      _bundleDownloader(std::move(bundleDownloader)),
      _featureName(std::move(featureName)),
      _bundleViewController(std::make_unique<bundles::BundleDownloadUtilViewController>()) {}

AsyncBundleDownloaderViewController::~AsyncBundleDownloaderViewController() {
    Dispose();
}

// Without a download view neither signal is raised, so a loader that waits for BundleReady does
// not finish.
void AsyncBundleDownloaderViewController::Present() {
    // A loading view whose template lacks the download widget has nothing to drive.
    if (!_bundleDownloadView) return;
    _bundleViewController->Init(_bundleDownloadView, _bundleDownloader, Guard(this, [this] { OnBundleReady(); }),
                                Guard(this, [this] { OnBundleFailed(); }), _featureName);
}

// Nothing here is touched after the signal: the loader's handler can reach a listener that ends
// the loader, and this controller with it.
void AsyncBundleDownloaderViewController::OnBundleReady() {
    BundleReady();
}

void AsyncBundleDownloaderViewController::OnBundleFailed() {
    BundleFailed();
}

// The listeners go first, so nothing that happens while the inner controller is disposed can reach
// them. An owner's call is followed by a second one from the destructor.
void AsyncBundleDownloaderViewController::Dispose() {
    BundleReady.Clear();
    BundleFailed.Clear();
    _bundleViewController->Dispose();
}

// The initialisers depend on the order of the fields: _asyncLoadingView is declared before the
// bundle controller, so it is already filled when its download view is asked for. The moved-from
// parameter could not be used there.
AsyncDependenciesLoaderViewController::AsyncDependenciesLoaderViewController(
    const core::TagLogger& logger, app::IDataFetchStatusReportWithError& dataFetcherWithError,
    bundles::DownloaderHandle bundleDownloader, Ref<AsyncLoadingView> asyncLoadingView)
    : _logger(logger.WithTags({"async-dependencies-loader"})),
      _dataFetcherWithError(&dataFetcherWithError),
      _asyncLoadingView(std::move(asyncLoadingView)),
      _asyncBundleDownloaderViewController(std::make_unique<AsyncBundleDownloaderViewController>(
          logger, _asyncLoadingView ? _asyncLoadingView->GetBundleDownloadView() : nullptr, std::move(bundleDownloader),
          std::string())) {}

AsyncDependenciesLoaderViewController::~AsyncDependenciesLoaderViewController() {
    Dispose();
}

void AsyncDependenciesLoaderViewController::Present() {
    if (_asyncLoadingView) _asyncLoadingView->Show(false);
    // Subscribed before the inner Present, so that a result raised during that call is not missed.
    _asyncBundleDownloaderViewController->BundleReady.Subscribe(
        this, &AsyncDependenciesLoaderViewController::OnBundleFetched);
    _asyncBundleDownloaderViewController->BundleFailed.Subscribe(
        this, &AsyncDependenciesLoaderViewController::OnBundleFailed);
    _asyncBundleDownloaderViewController->Present();
    if (!_dataFetcherWithError) return;
    // Data that is already there needs no subscription: the bundle's arrival alone then completes
    // the wait.
    if (!_dataFetcherWithError->IsDataFetched()) {
        _dataFetcherWithError->FetchSucceeded.Subscribe(
            this, &AsyncDependenciesLoaderViewController::OnDataFetcherWithErrorFetchSucceeded);
        _dataFetcherWithError->FetchFailed.Subscribe(
            this, &AsyncDependenciesLoaderViewController::OnDataFetcherWithErrorFetchFailed);
    }
    // An error that the fetcher already holds from an earlier attempt shows at once, without
    // waiting for the next failure.
    if (_asyncLoadingView && _dataFetcherWithError) _asyncLoadingView->ShowErrorCode(_dataFetcherWithError->GetError());
}

void AsyncDependenciesLoaderViewController::OnBundleFetched() {
    _asyncBundleDownloaderViewController->BundleReady.UnsubscribeAll(this);
    _asyncBundleDownloaderViewController->BundleFailed.UnsubscribeAll(this);
    _isBundleReady = true;
    // The loading window comes up only when the bundle is in and the data is still missing, so it
    // follows the download bar instead of covering it.
    if (_dataFetcherWithError && !_dataFetcherWithError->IsDataFetched() && _asyncLoadingView) {
        _asyncLoadingView->ShowLoading();
    }
    // Last: a listener may end this loader.
    TryToTriggerFetchSuccess();
}

// _isBundleReady stays false, so data that arrives later does not raise the success; that takes
// another Present which brings the bundle in.
void AsyncDependenciesLoaderViewController::OnBundleFailed() {
    _asyncBundleDownloaderViewController->BundleReady.UnsubscribeAll(this);
    _asyncBundleDownloaderViewController->BundleFailed.UnsubscribeAll(this);
}

// The view and the subscriptions are settled before the try, because a listener of the success may
// end this loader.
void AsyncDependenciesLoaderViewController::OnDataFetcherWithErrorFetchSucceeded() {
    if (_asyncLoadingView) _asyncLoadingView->DismissLoading();
    UnsubscribeData();
    TryToTriggerFetchSuccess();
}

// Unlike the success, a failure keeps the data subscriptions, so a later fetch that works can
// still complete the wait.
void AsyncDependenciesLoaderViewController::OnDataFetcherWithErrorFetchFailed() {
    if (!_asyncLoadingView || !_dataFetcherWithError) return;
    _asyncLoadingView->DismissLoading();
    _asyncLoadingView->ShowErrorCode(_dataFetcherWithError->GetError());
}

// Called after either arrival, in whichever order they come. If the data comes first, its call
// returns because _isBundleReady is false, and the bundle's call raises the success.
void AsyncDependenciesLoaderViewController::TryToTriggerFetchSuccess() {
    // Each side tries once, but a listener that presents the loader again would subscribe both anew: the success is
    // raised once all the same.
    if (_hasTriggered || !_isBundleReady || !_dataFetcherWithError || !_dataFetcherWithError->IsDataFetched()) return;
    // Set before the signal, so that a listener that leads back here during the call finds it
    // already raised.
    _hasTriggered = true;
    FetchSucceeded();
}

void AsyncDependenciesLoaderViewController::UnsubscribeData() {
    if (!_dataFetcherWithError) return;
    _dataFetcherWithError->FetchSucceeded.UnsubscribeAll(this);
    _dataFetcherWithError->FetchFailed.UnsubscribeAll(this);
}

// The data fetcher is only unsubscribed from, not disposed, as it belongs to its service; the
// bundle controller is the loader's own and is disposed with it. _hasTriggered is kept, so a
// loader that has raised its success does not raise it again.
void AsyncDependenciesLoaderViewController::Dispose() {
    if (_asyncLoadingView) {
        _asyncLoadingView->DismissLoading();
        _asyncLoadingView->Dismiss();
    }
    if (_asyncBundleDownloaderViewController) {
        _asyncBundleDownloaderViewController->BundleReady.UnsubscribeAll(this);
        _asyncBundleDownloaderViewController->BundleFailed.UnsubscribeAll(this);
        _asyncBundleDownloaderViewController->Dispose();
    }
    UnsubscribeData();
    FetchSucceeded.Clear();
}

void LoadingAndErrorPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("loading", _loading);
    fields.Required("error", _error);
    fields.Required("titleText", _titleText);
    fields.Required("messageText", _messageText);
    fields.Required("errorCode", _errorCode);
    fields.Required("dismissButton", _dismissButton);
}

void LoadingAndErrorPopup::OnCreate() {
    PopupView::OnCreate();
    _dismissButton->Clicked.Subscribe(this, [this] {
        App::MenuMusic().PlayBackButtonClip();
        Dismiss(false);
    });
}

// Both panels go off with the popup, so the next showing starts with just the one its caller turns
// on.
void LoadingAndErrorPopup::OnDisable() {
    PopupView::OnDisable();
    _loading->SetActive(false);
    _error->SetActive(false);
}

// The panels are switched before Show, so the popup does not appear with an old error in it.
void LoadingAndErrorPopup::ShowLoading(bool canDismiss) {
    _loading->SetActive(true);
    _error->SetActive(false);
    SetCanDismiss(canDismiss);
    Show();
}

// Fills in the localized default title and message and leaves the rest to the full overload.
void LoadingAndErrorPopup::ShowError(const std::string& code) {
    ShowError(localization::Localization::Get(localizationKeyDefaultTitle),
              localization::Localization::Get(localizationKeyDefaultMessage), code);
}

void LoadingAndErrorPopup::ShowError(const std::string& title, const std::string& message, const std::string& code) {
    // An error can be dismissed even if it replaces a loading state that was shown with canDismiss
    // false; otherwise the player would be stuck in front of it.
    SetCanDismiss(true);
    _titleText->SetText(title);
    _messageText->SetText(message);
    _errorCode->SetText(code);
    // The code is written into its label, but the label stays hidden: only the title and the
    // message are seen.
    _errorCode->GetSceneObject().SetActive(false);
    _loading->SetActive(false);
    _error->SetActive(true);
    Show();
}

}  // namespace karvex::liveevents
