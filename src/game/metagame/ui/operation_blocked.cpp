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
#include "game/menus/popups/button_dialog_popup.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/store/store.h"

namespace karvex::metagame {

namespace {

using localization::Localization;

constexpr float ConnectedMessageDuration = 2;

}  // namespace

KARVEX_COMPONENT(BlockMetagameOperationUi);

void MetagameOperationBlockedUiAnalytics::LogBossDialogPopupShow() {
    StartInteraction();
    LogEvent(eventBossDialogPopupShow);
}

ReconnectionFlow::ReconnectionFlow(ui::LazyViewReference<ui::GeneralProcessingView> processingView,
                                   Ref<menus::ButtonDialogPopup> dialog,
                                   std::optional<MetagameOperationBlockedUiAnalytics> analytics)
    : _generalProcessingView(std::move(processingView)),
      _buttonDialogPopup(std::move(dialog)),
      _metagameConnection(&App::MetagameConnection()),
      _metagameStatus(&App::MetagameStatus()),
      _analytics(std::move(analytics)) {
    _metagameStatus->Connected.Subscribe(this, &ReconnectionFlow::OnSyncSuccess);
}

void ReconnectionFlow::Show() {
    if (!_metagameStatus->IsConnected()) ShowConnectingFeedback();
}

void ReconnectionFlow::ShowConnectingFeedback() {
    if (_analytics) _analytics->LogConnectingFeedbackShow();
    _isShowingReconnectingFeedback = true;
    _generalProcessingView->ShowProcessing(Localization::Get(reconnectingKey), retryConnectionScreenMaxDuration,
                                           Guard(this, &ReconnectionFlow::ShowDialog));
    _metagameConnection->Connect();
}

void ReconnectionFlow::ShowDialog() {
    _isShowingReconnectingFeedback = false;
    // The dialog is the scene's and goes with it; a flow that outlives it has none to show.
    if (!_buttonDialogPopup) return;
    // Handlers left from an earlier round go first, so that one press runs one handler.
    UnwireDialog();
    _isShowingDialogPopup = true;
    _buttonDialogPopup->Confirm.Subscribe(this, &ReconnectionFlow::OnDialogPopupRetryClicked);
    _buttonDialogPopup->Cancel.Subscribe(this, &ReconnectionFlow::OnDialogPopupPlayOfflineClick);
    _buttonDialogPopup->Dismissed.Subscribe(this, &ReconnectionFlow::OnDialogDismissed);
    _buttonDialogPopup->SetFullInfo(Localization::Get(titleKey), Localization::Get(contentKey),
                                    Localization::Get(retryConnectionKey), Localization::Get(playerOfflineKey));
    _buttonDialogPopup->Show();
    if (_analytics) _analytics->LogBossDialogPopupShow();
}

void ReconnectionFlow::OnDialogPopupRetryClicked() {
    if (_analytics) _analytics->LogRetryConnectionClicked();
    // Unwired before the connecting step: the dialog closes itself on the press, so a connection that is made at
    // once must not dismiss it a second time.
    UnwireDialog();
    ShowConnectingFeedback();
}

void ReconnectionFlow::OnDialogPopupPlayOfflineClick() {
    if (_analytics) _analytics->LogPlayOfflineClicked();
    UnwireDialog();
}

/// The dialog is shared: after the back key, its buttons belong to whoever shows it next.
void ReconnectionFlow::OnDialogDismissed() {
    if (_buttonDialogPopup->Result() == menus::ButtonDialogPopup::ResultType::None) UnwireDialog();
}

void ReconnectionFlow::OnSyncSuccess() {
    if (!_isShowingReconnectingFeedback && !_isShowingDialogPopup) return;
    if (_analytics) _analytics->LogConnectedFeedbackShow();
    _isShowingReconnectingFeedback = true;
    _generalProcessingView->ShowMessage(Localization::Get(connectedKey), ConnectedMessageDuration,
                                        Guard(this, [this] { _isShowingReconnectingFeedback = false; }));
    if (!_isShowingDialogPopup) return;
    _buttonDialogPopup->Dismiss();
    UnwireDialog();
}

void ReconnectionFlow::UnwireDialog() {
    _isShowingDialogPopup = false;
    _buttonDialogPopup->Confirm.UnsubscribeAll(this);
    _buttonDialogPopup->Cancel.UnsubscribeAll(this);
    _buttonDialogPopup->Dismissed.UnsubscribeAll(this);
}

MetagameOperationBlockedViewController::MetagameOperationBlockedViewController(
    ui::LazyViewReference<ui::GeneralProcessingView> generalProcessingView,
    Ref<menus::ButtonDialogPopup> buttonDialogPopup)
    : ReconnectionFlow(std::move(generalProcessingView), std::move(buttonDialogPopup),
                       MetagameOperationBlockedUiAnalytics()) {
    App::Store().PurchaseFailedMetagameIsOffline.Subscribe(
        this, &MetagameOperationBlockedViewController::OnPurchaseFailedMetagameIsOffline);
}

void MetagameOperationBlockedViewController::OnPurchaseFailedMetagameIsOffline(store::Currency purchaseCurrency) {
    if (purchaseCurrency == store::Currency::Hard || purchaseCurrency == store::Currency::PVP) Show();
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
    // Made after the subscription above, so that on a connection the groups are updated before the flow's own
    // connected step runs.
    _flow.emplace(ui::LazyViewReference<ui::GeneralProcessingView>([] { return Ref(&App::GeneralProcessingUi()); }),
                  _buttonDialogPopup, std::nullopt);
    // It covers the whole of the part of the screen it blocks.
    if (_thisWidget) {
        ui::UIRectExtensions::SetAnchorsToFitParentSize(*_thisWidget);
    }
    UpdateUi();
}

// The flow made at enabling goes too, and with it its own hold on the status: a component that is switched off
// hears nothing.
void BlockMetagameOperationUi::OnDisable() {
    if (IMetagameStatus* status = _metagameStatus) {
        for (Signal<>* event : {&status->CriticalRouteFailed, &status->Disconnected, &status->Connected})
            event->UnsubscribeAll(this);
    }
    _overlayButton->Clicked.UnsubscribeAll(this);
    _flow.reset();
}

// The groups follow the connection: the connected one shows while connected, the disconnected one otherwise.
void BlockMetagameOperationUi::UpdateUi() {
    const bool isConnected = _metagameStatus->IsConnected();
    if (_showWhenConnectedGroup) _showWhenConnectedGroup->SetActive(isConnected);
    if (_showWhenDisconnectedGroup) _showWhenDisconnectedGroup->SetActive(!isConnected);
}

void BlockMetagameOperationUi::OnSyncSuccess() {
    UpdateUi();
}

void BlockMetagameOperationUi::OnBlockButtonClicked() {
    if (_metagameStatus->IsConnected()) {
        UpdateUi();
        return;
    }
    _flow->Show();
}

}  // namespace karvex::metagame
