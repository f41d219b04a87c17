#include "framework/ui/html/common_utils.h"

#include <algorithm>
#include <bit>

#include "base/strings.h"

namespace karvex::ui::html::CommonUtils {
namespace {

char LowerAscii(char character) {
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

}  // namespace

Character CharacterAt(std::string_view text, size_t index) {
    constexpr Character invalid{0xFFFD, 1};
    const auto lead = static_cast<unsigned char>(text[index]);
    if (lead < 0x80) return {lead, 1};

    const size_t length = std::countl_one(lead);
    if (length < 2 || length > 4 || index + length > text.size()) return invalid;
    char32_t code = lead & (0x7F >> length);
    for (const char next : text.substr(index + 1, length - 1)) {
        if ((next & 0xC0) != 0x80) return invalid;
        code = code << 6 | (next & 0x3F);
    }
    return {code, length};
}

bool IsDigit(char character, bool hex) {
    const char letter = LowerAscii(character);
    return (character >= '0' && character <= '9') || (hex && letter >= 'a' && letter <= 'f');
}

int ToDigit(char character, bool hex) {
    if (!IsDigit(character, hex)) return 0;
    return character <= '9' ? character - '0' : LowerAscii(character) - 'a' + 10;
}

std::string_view Strip(std::string_view text, std::string_view characters) {
    const size_t first = text.find_first_not_of(characters);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

std::string Lower(std::string_view text) {
    if (std::ranges::any_of(text, [](char byte) { return (byte & 0x80) != 0; })) return ToLower(text);
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), LowerAscii);
    return lower;
}

bool HasUpper(std::string_view text) {
    return std::ranges::any_of(text, [](char byte) { return (byte >= 'A' && byte <= 'Z') || (byte & 0x80) != 0; });
}

std::vector<std::string_view> SplitValues(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> values;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find_first_of(separators, start), text.size());
        if (end > start) values.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return values;
}

size_t GetNextSubString(std::string_view text, size_t index, size_t& length) {
    const size_t start = text.find_first_not_of(Blanks, index);
    if (start == std::string_view::npos) {
        length = 0;
        return start;
    }
    length = std::min(text.find_first_of(Blanks, start), text.size()) - start;
    return start;
}

bool SubStringEquals(std::string_view text, size_t index, size_t length, std::string_view other) {
    return length == other.size() && index <= text.size() && length <= text.size() - index &&
           std::ranges::equal(text.substr(index, length), other, {}, LowerAscii, LowerAscii);
}

size_t FindIgnoringCase(std::string_view text, std::string_view sought, size_t from) {
    // What starts with a character that has no case is found by its first character alone first.
    const bool hasCaselessStart = !sought.empty() && LowerAscii(sought.front()) == sought.front() &&
                                  !(sought.front() >= 'a' && sought.front() <= 'z');
    for (size_t index = from; index + sought.size() <= text.size(); ++index) {
        if (hasCaselessStart && (index = text.find(sought.front(), index)) == std::string_view::npos) break;
        if (SubStringEquals(text, index, sought.size(), sought)) return index;
    }
    return std::string_view::npos;
}

}  // namespace karvex::ui::html::CommonUtils
