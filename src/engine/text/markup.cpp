/*
 * Turns tagged UTF-8 text into characters with a style beside each. The reader walks the text
 * once: at a bracket it tries to apply a tag to the running style, and whatever is no tag is
 * appended as a character with a copy of that style. Colours nest by way of a stack, while sizes
 * and the bold, italic, strike and underline switches do not. The plain reader yields the same
 * structure with default styles.
 */
#include "engine/text/markup.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "engine/text/utf8.h"

namespace karvex {
namespace {

constexpr char32_t IconPlaceholder = 0xFFFC;
/// Has no width and no glyph: it is left out of what is set, and after a bracket keeps the bracket from opening a tag.
constexpr char32_t WordJoiner = 0x2060;
// Counted in bytes with both brackets; a longer tag is shown as text.
constexpr std::size_t LongestTag = 48;
constexpr int LargestSize = 500;

std::optional<std::string_view> ValueAfter(std::string_view tag, std::string_view prefix) {
    if (!tag.starts_with(prefix)) {
        return std::nullopt;
    }
    tag.remove_prefix(prefix.size());
    // Quotes go only as a pair, and the length test keeps a lone quote from counting as both.
    const bool quoted = tag.size() >= 2 && tag.front() == '"' && tag.back() == '"';
    return quoted ? tag.substr(1, tag.size() - 2) : tag;
}

std::optional<Color> ParseHexColor(std::string_view digits) {
    const bool isHex = std::ranges::all_of(digits, [](unsigned char digit) { return std::isxdigit(digit) != 0; });
    // The length test also refuses an empty tag, which all_of alone would accept, and leaves short
    // words such as "[add]" as text.
    return isHex && (digits.size() == 6 || digits.size() == 8) ? Color::Parse(digits) : std::nullopt;
}

/// The colours that closing tags go back to: the nearest few in place, so that reading allocates nothing for them.
class OuterColors {
public:
    bool Empty() const { return _depth == 0; }

    // _depth counts both stores together: entries 0 to 7 lie in _near, and the ninth becomes
    // _far[0].
    void Push(std::optional<Color> color) {
        if (_depth < _near.size()) {
            _near[_depth] = color;
        } else {
            _far.push_back(color);
        }
        ++_depth;
    }

    // Must not be called when empty, since the unsigned depth would wrap around; PopColor checks
    // first.
    std::optional<Color> Pop() {
        --_depth;
        if (_depth < _near.size()) return _near[_depth];
        const std::optional<Color> color = _far.back();
        _far.pop_back();
        return color;
    }

private:
    std::array<std::optional<Color>, 8> _near;
    std::vector<std::optional<Color>> _far;
    std::size_t _depth = 0;
};

class MarkupReader {
public:
    // Keeps references to both arguments, so they must outlive the reader. Clearing leaves the
    // capacity of the result in place.
    MarkupReader(const MarkupNames& names, StyledText& result) : _names(names), _result(result) {
        _result.characters.clear();
        _result.styles.clear();
    }

    void Read(std::string_view text) {
        while (!text.empty()) {
            if (!TakeTag(text)) {
                Append(TakeCharacter(text), _style);
            }
        }
    }

private:
    void Append(char32_t character, const CharacterStyle& style) {
        // A dropped character gets no style either, which keeps both lists the same length and
        // index for index in step.
        if (character != U'\r' && character != WordJoiner) {
            _result.characters.push_back(character == U'\t' ? U' ' : character);
            _result.styles.push_back(style);
        }
    }

    // Either removes a whole tag from the front of the text or leaves the text as it was, so that
    // Read then takes the bracket as a character.
    bool TakeTag(std::string_view& text) {
        const bool square = text.front() == '[';
        if (!square && text.front() != '<') {
            return false;
        }
        const std::size_t end = text.substr(0, LongestTag).find(square ? ']' : '>');
        if (end == std::string_view::npos) {
            return false;
        }
        const std::string_view tag = text.substr(1, end - 1);
        if (!ApplySwitch(tag) && !(square ? ApplySquareTag(tag) : ApplyAngleTag(tag))) {
            return false;
        }
        text.remove_prefix(end + 1);
        return true;
    }

