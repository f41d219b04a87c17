/*
 * Shows a popup while the game resynchronises after a critical request has failed, then the
 * outcome. A failure opens the popup and starts a give-up wait; whichever comes first, the
 * connection or the end of the wait, shows the result and starts a delayed dismissal. Both waits
 * share one routine handle, so starting either stops the other, and a flag marks the span in which
 * a connection counts as the answer to a failure.
 */
#include "game/metagame/ui/connection_view_controller.h"

#include <functional>
#include <memory>

#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/wait_utils.h"
#include "framework/localization/localization.h"
#include "framework/ui/controls/loading_circle.h"
#include "game/app/app.h"
#include "game/app/stopwatch.h"
#include "game/metagame/core/metagame_config.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::metagame {

namespace {

using core::KarvexUtils::WaitForSecondsNoTimeScale;
using core::KarvexUtils::WaitForSecondsNoTimeScaleExecuteAction;

constexpr const char* LogPrefix = "[MetagameResetter]: ";

/// Counts real time, so a paused game does not make the player wait longer.
Routine GiveUpOnTimeout(int timeout, std::function<void()> onGiveUp) {
    Log::Debug("{}Waiting for {}", LogPrefix, timeout);
    const app::Stopwatch waited;
    co_await WaitForSecondsNoTimeScale(static_cast<float>(timeout));
    Log::Debug("{}Gave up in {}", LogPrefix, waited.Seconds());
    onGiveUp();
}

}  // namespace

KARVEX_COMPONENT(MetagameConnectionPopupView);

void MetagameConnectionPopupView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("loadingCircle", _loadingCircle);
    fields.Required("msgLabel", _msgLabel);
}

void MetagameConnectionPopupView::OnLateEnable() {
    PopupView::OnLateEnable();
    _loadingCircle->Show();
    // The player is not to close the popup; the controller dismisses it once a result has been
    // shown.
    SetCanDismiss(false);
}

void MetagameConnectionPopupView::ShowDataMismatch() {
    SetMessage(syncKey);
}

void MetagameConnectionPopupView::ShowConnecting() {
    SetMessage(connectingKey);
}

void MetagameConnectionPopupView::ShowReconnectResult(bool success) {
    SetMessage(success ? resyncSuccess : resyncFail);
}

void MetagameConnectionPopupView::SetMessage(const char* key) {
    // Upper case is applied to the translated text, not to the key, which must be looked up as
    // written.
    _msgLabel->SetText(ToUpper(localization::Localization::Get(key)));
}

MetagameConnectionViewController::MetagameConnectionViewController(
    ui::LazyViewReference<MetagameConnectionPopupView> popupView)
    : _lazyPopupView(std::move(popupView)), _metagameStatus(&App::MetagameStatus()) {
    _metagameStatus->Connected.Subscribe(this, &MetagameConnectionViewController::OnConnected);
    _metagameStatus->CriticalRouteFailed.Subscribe(this, &MetagameConnectionViewController::OnDataMismatch);
}

void MetagameConnectionViewController::Dispose() {
    // Without a status object there is nothing to unsubscribe from.
    if (!_metagameStatus) return;
    _metagameStatus->Connected.Unsubscribe(this, &MetagameConnectionViewController::OnConnected);
    _metagameStatus->CriticalRouteFailed.Unsubscribe(this, &MetagameConnectionViewController::OnDataMismatch);
}

void MetagameConnectionViewController::OnDataMismatch() {
    const MetagameConfig& config = MetagameConfig::Get();
    // Returning before the flag is set also keeps OnConnected silent when the overlay is turned
    // off.
    if (!config.EnableReSyncOverlayUi) return;
    _isDisplayingCriticalRouteFailMessage = true;
    PopupView()->Show(std::make_shared<ui::OverlayDepthDecorator>());
    PopupView()->ShowDataMismatch();

    // A repeated failure restarts the wait: with a timeout of 10, failures at 0 and 6 seconds lead
    // to giving up at 16, not at 10.
    StopTimeoutRoutine();
    _timeoutRoutine = PopupView()->StartRoutine(
        GiveUpOnTimeout(config.ReSyncOverlayUiTimeout, Guard(this, &MetagameConnectionViewController::OnGiveUp)));
}

void MetagameConnectionViewController::OnConnected() {
    // A connection that follows no displayed failure, or that comes after the wait was given up,
    // shows nothing.
    if (!_isDisplayingCriticalRouteFailMessage) return;
    StopTimeoutRoutine();
    ShowResult(true);
}

void MetagameConnectionViewController::OnGiveUp() {
    ShowResult(false);
}

void MetagameConnectionViewController::ShowResult(bool success) {
    const Ref<MetagameConnectionPopupView> popup = PopupView();
    popup->ShowReconnectResult(success);
    // Cleared at once rather than at the dismissal, so a connection made while the result is on
    // screen neither replaces it nor restarts the delay.
    _isDisplayingCriticalRouteFailMessage = false;
    StopTimeoutRoutine();
    // The dismissal is held like the give-up wait, so that a new failure within these two seconds stops it: else it
    // would close the popup in the middle of the new resynchronisation, and with it that one's give-up wait.
    _timeoutRoutine = popup->StartRoutine(
        WaitForSecondsNoTimeScaleExecuteAction(timeBeforeDismissingView, [popup] { popup->Dismiss(); }));
}

void MetagameConnectionViewController::StopTimeoutRoutine() {
    _timeoutRoutine.Stop();
}

}  // namespace karvex::metagame
