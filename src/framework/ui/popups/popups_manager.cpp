/*
 * Picks which self-opening popup shows next and tells callers whether one may show now, asking the
 * gates afresh each time rather than keeping state.
 */
#include "framework/ui/popups/popups_manager.h"

namespace karvex::ui {

void PopupsManager::SetCollectRewardsPopup(const Ref<WindowView>& popup) {
    _collectRewardsPopup = popup;
    if (popup) ShowPendingAfter(*popup);
}

void PopupsManager::SetRewardsScreenPopupView(const Ref<WindowView>& popup) {
    _rewardsScreenPopupView = popup;
    if (popup) ShowPendingAfter(*popup);
}

void PopupsManager::ShowPendingPopups() {
    // The map iterates in enum order, so with LoginRewards and NewPlayerBundle both pending, only
    // LoginRewards is asked.
    for (const auto& [gate, popup] : _gates) {
        if (!popup.isPending || !popup.isPending()) continue;
        // A pending gate without this function still ends the walk, so later gates wait.
        if (const auto show = popup.showPending) show();
        return;
    }
}

bool PopupsManager::MayShowPopup(bool shouldCheckPopupTool) const {
    if (_isInGame()) return false;
    for (const auto& [gate, popup] : _gates) {
        if (gate == Gate::PopupTool && !shouldCheckPopupTool) continue;
        if (popup.isShowing && popup.isShowing()) return false;
    }
    if (_collectRewardsPopup && _collectRewardsPopup->IsShowing()) return false;
    if (_rewardsScreenPopupView && _rewardsScreenPopupView->IsShowing()) return false;
    return !_isBootRunning();
}

void PopupsManager::ShowPendingAfter(WindowView& popup) {
    // Setting the same popup twice would otherwise run the handler twice per dismissal.
    popup.Dismissed.UnsubscribeAll(this);
    popup.Dismissed.Subscribe(this, &PopupsManager::ShowPendingPopups);
}

}  // namespace karvex::ui
