#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <string_view>

namespace karvex {
class Fields;
}

namespace karvex::core::KarvexUtils {

/// A tuning value that is drawn anew each time. Content writes its ends as "Min" and "Max".
struct Range {
    void Describe(Fields& fields);
    /// Both ends are possible.
    float RandomValue() const;
    /// Between the truncated ends, the upper one excluded.
    int RandomInt() const;
    bool IsZero() const { return Min == 0 && Max == 0; }

    float Min = 0;
    float Max = 0;
};

/// A whole tuning value that is drawn anew each time.
struct RangeInt {
    void Describe(Fields& fields);
    /// The upper end is excluded.
    float RandomValue() const;
    bool IsZero() const { return Min == 0 && Max == 0; }

    int Min = 0;
    int Max = 0;
};

/// The lower bound is tested first, so the bounds may cross.
template <class T>
T Clamp(T value, T min, T max) {
    if (value < min) return min;
    return max < value ? max : value;
}

/// The number that ends a price text ("$4.99", "R$ 4,99"); empty when anything follows it, or it has two separators.
std::optional<double> ParseCurrencyNumber(std::string_view currencyStringIn);
int ToInt32(std::string_view text, int defaultValue);
/// A fraction is cut off; a text that is no number gives 1000.
std::int64_t ToLong(std::string_view longString);

bool AproximatelyEquals(float a, float b, float tolerance);
int IntCeiling(double number);
/// Maps inA to outA and inB to outB, in a straight line that goes on beyond them.
float LinearTranfer(float value, float inA, float inB, float outA, float outB);
/// The same map, with the rounding of another order of operations.
float Remap(float value, float low1, float high1, float low2, float high2);
/// True, with the value in `toInt`, for an int or a 64-bit integer that fits 32 bits; otherwise false, with -1 there.
bool TryParse(const std::any& obj, int& toInt);
/// True when exactly one of the two is.
inline constexpr auto XOR = [](bool left, bool right) { return left != right; };
/// The mean of three draws: roughly bell-shaped.
float NormalRandomRange(float min, float max);
std::optional<float> NullableMin(std::optional<float> a, std::optional<float> b);
std::optional<float> NullableMax(std::optional<float> a, std::optional<float> b);
/// Wraps round from 13 on.
int Factorial(int number);

}  // namespace karvex::core::KarvexUtils
