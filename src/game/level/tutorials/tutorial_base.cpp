#include "game/level/tutorials/tutorial_base.h"

#include "game/level/controller/level_controller.h"
#include "game/level/hud/hud.h"
#include "game/level/screens/game_ui_control.h"
#include "game/level/screens/win_chooser.h"

namespace karvex::level {
namespace {

// The lessons' `ShowDialog`: the end-of-mission dialog waits, in game time, in a routine of the screens' that holds the
// won screen's lock token until the dialog shows and gives it back then, in place of a delayed call of the lesson and a
// token kept on it. The screens outlive the lesson's object within the level, so the dialog shows even once the lesson
// is gone, and a lesson never holds a token that nobody will give back.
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

void TutorialBase::StopListening() {
    if (const Ref<EventManager> bus = EventManager::Instance())
        bus->NotifEvent.Unsubscribe(this, &TutorialBase::HandleNotifEvent);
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
