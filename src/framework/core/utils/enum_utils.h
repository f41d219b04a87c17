#pragma once

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "base/enum.h"
#include "base/errors.h"
#include "base/format.h"
#include "base/numbers.h"
#include "base/strings.h"

namespace karvex::core::KarvexUtils {

namespace detail {

/// A name in any case, a number, or names joined by commas, whose values are joined bit by bit whether the enumeration
/// is one of flags or not.
template <NamedEnum E>
std::optional<E> ParseNames(std::string_view text) {
    if (!karvex::Contains(text, ",")) return TryParseEnum<E>(text, true);
    int joined = 0;
    for (const std::string& name : karvex::Split(text, ',')) {
        const std::optional<E> value = TryParseEnum<E>(name, true);
        if (!value) return std::nullopt;
        joined |= static_cast<int>(*value);
    }
    return static_cast<E>(joined);
}

}  // namespace detail

template <NamedEnum E>
E EnumFromInt(int value, E defaultValue) {
    return IsDefined(static_cast<E>(value)) ? static_cast<E>(value) : defaultValue;
}

/// Takes a name in any case, a number, or names joined by commas.
template <NamedEnum E>
E EnumFromString(std::string_view text, E defaultValue) {
    return detail::ParseNames<E>(text).value_or(defaultValue);
}

/// As EnumFromString, and says whether the text named a value: false, with the default in `result`, for an empty text
/// or one that is no value's name. A number beyond the range of the enumeration's numbers throws OverflowError.
template <NamedEnum E>
bool TryToEnum(std::string_view value, E defaultValue, E& result) {
    result = defaultValue;
    if (value.empty()) return false;
    const std::string_view digits = value.substr(value.front() == '-' || value.front() == '+' ? 1 : 0);
    if (!digits.empty() && std::ranges::all_of(digits, [](char digit) { return digit >= '0' && digit <= '9'; }) &&
        !TryParseInt(value)) {
        throw OverflowError(Format("{0} is beyond the numbers of the enumeration.", value));
    }
    const std::optional<E> parsed = detail::ParseNames<E>(value);
    if (!parsed) return false;
    result = *parsed;
    return true;
}

template <NamedEnum E>
E ToEnum(std::string_view value, E defaultValue) {
    E result = defaultValue;
    TryToEnum(value, defaultValue, result);
    return result;
}

/// In ascending order of their numbers, negative ones last; made at once, as there is no lazy sequence to hand them
/// out one by one. A type that is no enumeration is refused when the call is compiled rather than when it runs.
template <NamedEnum E>
std::vector<E> GetEnumValues() {
    std::vector<E> values = EnumValues<E>();
    std::ranges::stable_sort(values, {}, [](E value) { return static_cast<unsigned>(value); });
    return values;
}

/// The position among GetEnumValues of the value with that name in any case; 0 when there is none. The enumeration is
/// named as the template's argument, since every caller knows it where it is compiled.
template <NamedEnum E>
int StringToEnum(std::string_view name) {
    const std::vector<E> values = GetEnumValues<E>();
    const auto found = std::ranges::find_if(values, [&](E value) { return EqualsIgnoreCase(EnumName(value), name); });
    return found == values.end() ? 0 : static_cast<int>(found - values.begin());
}

}  // namespace karvex::core::KarvexUtils
