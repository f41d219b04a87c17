#include "framework/core/utils/number_utils.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/fields.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "engine/math/random.h"

namespace karvex::core::KarvexUtils {

void Range::Describe(Fields& fields) {
    fields("Min", Min).Alias("min");
    fields("Max", Max).Alias("max");
}

float Range::RandomValue() const {
    return Random::Range(Min, Max);
}

int Range::RandomInt() const {
    return Random::Range(TruncateToInt(Min), TruncateToInt(Max));
}

void RangeInt::Describe(Fields& fields) {
    fields("Min", Min).Alias("min");
    fields("Max", Max).Alias("max");
}

float RangeInt::RandomValue() const {
    return static_cast<float>(Random::Range(Min, Max));
}

namespace {

bool IsNumber(char character) {
    return (character >= '0' && character <= '9') || character == ',' || character == '.';
}

}  // namespace

std::optional<double> ParseCurrencyNumber(std::string_view currencyStringIn) {
    std::string number;
    for (const char character : currencyStringIn) {
        if (IsNumber(character)) {
            number += character == ',' ? '.' : character;
        } else if (!number.empty()) {
            return std::nullopt;
        }
    }
    if (number.empty()) return std::nullopt;
    // Read with the invariant conventions, whatever the device's culture: every comma has become a decimal point, and
    // a culture that groups digits with points would read 4.99 as 499.
    return TryParseDouble(number);
}

int ToInt32(std::string_view text, int defaultValue) {
    return TryParseInt(text).value_or(defaultValue);
}

std::int64_t ToLong(std::string_view longString) {
    constexpr double Unreadable = 1000;
    if (const std::optional<std::int64_t> whole = TryParseInt64(longString)) return *whole;
    // A number that is not plain digits is read as the device's language writes it: an amount shown as "1.500" or
    // "1 500" is 1500 there, not 1.
    return TruncateToInt64(TryParseDouble(longString, Culture::Current()).value_or(Unreadable));
}

bool TryParse(const std::any& obj, int& toInt) {
    toInt = -1;
    if (const int* value = std::any_cast<int>(&obj)) {
        toInt = *value;
        return true;
    }
    const std::int64_t* wide = std::any_cast<std::int64_t>(&obj);
    if (!wide || !std::in_range<int>(*wide)) return false;
    toInt = static_cast<int>(*wide);
    return true;
}

bool AproximatelyEquals(float a, float b, float tolerance) {
    return std::abs(a - b) <= tolerance;
}

// The ceiling itself, below zero too: adding 0.1 to it and then cutting towards zero would make -2 into -1.
int IntCeiling(double number) {
    return CeilToInt(number);
}

float LinearTranfer(float value, float inA, float inB, float outA, float outB) {
    return ((inA - value) * outB + (value - inB) * outA) / (inA - inB);
}

float Remap(float value, float low1, float high1, float low2, float high2) {
    return (value - low1) * (high2 - low2) / (high1 - low1) + low2;
}

float NormalRandomRange(float min, float max) {
    constexpr int Draws = 3;
    float sum = 0;
    for (int draw = 0; draw < Draws; ++draw) sum += Random::Range(min, max);
    return sum / Draws;
}

std::optional<float> NullableMin(std::optional<float> a, std::optional<float> b) {
    return !b || (a && *a < *b) ? a : b;
}

std::optional<float> NullableMax(std::optional<float> a, std::optional<float> b) {
    return !b || (a && *a > *b) ? a : b;
}

int Factorial(int number) {
    int product = 1;
    for (int factor = number; factor > 1; --factor) product = WrappingMultiply(product, factor);
    return product;
}

}  // namespace karvex::core::KarvexUtils
