#include <algorithm>
#include <array>
#include <initializer_list>

#include "base/strings.h"
#include "framework/ui/html/common_utils.h"
#include "framework/ui/html/css_parser.h"
#include "framework/ui/html/css_value_parser.h"

namespace karvex::ui::html {
namespace {

using namespace CommonUtils;

using Words = std::initializer_list<std::string_view>;

constexpr size_t NotFound = std::string_view::npos;
constexpr std::string_view BlanksAndQuotes = " \t\r\n\f\v'\"";

bool IsOneOf(std::string_view word, Words words) {
    return std::ranges::find(words, word) != words.end();
}

/// The first of the words that the text starts with; empty for none.
std::string_view MatchWord(std::string_view text, Words words) {
    const auto* found =
        std::ranges::find_if(words, [&](auto word) { return SubStringEquals(text, 0, word.size(), word); });
    return found == words.end() ? "" : *found;
}

std::string_view FindWord(std::string_view text, Words words) {
    for (; !text.empty(); text.remove_prefix(1)) {
        if (const std::string_view word = MatchWord(text, words); !word.empty()) return word;
    }
    return {};
}

void SetUnlessEmpty(CssDeclarations& properties, std::string_view name, std::string_view value) {
    if (!value.empty()) properties.Set(name, value);
}

/// Spreads one to four values over the sides, as "margin" does: prefix + "-left" + suffix, and so on.
void SplitMultiDirectionValues(std::string_view value, const std::string& prefix, const char* suffix,
                               CssDeclarations& properties) {
    constexpr const char* sides[] = {"-left", "-top", "-right", "-bottom"};
    constexpr int sources[4][4] = {{0, 0, 0, 0}, {1, 0, 1, 0}, {1, 0, 1, 2}, {3, 0, 1, 2}};
    auto values = SplitValues(value, " ");
    std::erase_if(values, IsBlank);
    if (values.empty() || values.size() > 4) return;
    for (int side = 0; side < 4; ++side) {
        properties.Set(prefix + sides[side] + suffix, Strip(values[sources[values.size() - 1][side]]));
    }
}

size_t MatchLengthOrPercentage(std::string_view text) {
    const size_t number = CssValueParser::MatchNumber(text);
    return number > 0 && text.substr(number).starts_with('%') ? number + 1 : CssValueParser::MatchLength(text);
}

size_t CountDigits(std::string_view text) {
    return std::min(text.find_first_not_of("0123456789"), text.size());
}

/// "{" and digits at the start of the text; 0 for none.
size_t MatchOpenBraceNumber(std::string_view text) {
    if (!text.starts_with('{')) return 0;
    const size_t digits = CountDigits(text.substr(1));
    return digits == 0 ? 0 : 1 + digits;
}

/// A number with a fraction and a "}" after it at the start of the text; 0 for none.
size_t MatchFractionCloseBrace(std::string_view text) {
    const size_t whole = CountDigits(text);
    if (!text.substr(whole).starts_with('.')) return 0;
    const size_t fraction = CountDigits(text.substr(whole + 1));
    const size_t end = whole + 1 + fraction;
    return fraction > 0 && text.substr(end).starts_with('}') ? end + 1 : 0;
}

/// The line height after the "/" of the font shorthand: the first of "normal", "{" and digits, a fraction and "}", a
/// length and a percentage that a blank or the end follows. The braces are ordinary characters and stay in the value.
size_t MatchLineHeight(std::string_view text) {
    for (const size_t length :
         {MatchWord(text, {"normal"}).size(), MatchOpenBraceNumber(text), MatchFractionCloseBrace(text),
          CssValueParser::MatchLength(text), MatchLengthOrPercentage(text)}) {
        if (length > 0 && (length == text.size() || IsWhiteSpace(text[length]))) return length;
    }
    return 0;
}

struct FontSizePart {
    std::string_view size;
    std::string_view lineHeight;
    std::string_view rest;
};

/// "12px", "large" or "12px/30px" at the start of the text, followed by a blank or by nothing.
std::optional<FontSizePart> MatchFontSize(std::string_view text) {
    size_t size = MatchLengthOrPercentage(text);
    if (size == 0) {
        size = MatchWord(text, {"xx-small", "x-small", "smaller", "small", "medium", "larger", "large", "x-large",
                                "xx-large"})
                   .size();
    }
    if (size == 0) return std::nullopt;

    FontSizePart part{.size = text.substr(0, size), .rest = text.substr(size)};
    if (part.rest.starts_with('/')) {
        const std::string_view after = part.rest.substr(1);
        part.lineHeight = after.substr(0, MatchLineHeight(after));
        if (part.lineHeight.empty()) return std::nullopt;
        part.rest = after.substr(part.lineHeight.size());
    }
    if (!part.rest.empty() && !IsWhiteSpace(part.rest.front())) return std::nullopt;
    return part;
}

void ParseFontProperty(std::string_view value, CssDeclarations& properties) {
    for (size_t start = 0; start < value.size(); ++start) {
        // What failed at a number's first digit fails at its others.
        if (start > 0 && IsDigit(value[start]) && IsDigit(value[start - 1])) continue;
        const auto part = MatchFontSize(value.substr(start));
        if (!part) continue;

        const std::string_view before = value.substr(0, start);
        if (!Strip(part->rest).empty()) properties.Set("font-family", CssParser::ParseFontFamilyProperty(part->rest));
        SetUnlessEmpty(properties, "font-style", FindWord(before, {"normal", "italic", "oblique"}));
        SetUnlessEmpty(properties, "font-variant", FindWord(before, {"normal", "small-caps"}));
        SetUnlessEmpty(properties, "font-weight",
                       FindWord(before, {"normal", "bold", "lighter", "100", "200", "300", "400", "500", "600", "700",
                                         "800", "900"}));
        properties.Set("font-size", part->size);
        SetUnlessEmpty(properties, "line-height", part->lineHeight);
        return;
    }
}

/// Whether the word is one of the words in any case.
bool IsOneOfIgnoringCase(std::string_view word, Words words) {
    return std::ranges::any_of(words,
                               [&](std::string_view known) { return SubStringEquals(word, 0, word.size(), known); });
}

/// The word as a border width: a length in one of the units, as written, or "thin", "medium" or "thick" in lower
/// case; empty for none. Units and keywords are known in any case: a value that starts with "url" keeps its case.
std::string ParseBorderWidth(std::string_view word) {
    if (word.size() < 3 || !(IsDigit(word.front()) || (word.front() == '.' && word.size() > 3))) {
        return IsOneOfIgnoringCase(word, {"thin", "medium", "thick"}) ? Lower(word) : "";
    }
    const size_t unit = word.size() - 2;
    const bool isLength = CssValueParser::IsFloat(word, 0, unit) &&
                          IsOneOfIgnoringCase(word.substr(unit), {"px", "pt", "em", "ex", "in", "cm", "mm", "pc"});
    return isLength ? std::string(word) : "";
}

/// The word as a border style, in lower case; empty for none.
std::string ParseBorderStyle(std::string_view word) {
    return IsOneOfIgnoringCase(
               word, {"none", "solid", "hidden", "dotted", "dashed", "double", "groove", "ridge", "inset", "outset"})
               ? Lower(word)
               : "";
}

std::string_view ParseBorderColor(const CssValueParser& values, std::string_view word) {
    RColor color;
    return values.TryGetColor(word, 0, word.size(), color) ? word : "";
}

struct Border {
    std::string width;
    std::string style;
    std::string_view color;
};

/// The first word that fits each of width, style and colour, in the order of the words.
Border ParseBorder(const CssValueParser& values, std::string_view value) {
    Border border;
    size_t length = 0;
    for (size_t start = GetNextSubString(value, 0, length); start != std::string_view::npos;
         start = GetNextSubString(value, start + length, length)) {
        const std::string_view word = value.substr(start, length);
        if (border.width.empty()) border.width = ParseBorderWidth(word);
        if (border.style.empty()) border.style = ParseBorderStyle(word);
        if (border.color.empty()) border.color = ParseBorderColor(values, word);
    }
    return border;
}

void ParseMarginProperty(std::string_view value, CssDeclarations& properties) {
    SplitMultiDirectionValues(value, "margin", "", properties);
}

void ParsePaddingProperty(std::string_view value, CssDeclarations& properties) {
    SplitMultiDirectionValues(value, "padding", "", properties);
}

void ParseBorderStyleProperty(std::string_view value, CssDeclarations& properties) {
    SplitMultiDirectionValues(value, "border", "-style", properties);
}

void ParseBorderWidthProperty(std::string_view value, CssDeclarations& properties) {
    SplitMultiDirectionValues(value, "border", "-width", properties);
}

void ParseBorderColorProperty(std::string_view value, CssDeclarations& properties) {
    SplitMultiDirectionValues(value, "border", "-color", properties);
}

/// "border" spreads what it finds over the four sides.
void ParseBorderProperty(const CssValueParser& values, std::string_view value, CssDeclarations& properties) {
    const Border border = ParseBorder(values, value);
    if (!border.width.empty()) ParseBorderWidthProperty(border.width, properties);
    if (!border.style.empty()) ParseBorderStyleProperty(border.style, properties);
    if (!border.color.empty()) ParseBorderColorProperty(border.color, properties);
}

/// One side's border, such as "border-top".
void ParseSideBorderProperty(const CssValueParser& values, std::string_view name, std::string_view value,
                             CssDeclarations& properties) {
    const Border border = ParseBorder(values, value);
    const std::string side(name);
    SetUnlessEmpty(properties, side + "-width", border.width);
    SetUnlessEmpty(properties, side + "-style", border.style);
    SetUnlessEmpty(properties, side + "-color", border.color);
}

/// "width" and "height" take a length or "auto".
void ParseLengthProperty(std::string_view name, std::string_view value, CssDeclarations& properties) {
    if (CssValueParser::IsValidLength(value) || (SubStringEquals(value, 0, value.size(), "auto")))
        properties.Set(name, value);
}

void ParseColorProperty(const CssValueParser& values, std::string_view name, std::string_view value,
                        CssDeclarations& properties) {
    if (values.IsColorValid(value)) properties.Set(name, value);
}

std::string_view ParseImageProperty(std::string_view value) {
    constexpr std::string_view opener = "url(";
    const size_t start = FindIgnoringCase(value, opener);
    const size_t end = value.find(')', start);
    if (end == NotFound) return value;
    return Strip(value.substr(start + opener.size(), end - start - opener.size()), BlanksAndQuotes);
}

/// Up to four shadows fill the slots top, right, bottom and left. A shadow that lacks an offset or a colour, such as
/// "none", is skipped rather than failing the whole page, and a run of blanks separates its parts as one blank does,
/// so that "2px  3px #000" keeps its colour instead of reading "3px" as one.
void ParseTextShadowProperty(std::string_view value, CssDeclarations& properties) {
    constexpr std::array slots = {"text-shadow-top", "text-shadow-right", "text-shadow-bottom", "text-shadow-left"};
    auto slot = slots.begin();
    for (const std::string_view shadow : SplitValues(value, ",")) {
        const auto parts = SplitValues(Strip(shadow), " ");
        if (parts.size() < 3 || slot == slots.end()) continue;
        const std::string name = *slot++;
        properties.Set(name + "-x", parts[0]);
        properties.Set(name + "-y", parts[1]);
        properties.Set(name + "-color", parts[2]);
    }
}

}  // namespace

std::string_view CssParser::ParseFontFamily(std::string_view value) {
    return ParseFontFamilyProperty(value);
}

std::string_view CssParser::ParseFontFamilyProperty(std::string_view propValue) {
    propValue = Strip(propValue, " \t\r\n\f\v'\",");
    return propValue.empty() ? "inherit" : Strip(propValue.substr(0, propValue.find(',')), BlanksAndQuotes);
}

void CssParser::AddProperty(std::string_view name, std::string_view written, CssDeclarations& properties) const {
    constexpr std::string_view important = "!important";
    const bool isImportant = written.find(important) != NotFound;
    const std::string plain = isImportant ? ReplaceAll(written, important, "") : "";
    const std::string_view value = Strip(isImportant ? std::string_view(plain) : written);

    if (name == "width" || name == "height") {
        ParseLengthProperty(name, value, properties);
    } else if (name == "color") {
        ParseColorProperty(_valueParser, name, value, properties);
    } else if (name == "font") {
        ParseFontProperty(value, properties);
    } else if (name == "font-family") {
        properties.Set(name, ParseFontFamilyProperty(value));
    } else if (name == "border") {
        ParseBorderProperty(_valueParser, value, properties);
    } else if (IsOneOf(name, {"border-left", "border-top", "border-right", "border-bottom"})) {
        ParseSideBorderProperty(_valueParser, name, value, properties);
    } else if (name == "margin") {
        ParseMarginProperty(value, properties);
    } else if (name == "padding") {
        ParsePaddingProperty(value, properties);
    } else if (name == "border-style") {
        ParseBorderStyleProperty(value, properties);
    } else if (name == "border-width") {
        ParseBorderWidthProperty(value, properties);
    } else if (name == "border-color") {
        ParseBorderColorProperty(value, properties);
    } else if (IsOneOf(name,
                       {"background-image", "background-image-portrait", "background-image-landscape", "content"})) {
        properties.Set(name, ParseImageProperty(value));
    } else if (name == "text-shadow") {
        ParseTextShadowProperty(value, properties);
    } else {
        properties.Set(name, value);
    }
}

}  // namespace karvex::ui::html
