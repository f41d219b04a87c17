#include "framework/localization/numbers.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

#include "base/errors.h"
#include "framework/localization/localization.h"

namespace karvex::localization {
namespace {

constexpr std::size_t LongestIndex = 3;

/// Only a whole number has both a decimal form of digits alone and a hexadecimal one that is not the same text; an
/// enumerator passes too, and writes its name under any format but "D", as before.
bool IsWholeNumber(const FormatArgument& argument) {
    try {
        const std::string decimal = ToText(argument, "D");
        const std::string_view digits = std::string_view(decimal).substr(decimal.starts_with('-') ? 1 : 0);
        if (digits.empty() ||
            !std::ranges::all_of(digits, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
            return false;
        }
        return ToText(argument, "X") != decimal || digits.size() == 1;
    } catch (const FormatError&) {
        return false;
    }
}

}  // namespace

std::string Number(std::int64_t value) {
    return ToText(value, "N0", Localization::CurrentCulture());
}

std::string GroupWholeNumberPlaces(std::string_view text, std::span<const FormatArgument> arguments) {
    std::string grouped;
    grouped.reserve(text.size() + 8);
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        // A doubled brace is a brace of the text, not a place.
        if ((c == '{' || c == '}') && at + 1 < text.size() && text[at + 1] == c) {
            grouped.append(2, c);
            ++at;
            continue;
        }
        std::size_t end = at + 1;
        std::size_t index = 0;
        while (c == '{' && end < text.size() && end - at <= LongestIndex &&
               std::isdigit(static_cast<unsigned char>(text[end]))) {
            index = index * 10 + static_cast<std::size_t>(text[end] - '0');
            ++end;
        }
        const bool bare = end > at + 1 && end < text.size() && text[end] == '}';
        if (bare && index < arguments.size() && IsWholeNumber(arguments[index])) {
            grouped.append(text.substr(at, end - at)).append(":N0}");
            at = end;
            continue;
        }
        grouped += c;
    }
    return grouped;
}

}  // namespace karvex::localization
