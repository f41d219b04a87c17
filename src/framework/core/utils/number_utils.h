#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace karvex {
class Fields;
}

namespace karvex::core::KarvexUtils {

/// A tuning value that is drawn anew each time. Content writes its ends as "Min" and "Max"; the members take the
/// lower-case names of plain data fields here, as in RangeInt.
struct Range {
    void Describe(Fields& fields);
    /// Both ends are possible.
    float RandomValue() const;
    /// Between the truncated ends, the upper one excluded.
    int RandomInt() const;
    bool IsZero() const { return min == 0 && max == 0; }

    float min = 0;
    float max = 0;
};

/// A whole tuning value that is drawn anew each time.
struct RangeInt {
    void Describe(Fields& fields);
    /// The upper end is excluded.
    float RandomValue() const;
    bool IsZero() const { return min == 0 && max == 0; }

    int min = 0;
    int max = 0;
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
// Two bit masks share a set bit when `(left & right) != 0`; a typed set of flags has HasFlag. The exclusive or of two
// flags is `left != right`. Nothing here reads a 32-bit number out of a value of unknown type: values are typed, and a
// 64-bit one is narrowed where it is read, after `std::in_range<int>`.
/// The mean of three draws: roughly bell-shaped.
float NormalRandomRange(float min, float max);
std::optional<float> NullableMin(std::optional<float> a, std::optional<float> b);
std::optional<float> NullableMax(std::optional<float> a, std::optional<float> b);
/// Wraps round from 13 on.
int Factorial(int number);

}  // namespace karvex::core::KarvexUtils
