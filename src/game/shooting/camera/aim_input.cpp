#include "game/shooting/camera/aim_input.h"

#include <cmath>

#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/math/scalar.h"
#include "engine/scene/time.h"

namespace karvex::shooting {

Vector2 ShapeAimInput(Vector2 input, float linearity, float power) {
    return input * linearity + input.Normalized() * std::pow(input.Length(), power);
}

void AimDrag::End(int touchId) {
    std::erase_if(_fingers, [touchId](const Finger& finger) { return finger.id == touchId; });
}

Vector2 AimDrag::Measure() {
    Vector2 pixels;
    int moving = 0;
    for (Finger& finger : _fingers) {
        const Touch* touch = Input::FindTouch(finger.id);
        if (!touch) continue;
        if (touch->IsLifted()) {
            finger.lastPosition.reset();
            continue;
        }
        const Vector2 delta = touch->position - finger.lastPosition.value_or(touch->position);
        finger.lastPosition = touch->position;
        pixels += delta;
        if (!Approximately(delta.LengthSquared(), 0)) ++moving;
    }
    const float sixtieths = Time::UnscaledDeltaTime() * 60;
    // A frame that took no real time measures no speed, rather than the infinite one that a division by it would give
    // and that would throw the aim to its limit.
    if (moving == 0 || sixtieths <= 0) return Vector2::Zero;
    return pixels / static_cast<float>(Screen::Height() * moving) / sixtieths;
}

void AimTilt::Calibrate() {
    _initialDeviceAcceleration = Input::Tilt();
}

Vector2 AimTilt::Measure() const {
    const Vector3 now = Input::Tilt();
    return {std::asin(Clamp(now.x, -1.0F, 1.0F)),
            std::asin(Clamp(_initialDeviceAcceleration.y * now.z - _initialDeviceAcceleration.z * now.y, -1.0F, 1.0F))};
}

}  // namespace karvex::shooting
