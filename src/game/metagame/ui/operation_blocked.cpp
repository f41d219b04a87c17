#include "game/metagame/ui/operation_blocked.h"

#include "base/guard.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
#include "framework/ui/layout/widget_helpers.h"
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

constexpr float ConnectedMessageDuration = 2;

/// Opens the shared dialog that offers to retry the connection or to play on offline, its buttons wired to the
/// handlers of `owner`.
template <class Owner>
void ShowReconnectDialog(menus::ButtonDialogPopup& dialog, Owner* owner, void (Owner::*retry)(),
                         void (Owner::*playOffline)(), void (Owner::*dismissed)()) {
    using Texts = MetagameOperationBlockedViewController;
    dialog.Confirm.Subscribe(owner, retry);
    dialog.Cancel.Subscribe(owner, playOffline);
    dialog.Dismissed.Subscribe(owner, dismissed);
    dialog.SetFullInfo(Localization::Get(Texts::titleKey), Localization::Get(Texts::contentKey),
                       Localization::Get(Texts::retryConnectionKey), Localization::Get(Texts::playerOfflineKey));
    dialog.Show();
}

}  // namespace

KARVEX_COMPONENT(BlockMetagameOperationUi);

void MetagameOperationBlockedUiAnalytics::LogBossDialogPopupShow() {
    StartInteraction();
    LogEvent(eventBossDialogPopupShow);
}

MetagameOperationBlockedViewController::MetagameOperationBlockedViewController(
    ui::LazyViewReference<ui::GeneralProcessingView> generalProcessingView,
    Ref<menus::ButtonDialogPopup> buttonDialogPopup)
    : _buttonDialogPopup(std::move(buttonDialogPopup)),
      _generalProcessingView(std::move(generalProcessingView)),
      _metagameConnection(&App::MetagameConnection()),
      _metagameStatus(&App::MetagameStatus()) {
    App::Store().PurchaseFailedMetagameIsOffline.Subscribe(
        this, &MetagameOperationBlockedViewController::OnPurchaseFailedMetagameIsOffline);
    _metagameStatus->Connected.Subscribe(this, &MetagameOperationBlockedViewController::OnSyncSuccess);
}

void MetagameOperationBlockedViewController::Show() {
    if (!_metagameStatus->IsConnected()) ShowConnectingFeedback();
}

void MetagameOperationBlockedViewController::Dispose() {
    if (!App::IsValid()) return;
    if (store::Store* store = app::Holdings::Find<store::Store>()) {
        store->PurchaseFailedMetagameIsOffline.Unsubscribe(
            this, &MetagameOperationBlockedViewController::OnPurchaseFailedMetagameIsOffline);
    }
    if (_metagameStatus)
        _metagameStatus->Connected.Unsubscribe(this, &MetagameOperationBlockedViewController::OnSyncSuccess);
}

void MetagameOperationBlockedViewController::OnPurchaseFailedMetagameIsOffline(store::Currency purchaseCurrency) {
    if (purchaseCurrency == store::Currency::Hard || purchaseCurrency == store::Currency::PVP) Show();
}

void MetagameOperationBlockedViewController::ShowConnectingFeedback() {
    _analytics.LogConnectingFeedbackShow();
    _isShowingReconnectingFeedback = true;
    _generalProcessingView->ShowProcessing(Localization::Get(reconnectingKey), retryConnectionScreenMaxDuration,
                                           Guard(this, &MetagameOperationBlockedViewController::ShowDialog));
    _metagameConnection->Connect();
}

void MetagameOperationBlockedViewController::ShowDialog() {
    _isShowingReconnectingFeedback = false;
    if (!_buttonDialogPopup) return;
    // Handlers left from an earlier round go first, so that one press runs one handler.
    UnwireDialog();
    _isShowingDialogPopup = true;
    ShowReconnectDialog(*_buttonDialogPopup, this, &MetagameOperationBlockedViewController::OnDialogPopupRetryClicked,
                        &MetagameOperationBlockedViewController::OnDialogPopupPlayOfflineClick,
                        &MetagameOperationBlockedViewController::OnDialogDismissed);
    _analytics.LogBossDialogPopupShow();
}

