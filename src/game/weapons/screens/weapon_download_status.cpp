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

/// Of a total of 0, which a weapon without bundles to fetch reports, nothing is shown as ready: the state's own
/// progress would divide by it.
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
    if (!_selectedWeapon || _selectedWeapon->IsCached()) {
        _root->SetActive(false);
        // The subscribers are taken out before they are told, so that one that subscribes again from its handler waits
        // for the next download rather than being dropped with the others.
        if (OnDownloadDone.HasSubscribers()) std::exchange(OnDownloadDone, {})();
        return;
    }
    const bundles::BundlesDownloadState state = _selectedWeapon->DownloadState();
    if (state.IsError()) {
        const bool isOffline = state.CurrentStatus == bundles::BundlesDownloadState::Status::ErrorNoInternetConnection;
        _progressRoot->SetActive(false);
        _errorRoot->SetActive(true);
        _errorNoConnectionLabel->GetSceneObject().SetActive(isOffline);
        _errorDownloadLabel->GetSceneObject().SetActive(!isOffline);
    } else {
        _progressBar->SetValue(Share(state.AvailableSize, state.TotalSize));
        _progressLabel->SetText(FormatProgressText(state.AvailableSize, state.TotalSize));
        _progressRoot->SetActive(true);
        _errorRoot->SetActive(false);
    }
    _root->SetActive(true);
}

void WeaponDownloadStatusWindow::OnCreate() {
    WindowView::OnCreate();
    WeaponDownloadStatus* status = GetComponentInChildren<WeaponDownloadStatus>(true);
    RifleView& viewer = RifleView::OfScene();
    viewer.WeaponRequested.Subscribe(status, &WeaponDownloadStatus::SetSelectedWeapon);
    status->SetSelectedWeapon(viewer.PendingWeapon());
}

}  // namespace karvex::weapons
