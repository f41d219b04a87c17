#include "game/pvp/screens/arena_loading_popup.h"

#include "base/guard.h"
#include "engine/routines/waits.h"
#include "framework/core/dispatch/main_thread_dispatcher.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/loading_popup.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/pvp/analytics/pvp_analytics.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"

namespace karvex::pvp {

using localization::Localization;

namespace {

std::string TextOf(ArenaLoadingPopupState state) {
    return Localization::Get(ArenaLoadingPopup::StateToKeysDict().at(state));
}

/// What the countdown shows while `left` remains of the match that the player is still in.
std::string AlreadyInMatchText(TimeSpan left) {
    // The text, ": " and the time, through the language's own format ("{0}: {1}" in English): Arabic texts reach our
    // labels already in visual order, so the pieces of a line are put together by each language's format rather than
    // joined in reading order. The short duration rounds the time up to whole seconds itself.
    return Localization::Format("TextWithColonAndValue", TextOf(ArenaLoadingPopupState::AlreadyInMatch),
                                ui::WidgetUtils::FormatTimeSpan(left));
}

void LogClosed(ArenaPopupCloseResult result, const std::string& reason) {
    const std::string playerId = App::IsValid() ? App::PvpManager().Player().id : std::string();
    if (result == ArenaPopupCloseResult::Cancelled) {
        analytics::PvpAnalytics::PvpMatchmakingCanceled(playerId);
    } else {
        analytics::PvpAnalytics::PvpMatchMakingError(playerId, reason);
    }
}

}  // namespace

template <class Popup>
void MatchEndCountdown<Popup>::StartMatchEndCountdown() {
    // The state may be set again while the countdown runs: a second one would subscribe the close press twice and
    // close the popup twice.
    if (!_countdown) _countdown = Self().StartRoutine(CountDown());
}

template <class Popup>
void MatchEndCountdown<Popup>::OnCloseWhileWaiting() {
    Popup& popup = Self();
    if (popup.OnClosePressedWhileWaiting.HasSubscribers()) popup.OnClosePressedWhileWaiting();
    popup.OnCancelPressed.Unsubscribe(_closeWhileWaiting);
}

template <class Popup>
Routine MatchEndCountdown<Popup>::CountDown() {
    Popup& popup = Self();
    _closeWhileWaiting = popup.OnCancelPressed.Subscribe(&popup, [this] { OnCloseWhileWaiting(); });
    _closeOnCancel = popup.OnCancelPressed.Subscribe(&popup, [this] { Self().Close(); });
    while (true) {
        const TimeSpan left = _endOfMatchDateTime - core::TrustedClock::UtcNow();
        if (left < TimeSpan::Zero()) break;
        popup.ShowCountdownText(AlreadyInMatchText(left));
        co_await RealSeconds(1);
    }
    popup.OnCancelPressed.Unsubscribe(_closeWhileWaiting);
    _countdown = {};
    if (_currentState == ArenaLoadingPopupState::AlreadyInMatch) popup.Close();
}

template class MatchEndCountdown<ArenaLoadingPopup>;
template class MatchEndCountdown<ArenaLoadingPopupController>;

KARVEX_COMPONENT(ArenaLoadingPopup);
KARVEX_COMPONENT(ArenaLoadingPopupController);

const std::map<ArenaLoadingPopupState, std::string>& ArenaLoadingPopup::StateToKeysDict() {
    static const std::map<ArenaLoadingPopupState, std::string> stateToKeysDict = {
        {ArenaLoadingPopupState::Connecting, "ArenaMMConnecting"},
        {ArenaLoadingPopupState::WaitingForMatch, "ArenaMMSearching"},
        {ArenaLoadingPopupState::Cancelling, "ArenaMMCancelling"},
        {ArenaLoadingPopupState::WaitingReady, "ArenaMMWaitingReady"},
        {ArenaLoadingPopupState::AlreadyInMatch, "ArenaMMAlreadyInMatch"},
    };
    return stateToKeysDict;
}

void ArenaLoadingPopup::Describe(Fields& fields) {
    LoadingPopup::Describe(fields);
    fields.Method("OnClosePressed", &ArenaLoadingPopup::OnClosePressed);
}

void ArenaLoadingPopup::ShowLoading() {
    SetCanDismiss(false);
    LoadingPopup::Show(true, false);
    SetLoadingText(TextOf(ArenaLoadingPopupState::Connecting));
}

void ArenaLoadingPopup::SetState(ArenaLoadingPopupState state) {
    _currentState = state;
    if (state == ArenaLoadingPopupState::Cancelling || state == ArenaLoadingPopupState::WaitingReady) {
        SetCloseInput(false, false);
    }
    if (state == ArenaLoadingPopupState::AlreadyInMatch) {
        StartMatchEndCountdown();
        return;
    }
    SetLoadingText(TextOf(state));
}

void ArenaLoadingPopup::OnClosePressed() {
    if (OnCancelPressed.HasSubscribers()) OnCancelPressed();
}

void ArenaLoadingPopup::Close(ArenaPopupCloseResult result, const std::string& reason) {
    core::MainThreadDispatcher::Dispatch(Guard(this, [this, result, reason] {
        LogClosed(result, reason);
        // A closed popup counts down no more: left running, it would close the next search's popup at the match end.
        _countdown.Stop();
        Dismiss();
    }));
}

void ArenaLoadingPopup::Close() {
    Close(ArenaPopupCloseResult::Cancelled, "");
    OnCancelPressed.Unsubscribe(_closeOnCancel);
}

// The newer popup's.

// Found at first use: the popup's object may still be inactive, and so not yet created, when the search begins. Its
// one template is the popup's own, so the popup is always there.
ui::LoadingPopupRevamped* ArenaLoadingPopupController::Popup() {
    if (!_popup) {
        _popup = GetComponent<ui::LoadingPopupRevamped>();
        _popup->OnClose.Subscribe(this, &ArenaLoadingPopupController::OnPopupClose);
    }
    return _popup.Get();
}

void ArenaLoadingPopupController::OnDestroy() {
    // None when no search used the popup.
    if (_popup) _popup->OnClose.UnsubscribeAll(this);
}

void ArenaLoadingPopupController::ShowLoading() {
    ui::LoadingPopupRevamped* popup = Popup();
    popup->ShowLoading(false);
    popup->SetCloseInput(true, false);
    popup->UpdateCloseButtons(true);
    popup->SetLoadingText(TextOf(ArenaLoadingPopupState::Connecting));
    _currentState = ArenaLoadingPopupState::Connecting;
}

void ArenaLoadingPopupController::SetState(ArenaLoadingPopupState state) {
    _currentState = state;
    ui::LoadingPopupRevamped* popup = Popup();
    if (state == ArenaLoadingPopupState::Cancelling || state == ArenaLoadingPopupState::WaitingReady) {
        popup->SetCloseInput(false, false);
        popup->UpdateCloseButtons(false);
    }
    if (state == ArenaLoadingPopupState::AlreadyInMatch) {
        StartMatchEndCountdown();
        return;
    }
    popup->SetLoadingText(TextOf(state));
}

void ArenaLoadingPopupController::SetTimeout(int timeout) {
    if (ui::LoadingPopupRevamped* popup = Popup()) popup->SetTimeout(timeout);
}

void ArenaLoadingPopupController::OnPopupClose() {
    if (!_closing && OnCancelPressed.HasSubscribers()) OnCancelPressed();
}

void ArenaLoadingPopupController::Close(ArenaPopupCloseResult result, const std::string& reason) {
    core::MainThreadDispatcher::Dispatch(Guard(this, [this, result, reason] {
        LogClosed(result, reason);
        _countdown.Stop();
        ui::LoadingPopupRevamped* popup = Popup();
        _closing = true;
        popup->Dismiss(false);
        _closing = false;
    }));
}

void ArenaLoadingPopupController::Close() {
    Close(ArenaPopupCloseResult::Cancelled, "");
    OnCancelPressed.Unsubscribe(_closeOnCancel);
}

void ArenaLoadingPopupController::ShowCountdownText(const std::string& text) {
    if (ui::LoadingPopupRevamped* popup = Popup()) popup->SetLoadingText(text);
}

}  // namespace karvex::pvp