void MetagameOperationBlockedViewController::OnDialogPopupRetryClicked() {
    _analytics.LogRetryConnectionClicked();
    // Unwired before the connecting step: the dialog closes itself on the press, so a connection that is made at
    // once must not dismiss it a second time.
    UnwireDialog();
    ShowConnectingFeedback();
}

void MetagameOperationBlockedViewController::OnDialogPopupPlayOfflineClick() {
    _analytics.LogPlayOfflineClicked();
    UnwireDialog();
}

/// The dialog is shared: after the back key, its buttons belong to whoever shows it next.
void MetagameOperationBlockedViewController::OnDialogDismissed() {
    if (_buttonDialogPopup->Result() == menus::ButtonDialogPopup::ResultType::None) UnwireDialog();
}

void MetagameOperationBlockedViewController::OnSyncSuccess() {
    if (!_isShowingReconnectingFeedback && !_isShowingDialogPopup) return;
    _analytics.LogConnectedFeedbackShow();
    _isShowingReconnectingFeedback = true;
    _generalProcessingView->ShowMessage(Localization::Get(connectedKey), ConnectedMessageDuration,
                                        Guard(this, [this] { _isShowingReconnectingFeedback = false; }));
    if (!_isShowingDialogPopup) return;
    _buttonDialogPopup->Dismiss();
    UnwireDialog();
}

void MetagameOperationBlockedViewController::UnwireDialog() {
    _isShowingDialogPopup = false;
    _buttonDialogPopup->Confirm.UnsubscribeAll(this);
    _buttonDialogPopup->Cancel.UnsubscribeAll(this);
    _buttonDialogPopup->Dismissed.UnsubscribeAll(this);
}

void BlockMetagameOperationUi::Describe(Fields& fields) {
    // Each may be left out: creation fills it.
    fields("thisWidget", _thisWidget);
    fields("overlayButton", _overlayButton);
    fields("buttonDialogPopup", _buttonDialogPopup);
    fields("showWhenConnectedGroup", _showWhenConnectedGroup);
    fields("showWhenDisconnectedGroup", _showWhenDisconnectedGroup);
}

// References that the content leaves out are filled here, once, as the game has no authoring pass of its own: the
// scene's dialog, the first button among its children, its child "DisconnectedGroup" and its own widget.
void BlockMetagameOperationUi::OnCreate() {
    _metagameStatus = &App::MetagameStatus();
    _metagameConnection = &App::MetagameConnection();
    // The scene holds no dialog of its own: the preloaded one of the popups is the first and only one.
    if (const Ref<ui::PopupFactory> popups = _buttonDialogPopup ? nullptr : FindObjectOfType<ui::PopupFactory>()) {
        _buttonDialogPopup = popups->GetPreloaded<menus::ButtonDialogPopup>();
    }
    if (!_overlayButton) _overlayButton = GetSceneObject().GetComponentInChildren<Button>(true);
    if (!_showWhenDisconnectedGroup) {
        if (const Ref<Transform> group = GetTransform().Find("DisconnectedGroup")) {
            _showWhenDisconnectedGroup = &group->GetSceneObject();
        }
    }
    if (!_thisWidget) _thisWidget = GetComponent<RectTransform>();
}

void BlockMetagameOperationUi::OnEnable() {
    IMetagameStatus& status = *_metagameStatus;
    status.CriticalRouteFailed.Subscribe(this, &BlockMetagameOperationUi::UpdateUi);
    status.Disconnected.Subscribe(this, &BlockMetagameOperationUi::UpdateUi);
    status.Connected.Subscribe(this, &BlockMetagameOperationUi::OnSyncSuccess);
    _overlayButton->Clicked.Subscribe(this, &BlockMetagameOperationUi::OnBlockButtonClicked);
    // It covers the whole of the part of the screen it blocks.
    if (_thisWidget) {
        ui::UIRectExtensions::SetAnchorsToFitParentSize(*_thisWidget);
    }
    UpdateUi();
}

