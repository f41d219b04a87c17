#pragma once

#include <optional>
#include <vector>

#include "engine/math/vector.h"

namespace karvex::shooting {

/// Makes small movements fine and large ones fast: a linear share plus a power of the input's length.
Vector2 ShapeAimInput(Vector2 input, float linearity, float power);

/// Follows the fingers that drag the aim: each finger keeps its id and its last position together, in the order the
/// fingers began, in place of a list of ids beside a map of positions.
class AimDrag {
public:
    void Begin(int touchId) { _fingers.push_back({.id = touchId}); }
    void End(int touchId);
    void Clear() { _fingers.clear(); }

    /// The mean movement of the moving fingers since the last call, in screen heights a sixtieth of a second.
    Vector2 Measure();

private:
    struct Finger {
        int id = 0;
        std::optional<Vector2> lastPosition{};
    };

    std::vector<Finger> _fingers;
};

/// Measures how far the device is tilted from where it was held at the last calibration.
class AimTilt {
public:
    void Calibrate();
    /// Yaw and pitch, in radians.
    Vector2 Measure() const;

private:
    Vector3 _initialDeviceAcceleration;
};

}  // namespace karvex::shooting
