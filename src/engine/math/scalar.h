#pragma once

#include <limits>

namespace karvex {

inline constexpr float Pi = 3.14159265358979F;
inline constexpr float DegreesToRadians = Pi / 180;
inline constexpr float RadiansToDegrees = 180 / Pi;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

/// Unlike `std::clamp`, defined for crossed limits: the lower one is tested first.
constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : value > max ? max : value;
}
constexpr int Clamp(int value, int min, int max) {
    return value < min ? min : value > max ? max : value;
}
constexpr float Clamp01(float value) {
    return value < 0 ? 0 : value > 1 ? 1 : value;
}

constexpr float LerpUnclamped(float from, float to, float t) {
    return from + (to - from) * t;
}
constexpr float Lerp(float from, float to, float t) {
    return from + (to - from) * Clamp01(t);
}

/// Where `value` lies between the two ends, in 0..1; 0 when they coincide.
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

/// -1 below zero, otherwise 1.
constexpr float Sign(float value) {
    return value < 0 ? -1.0F : 1.0F;
}

/// Equal but for rounding errors.
bool Approximately(float a, float b);

float MoveTowards(float current, float target, float maxDelta);
/// Interpolates with a soft start and end.
float SmoothStep(float from, float to, float t);
/// Wraps into 0..length, also from below zero.
float Repeat(float value, float length);
/// Runs from 0 to `length` and back as `value` grows.
float PingPong(float value, float length);

/// The shortest turn between two headings, in -180..180 degrees.
float DeltaAngle(float from, float to);
float LerpAngle(float from, float to, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);

/// One step of a critically damped spring that never overshoots. `velocity` carries its state between steps.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);

/// Smooth, repeatable noise in about 0..1.
float PerlinNoise(float x, float y);

}  // namespace karvex
