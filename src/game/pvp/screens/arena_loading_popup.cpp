#include "game/pvp/screens/arena_loading_popup.h"

#include "base/guard.h"
#include "engine/routines/waits.h"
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

const char* KeyOf(ArenaLoadingPopupState state) {
    switch (state) {
        case ArenaLoadingPopupState::Connecting: return "ArenaMMConnecting";
        case ArenaLoadingPopupState::WaitingForMatch: return "ArenaMMSearching";
        case ArenaLoadingPopupState::Cancelling: return "ArenaMMCancelling";
        case ArenaLoadingPopupState::WaitingReady: return "ArenaMMWaitingReady";
        case ArenaLoadingPopupState::AlreadyInMatch: return "ArenaMMAlreadyInMatch";
    }
    return "ArenaMMConnecting";
}

}  // namespace

KARVEX_COMPONENT(ArenaLoadingPopup);

void ArenaLoadingPopup::Describe(Fields& fields) {
    LoadingPopup::Describe(fields);
    fields.Method("OnClosePressed", &ArenaLoadingPopup::OnClosePressed);
}

void ArenaLoadingPopup::ShowLoading() {
    SetCanDismiss(false);
    LoadingPopup::Show(true, false);
    SetLoadingText(Localization::Get(KeyOf(ArenaLoadingPopupState::Connecting)));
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
    SetLoadingText(Localization::Get(KeyOf(state)));
}

void ArenaLoadingPopup::OnClosePressed() {
    if (OnCancelPressed.HasSubscribers()) OnCancelPressed();
}

void ArenaLoadingPopup::Close(ArenaPopupCloseResult result, const std::string& reason) {
    const std::string playerId = App::IsValid() ? App::PvpManager().Player().id : std::string();
    if (result == ArenaPopupCloseResult::Cancelled) {
        analytics::PvpAnalytics::PvpMatchmakingCanceled(playerId);
    } else {
        analytics::PvpAnalytics::PvpMatchMakingError(playerId, reason);
    }
    _countdown.Stop();
    Dismiss();
}

Routine ArenaLoadingPopup::CountDown() {
    const Subscription whileWaiting = OnCancelPressed.Subscribe(this, [this] {
        if (OnClosePressedWhileWaiting.HasSubscribers()) OnClosePressedWhileWaiting();
        Close();
    });
    while (true) {
        const TimeSpan left = _endOfMatchDateTime - core::TrustedClock::UtcNow();
        if (left < TimeSpan::Zero()) break;
        const TimeSpan whole = TimeSpan::FromSeconds(std::ceil(left.TotalSeconds()));
        SetLoadingText(Localization::Get(KeyOf(ArenaLoadingPopupState::AlreadyInMatch)) + ": " +
                       ui::WidgetUtils::FormatTimeSpanShorter(whole));
        co_await RealSeconds(1);
    }
    OnCancelPressed.Unsubscribe(whileWaiting);
    _countdown = {};
    if (_currentState == ArenaLoadingPopupState::AlreadyInMatch) Close();
}

}  // namespace karvex::pvp
