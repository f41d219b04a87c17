#pragma once

#include <cstdint>
#include <iterator>
#include <type_traits>

namespace karvex::core {

/// A source of random draws.
class IRandom {
public:
    virtual ~IRandom() = default;

    /// In 0..1, both included.
    virtual float Value() = 0;
    /// Both ends included.
    virtual float Range(float min, float max) = 0;
    /// `max` excluded; `min`, without a draw, when they are equal.
    virtual int Range(int min, int max) = 0;
};

/// A 128-bit xorshift generator, for choices that must come out the same on every device for the same seed.
class RandomGenerator : public IRandom {
public:
    /// The state and its step: four words, each seeded as 1812433253 times the one before plus 1.
    class XorShift {
    public:
        explicit XorShift(std::uint32_t seed) { SetSeed(seed); }

        /// One step; answers the new last word.
        std::uint32_t Get();
        /// In 0..1, both included.
        float GetFloat() { return GetFloatFromInt(Get()); }
        /// In -1..1, both included.
        float GetSignedFloat() { return GetFloat() * 2 - 1; }
        void SetSeed(std::uint32_t seed);
        std::uint32_t GetSeed() const { return _x; }

        /// The low 23 bits as a fraction of their largest value.
        static float GetFloatFromInt(std::uint32_t value);
        /// The eight bits from bit 15 up.
        static std::uint8_t GetByteFromInt(std::uint32_t value) { return static_cast<std::uint8_t>(value >> 15); }

    private:
        std::uint32_t _x = 0;
        std::uint32_t _y = 0;
        std::uint32_t _z = 0;
        std::uint32_t _w = 0;
    };

    /// The engine's shared source, which is not reproducible. Defined beside the generator, where `Engine` makes it.
    class EngineRandom;

    /// A seed of 0 asks for one from the clock.
    explicit RandomGenerator(int seed);

    /// The engine's shared source, which is not reproducible.
    static IRandom& Engine();

    /// The seed only until the first draw; setting it reseeds, 0 as any other value.
    int Seed() const { return static_cast<int>(_rand.GetSeed()); }
    void SetSeed(int seed) { _rand.SetSeed(static_cast<std::uint32_t>(seed)); }

    float Value() override;
    float Range(float min, float max) override;
    int Range(int min, int max) override;

private:
    XorShift _rand;
};

namespace RandomUtils {

/// A random element; the default value, without a draw, of an empty list.
template <class List>
auto Sample(const List& list, IRandom& random = RandomGenerator::Engine()) {
    using Element = std::remove_cvref_t<decltype(list[0])>;
    return std::empty(list) ? Element() : list[random.Range(0, static_cast<int>(std::size(list)))];
}

}  // namespace RandomUtils

}  // namespace karvex::core
