#include "game/weapons/screens/weapon_download_status.h"

#include "base/format.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/label.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/views/rifle_view.h"

namespace karvex::weapons {

KARVEX_COMPONENT(WeaponDownloadStatus);
KARVEX_COMPONENT(WeaponDownloadStatusWindow);

namespace {

float Share(std::int64_t ready, std::int64_t total) {
    return total > 0 ? static_cast<float>(ready) / static_cast<float>(total) : 0;
}

}  // namespace

void WeaponDownloadStatus::Describe(Fields& fields) {
    fields.Required("_root", _root);
    fields.Required("_progressRoot", _progressRoot);
    fields.Required("_progressBar", _progressBar);
    fields.Required("_progressLabel", _progressLabel);
    fields.Required("_errorRoot", _errorRoot);
    fields.Required("_errorNoConnectionLabel", _errorNoConnectionLabel);
    fields.Required("_errorDownloadLabel", _errorDownloadLabel);
}

void WeaponDownloadStatus::SetSelectedWeapon(const Ref<WeaponData>& weapon) {
    if (std::exchange(_selectedWeapon, weapon) != weapon) UpdateUI();
}

std::string WeaponDownloadStatus::FormatProgressText(std::int64_t ready, std::int64_t total) {
    if (ready < 0 || total < 0) return {};
    return ToText(Share(ready, total), "00.00%");
}

void WeaponDownloadStatus::UpdateUI() {
    const bool isWaiting = _selectedWeapon && !_selectedWeapon->IsCached();
    _root->SetActive(isWaiting);
    if (!isWaiting) {
        if (OnDownloadDone.HasSubscribers()) std::exchange(OnDownloadDone, {})();
        return;
    }
    const bundles::BundlesDownloadState state = _selectedWeapon->DownloadState();
    const bool isOffline = state.CurrentStatus == bundles::BundlesDownloadState::Status::ErrorNoInternetConnection;
    _errorRoot->SetActive(state.IsError());
    _errorNoConnectionLabel->SetActive(isOffline);
    _errorDownloadLabel->SetActive(!isOffline);
    _progressRoot->SetActive(!state.IsError());
    _progressBar->SetValue(Share(state.AvailableSize, state.TotalSize));
    _progressLabel->SetText(FormatProgressText(state.AvailableSize, state.TotalSize));
}

void WeaponDownloadStatusWindow::OnCreate() {
    WindowView::OnCreate();
    WeaponDownloadStatus* status = GetComponentInChildren<WeaponDownloadStatus>(true);
    RifleView& viewer = RifleView::OfScene();
    viewer.WeaponRequested.Subscribe(status, &WeaponDownloadStatus::SetSelectedWeapon);
    status->SetSelectedWeapon(viewer.PendingWeapon());
}

}  // namespace karvex::weapons
