#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/text/font_library.h"

namespace karvex {

/// What markup says about one character.
struct CharacterStyle {
    std::optional<Color> color;
    std::optional<GlyphId> icon;  ///< Drawn in place of the character.
    float size = 0;               ///< A font size of its own, or 0.
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool underline = false;
};

/// Characters, and beside each its style.
struct StyledText {
    std::u32string characters;
    std::vector<CharacterStyle> styles;
};

/// An icon set into a line of text.
struct InlineIcon {
    GlyphId glyph;
    std::optional<Color> color;
};

/// Gives meaning to the names used in `<color=name>` and `[icon=name]`. Either may be empty.
struct MarkupNames {
    std::function<std::optional<Color>(std::string_view)> color;
    std::function<std::optional<InlineIcon>(std::string_view)> icon;
};

/// Reads `[rrggbb]`, `[rrggbbaa]`, `[-]`, `[b]`, `[i]`, `[s]`, `[u]`, `[icon=name]`, `<color=...>`, `<size=N>`, `<b>`,
/// `<i>`, `<s>`, `<u>` and their closing forms. Anything else in brackets is ordinary text.
StyledText ParseMarkup(std::string_view text, const MarkupNames& names = {});
/// The same into `into`, whose storage is kept: a text that changes often is read again without allocating.
void ParseMarkup(std::string_view text, const MarkupNames& names, StyledText& into);

/// The text with no tag interpreted.
StyledText PlainText(std::string_view text);
void PlainText(std::string_view text, StyledText& into);

/// The text written so that markup shows it as it stands, for what players wrote: every bracket that could open a
/// tag is followed by a word joiner (U+2060), which both readers leave out.
std::string EscapeMarkup(std::string_view text);

/// The text without its tags.
std::string StripMarkup(std::string_view text);

}  // namespace karvex
