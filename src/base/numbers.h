#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

#include "base/culture.h"

namespace karvex {

/// Truncates towards zero; what does not fit gives the nearest end of the range, and NaN gives 0.
template <std::integral Integer, std::floating_point Real>
constexpr Integer SaturatingCast(Real value) {
    using Limits = std::numeric_limits<Integer>;
    if (value != value) return 0;
    if (value <= static_cast<Real>(Limits::min())) return Limits::min();
    if (value >= static_cast<Real>(Limits::max())) return Limits::max();
    return static_cast<Integer>(value);
}

/// A half goes to the even neighbour: 0.5 gives 0, 1.5 and 2.5 give 2.
float RoundHalfEven(float value);
double RoundHalfEven(double value);
double RoundHalfEven(double value, int decimals);

/// All saturate; RoundToInt rounds half to even.
int RoundToInt(double value);
int FloorToInt(double value);
int CeilToInt(double value);
int TruncateToInt(double value);
std::int64_t RoundToInt64(double value);
std::int64_t TruncateToInt64(double value);

/// Two's complement arithmetic that wraps round instead of overflowing.
template <std::integral T>
constexpr T WrappingAdd(T left, std::type_identity_t<T> right) {
    return static_cast<T>(static_cast<std::uint64_t>(left) + static_cast<std::uint64_t>(right));
}
template <std::integral T>
constexpr T WrappingSubtract(T left, std::type_identity_t<T> right) {
    return static_cast<T>(static_cast<std::uint64_t>(left) - static_cast<std::uint64_t>(right));
}
template <std::integral T>
constexpr T WrappingMultiply(T left, std::type_identity_t<T> right) {
    return static_cast<T>(static_cast<std::uint64_t>(left) * static_cast<std::uint64_t>(right));
}

/// These allow surrounding white space and a sign, and are empty for anything else or what does not fit.
std::optional<int> TryParseInt(std::string_view text);
std::optional<std::int64_t> TryParseInt64(std::string_view text);
std::optional<std::uint64_t> TryParseUInt64(std::string_view text);
/// Hexadecimal digits only.
std::optional<std::uint64_t> TryParseHex(std::string_view text);
/// Group separators are allowed before the decimal separator.
std::optional<float> TryParseFloat(std::string_view text, const Culture& culture = Culture::Invariant());
std::optional<double> TryParseDouble(std::string_view text, const Culture& culture = Culture::Invariant());
/// "true" or "false" in any case.
std::optional<bool> TryParseBool(std::string_view text);

/// These throw FormatError.
int ParseInt(std::string_view text);
std::int64_t ParseInt64(std::string_view text);
float ParseFloat(std::string_view text, const Culture& culture = Culture::Invariant());
double ParseDouble(std::string_view text, const Culture& culture = Culture::Invariant());
bool ParseBool(std::string_view text);

}  // namespace karvex
