#include "game/level/tutorials/tutorial_base.h"

#include "game/level/controller/level_controller.h"
#include "game/level/hud/hud.h"
#include "game/level/screens/game_ui_control.h"
#include "game/level/screens/win_chooser.h"

namespace karvex::level {
namespace {

// The end-of-mission dialog waits in a routine of the screens' that holds the won screen's buttons locked until it
// shows, in place of a delayed call by name and a lock token kept on the tutorial.
Routine ShowDialogLater(Ref<GameUiControl> screenManager, std::string textKey, float delay) {
    const Ref<WinChooser> wonScreen = screenManager->GetScreen<WinChooser>();
    const WinChooser::LockTask lock = wonScreen->LockButtons();
    co_await Seconds(delay);
    screenManager->ShowDialog(textKey);
    wonScreen->UnlockButtons(lock);
}

}  // namespace

void TutorialBase::OnStart() {
    EventManager::Listen(this, &TutorialBase::HandleNotifEvent);
}

void TutorialBase::HandleNotifEvent(const Event& event) {
    if (event.eventType == EventType::MissionStart) {
        if (WaitsForFirstZoom()) Hud().ZoomChanged.Subscribe(this, &TutorialBase::OnZoomChanged);
        OnMissionStart();
    } else if (event.eventType == EventType::Fired) {
        OnFired();
    } else if (event.eventType == EventType::KillCamEnded) {
        OnKillCamEnded();
    }
}

void TutorialBase::OnZoomChanged() {
    Hud().ZoomChanged.Unsubscribe(this, &TutorialBase::OnZoomChanged);
    OnFirstZoom();
}

void TutorialBase::OnFired() {
    CloseMessages();
}

HUD& TutorialBase::Hud() {
    return *LevelController::Instance()->HUD();
}

shooting::CharacterShooter& TutorialBase::Player() {
    return *LevelController::Instance()->Player();
}

HUDMessages& TutorialBase::Messages() {
    return *Hud().Messages();
}

void TutorialBase::CloseMessages() {
    Hud().Messages()->CloseTutorials();
}

void TutorialBase::ShowDialogOverWonScreen(std::string textKey, float delay) {
    const Ref<GameUiControl> screenManager = LevelController::Instance()->ScreenManager();
    screenManager->StartRoutine(ShowDialogLater(screenManager, std::move(textKey), delay));
}

}  // namespace karvex::level
