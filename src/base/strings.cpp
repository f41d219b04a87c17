/*
 * Works on UTF-8 text: splitting, trimming, padding, case, comparison and conversion. Searches for
 * separators and substrings run on bytes, which is sound for valid UTF-8 because no character's
 * bytes occur inside another's. Work that depends on characters steps through NextCodePoint or
 * goes to ICU by way of ToIcu and FromIcu. The functions that ignore case compare the results of
 * FoldCase, and the split functions share SplitAt. The only state kept between calls is the
 * per-thread collator cache in CompareText.
 */
#include "base/strings.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <map>
#include <memory>

namespace karvex {

namespace {

constexpr std::size_t NotFound = std::string_view::npos;

// Cuts off one part per round and drops it with its separator. "a,,b" gives "a", "", "b", or "a",
// "b" with RemoveEmpty. Empty text gives one empty part, or none with RemoveEmpty.
template <class FindSeparator>
std::vector<std::string> SplitAt(std::string_view text, std::size_t separatorSize, SplitOptions options,
                                 FindSeparator findSeparator) {
    std::vector<std::string> parts;
    while (true) {
        // An empty separator would be found at 0 forever without advancing, so the whole text
        // becomes a single part.
        const std::size_t end = separatorSize == 0 ? NotFound : findSeparator(text);
        const std::string_view part = text.substr(0, end);
        if (!part.empty() || options == SplitOptions::KeepEmpty) parts.emplace_back(part);
        // This check must precede the removal below, since NotFound is no real offset.
        if (end == NotFound) return parts;
        text.remove_prefix(end + separatorSize);
    }
}

// Reads the code point at position and moves position past it, by at least one byte, so loops over
// it end. A malformed sequence reads as U+FFFD. The position must be below the text's size.
char32_t NextCodePoint(std::string_view text, std::size_t& position) {
    UChar32 codePoint = 0;
    U8_NEXT_OR_FFFD(text.data(), position, text.size(), codePoint);
    return static_cast<char32_t>(codePoint);
}

icu::UnicodeString ToIcu(std::string_view text) {
    return icu::UnicodeString::fromUTF8({text.data(), static_cast<int>(text.size())});
}

std::string FromIcu(const icu::UnicodeString& text) {
    std::string bytes;
    text.toUTF8String(bytes);
    return bytes;
}

icu::Locale LocaleOf(const Culture& culture) {
    return icu::Locale(culture.name.c_str());
}

std::string FoldCase(std::string_view text) {
    // Plain ASCII skips the round trip through UTF-16. Both paths agree on ASCII letters, so their
    // results can be compared: "STRASSE" folds here and "straße" through ICU, both to "strasse".
    if (!std::ranges::all_of(text, [](unsigned char byte) { return byte < 0x80; })) {
        return FromIcu(ToIcu(text).foldCase());
    }
    std::string folded(text);
    for (char& character : folded) {
        if (character >= 'A' && character <= 'Z') character += 'a' - 'A';
    }
    return folded;
}

std::string Padding(std::string_view text, std::size_t width, char padding) {
    // The min keeps the unsigned subtraction from wrapping when the text is wider than the width.
    // Width 5 with a text of 2 code points gives 3 characters, with a text of 7 none.
    return std::string(width - std::min(width, CodePointCount(text)), padding);
}

}  // namespace

std::vector<std::string> Split(std::string_view text, char separator, SplitOptions options) {
    return Split(text, std::string_view(&separator, 1), options);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator, SplitOptions options) {
    return SplitAt(text, separator.size(), options, [&](std::string_view rest) { return rest.find(separator); });
}

std::vector<std::string> SplitAny(std::string_view text, std::string_view separators, SplitOptions options) {
    // Each match is a single byte, hence the separator size of 1 and the need for ASCII
    // separators.
    return SplitAt(text, 1, options, [&](std::string_view rest) { return rest.find_first_of(separators); });
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (const std::string& part : parts) {
        // The first part is known by its address, not by the result being empty, so that an empty
        // first part still gets its separator: "" and "a" join to ",a".
        if (&part != parts.data()) text += separator;
        text += part;
    }
    return text;
}

std::string Trim(std::string_view text) {
    return TrimStart(TrimEnd(text));
}

std::string TrimStart(std::string_view text) {
    for (std::size_t position = 0; position < text.size();) {
        // Reading a code point moves position past it, so the start is kept to include the first
        // character that stays.
        const std::size_t start = position;
        if (!IsWhiteSpace(NextCodePoint(text, position))) return std::string(text.substr(start));
    }
    return {};
}

std::string TrimEnd(std::string_view text) {
    // The scan runs forward and remembers the byte offset just after the last character that is
    // not white space. For " a b " that offset is 4, which leaves " a b".
    std::size_t end = 0;
    for (std::size_t position = 0; position < text.size();) {
        if (!IsWhiteSpace(NextCodePoint(text, position))) end = position;
    }
    return std::string(text.substr(0, end));
}

std::string Trim(std::string_view text, std::string_view characters) {
    return TrimStart(TrimEnd(text, characters), characters);
}

std::string TrimStart(std::string_view text, std::string_view characters) {
    // When every character is trimmed the search returns npos, and substr throws for a start
    // beyond the size; the min turns that into an empty result.
    return std::string(text.substr(std::min(text.find_first_not_of(characters), text.size())));
}

std::string TrimEnd(std::string_view text, std::string_view characters) {
    const std::size_t last = text.find_last_not_of(characters);
    return last == NotFound ? std::string() : std::string(text.substr(0, last + 1));
}

bool IsBlank(std::string_view text) {
    for (std::size_t position = 0; position < text.size();) {
        if (!IsWhiteSpace(NextCodePoint(text, position))) return false;
    }
    return true;
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != NotFound;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // Inserted text is not searched again, so a replacement may contain the text it replaces. An
    // empty search text leaves the input unchanged, as Split then returns it whole.
    return Join(Split(text, from), to);
}

std::string PadLeft(std::string_view text, std::size_t width, char padding) {
    return Padding(text, width, padding).append(text);
}

std::string PadRight(std::string_view text, std::size_t width, char padding) {
    return std::string(text) + Padding(text, width, padding);
}

std::string ToUpper(std::string_view text, const Culture& culture) {
    // The result can differ in length from the input, as "ß" becomes "SS", and depends on the
    // culture: Turkish turns "i" into "İ".
    return FromIcu(ToIcu(text).toUpper(LocaleOf(culture)));
}

// Collects the text between tags in run and converts it as a whole, so that multi-byte characters
// reach ICU complete. "a<b>c" becomes "A<b>C". A tag that is never closed leaves the rest of the
// text as it was.
std::string ToUpperOutsideTags(std::string_view text, const Culture& culture) {
    std::string result;
    std::string run;
    bool inTag = false;
    // Going byte by byte is enough, since '<' and '>' never occur within a multi-byte UTF-8
    // sequence.
    for (const char letter : text) {
        if (!inTag && letter == '<') {
            result += ToUpper(run, culture);
            run.clear();
            inTag = true;
        }
        if (inTag) {
            result += letter;
            if (letter == '>') inTag = false;
        } else {
            run += letter;
        }
    }
    // Text after the last tag has not been converted yet.
    return result + ToUpper(run, culture);
}

std::string ToLower(std::string_view text, const Culture& culture) {
    return FromIcu(ToIcu(text).toLower(LocaleOf(culture)));
}

std::string ToTitleCase(std::string_view text, const Culture& culture) {
    // With a null break iterator, ICU finds the words by the locale's own rules.
    return FromIcu(ToIcu(text).toTitle(nullptr, LocaleOf(culture)));
}

bool EqualsIgnoreCase(std::string_view left, std::string_view right) {
    return FoldCase(left) == FoldCase(right);
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    // Both sides are folded before the comparison because folding can change the length, so
    // offsets in the original text would not line up.
    return FoldCase(text).starts_with(FoldCase(prefix));
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) {
    return FoldCase(text).ends_with(FoldCase(suffix));
}

bool ContainsIgnoreCase(std::string_view text, std::string_view part) {
    return Contains(FoldCase(text), FoldCase(part));
}

int CompareText(std::string_view left, std::string_view right, const Culture& culture) {
    // Creating a collator is costly, so each thread keeps one per culture name; being
    // thread-local, the cache needs no lock.
    thread_local std::map<std::string, std::unique_ptr<icu::Collator>> collators;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator>& collator = collators[culture.name];
    if (!collator) collator.reset(icu::Collator::createInstance(LocaleOf(culture), status));
    // Without a collator the order falls back to plain byte order. The empty cache slot makes the
    // next call try to create it again.
    return collator ? collator->compare(ToIcu(left), ToIcu(right), status) : left.compare(right);
}

std::u32string ToUtf32(std::string_view text) {
    std::u32string codePoints;
    for (std::size_t position = 0; position < text.size();) codePoints += NextCodePoint(text, position);
    return codePoints;
}

std::u16string ToUtf16(std::string_view text) {
    const icu::UnicodeString units = ToIcu(text);
    // The length counts UTF-16 units, so a character beyond U+FFFF takes two.
    return std::u16string(units.getBuffer(), units.length());
}

std::string ToUtf8(std::u32string_view text) {
    return FromIcu(
        icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text.data()), static_cast<int>(text.size())));
}

