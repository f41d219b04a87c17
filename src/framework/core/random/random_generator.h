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
    /// A seed of 0 asks for one from the clock.
    explicit RandomGenerator(int seed);

    /// The engine's shared source, which is not reproducible.
    static IRandom& Engine();

    /// The seed only until the first draw.
    int Seed() const { return static_cast<int>(_x); }
    void SetSeed(int seed);

    std::uint32_t NextBits();
    float Value() override;
    float Range(float min, float max) override;
    int Range(int min, int max) override;

private:
    // The four words of the xorshift state, kept in the generator itself: a nested stepper would only repeat the
    // generator's own operations. Nothing draws a signed float or a byte from it, so it offers neither.
    std::uint32_t _x;
    std::uint32_t _y;
    std::uint32_t _z;
    std::uint32_t _w;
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
