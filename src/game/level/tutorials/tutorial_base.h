#pragma once

#include <optional>
#include <string>

#include "game/level/controller/event_manager.h"
#include "game/level/controller/level_types.h"
#include "game/level/hud/hud_messages.h"
#include "game/level/screens/win_chooser.h"

namespace karvex::level {

/// A lesson that a mission's scene carries. It follows the mission's events and speaks through the HUD.
class TutorialBase : public Component {
protected:
    void OnStart() override;
    virtual void OnMissionStart() {}
    /// Closes the messages.
    virtual void OnFired();
    virtual void OnKillCamEnded() {}
    /// The first time that the player moves the zoom; only lessons that wait for it hear of it.
    virtual void OnFirstZoom() {}
    /// Waits for the first zoom from the mission's start, ahead of `OnMissionStart`.
    virtual bool WaitsForFirstZoom() const { return false; }
    /// Waits for the first zoom from now on, for a lesson that does so at its own step of its preparation.
    void ListenForFirstZoom();
    /// Stops waiting for it, when the HUD is still there.
    void StopListeningForFirstZoom();

    /// The level controller's HUD, the HUD screen of the scene's screen manager, kept at the mission's start.
    HUD& Hud() const { return *_hud; }
    /// The level controller's player, at the moment of asking.
    static shooting::CharacterShooter& Player();
    HUDMessages& Messages() const;
    void CloseMessages() const;
    /// Locks the won screen's buttons and keeps the token until `ShowDialogOverWonScreen` gives it back.
    void LockWonScreen();
    /// The end-of-mission dialog of that text over the won screen, whose buttons it then unlocks.
    void ShowDialogOverWonScreen(const std::string& textKey);
    /// The same for a dialog that is shown whether or not its lesson is still there: the screen manager and the lock
    /// token are handed over with it.
    static void ShowDialogOverWonScreen(const Ref<GameUiControl>& screenManager,
                                        std::optional<WinChooser::LockTask> lock, const std::string& textKey);
    /// Leaves the level's events.
    void StopListening();

    /// The scene's screen manager, found at the mission's start and again at the kill cam's end when it was missing.
    Ref<GameUiControl> _screenManager;
    Ref<HUD> _hud;
    std::optional<WinChooser::LockTask> _winButtonsLockTask;

private:
    void HandleNotifEvent(const Event& event);
    void OnZoomChanged();
};

}  // namespace karvex::level
