#pragma once

#include <optional>

#include "engine/math/geometry.h"
#include "engine/scene/component.h"
#include "game/level/controller/level_state.h"

namespace karvex::level {

/// Narrows a camera's picture to leave the side bar to the briefing, the pause screen and the end screens.
class CameraViewport : public Component {
public:
    void Describe(Fields& fields) override;
    /// Whether the end screens take the side bar: not on levels that have none.
    static bool ShouldSetWidth();

private:
    void OnStart() override;
    void HandleStateChanged(LevelState lastState) { Setup(lastState); }
    void LevelOnLevelLoaded();
    void LevelEnded();
    void Setup(LevelState lastState);
    void SetWidth();
    void Reset();

    bool _applyOnPause = false;
    // The level controller is asked for where it is needed rather than kept: it is the one instance of the scene, and
    // the handlers given to it end with this component, so nothing is left to disconnect when it is destroyed.
    /// The share of the screen's width that the narrowed view keeps; 0 on a level without a side bar.
    float _widthOverride = 0;
    /// The camera of its own object, taken at start.
    Ref<Camera> _camera;
    /// The scope has a viewport of its own, which a pause must give back.
    std::optional<Rect> _viewportBeforePause;
};

}  // namespace karvex::level
