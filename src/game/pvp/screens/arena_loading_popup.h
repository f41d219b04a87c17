#pragma once

#include <map>
#include <string>

#include "game/menus/popups/loading_popups.h"
#include "game/pvp/arena/arena_loading_popup.h"

namespace karvex::pvp {

/// The loading popup of a search: connecting, searching, cancelling, waiting for the others, or counting down to the
/// end of a match that the player is still in.
class ArenaLoadingPopup : public menus::LoadingPopup, public IArenaLoadingPopup {
public:
    void Describe(Fields& fields) override;

    void Close(ArenaPopupCloseResult result, const std::string& reason) override;
    void Close() { Close(ArenaPopupCloseResult::Cancelled, ""); }
    void SetState(ArenaLoadingPopupState state) override;
    void ShowLoading() override;
    void UpdateEndOfMatchDateTime(DateTime endOfMatchDateTime) override { _endOfMatchDateTime = endOfMatchDateTime; }
    void SetTimeout(int) override {}
    ArenaLoadingPopupState CurrentState() const { return _currentState; }

    void OnClosePressed();

private:
    Routine CountDown();

    DateTime _endOfMatchDateTime;
    ArenaLoadingPopupState _currentState = ArenaLoadingPopupState::Connecting;
    RoutineHandle _countdown;
};

}  // namespace karvex::pvp
