#pragma once

#include "base/signal.h"
#include "engine/scene/scene_object.h"

namespace karvex::shooting {

/// The player's aim and zoom.
// TODO(shooting): turning, sway and the scope.
class CameraMovement : public Component {
public:
    Signal<int> OnZoomToggle;
    Signal<float> OnChangeZoomValue;
    Signal<> OnSwitchAiming;
    Signal<> FireDown;
    Signal<> FireUp;

    bool IsAiming() const;
    void AimBegin(int touchId);
    void AimEnd(int touchId);
    void ResetAim();
    void CalibrateAccelerometer();
    void CalibrateAndReset();
    void LookTo(const Ref<SceneObject>& lookTo);
};

}  // namespace karvex::shooting
