/*
 * Turns the level's event bus into the overridable steps of a lesson, and gives lessons shared
 * access to the HUD and the won screen. The mission's start stores the screen manager and the HUD,
 * on which most of the helpers depend, so a lesson must not call Hud() earlier.
 */
#include "game/level/tutorials/tutorial_base.h"

#include "game/level/controller/level_controller.h"
#include "game/level/hud/hud.h"
#include "game/level/screens/game_ui_control.h"
#include "game/level/screens/win_chooser.h"

namespace karvex::level {

void TutorialBase::OnStart() {
    EventManager::Listen(this, &TutorialBase::HandleNotifEvent);
}

void TutorialBase::StopListening() {
    if (const Ref<EventManager> bus = EventManager::Instance())
        bus->NotifEvent.Unsubscribe(this, &TutorialBase::HandleNotifEvent);
}

void TutorialBase::HandleNotifEvent(const Event& event) {
    if (event.eventType == EventType::MissionStart) {
        // Both references are set before OnMissionStart, because overrides reach for Hud(), which
        // dereferences _hud unchecked.
        _screenManager = FindObjectOfType<GameUiControl>();
        _hud = LevelController::Instance()->HUD();
        OnMissionStart();
        if (WaitsForFirstZoom()) ListenForFirstZoom();
    } else if (event.eventType == EventType::Fired) {
        OnFired();
    } else if (event.eventType == EventType::KillCamEnded) {
        OnKillCamEnded();
    }
}

void TutorialBase::ListenForFirstZoom() {
    Hud().ZoomChanged.Subscribe(this, &TutorialBase::OnZoomChanged);
}

void TutorialBase::StopListeningForFirstZoom() {
    if (_hud) _hud->ZoomChanged.Unsubscribe(this, &TutorialBase::OnZoomChanged);
}

void TutorialBase::OnZoomChanged() {
    // Unsubscribing first makes this a one-time notice, and OnFirstZoom is free to start listening
    // again.
    Hud().ZoomChanged.Unsubscribe(this, &TutorialBase::OnZoomChanged);
    OnFirstZoom();
}

void TutorialBase::OnFired() {
    CloseMessages();
}

shooting::CharacterShooter& TutorialBase::Player() {
    return *LevelController::Instance()->Player();
}

HUDMessages& TutorialBase::Messages() const {
    return *Hud().Messages();
}

void TutorialBase::CloseMessages() const {
    Hud().Messages()->CloseTutorials();
}

void TutorialBase::LockWonScreen() {
    if (!_screenManager) _screenManager = FindObjectOfType<GameUiControl>();
    _winButtonsLockTask = _screenManager->GetScreen<WinChooser>()->LockButtons();
}

void TutorialBase::ShowDialogOverWonScreen(const std::string& textKey) {
    // The exchange empties the member, so a token is given back once; a second call would show its
    // dialog and unlock nothing.
    ShowDialogOverWonScreen(_screenManager, std::exchange(_winButtonsLockTask, std::nullopt), textKey);
}

void TutorialBase::ShowDialogOverWonScreen(const Ref<GameUiControl>& screenManager,
                                           std::optional<WinChooser::LockTask> lock, const std::string& textKey) {
    // The screen manager goes with the level: once the level has been left there is no won screen to show over.
    if (!screenManager) return;
    // The dialog goes up before the buttons are unlocked, so they are not open to a press while
    // nothing covers them.
    screenManager->ShowDialog(textKey);
    if (lock) screenManager->GetScreen<WinChooser>()->UnlockButtons(*lock);
}

}  // namespace karvex::level
