#pragma once

#include <string>

#include "game/level/controller/event_manager.h"
#include "game/level/controller/level_types.h"
#include "game/level/hud/hud_messages.h"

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
    virtual bool WaitsForFirstZoom() const { return false; }

    // The HUD, the player and the screens are reached through the level controller at each use rather than kept from
    // the mission's start: the controller holds all three for the level's life, and a kept one would only copy it.
    static HUD& Hud();
    static shooting::CharacterShooter& Player();
    static HUDMessages& Messages();
    static void CloseMessages();
    /// Holds the won screen's buttons until the dialog is up.
    void ShowDialogOverWonScreen(std::string textKey, float delay);
    /// Leaves the level's events.
    void StopListening();

private:
    void HandleNotifEvent(const Event& event);
    void OnZoomChanged();
};

}  // namespace karvex::level
