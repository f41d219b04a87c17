#include "game/support/compensation.h"

#include <utility>

#include "base/fields.h"
#include "base/guard.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/economy/rewards/apply_and_deliver_claimable_receipt.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/store/rewards/profile_reward_applier.h"

namespace karvex::support {

using localization::Localization;

KARVEX_COMPONENT(CompensationPopup);
KARVEX_COMPONENT(CompensationStartupPopup);

void Compensation::Describe(Fields& fields) {
    fields("id", id);
    fields("receipt", receipt);
}

void CompensationHandler::SyncCompensationsResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("compensations", compensations);
}

CompensationHandler::CompensationHandler(metagame::IMetagameCommunication& communication)
    : Handler(communication, "compensationHandler") {}

void CompensationHandler::SyncCompensations(ResultCallback<SyncCompensationsResponse> callback) const {
    SendRequest("syncCompensations", JsonValue::Object(), std::move(callback));
}

CompensationRetriever::CompensationRetriever(metagame::IMetagameCommunication& communication)
    : _handler(communication) {}

void CompensationRetriever::SyncCompensations() {
    if (std::exchange(_isSyncing, true)) return;
    _handler.SyncCompensations(Guard(this, &CompensationRetriever::OnAnswer));
}

void CompensationRetriever::OnAnswer(bool success, const CompensationHandler::SyncCompensationsResponse& answer) {
    _isSyncing = false;
    // A failed sync, or a server with nothing granted, has nothing to show.
    if (!success || answer.compensations.empty()) return;
    CompensationsReceived(answer.compensations);
}

void CompensationPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("title", _title);
    fields.Required("content", _content);
    fields.Required("close", _close);
}

void CompensationPopup::OnCreate() {
    PopupView::OnCreate();
    _close->Clicked.Subscribe(this, [this] { Dismiss(false); });
}

void CompensationPopup::SetCompensation() {
    _title->SetText(Localization::Get(TitleKey));
    _content->SetText(Localization::Get(ContentKey));
}

namespace {

/// The queue's view of the gift: on the screen while the popup or the rewards after it are.
class CompensationShowing final : public home::IPopup {
public:
    explicit CompensationShowing(Ref<CompensationStartupPopup> owner) : _owner(std::move(owner)) {}
    // The queue may ask after the menus scene, and the popup with it, is gone.
    void Show() override {
        if (_owner) _owner->Show();
    }
    bool IsShowing() const override { return _owner && _owner->IsShowing(); }

private:
    Ref<CompensationStartupPopup> _owner;
};

}  // namespace

void CompensationStartupPopup::OnCreate() {
    // A menus scene loaded without the app (a preview of its look) has no queue to join and no server to ask.
    if (!App::IsValid()) return;
    _retriever = std::make_unique<CompensationRetriever>(App::MetagameCommunication());
    App::StartupPopupQueue().AddOnlineStartupPopup(*this);
}

void CompensationStartupPopup::OnDestroy() {
    if (_popup) _popup->Dismissed.UnsubscribeAll(this);
    if (_applyAndDeliverClaimableReceipt) _applyAndDeliverClaimableReceipt->Dispose();
}

void CompensationStartupPopup::Fetch(bool) {
    _retriever->CompensationsReceived.UnsubscribeAll(this);
    _retriever->CompensationsReceived.Subscribe(this, &CompensationStartupPopup::OnCompensationsReceived);
    _retriever->SyncCompensations();
}

void CompensationStartupPopup::OnCompensationsReceived(const std::vector<Compensation>& compensations) {
    _retriever->CompensationsReceived.UnsubscribeAll(this);
    // The menus scene that holds this popup holds the screen presenter too.
    _popups = &FindObjectOfType<ui::ScreenViewPresenter>()->PopupFactory();
    if (!_applyAndDeliverClaimableReceipt) {
        _applyAndDeliverClaimableReceipt = std::make_unique<economy::ApplyAndDeliverClaimableReceipt>(
            economy::CollectRewardsPopupPlayer::Of(*_popups), store::ProfileRewardApplier());
        _applyAndDeliverClaimableReceipt->OnDonePlayingRewards = Guard(this, [this] { _presentingRewards = false; });
    }
    // The server has granted them: they are the player's even if the game ends before the popup is closed.
    for (const Compensation& compensation : compensations)
        _presentations.push_back(_applyAndDeliverClaimableReceipt->Apply(compensation.receipt));
    App::ForceSaveGame();
    _popup = _popups->Get<CompensationPopup>();
    _popup->SetCompensation();
    _ready(*this);
}

std::unique_ptr<home::IPopup> CompensationStartupPopup::CreatePopup() {
    // The queue asks again after each popup: once the gift has been shown there is nothing more.
    if (!_popup || _presentations.empty()) return nullptr;
    return std::make_unique<CompensationShowing>(this);
}

void CompensationStartupPopup::Show() {
    _popup->SetCompensation();
    _popup->Dismissed.UnsubscribeAll(this);
    _popup->Dismissed.Subscribe(this, [this](ui::WindowView&) { OnPopupDismissed(); });
    _popup->Show();
}

bool CompensationStartupPopup::IsShowing() const {
    if (_popup && _popup->IsShowing()) return true;
    return _presentingRewards && _popups && economy::CollectRewardsPopupPlayer::Of(*_popups).IsShowingPopup();
}

void CompensationStartupPopup::OnPopupDismissed() {
    if (!_popup || _popup->IsShowing()) return;
    _popup->Dismissed.UnsubscribeAll(this);
    _presentingRewards = true;
    auto presentations = std::exchange(_presentations, {});
    for (const std::function<void()>& present : presentations) {
        if (present) present();
    }
}

}  // namespace karvex::support
