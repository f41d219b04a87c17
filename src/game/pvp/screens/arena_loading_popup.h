#pragma once

#include <map>
#include <string>

#include "engine/scene/component.h"
#include "game/menus/popups/loading_popups.h"
#include "game/pvp/arena/arena_loading_popup.h"

namespace karvex::ui {
class LoadingPopupRevamped;
}

namespace karvex::pvp {

/// What both search popups do while the player is still in a match: a text counting down to its end each second, a
/// close press for that time told as a close while waiting, and the popup closed as cancelled when the match ends with
/// it still counting. `Popup` shows the text (`ShowCountdownText`) and closes as cancelled (`Close()`).
template <class Popup>
class MatchEndCountdown {
protected:
    void StartMatchEndCountdown();

    DateTime _endOfMatchDateTime;
    ArenaLoadingPopupState _currentState = ArenaLoadingPopupState::Connecting;
    RoutineHandle _countdown;
    Subscription _closeWhileWaiting;
    Subscription _closeOnCancel;

private:
    Popup& Self() { return static_cast<Popup&>(*this); }
    /// The close button's press during the countdown to the end of the match the player is still in.
    void OnCloseWhileWaiting();
    Routine CountDown();
};

/// The loading popup of a search: connecting, searching, cancelling, waiting for the others, or counting down to the
/// end of a match that the player is still in.
class ArenaLoadingPopup : public menus::LoadingPopup,
                          public IArenaLoadingPopup,
                          private MatchEndCountdown<ArenaLoadingPopup> {
public:
    void Describe(Fields& fields) override;

    /// The text key of each state.
    static const std::map<ArenaLoadingPopupState, std::string>& StateToKeysDict();

    /// May come from a network callback: the closing itself is done on the main thread.
    void Close(ArenaPopupCloseResult result, const std::string& reason) override;
    /// Closed as cancelled; no longer a handler of the cancel press.
    void Close();
    void SetState(ArenaLoadingPopupState state) override;
    void ShowLoading() override;
    void UpdateEndOfMatchDateTime(DateTime endOfMatchDateTime) override { _endOfMatchDateTime = endOfMatchDateTime; }
    void SetTimeout(int) override {}
    ArenaLoadingPopupState CurrentState() const { return _currentState; }

    void OnClosePressed();

private:
    friend MatchEndCountdown;
    void ShowCountdownText(const std::string& text) { SetLoadingText(text); }
};

/// The same search on the newer loading popup, whose object it shares (template "ArenaLoadingPopupRevamped"), for the
/// players whom the server's popup revamp gives it: the same states, texts and countdown as `ArenaLoadingPopup`. The
/// popup's close buttons close it at once, which cancels the search.
class ArenaLoadingPopupController : public Component,
                                    public IArenaLoadingPopup,
                                    private MatchEndCountdown<ArenaLoadingPopupController> {
public:
    static constexpr std::string_view TemplateName = "ArenaLoadingPopupRevamped";

    void Close(ArenaPopupCloseResult result, const std::string& reason) override;
    void SetState(ArenaLoadingPopupState state) override;
    void ShowLoading() override;
    void UpdateEndOfMatchDateTime(DateTime endOfMatchDateTime) override { _endOfMatchDateTime = endOfMatchDateTime; }
    /// The popup's own countdown of that many seconds, under the text.
    void SetTimeout(int timeout) override;
    ArenaLoadingPopupState CurrentState() const { return _currentState; }

private:
    ui::LoadingPopupRevamped* Popup();
    void OnDestroy() override;
    /// The popup starts closing: unless this closes it, the player has pressed a close button.
    void OnPopupClose();
    void Close();
    void ShowCountdownText(const std::string& text);

    friend MatchEndCountdown;
    Ref<ui::LoadingPopupRevamped> _popup;
    bool _closing = false;
};

}  // namespace karvex::pvp
