#pragma once

#include <optional>
#include <string>

#include "game/level/controller/event_manager.h"
#include "game/level/controller/level_types.h"
#include "game/level/hud/hud_messages.h"
#include "game/level/screens/win_chooser.h"

namespace karvex::level {

/// A lesson that a mission's scene carries. It follows the mission's events and speaks through the HUD.
/// Its handlers on the HUD and the camera are subscribed under the lesson itself, so they lapse when it is destroyed
/// and need no removal of their own.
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

    // The HUD and the player, with the player's camera movement, are reached through the level controller at each use
    // rather than kept from the mission's start: the controller holds them for the level's life, and a kept one would
    // only copy it.
    static HUD& Hud();
    static shooting::CharacterShooter& Player();
    static HUDMessages& Messages();
    static void CloseMessages();
    /// Locks the won screen's buttons and keeps the token until `ShowDialogOverWonScreen` gives it back.
    void LockWonScreen();
    /// The end-of-mission dialog of that text over the won screen, whose buttons it then unlocks.
    void ShowDialogOverWonScreen(const std::string& textKey);
    /// Leaves the level's events.
    void StopListening();

    /// The scene's screen manager, found at the mission's start and again at the kill cam's end when it was missing.
    Ref<GameUiControl> _screenManager;

private:
    void HandleNotifEvent(const Event& event);
    void OnZoomChanged();

    std::optional<WinChooser::LockTask> _winButtonsLockTask;
};

}  // namespace karvex::level
