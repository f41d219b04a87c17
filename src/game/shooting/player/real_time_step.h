#pragma once

#include <algorithm>

#include "engine/scene/time.h"

namespace karvex::shooting {

/// Measures real time from one step to the next, for motion that slow motion must not slow and a hitch must not jolt.
class RealTimeStep {
public:
    explicit RealTimeStep(float longest) : _longest(longest) {}

    void Restart() { _last = Time::RealtimeSinceStartupAsDouble(); }

    float Take() {
        const float step = Step();
        Restart();
        return step;
    }

    /// The step since the last stamp, which it leaves as it is.
    float Step() const {
        return std::clamp(static_cast<float>(Time::RealtimeSinceStartupAsDouble() - _last), 0.0F, _longest);
    }

private:
    float _longest;
    double _last = 0;
};

}  // namespace karvex::shooting
