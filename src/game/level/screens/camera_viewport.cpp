#include "game/level/screens/camera_viewport.h"

#include "engine/render/camera.h"
#include "framework/ui/safearea/safe_area.h"
#include "game/level/controller/level_controller.h"

namespace karvex::level {

KARVEX_COMPONENT(CameraViewport);

void CameraViewport::Describe(Fields& fields) {
    fields("_camera", _camera);
    fields("_applyOnPause", _applyOnPause);
}

void CameraViewport::OnStart() {
    const Ref<LevelController> level = LevelController::Instance();
    if (!level) return;
    if (!_camera) _camera = GetComponent<Camera>();
    level->StateChanged.Subscribe(this, &CameraViewport::Setup);
    level->LevelLoaded.Subscribe(this, &CameraViewport::OnLevelLoaded);
    level->LevelEnded.Subscribe(this, &CameraViewport::SetWidth);
    if (level->IsLoaded()) OnLevelLoaded();
}

void CameraViewport::Setup(LevelState lastState) {
    const LevelState state = LevelController::Instance()->State();
    if (state == LevelState::Sniping && (lastState != LevelState::Paused || _applyOnPause)) {
        _camera->viewport = std::exchange(_viewportBeforePause, {}).value_or(Rect{0, 0, 1, 1});
    } else if (state == LevelState::Paused && _applyOnPause) {
        _viewportBeforePause = _camera->viewport;
        SetWidth();
    } else if (state == LevelState::Briefing) {
        SetWidth();
    }
}

void CameraViewport::SetWidth() {
    const Ref<LevelController> level = LevelController::Instance();
    if (_camera->isOverlay || !level->UsesSideBar()) return;
    _camera->viewport = {0, 0, ui::SafeAreaImporter::HasSafeArea() ? 1 : 1 - level->SideBarProportion(), 1};
}

}  // namespace karvex::level
