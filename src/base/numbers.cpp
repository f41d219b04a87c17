/*
 * Rounds reals, converts them to integers and reads values from text. Numbers are read by
 * std::from_chars in ReadWhole; ReadSigned and ReadReal first bring the text into the plain form
 * that it takes. The Parse functions wrap their TryParse twins through OrThrow, so both accept the
 * same text. Conversions to an integer end in SaturatingCast, so huge values and NaN give a
 * defined result.
 */
#include "base/numbers.h"

#include <fmt/core.h>

#include <charconv>
#include <cmath>
#include <string>

#include "base/errors.h"
#include "base/strings.h"

namespace karvex {

namespace {

// The whole text must be used up: "12x" fails, as do an empty text and a number out of range.
// from_chars itself skips no white space.
template <class Number, class... Options>
std::optional<Number> ReadWhole(std::string_view text, Options... options) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, options...);
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

template <class Number>
std::optional<Number> ReadSigned(std::string_view text) {
    std::string number = Trim(text);
    // from_chars takes no plus sign. "+-5" keeps its plus and so fails, instead of being read as
    // -5.
    if (number.starts_with('+') && !number.starts_with("+-")) number.erase(0, 1);
    return ReadWhole<Number>(number);
}

template <class Real>
std::optional<Real> ReadReal(std::string_view text, const Culture& culture) {
    // Group separators go only from the part before the first decimal separator, wherever they
    // stand there. With "," for decimals and "." for groups, "1.234,5" gives 1234.5 and "1.5"
    // gives 15.
    const std::size_t point = text.find(culture.decimalSeparator);
    std::string plain = ReplaceAll(text.substr(0, point), culture.groupSeparator, "");
    if (point != std::string_view::npos) plain.append(".").append(text.substr(point + culture.decimalSeparator.size()));
    return ReadSigned<Real>(plain);
}

template <class Value>
Value OrThrow(std::optional<Value> value, std::string_view text, std::string_view expected) {
    if (!value) throw FormatError(fmt::format("\"{}\" is not {}.", text, expected));
    return *value;
}

}  // namespace

// nearbyint follows the current rounding mode; halves go to even in the default one.
float RoundHalfEven(float value) {
    return std::nearbyint(value);
}

double RoundHalfEven(double value) {
    return std::nearbyint(value);
}

double RoundHalfEven(double value, int decimals) {
    constexpr double AlwaysWholeFrom = 1e16;
    // Doubles this large have no fraction, and scaling them could lose digits or overflow. Below
    // it, 0.125 at two decimals becomes 12.5, then 12, then 0.12.
    if (std::abs(value) >= AlwaysWholeFrom) return value;
    const double scale = std::pow(10.0, decimals);
    return RoundHalfEven(value * scale) / scale;
}

int RoundToInt(double value) {
    return SaturatingCast<int>(RoundHalfEven(value));
}

// -2.5 gives -3 here, but -2 from CeilToInt and TruncateToInt.
int FloorToInt(double value) {
    return SaturatingCast<int>(std::floor(value));
}

int CeilToInt(double value) {
    return SaturatingCast<int>(std::ceil(value));
}

int TruncateToInt(double value) {
    return SaturatingCast<int>(value);
}

std::int64_t RoundToInt64(double value) {
    return SaturatingCast<std::int64_t>(RoundHalfEven(value));
}

std::int64_t TruncateToInt64(double value) {
    return SaturatingCast<std::int64_t>(value);
}

std::optional<int> TryParseInt(std::string_view text) {
    return ReadSigned<int>(text);
}

std::optional<std::int64_t> TryParseInt64(std::string_view text) {
    return ReadSigned<std::int64_t>(text);
}

std::optional<std::uint64_t> TryParseUInt64(std::string_view text) {
    return ReadSigned<std::uint64_t>(text);
}

// Nothing is trimmed, and a sign or "0x" makes it fail.
std::optional<std::uint64_t> TryParseHex(std::string_view text) {
    return ReadWhole<std::uint64_t>(text, 16);
}

std::optional<float> TryParseFloat(std::string_view text, const Culture& culture) {
    return ReadReal<float>(text, culture);
}

std::optional<double> TryParseDouble(std::string_view text, const Culture& culture) {
    return ReadReal<double>(text, culture);
}

std::optional<bool> TryParseBool(std::string_view text) {
    const std::string word = Trim(text);
    if (EqualsIgnoreCase(word, "true")) return true;
    if (EqualsIgnoreCase(word, "false")) return false;
    return std::nullopt;
}

int ParseInt(std::string_view text) {
    return OrThrow(TryParseInt(text), text, "a 32-bit integer");
}

std::int64_t ParseInt64(std::string_view text) {
    return OrThrow(TryParseInt64(text), text, "a 64-bit integer");
}

float ParseFloat(std::string_view text, const Culture& culture) {
    return OrThrow(TryParseFloat(text, culture), text, "a number");
}

double ParseDouble(std::string_view text, const Culture& culture) {
    return OrThrow(TryParseDouble(text, culture), text, "a number");
}

bool ParseBool(std::string_view text) {
    return OrThrow(TryParseBool(text), text, "a boolean");
}

}  // namespace karvex
