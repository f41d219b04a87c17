#include "game/metagame/ui/operation_blocked.h"

#include "base/guard.h"
#include "engine/scene/scene_object.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/general_processing_view.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/menus/popups/button_dialog_popup.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/store/store.h"

namespace karvex::metagame {

namespace {

using localization::Localization;

constexpr float RetryConnectionScreenMaxDuration = 4;
constexpr float ConnectedMessageDuration = 2;

}  // namespace

KARVEX_COMPONENT(BlockMetagameOperationUi);

ReconnectionFlow::ReconnectionFlow(ui::LazyViewReference<ui::GeneralProcessingView> processingView,
                                   Ref<menus::ButtonDialogPopup> dialog,
                                   std::optional<analytics::AnalyticsSender> analytics)
    : _processingView(std::move(processingView)), _dialog(std::move(dialog)), _analytics(std::move(analytics)) {
    App::MetagameStatus().Connected.Subscribe(this, &ReconnectionFlow::OnSyncSuccess);
}

void ReconnectionFlow::Show() {
    if (!App::MetagameStatus().IsConnected()) ShowConnectingFeedback();
}

void ReconnectionFlow::ShowConnectingFeedback() {
    Log("ConnectingFeedbackShow");
    _isShowingReconnectingFeedback = true;
    _processingView->ShowProcessing(Localization::Get("BlockMetagameReconnecting"), RetryConnectionScreenMaxDuration,
                                    Guard(this, &ReconnectionFlow::ShowDialog));
    App::MetagameConnection().Connect();
}

void ReconnectionFlow::ShowDialog() {
    _isShowingReconnectingFeedback = false;
    if (!_dialog) return;
    UnwireDialog();
    _isShowingDialogPopup = true;
    _dialog->Confirm.Subscribe(this, &ReconnectionFlow::OnRetryClicked);
    _dialog->Cancel.Subscribe(this, &ReconnectionFlow::OnPlayOfflineClicked);
    _dialog->Dismissed.Subscribe(this, &ReconnectionFlow::OnDialogDismissed);
    _dialog->SetFullInfo(Localization::Get("BlockMetagameOfflineTitle"), Localization::Get("BlockMetagameContent"),
                         Localization::Get("BlockMetagameRetryConnection"),
                         Localization::Get("BlockMetagamePlayOffline"));
    _dialog->Show();
    if (_analytics) _analytics->StartInteraction();
    Log("BossDialogPopupShow");
}

void ReconnectionFlow::OnRetryClicked() {
    Log("RetryConnectionClicked");
    UnwireDialog();
    ShowConnectingFeedback();
}

void ReconnectionFlow::OnPlayOfflineClicked() {
    Log("PlayOfflineClicked");
    UnwireDialog();
}

/// The dialog is shared: after the back key, its buttons belong to whoever shows it next.
void ReconnectionFlow::OnDialogDismissed() {
    if (_dialog->Result() == menus::ButtonDialogPopup::ResultType::None) UnwireDialog();
}

void ReconnectionFlow::OnSyncSuccess() {
    if (!_isShowingReconnectingFeedback && !_isShowingDialogPopup) return;
    Log("ConnectedFeedbackShow");
    _isShowingReconnectingFeedback = true;
    _processingView->ShowMessage(Localization::Get("BlockMetagameConnected"), ConnectedMessageDuration,
                                 Guard(this, [this] { _isShowingReconnectingFeedback = false; }));
    if (!_isShowingDialogPopup) return;
    UnwireDialog();
    _dialog->Dismiss();
}

void ReconnectionFlow::UnwireDialog() {
    _isShowingDialogPopup = false;
    _dialog->Confirm.UnsubscribeAll(this);
    _dialog->Cancel.UnsubscribeAll(this);
    _dialog->Dismissed.UnsubscribeAll(this);
}

void ReconnectionFlow::Log(const char* event) {
    if (_analytics) _analytics->LogEvent(event);
}

MetagameOperationBlockedViewController::MetagameOperationBlockedViewController(
    ui::LazyViewReference<ui::GeneralProcessingView> generalProcessingView,
    Ref<menus::ButtonDialogPopup> buttonDialogPopup)
    : ReconnectionFlow(std::move(generalProcessingView), std::move(buttonDialogPopup), analytics::AnalyticsSender()) {
    App::Store().PurchaseFailedMetagameIsOffline.Subscribe(
        this, &MetagameOperationBlockedViewController::OnPurchaseFailedMetagameIsOffline);
}

void MetagameOperationBlockedViewController::OnPurchaseFailedMetagameIsOffline(store::Currency purchaseCurrency) {
    if (purchaseCurrency == store::Currency::Hard || purchaseCurrency == store::Currency::PVP) Show();
}

void BlockMetagameOperationUi::Describe(Fields& fields) {
    fields("buttonDialogPopup", _buttonDialogPopup);
    fields("showWhenConnectedGroup", _showWhenConnectedGroup);
    fields("showWhenDisconnectedGroup", _showWhenDisconnectedGroup);
    fields.Method("OnBlockButtonClicked", &BlockMetagameOperationUi::OnBlockButtonClicked);
}

void BlockMetagameOperationUi::OnEnable() {
    IMetagameStatus& status = App::MetagameStatus();
    for (Signal<>* event : {&status.Connected, &status.Disconnected, &status.CriticalRouteFailed}) {
        event->Subscribe(this, &BlockMetagameOperationUi::UpdateUi);
    }
    if (const Ref<ui::PopupFactory> popups = _buttonDialogPopup ? nullptr : FindObjectOfType<ui::PopupFactory>()) {
        _buttonDialogPopup = popups->GetPreloaded<menus::ButtonDialogPopup>();
    }
    _flow.emplace(ui::LazyViewReference<ui::GeneralProcessingView>([] { return Ref(&App::GeneralProcessingUi()); }),
                  _buttonDialogPopup, std::nullopt);
    UpdateUi();
}

void BlockMetagameOperationUi::OnDisable() {
    _flow.reset();
    IMetagameStatus* status = app::Holdings::Find<IMetagameStatus>();
    if (!status) return;
    for (Signal<>* event : {&status->Connected, &status->Disconnected, &status->CriticalRouteFailed})
        event->UnsubscribeAll(this);
}

void BlockMetagameOperationUi::UpdateUi() {
    const bool isConnected = App::MetagameStatus().IsConnected();
    if (_showWhenConnectedGroup) _showWhenConnectedGroup->SetActive(isConnected);
    if (_showWhenDisconnectedGroup) _showWhenDisconnectedGroup->SetActive(!isConnected);
}

void BlockMetagameOperationUi::OnBlockButtonClicked() {
    UpdateUi();
    if (_flow) _flow->Show();
}

}  // namespace karvex::metagame
