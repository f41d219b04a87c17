#pragma once

#include "engine/scene/time.h"

namespace karvex::app {

/// Real time since it was made.
class Stopwatch {
public:
    float Seconds() const { return static_cast<float>(Time::RealtimeSinceStartupAsDouble() - _start); }
    int Milliseconds() const { return static_cast<int>(Seconds() * 1000); }

private:
    double _start = Time::RealtimeSinceStartupAsDouble();
};

}  // namespace karvex::app
