#pragma once

#include <functional>
#include <map>
#include <utility>

#include "framework/ui/windows/window_view.h"

namespace karvex::ui {

/// A popup that the game opens by itself, as its feature describes it. Guard the functions; any may be left out.
struct GatingPopup {
    std::function<bool()> isPending;
    std::function<bool()> isShowing;
    std::function<void()> showPending;
};

/// Lets the popups that open by themselves take turns. The popups belong to features above this layer, so rather than
/// asking each feature's controller itself, the manager is handed each one's questions as a gate, and each feature
/// calls `ShowPendingPopups` (or has its closing event call it) when its popup has closed. Its subscriptions end with
/// it.
class PopupsManager : public Tracked {
public:
    /// In the order of priority. The start-up popups of the menus, and the popups that the menus show of their own as
    /// they are entered, show in their own order and are never pending here, but while one of them is on the screen
    /// no other popup may show: without these two gates a login reward or a bundle offer would open over a start-up
    /// popup that the player has not closed yet, and each would hide the other.
    enum class Gate {
        LoginRewards,
        PopupTool,
        NewPlayerBundle,
        PrivacyConsent,
        SpecOpsPresentation,
        StartupPopups,
        MenusEntry
    };

    /// `isInGame` answers whether a level is being played, `isBootRunning` whether the game is still starting.
    PopupsManager(std::function<bool()> isInGame, std::function<bool()> isBootRunning)
        : _isInGame(std::move(isInGame)), _isBootRunning(std::move(isBootRunning)) {}

    void SetGate(Gate gate, GatingPopup popup) { _gates[gate] = std::move(popup); }
    /// While either of these shows, no other popup may.
    void SetCollectRewardsPopup(const Ref<WindowView>& popup);
    void SetRewardsScreenPopupView(const Ref<WindowView>& popup);

    /// Asks the first one that is pending, and no other, to show.
    void ShowPendingPopups();
    bool MayShowPopup(bool shouldCheckPopupTool) const;

private:
    void ShowPendingAfter(WindowView& popup);

    std::function<bool()> _isInGame;
    std::function<bool()> _isBootRunning;
    std::map<Gate, GatingPopup> _gates;
    Ref<WindowView> _collectRewardsPopup;
    Ref<WindowView> _rewardsScreenPopupView;
};

}  // namespace karvex::ui
