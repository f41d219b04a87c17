/*
 * Steps, wraps and blends plain numbers and angles in degrees. The angle functions go through
 * DeltaAngle to take the short way, and their results may leave 0..360.
 */
#include "engine/math/scalar.h"

#include "engine/math/vector.h"

#include <glm/gtc/noise.hpp>

#include <algorithm>
#include <cmath>

namespace karvex {

bool Approximately(float a, float b) {
    // The tolerance grows with the larger value; the floor keeps it above zero near 0. Equal
    // infinities pass only through `a == b`.
    const float tolerance = std::max(1e-6F * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::min());
    return a == b || std::abs(b - a) < tolerance;
}

float MoveTowards(float current, float target, float maxDelta) {
    return std::abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3 - 2 * t);
    return to * t + from * (1 - t);
}

float Repeat(float value, float length) {
    // Rounding down wraps negatives too: -1 with length 10 gives 9. The clamp catches rounding
    // errors.
    return length == 0 ? 0 : Clamp(value - std::floor(value / length) * length, 0.0F, length);
}

float PingPong(float value, float length) {
    // For length 3, a value of 4 gives 3 - |4 - 3| = 2.
    return length - std::abs(Repeat(value, length * 2) - length);
}

float DeltaAngle(float from, float to) {
    // From 350 to 10, -340 wraps to 20.
    const float delta = Repeat(to - from, 360);
    return delta > 180 ? delta - 360 : delta;
}

float LerpAngle(float from, float to, float t) {
    return from + DeltaAngle(from, to) * Clamp01(t);
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Going from 350 towards 20 by at most 15 gives 365.
    return std::abs(delta) < maxDelta ? target : MoveTowards(current, current + delta, maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    Vector3 speed{velocity, 0, 0};
    const Vector3 next = Vector3::SmoothDamp({current, 0, 0}, {target, 0, 0}, speed, smoothTime, maxSpeed, deltaTime);
    velocity = speed.x;
    return next.x;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, maxSpeed, deltaTime);
}

float PerlinNoise(float x, float y) {
    // Perlin noise is 0 at whole coordinates, so those give 0.5.
    return glm::perlin(glm::vec2(x, y)) * 0.5F + 0.5F;
}

}  // namespace karvex
