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

private:
    void OnStart() override;
    void Setup(LevelState lastState);
    void OnLevelLoaded() { Setup(LevelState::Briefing); }
    void SetWidth();

    /// The camera of its own object, unless another is named.
    Ref<Camera> _camera;
    bool _applyOnPause = false;
    /// The scope has a viewport of its own, which a pause must give back.
    std::optional<Rect> _viewportBeforePause;
};

}  // namespace karvex::level
