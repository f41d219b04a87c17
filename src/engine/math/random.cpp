/*
 * Turns a 64-bit state into random bits and shapes those into numbers, points and rotations. Every
 * draw moves the state on, so adding or reordering draws changes all later results for a seed.
 */
#include "engine/math/random.h"

#include "engine/math/scalar.h"
#include "engine/scene/global.h"

#include <cmath>

namespace karvex {

// SplitMix64: any seed, zero too, gives a well mixed sequence.
std::uint32_t RandomSource::NextBits() {
    std::uint64_t mixed = _state += 0x9E3779B97F4A7C15;
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EB;
    return static_cast<std::uint32_t>((mixed ^ (mixed >> 31)) >> 32);
}

float RandomSource::Value() {
    // 24 bits fit a float exactly, and dividing by the largest such value makes 1 reachable.
    return static_cast<float>(NextBits() >> 8) / 0xFFFFFF;
}

float RandomSource::Range(float min, float max) {
    return std::lerp(min, max, Value());
}

int RandomSource::Range(int min, int max) {
    const std::int64_t span = std::int64_t{max} - min;
    // Scales 32 bits to the span without a modulo: span 10 with bits 0x80000000 gives 5. When
    // `max` is below `min`, it counts down from `min`.
    const auto steps = static_cast<std::int64_t>(static_cast<std::uint64_t>(std::abs(span)) * NextBits() >> 32);
    return static_cast<int>(span < 0 ? min - steps : min + steps);
}

Vector2 RandomSource::InsideUnitCircle() {
    const float angle = Range(0.0F, 2 * Pi);
    // The square root spreads points evenly over the area; without it they would crowd the centre.
    return Vector2{std::cos(angle), std::sin(angle)} * std::sqrt(Value());
}

Vector3 RandomSource::InsideUnitSphere() {
    const Vector3 direction = OnUnitSphere();
    return direction * std::cbrt(Value());
}

Vector3 RandomSource::OnUnitSphere() {
    // Bands of equal height on a sphere have equal area, so an even height gives even coverage.
    const float height = Range(-1.0F, 1.0F);
    const float angle = Range(0.0F, 2 * Pi);
    const float radius = std::sqrt(1 - height * height);
    return {radius * std::cos(angle), height, radius * std::sin(angle)};
}

Quaternion RandomSource::Rotation() {
    const Vector3 forward = OnUnitSphere();
    return Quaternion::LookRotation(forward) * Quaternion::Euler(0, 0, Range(0.0F, 360.0F));
}

RandomSource& Random::Source() {
    // Each engine starts from the same seed, whatever an earlier one drew.
    static Global<RandomSource> source;
    return *source;
}

}  // namespace karvex
