#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

#include <cstdint>

namespace karvex {

/// A sequence of random numbers that is the same for the same seed on every machine.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 0) : _state(seed) {}

    std::uint32_t NextBits();
    /// In 0..1, both included.
    float Value();
    /// Both ends included.
    float Range(float min, float max);
    /// `max` excluded; `min` when they are equal.
    int Range(int min, int max);
    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();
    Quaternion Rotation();

private:
    std::uint64_t _state;
};

/// The game's shared random source, for the main thread.
class Random {
public:
    /// Copy it to save the state, assign to it to restore one.
    static RandomSource& Source();
    static void Seed(std::uint64_t seed) { Source() = RandomSource(seed); }

    static float Value() { return Source().Value(); }
    static float Range(float min, float max) { return Source().Range(min, max); }
    static int Range(int min, int max) { return Source().Range(min, max); }
    static Vector2 InsideUnitCircle() { return Source().InsideUnitCircle(); }
    static Vector3 InsideUnitSphere() { return Source().InsideUnitSphere(); }
    static Vector3 OnUnitSphere() { return Source().OnUnitSphere(); }
    static Quaternion Rotation() { return Source().Rotation(); }
};

}  // namespace karvex
