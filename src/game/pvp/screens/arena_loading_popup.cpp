#include "game/pvp/screens/arena_loading_popup.h"

#include "base/guard.h"
#include "engine/routines/waits.h"
#include "framework/core/dispatch/main_thread_dispatcher.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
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

}  // namespace

KARVEX_COMPONENT(ArenaLoadingPopup);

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
    _currentState = ArenaLoadingPopupState::Connecting;
}

void ArenaLoadingPopup::SetState(ArenaLoadingPopupState state) {
    _currentState = state;
    if (state == ArenaLoadingPopupState::Cancelling || state == ArenaLoadingPopupState::WaitingReady) {
        SetCloseInput(false, false);
    }
    if (state == ArenaLoadingPopupState::AlreadyInMatch) {
        if (!_countdown) _countdown = StartRoutine(CountDown());
        return;
    }
    SetLoadingText(TextOf(state));
}

void ArenaLoadingPopup::OnClosePressed() {
    if (OnCancelPressed.HasSubscribers()) OnCancelPressed();
}

void ArenaLoadingPopup::Close(ArenaPopupCloseResult result, const std::string& reason) {
    core::MainThreadDispatcher::Dispatch(Guard(this, [this, result, reason] {
        const std::string playerId = App::IsValid() ? App::PvpManager().Player().id : std::string();
        if (result == ArenaPopupCloseResult::Cancelled) {
            analytics::PvpAnalytics::PvpMatchmakingCanceled(playerId);
        } else {
            analytics::PvpAnalytics::PvpMatchMakingError(playerId, reason);
        }
        _countdown.Stop();
        Dismiss();
    }));
}

void ArenaLoadingPopup::Close() {
    Close(ArenaPopupCloseResult::Cancelled, "");
    OnCancelPressed.Unsubscribe(_closeOnCancel);
}

void ArenaLoadingPopup::OnCloseWhileWaiting() {
    if (OnClosePressedWhileWaiting.HasSubscribers()) OnClosePressedWhileWaiting();
    OnCancelPressed.Unsubscribe(_closeWhileWaiting);
}

Routine ArenaLoadingPopup::CountDown() {
    _closeWhileWaiting = OnCancelPressed.Subscribe(this, &ArenaLoadingPopup::OnCloseWhileWaiting);
    _closeOnCancel = OnCancelPressed.Subscribe(this, [this] { Close(); });
    while (true) {
        const TimeSpan left = _endOfMatchDateTime - core::TrustedClock::UtcNow();
        if (left < TimeSpan::Zero()) break;
        const TimeSpan whole = TimeSpan::FromSeconds(std::ceil(left.TotalSeconds()));
        SetLoadingText(Localization::Format("TextWithColonAndValue", TextOf(ArenaLoadingPopupState::AlreadyInMatch),
                                            ui::WidgetUtils::FormatTimeSpanShorter(whole)));
        co_await RealSeconds(1);
    }
    OnCancelPressed.Unsubscribe(_closeWhileWaiting);
    _countdown = {};
    if (_currentState == ArenaLoadingPopupState::AlreadyInMatch) Close();
}

}  // namespace karvex::pvp
