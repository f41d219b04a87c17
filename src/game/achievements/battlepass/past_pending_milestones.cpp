#include "game/achievements/battlepass/past_pending_milestones.h"

#include "base/fields.h"
#include "base/guard.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/achievements/battlepass/battle_pass_service.h"
#include "game/app/app.h"
#include "game/economy/rewards/apply_and_deliver_claimable_receipt.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/store/rewards/profile_reward_applier.h"

namespace karvex::achievements {

using localization::Localization;

KARVEX_COMPONENT(InformationPopup);

void InformationPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("title", _title);
    fields.Required("content", _content);
    fields.Required("close", _close);
}

void InformationPopup::OnCreate() {
    PopupView::OnCreate();
    _close->Clicked.Subscribe(this, [this] { Dismiss(false); });
}

void InformationPopup::SetInfo(const std::string& title, const std::string& content) {
    _title->SetText(title);
    _content->SetText(content);
}

PastPendingMilestonesViewController::PastPendingMilestonesViewController(BattlePassService& service,
                                                                         ui::PopupFactory& popupFactory)
    : _service(&service),
      _applyAndDeliverClaimableReceipt(std::make_unique<economy::ApplyAndDeliverClaimableReceipt>(
          economy::CollectRewardsPopupPlayer::Of(popupFactory), store::ProfileRewardApplier())),
      _infoPopup(popupFactory.Get<InformationPopup>()) {
    service.PastPendingMilestonesClaimed.Subscribe(
        this, &PastPendingMilestonesViewController::ServiceOnPastPendingMilestonesClaimed);
}

// A controller dropped without Dispose still leaves the service and the shared popup, which outlive it.
PastPendingMilestonesViewController::~PastPendingMilestonesViewController() {
    Dispose();
}

// Besides the service it leaves the shared information popup, which outlives the menus' root, and ends the
// receipt's deliverer, which listens to the collect-rewards popup player that the menus share.
void PastPendingMilestonesViewController::Dispose() {
    if (_service) _service->PastPendingMilestonesClaimed.UnsubscribeAll(this);
    if (_infoPopup) _infoPopup->Dismissed.UnsubscribeAll(this);
    _applyAndDeliverClaimableReceipt->Dispose();
    _service = {};
}

void PastPendingMilestonesViewController::ServiceOnPastPendingMilestonesClaimed(
    const economy::ClaimableReceipt& receipt) {
    // The server has granted them: keep them even if the game ends before the popup is closed.
    _presentations.push_back(_applyAndDeliverClaimableReceipt->Apply(receipt));
    app::App::ForceSaveGame();
    if (!_showing) ShowNext();
}

void PastPendingMilestonesViewController::ShowNext() {
    if (_presentations.empty() || !_infoPopup) {
        _showing = false;
        return;
    }
    _showing = true;
    _infoPopup->SetInfo(Localization::Get("HitListPassCompensationTitle"),
                        Localization::Get("HitListPassCompensationDesc"));
    _infoPopup->Dismissed.UnsubscribeAll(this);
    _infoPopup->Dismissed.Subscribe(this, &PastPendingMilestonesViewController::InfoPopupOnDismissed);
    _infoPopup->Show();
}

void PastPendingMilestonesViewController::InfoPopupOnDismissed(ui::WindowView& window) {
    // The shared information popup may already be up again (another feature showed it as it closed): this closing is
    // then not the player's answer to ours.
    if (!_infoPopup || window.IsShowing()) return;
    _infoPopup->Dismissed.UnsubscribeAll(this);
    if (!_presentations.empty()) {
        const std::function<void()> present = std::move(_presentations.front());
        _presentations.pop_front();
        present();
    }
    ShowNext();
}

}  // namespace karvex::achievements
