#pragma once

#include <string>

#include "base/date_time.h"
#include "base/enum.h"
#include "base/signal.h"

namespace karvex::pvp {

KARVEX_ENUM(ArenaLoadingPopupState, Connecting = 0, WaitingForMatch = 1, Cancelling = 2, WaitingReady = 3,
            AlreadyInMatch = 4);
KARVEX_ENUM(ArenaPopupCloseResult, Cancelled = 0, Timeout = 1, Error = 2);

/// The popup that a search shows while it connects, searches, cancels and waits for the other players.
/// Each popup behind it is a scene component, which answers for its scene object itself.
class IArenaLoadingPopup {
public:
    virtual ~IArenaLoadingPopup() = default;

    Signal<> OnCancelPressed;
    Signal<> OnClosePressedWhileWaiting;

    virtual void Close(ArenaPopupCloseResult result, const std::string& reason) = 0;
    virtual void SetState(ArenaLoadingPopupState state) = 0;
    virtual void ShowLoading() = 0;
    virtual void UpdateEndOfMatchDateTime(DateTime endOfMatchDateTime) = 0;
    virtual void SetTimeout(int timeout) = 0;
};

}  // namespace karvex::pvp
