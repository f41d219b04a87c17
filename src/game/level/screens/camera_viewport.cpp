#include "game/level/screens/camera_viewport.h"

#include "engine/render/camera.h"
#include "framework/ui/safearea/safe_area.h"
#include "game/level/controller/level_controller.h"

namespace karvex::level {

KARVEX_COMPONENT(CameraViewport);

void CameraViewport::Describe(Fields& fields) {
    fields("_applyOnPause", _applyOnPause);
}

bool CameraViewport::ShouldSetWidth() {
    // Each controller says whether its end screens take the side bar: the arena's and the seasonal events' (Christmas
    // and Halloween) do not.
    const Ref<LevelController> level = LevelController::Instance();
    return !level || level->UsesSideBar();
}

// A camera in a scene without a mission keeps its whole view, and follows nothing.
void CameraViewport::OnStart() {
    _level = LevelController::Instance();
    if (!_level) return;
    _camera = GetComponent<Camera>();
    _level->StateChanged.Subscribe(this, &CameraViewport::HandleStateChanged);
    _level->LevelLoaded.Subscribe(this, &CameraViewport::LevelOnLevelLoaded);
    _level->LevelEnded.Subscribe(this, &CameraViewport::LevelEnded);
    if (_level->IsLoaded()) LevelOnLevelLoaded();
}

void CameraViewport::OnDestroy() {
    if (!_level) return;
    _level->StateChanged.Unsubscribe(this, &CameraViewport::HandleStateChanged);
    _level->LevelLoaded.Unsubscribe(this, &CameraViewport::LevelOnLevelLoaded);
    _level->LevelEnded.Unsubscribe(this, &CameraViewport::LevelEnded);
}

void CameraViewport::LevelOnLevelLoaded() {
    // The arena's controller keeps the whole view.
    if (!_level->NarrowsViewForBriefing()) return;
    _widthOverride = 1 - _level->SideBarProportion();
    Setup(LevelController::LevelState::Briefing);
}

void CameraViewport::LevelEnded() {
    if (ShouldSetWidth()) SetWidth();
}

void CameraViewport::Setup(LevelController::LevelState lastState) {
    const LevelController::LevelState state = _level->State();
    if (state == LevelController::LevelState::Sniping &&
        (lastState != LevelController::LevelState::Paused || _applyOnPause)) {
        // Back from a pause, a camera gets the view it had: through the scope the aim's camera draws a square in the
        // middle of the screen, and a whole view would stretch the scope until the next zoom.
        if (_viewportBeforePause) {
            _camera->viewport = *std::exchange(_viewportBeforePause, {});
        } else {
            Reset();
        }
    }
    if (state == LevelController::LevelState::Briefing ||
        (_applyOnPause && state == LevelController::LevelState::Paused)) {
        if (state == LevelController::LevelState::Paused) _viewportBeforePause = _camera->viewport;
        SetWidth();
    }
}

void CameraViewport::SetWidth() {
    // A width never worked out (a level without a side bar) would leave the camera drawing nothing.
    if (_camera->isOverlay || _widthOverride <= 0) return;
    _camera->viewport = {0, 0, ui::SafeAreaImporter::HasSafeArea() ? 1 : _widthOverride, 1};
}

void CameraViewport::Reset() {
    _camera->viewport = {0, 0, 1, 1};
}

}  // namespace karvex::level