    // Works for both kinds of bracket, so "[b]x</b>" is valid. The flags are not counted: after
    // "[b][b]x[/b]" bold is off.
    bool ApplySwitch(std::string_view tag) {
        const bool opens = !tag.starts_with('/');
        const std::string_view name = opens ? tag : tag.substr(1);
        for (const auto& [letter, flag] : {std::pair{"b", &_style.bold}, std::pair{"i", &_style.italic},
                                           std::pair{"s", &_style.strike}, std::pair{"u", &_style.underline}}) {
            if (name == letter) {
                *flag = opens;
                return true;
            }
        }
        return false;
    }

    bool ApplySquareTag(std::string_view tag) {
        if (tag == "-") {
            PopColor();
        } else if (const auto color = ParseHexColor(tag)) {
            PushColor(color);
        } else if (const auto name = ValueAfter(tag, "icon=")) {
            AppendIcon(*name);
        } else {
            return false;
        }
        return true;
    }

    bool ApplyAngleTag(std::string_view tag) {
        if (tag == "/color") {
            PopColor();
        } else if (const auto color = ValueAfter(tag, "color=")) {
            PushColor(ColorNamed(*color));
        } else if (tag == "/size") {
            // Goes back to the base size, not to an enclosing size tag.
            _style.size = 0;
        } else if (const auto digits = ValueAfter(tag, "size=")) {
            int size = 0;
            // On failure size stays 0, which means no size of its own. "30px" gives 30, "big"
            // gives 0 and "999" is clamped to 500.
            std::from_chars(digits->data(), digits->data() + digits->size(), size);
            _style.size = static_cast<float>(std::clamp(size, 0, LargestSize));
        } else {
            return false;
        }
        return true;
    }

    std::optional<Color> ColorNamed(std::string_view name) const {
        return _names.color ? _names.color(name) : Color::Parse(name);
    }

    void AppendIcon(std::string_view name) {
        // An unknown icon appends nothing, yet its tag is still consumed.
        if (const auto icon = _names.icon ? _names.icon(name) : std::nullopt) {
            // A copy, so that the icon and its colour do not carry over to the text that follows.
            CharacterStyle style = _style;
            style.icon = icon->glyph;
            style.color = icon->color ? icon->color : style.color;
            Append(IconPlaceholder, style);
        }
    }

    void PushColor(std::optional<Color> color) {
        // Pushed even when the colour is unknown, so that the matching closing tag has its own
        // entry to take and does not end an outer colour early.
        _outerColors.Push(_style.color);
        _style.color = color ? color : _style.color;
    }

    void PopColor() {
        if (!_outerColors.Empty()) _style.color = _outerColors.Pop();
    }

    const MarkupNames& _names;
    StyledText& _result;
    CharacterStyle _style;
    OuterColors _outerColors;
};

}  // namespace

StyledText ParseMarkup(std::string_view text, const MarkupNames& names) {
    StyledText result;
    ParseMarkup(text, names, result);
    return result;
}

void ParseMarkup(std::string_view text, const MarkupNames& names, StyledText& into) {
    MarkupReader(names, into).Read(text);
}

StyledText PlainText(std::string_view text) {
    StyledText result;
    PlainText(text, result);
    return result;
}

void PlainText(std::string_view text, StyledText& into) {
    into.characters.clear();
    while (!text.empty()) {
        const char32_t character = TakeCharacter(text);
        if (character != WordJoiner) into.characters.push_back(character);
    }
    into.styles.assign(into.characters.size(), CharacterStyle{});
}

std::string EscapeMarkup(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char character : text) {
        escaped += character;
        // "[b]" becomes a bracket, a joiner and "b]". The tag then begins with the joiner and
        // matches nothing, so the bracket is kept as text, the joiner is dropped and "[b]" is
        // shown.
        if (character == '[' || character == '<') escaped += "\u2060";
    }
    return escaped;
}

std::string StripMarkup(std::string_view text) {
    // No names are passed, so icon tags vanish without leaving a placeholder.
    return EncodeUtf8(ParseMarkup(text).characters);
}

}  // namespace karvex
