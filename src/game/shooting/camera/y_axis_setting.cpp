#include "game/shooting/camera/y_axis_setting.h"

#include "game/app/app.h"
#include "game/level/controller/level_controller.h"
#include "game/shooting/camera/camera_movement.h"
#include "game/shooting/player/character_shooter.h"

namespace karvex::shooting {

KARVEX_COMPONENT(UnlockAndLockYAxisSetting);

void UnlockAndLockYAxisSetting::OnEnable() {
    App::SetYAxisIsSet(false);
}

void UnlockAndLockYAxisSetting::OnDisable() {
    // The choice is also disabled as the game shuts down or its level unloads, when there is no player to tell.
    if (!App::IsValid() || App::Quitting()) return;
    const Ref<level::LevelController> level = level::LevelController::Instance();
    if (!level || !level->Player()) return;
    if (const Ref<CameraMovement>& movement = level->Player()->CameraMovement()) movement->CloseYAxisSelection();
}

}  // namespace karvex::shooting
