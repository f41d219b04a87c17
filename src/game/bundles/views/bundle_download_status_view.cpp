#include "game/bundles/views/bundle_download_status_view.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/label.h"
#include "framework/ui/text/widget_utils.h"

namespace karvex::bundles {

KARVEX_COMPONENT(BundleDownloadStatusView);

void BundleDownloadStatusView::Describe(Fields& fields) {
    fields.Required("_root", _root);
    fields("_titleLabel", _titleLabel);
    fields.Required("_progressRoot", _progressRoot);
    fields.Required("_progressBar", _progressBar);
    // Optional, as on the canvas twin that this one view also stands for.
    fields("_progressLabel", _progressLabel);
    fields.Required("_errorRoot", _errorRoot);
    fields.Required("_errorNoConnectionLabel", _errorNoConnectionLabel);
    fields.Required("_errorDownloadLabel", _errorDownloadLabel);
    fields("_downloadButton", _downloadButton);
    fields.Method("OnDownloadPressed", &BundleDownloadStatusView::OnDownloadPressed);
}

bool BundleDownloadStatusView::ShowDownloadButton() const {
    return _downloadButton && _downloadButton->ActiveSelf();
}

void BundleDownloadStatusView::SetShowDownloadButton(bool show) {
    if (_downloadButton) _downloadButton->SetActive(show);
    _root->SetActive(true);
    UpdateUI();
}

bool BundleDownloadStatusView::IsDownloading() const {
    return _root->ActiveSelf() && _progressRoot->ActiveSelf();
}

bool BundleDownloadStatusView::ErrorShowing() const {
    return _errorRoot->ActiveInHierarchy();
}

void BundleDownloadStatusView::UpdateUI() {
    if (!_selectedBundle || _selectedBundle->IsCached()) {
        _root->SetActive(false);
        // The subscribers are taken off before they are answered: a handler that subscribes again, for another
        // download, would otherwise be dropped with them and never hear of it.
        std::exchange(OnDownloadDone, {})();
    } else if (ShowDownloadButton()) {
        _errorRoot->SetActive(false);
        _progressRoot->SetActive(false);
        SetTitle("NotDownloadedRegionText");
    } else {
        ShowState(_selectedBundle->DownloadState());
        _root->SetActive(true);
    }
}

std::string BundleDownloadStatusView::FormatBytes(std::int64_t available, std::int64_t total) {
    return ui::ByteDownloadFormatter::FormatBytes(available, total);
}

// A press with nothing selected, before the screen has chosen what to show, has nothing to start; reaching through the
// empty selection would throw.
void BundleDownloadStatusView::OnDownloadPressed() {
    if (_selectedBundle) _selectedBundle->UserCache();
    if (_downloadButton) _downloadButton->SetActive(false);
    UpdateUI();
}

void BundleDownloadStatusView::ShowState(const BundlesDownloadState& state) {
    _progressRoot->SetActive(!state.IsError());
    _errorRoot->SetActive(state.IsError());
    if (state.IsError()) {
        const bool isOffline = state.CurrentStatus == BundlesDownloadState::Status::ErrorNoInternetConnection;
        _errorNoConnectionLabel->SetActive(isOffline);
        _errorDownloadLabel->SetActive(!isOffline);
        return;
    }
    _progressBar->SetValue(state.Progress());
    if (_progressLabel) _progressLabel->SetText(FormatBytes(state.AvailableSize, state.TotalSize));
    SetTitle("DownloadingContentText");
}

void BundleDownloadStatusView::SetTitle(const char* key) {
    if (_titleLabel) _titleLabel->SetKey(key);
}

}  // namespace karvex::bundles
