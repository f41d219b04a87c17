#pragma once

#include "base/signal.h"
#include "engine/math/geometry.h"
#include "engine/scene/component.h"

namespace karvex {

class RectTransform;

/// Slides its widget's shift to a target, covering each frame a share of the distance left, on real time, and switches
/// itself off once there. It runs while it is enabled: `Begin` enables it, and disabling it stops the slide where the
/// widget stands.
class SpringPanel : public Component {
public:
    static constexpr float UsualStrength = 10;

    /// The slide has reached its target.
    Signal<> Finished;

    void Describe(Fields& fields) override;
    Vector2 Target() const { return _target; }
    void SetTarget(Vector2 target) { _target = target; }
    /// The share of the distance left covered in a second is 1 - e^-strength.
    float Strength() const { return _strength; }
    void SetStrength(float strength) { _strength = strength; }
    /// Slides to `target` from where the widget stands now.
    void Begin(Vector2 target);

private:
    void OnUpdate() override;

    Vector2 _target;
    float _strength = UsualStrength;
};

}  // namespace karvex
