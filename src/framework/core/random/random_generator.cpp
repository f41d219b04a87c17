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

// Kept out of the header: callers reach it only through RandomGenerator::Engine().
class EngineRandom : public IRandom {
public:
    float Value() override { return Random::Value(); }
    float Range(float min, float max) override { return Random::Range(min, max); }
    int Range(int min, int max) override { return min == max ? min : Random::Range(min, max); }
};

}  // namespace

RandomGenerator::RandomGenerator(int seed) {
    SetSeed(seed != 0 ? seed : static_cast<int>(DeviceLocalNow().Ticks()));
}

IRandom& RandomGenerator::Engine() {
    static EngineRandom engineRandom;
    return engineRandom;
}

void RandomGenerator::SetSeed(int seed) {
    _x = static_cast<std::uint32_t>(seed);
    _y = _x * SeedMultiplier + 1;
    _z = _y * SeedMultiplier + 1;
    _w = _z * SeedMultiplier + 1;
}

std::uint32_t RandomGenerator::NextBits() {
    const std::uint32_t mixed = _x ^ (_x << 11);
    _x = std::exchange(_y, std::exchange(_z, _w));
    _w ^= (_w >> 19) ^ mixed ^ (mixed >> 8);
    return _w;
}

// The one place a word becomes a float: no caller has a word of its own to convert.
float RandomGenerator::Value() {
    return static_cast<float>(NextBits() & FractionMask) * FractionUnit;
}

float RandomGenerator::Range(float min, float max) {
    const float fraction = Value();
    return (1 - fraction) * max + fraction * min;
}

int RandomGenerator::Range(int min, int max) {
    if (min == max) return min;
    const auto from = static_cast<std::uint32_t>(min);
    const auto to = static_cast<std::uint32_t>(max);
    return static_cast<int>(min < max ? from + NextBits() % (to - from) : from - NextBits() % (from - to));
}

}  // namespace karvex::core