void BlockMetagameOperationUi::OnDisable() {
    if (IMetagameStatus* status = _metagameStatus) {
        status->CriticalRouteFailed.Unsubscribe(this, &BlockMetagameOperationUi::UpdateUi);
        status->Disconnected.Unsubscribe(this, &BlockMetagameOperationUi::UpdateUi);
        status->Connected.Unsubscribe(this, &BlockMetagameOperationUi::OnSyncSuccess);
    }
    _overlayButton->Clicked.Unsubscribe(this, &BlockMetagameOperationUi::OnBlockButtonClicked);
}

// The groups follow the connection: the connected one shows while connected, the disconnected one otherwise.
void BlockMetagameOperationUi::UpdateUi() {
    const bool isConnected = _metagameStatus->IsConnected();
    if (_showWhenConnectedGroup) _showWhenConnectedGroup->SetActive(isConnected);
    if (_showWhenDisconnectedGroup) _showWhenDisconnectedGroup->SetActive(!isConnected);
}

void BlockMetagameOperationUi::OnBlockButtonClicked() {
    if (_metagameStatus->IsConnected()) {
        UpdateUi();
        return;
    }
    ShowConnectingFeedback();
}

// The purchases' flow, step for step, without its reports, on the application's processing overlay.
void BlockMetagameOperationUi::ShowConnectingFeedback() {
    _isShowingReconnectingFeedback = true;
    App::GeneralProcessingUi().ShowProcessing(Localization::Get(reconnectingKey), retryConnectionScreenMaxDuration,
                                              Guard(this, &BlockMetagameOperationUi::ShowDialog));
    _metagameConnection->Connect();
}

void BlockMetagameOperationUi::ShowDialog() {
    _isShowingReconnectingFeedback = false;
    if (!_buttonDialogPopup) return;
    // Handlers left from an earlier round go first, so that one press runs one handler.
    UnwireDialog();
    _isShowingDialogPopup = true;
    ShowReconnectDialog(*_buttonDialogPopup, this, &BlockMetagameOperationUi::OnDialogPopupRetryClicked,
                        &BlockMetagameOperationUi::OnDialogPopupPlayOfflineClick,
                        &BlockMetagameOperationUi::OnDialogDismissed);
}

void BlockMetagameOperationUi::OnDialogPopupRetryClicked() {
    // Unwired before the connecting step, as the controller's is.
    UnwireDialog();
    ShowConnectingFeedback();
}

void BlockMetagameOperationUi::OnDialogPopupPlayOfflineClick() {
    UnwireDialog();
}

/// The dialog is shared: after the back key, its buttons belong to whoever shows it next.
void BlockMetagameOperationUi::OnDialogDismissed() {
    if (_buttonDialogPopup->Result() == menus::ButtonDialogPopup::ResultType::None) UnwireDialog();
}

void BlockMetagameOperationUi::OnSyncSuccess() {
    UpdateUi();
    if (!_isShowingReconnectingFeedback && !_isShowingDialogPopup) return;
    _isShowingReconnectingFeedback = true;
    App::GeneralProcessingUi().ShowMessage(Localization::Get(connectedKey), ConnectedMessageDuration,
                                           Guard(this, [this] { _isShowingReconnectingFeedback = false; }));
    if (!_isShowingDialogPopup) return;
    _buttonDialogPopup->Dismiss();
    UnwireDialog();
}

void BlockMetagameOperationUi::UnwireDialog() {
    _isShowingDialogPopup = false;
    _buttonDialogPopup->Confirm.UnsubscribeAll(this);
    _buttonDialogPopup->Cancel.UnsubscribeAll(this);
    _buttonDialogPopup->Dismissed.UnsubscribeAll(this);
}

}  // namespace karvex::metagame
