/*
 * Makes, reads and writes identifiers as 16 bytes kept in the order of their digits, so text and
 * bytes convert through hexadecimal without reordering. TryParse does the reading for Parse, which
 * turns an empty answer into a FormatError.
 */
#include "base/guid.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/bytes.h"
#include "base/errors.h"
#include "base/strings.h"

namespace karvex {

namespace {

constexpr std::size_t HyphenPositions[] = {8, 13, 18, 23};
constexpr std::size_t HyphenatedSize = 36;

}  // namespace

Guid Guid::New() {
    Guid guid;
    std::ranges::copy(RandomBytes(guid._bytes.size()), guid._bytes.begin());
    // The mask keeps the random low bits and the fixed high ones are set: 0xB7 becomes 0x47.
    guid._bytes[6] = (guid._bytes[6] & 0x0F) | 0x40;  // the version
    guid._bytes[8] = (guid._bytes[8] & 0x3F) | 0x80;  // the variant
    return guid;
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    std::string digits = Trim(text);
    // The enclosed forms: in braces, or in parentheses.
    if ((digits.starts_with('{') && digits.ends_with('}')) || (digits.starts_with('(') && digits.ends_with(')')))
        digits = digits.substr(1, digits.size() - 2);
    if (digits.size() == HyphenatedSize &&
        std::ranges::all_of(HyphenPositions, [&](std::size_t position) { return digits[position] == '-'; })) {
        // 36 characters less 4 hyphens leave 32 digits, which are 16 bytes; further hyphens leave
        // too few to pass below.
        std::erase(digits, '-');
    }
    Guid guid;
    const std::optional<std::string> bytes = TryFromHex(digits);
    if (!bytes || bytes->size() != guid._bytes.size()) return std::nullopt;
    std::ranges::copy(*bytes, guid._bytes.begin());
    return guid;
}

Guid Guid::Parse(std::string_view text) {
    if (const std::optional<Guid> guid = TryParse(text)) return *guid;
    throw FormatError(fmt::format("\"{}\" is not a GUID.", text));
}

std::string Guid::ToString(std::string_view format) const {
    std::string text = ToHex(std::string(_bytes.begin(), _bytes.end()));
    if (format == "N" || format == "n") return text;
    // The positions count in the finished text, so the hyphens must go in from left to right.
    for (const std::size_t position : HyphenPositions) text.insert(position, "-");
    return text;
}

}  // namespace karvex
