#include "game/metagame/ui/connection_view_controller.h"

#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/wait_utils.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/metagame/core/metagame_config.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::metagame {

namespace {

using core::KarvexUtils::WaitForSecondsNoTimeScaleExecuteAction;

constexpr float TimeBeforeDismissingView = 2;

}  // namespace

KARVEX_COMPONENT(MetagameConnectionPopupView);

void MetagameConnectionPopupView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("msgLabel", _msgLabel);
}

void MetagameConnectionPopupView::ShowDataMismatch() {
    SetMessage("MetagameResync");
}

void MetagameConnectionPopupView::ShowConnecting() {
    SetMessage("MetagameConnecting");
}

void MetagameConnectionPopupView::ShowReconnectResult(bool success) {
    SetMessage(success ? "MetagameResyncSuccess" : "MetagameResyncFail");
}

void MetagameConnectionPopupView::SetMessage(const char* key) {
    _msgLabel->SetText(ToUpper(localization::Localization::Get(key)));
}

MetagameConnectionViewController::MetagameConnectionViewController(
    ui::LazyViewReference<MetagameConnectionPopupView> popupView)
    : _popupView(std::move(popupView)) {
    App::MetagameStatus().Connected.Subscribe(this, &MetagameConnectionViewController::OnConnected);
    App::MetagameStatus().CriticalRouteFailed.Subscribe(this, &MetagameConnectionViewController::OnDataMismatch);
}

void MetagameConnectionViewController::OnDataMismatch() {
    const MetagameConfig& config = MetagameConfig::Get();
    if (!config.EnableReSyncOverlayUi) return;
    _isDisplayingCriticalRouteFailMessage = true;
    _popupView->ShowAsOverlay();
    _popupView->ShowDataMismatch();

    Log::Debug("[MetagameResetter]: Waiting for {}", config.ReSyncOverlayUiTimeout);
    _timer.Stop();
    _timer = _popupView->StartRoutine(WaitForSecondsNoTimeScaleExecuteAction(
        static_cast<float>(config.ReSyncOverlayUiTimeout), Guard(this, &MetagameConnectionViewController::OnGiveUp)));
}

void MetagameConnectionViewController::OnConnected() {
    if (_isDisplayingCriticalRouteFailMessage) ShowResult(true);
}

void MetagameConnectionViewController::OnGiveUp() {
    Log::Debug("[MetagameResetter]: Gave up in {}", MetagameConfig::Get().ReSyncOverlayUiTimeout);
    ShowResult(false);
}

void MetagameConnectionViewController::ShowResult(bool success) {
    _isDisplayingCriticalRouteFailMessage = false;
    const Ref<MetagameConnectionPopupView> popup = _popupView;
    popup->ShowReconnectResult(success);
    _timer.Stop();
    _timer = popup->StartRoutine(
        WaitForSecondsNoTimeScaleExecuteAction(TimeBeforeDismissingView, [popup] { popup->Dismiss(); }));
}

}  // namespace karvex::metagame