std::string ToUtf8(std::u16string_view text) {
    return FromIcu(icu::UnicodeString(text.data(), static_cast<int>(text.size())));
}

// Encodes by hand: the lead byte carries the length marker and the top bits, each following byte
// six more bits. U+20AC takes three bytes: 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C, which is E2 82
// AC.
std::string ToUtf8(char32_t codePoint) {
    // A surrogate or a number beyond Unicode becomes the replacement character.
    if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) codePoint = 0xFFFD;
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (codePoint < 0x80) return std::string(1, byte(codePoint));
    if (codePoint < 0x800) return {byte(0xC0 | codePoint >> 6), byte(0x80 | (codePoint & 0x3F))};
    if (codePoint < 0x10000) {
        return {byte(0xE0 | codePoint >> 12), byte(0x80 | (codePoint >> 6 & 0x3F)), byte(0x80 | (codePoint & 0x3F))};
    }
    return {byte(0xF0 | codePoint >> 18), byte(0x80 | (codePoint >> 12 & 0x3F)), byte(0x80 | (codePoint >> 6 & 0x3F)),
            byte(0x80 | (codePoint & 0x3F))};
}

std::size_t CodePointCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t position = 0; position < text.size(); ++count) NextCodePoint(text, position);
    return count;
}

std::string Truncate(std::string_view text, std::size_t codePoints) {
    std::size_t end = 0;
    // The end moves by whole code points, so a character is never cut in two: "aéb" cut to 2 keeps
    // 3 bytes. Malformed bytes are copied as they are, not replaced.
    for (; codePoints > 0 && end < text.size(); --codePoints) NextCodePoint(text, end);
    return std::string(text.substr(0, end));
}

bool IsLetter(char32_t codePoint) {
    return u_isalpha(static_cast<UChar32>(codePoint));
}

bool IsDigit(char32_t codePoint) {
    // Also true for decimal digits of other scripts, so subtracting '0' does not always give the
    // value.
    return u_isdigit(static_cast<UChar32>(codePoint));
}

bool IsUpper(char32_t codePoint) {
    return u_isupper(static_cast<UChar32>(codePoint));
}

bool IsLower(char32_t codePoint) {
    return u_islower(static_cast<UChar32>(codePoint));
}

bool IsWhiteSpace(char32_t codePoint) {
    // Space and the range from tab to carriage return are the whole of ASCII white space here.
    if (codePoint < 0x80) return codePoint == ' ' || (codePoint >= '\t' && codePoint <= '\r');
    return u_isUWhiteSpace(static_cast<UChar32>(codePoint));
}

}  // namespace karvex
