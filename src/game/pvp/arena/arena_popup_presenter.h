#pragma once

#include <functional>
#include <string>

#include "base/signal.h"

namespace karvex::campaign {
class Missions;
}

namespace karvex::pvp {

class IArenaLoadingPopup;

/// How a match's start talks to the player: the loading popup that the search drives, its connection error, and the
/// popups that may hold a start back.
class IArenaPopupPresenter {
public:
    virtual ~IArenaPopupPresenter() = default;

    /// The player pressed the loading popup's cancel.
    Signal<> OnCancelPressed;

    /// Shows the loading popup and gives it to the search.
    virtual IArenaLoadingPopup& ShowArenaLoadingPopup() = 0;
    virtual void ShowConnectionError(const std::string& msgKey) = 0;
    void ShowConnectionError() { ShowConnectionError("TournamentConnectionError"); }
    /// True while a popup holds the start back; `onSuggestedWeaponEquipped` starts it again once the player has dealt
    /// with it. `missions` are the ones the match would be played for, which the advisories weigh the rifle against.
    virtual bool CheckArenaAuxiliaryPopups(campaign::Missions* missions,
                                           const std::function<void()>& onSuggestedWeaponEquipped,
                                           std::string& notStartedReason) = 0;
};

}  // namespace karvex::pvp
