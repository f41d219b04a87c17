/*
 * Draws random numbers either from a seeded xorshift state or, through `Engine`, from the engine's
 * shared source. Every draw of the seeded generator comes from `XorShift::Get`, which moves the
 * state on by one step, so equal results need the same seed and the same order of calls.
 */
#include "framework/core/random/random_generator.h"

#include <bit>
#include <utility>

#include "engine/math/random.h"
#include "framework/core/time/trusted_clock.h"

namespace karvex::core {

namespace {

constexpr std::uint32_t SeedMultiplier = 1'812'433'253;
constexpr std::uint32_t FractionMask = 0x7FFFFF;
/// The float nearest to 1 / FractionMask.
constexpr float FractionUnit = std::bit_cast<float>(0x34000001);

}  // namespace

class RandomGenerator::EngineRandom final : public IRandom {
public:
    float Value() override { return Random::Value(); }
    float Range(float min, float max) override { return Random::Range(min, max); }
    int Range(int min, int max) override { return min == max ? min : Random::Range(min, max); }
};

std::uint32_t RandomGenerator::XorShift::Get() {
    const std::uint32_t t = _x ^ (_x << 11);
    _x = std::exchange(_y, std::exchange(_z, _w));
    _w ^= (_w >> 19) ^ t ^ (t >> 8);
    return _w;
}

void RandomGenerator::XorShift::SetSeed(std::uint32_t seed) {
    // The state is never all zero, which the step could not leave: a seed of 0 gives 0, 1,
    // 1812433254 and so on.
    _x = seed;
    _y = _x * SeedMultiplier + 1;
    _z = _y * SeedMultiplier + 1;
    _w = _z * SeedMultiplier + 1;
}

float RandomGenerator::XorShift::GetFloatFromInt(std::uint32_t value) {
    return static_cast<float>(value & FractionMask) * FractionUnit;
}

RandomGenerator::RandomGenerator(int seed)
    : _rand(static_cast<std::uint32_t>(seed != 0 ? seed : static_cast<int>(DeviceLocalNow().Ticks()))) {}

IRandom& RandomGenerator::Engine() {
    static EngineRandom engineRandom;
    return engineRandom;
}

float RandomGenerator::Value() {
    return _rand.GetFloat();
}

float RandomGenerator::Range(float min, float max) {
    const float fraction = Value();
    // The fraction runs from `max` down to `min`: for 10 to 20, a fraction of 0.25 gives 17.5.
    return (1 - fraction) * max + fraction * min;
}

int RandomGenerator::Range(int min, int max) {
    if (min == max) return min;
    // Unsigned arithmetic keeps a wide span from overflowing: from -5 to 5 the span is 10, and a
    // remainder of 3 gives -2. With `min` above `max` it counts down, so 5 to 0 gives 5 to 1.
    const auto from = static_cast<std::uint32_t>(min);
    const auto to = static_cast<std::uint32_t>(max);
    return static_cast<int>(min < max ? from + _rand.Get() % (to - from) : from - _rand.Get() % (from - to));
}

}  // namespace karvex::core
