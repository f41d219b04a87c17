#pragma once

#include <optional>

#include "engine/math/geometry.h"
#include "engine/scene/component.h"
#include "game/level/controller/level_controller.h"

namespace karvex::level {

/// Narrows a camera's picture to leave the side bar to the briefing, the pause screen and the end screens.
class CameraViewport : public Component {
public:
    void Describe(Fields& fields) override;
    /// Whether the end screens take the side bar: not on levels that have none.
    static bool ShouldSetWidth();

    /// Follows the level's state, coming from `lastState`: whole to snipe, narrowed for the briefing and the pause.
    void Setup(LevelController::LevelState lastState);
    void SetWidth();
    void Reset();

    void HandleStateChanged(LevelController::LevelState lastState) { Setup(lastState); }
    void LevelOnLevelLoaded();
    void LevelEnded();

private:
    void OnStart() override;
    void OnDestroy() override;

    bool _applyOnPause = false;
    /// The level controller, taken at start.
    Ref<LevelController> _level;
    /// The share of the screen's width that the narrowed view keeps; 0 on a level without a side bar.
    float _widthOverride = 0;
    /// The camera of its own object, taken at start.
    Ref<Camera> _camera;
    /// The scope has a viewport of its own, which a pause must give back.
    std::optional<Rect> _viewportBeforePause;
};

}  // namespace karvex::level
