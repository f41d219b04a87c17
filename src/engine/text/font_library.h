#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"

namespace karvex {

class GlyphAtlas;

/// One glyph of one loaded face.
struct GlyphId {
    std::uint16_t face = 0;
    std::uint16_t index = 0;

    bool operator==(const GlyphId&) const = default;
};

/// A glyph placed by the shaper. Lengths are fractions of the font size.
struct ShapedGlyph {
    GlyphId id;
    std::uint32_t character = 0;  ///< Index of the character it came from.
    float advance = 0;
    Vector2 offset;
};

/// A glyph's picture in the atlas. Lengths are pixels from the pen, y up.
struct GlyphPicture {
    Vector2 min;
    Vector2 max;
    Vector2 uvAtMin;
    Vector2 uvAtMax;

    bool IsEmpty() const { return min.x == max.x; }
};

/// Finds the system's fonts, shapes text with them and keeps their glyphs in one atlas.
class FontLibrary {
public:
    /// An icon's square starts this fraction of its size below the baseline.
    static constexpr float IconDescent = 0.125f;
    /// Larger glyphs are drawn at this size and stretched.
    static constexpr float LargestPixelSize = 256;

    FontLibrary();
    ~FontLibrary();

    /// The running engine's library.
    static FontLibrary& Instance();

    /// The face for a font pattern such as "Roboto Condensed:bold". A missing family is logged and substituted.
    std::uint16_t Face(const std::string& pattern, bool bold = false, bool italic = false);

    /// Adds the face held in the bytes of a font file, which `Face` then answers for its family name before any
    /// installed font. Adding the same bytes again answers the same face; bytes that are no font answer nothing.
    std::optional<std::uint16_t> AddFace(std::shared_ptr<const std::string> bytes);

    /// The family name that a face gives itself.
    std::string FamilyOf(std::uint16_t face) const;

    /// `preferred` when it has the character, else the closest installed face that does.
    std::uint16_t FaceFor(char32_t character, std::uint16_t preferred);

    /// Appends the glyphs of `text`, which is already in left-to-right visual order.
    void Shape(std::uint16_t face, std::u32string_view text, std::uint32_t firstCharacter,
               std::vector<ShapedGlyph>& glyphs);

    /// A glyph of the icon font, by its name there.
    std::optional<GlyphId> Icon(const std::string& name);

    /// A glyph made from the text of an `IconPath`; nothing when that is malformed.
    std::optional<GlyphId> PathIcon(const std::string& path);

    /// Draws the glyph into the atlas on first use, grown by `outline` pixels. May start a new atlas generation.
    GlyphPicture Picture(GlyphId glyph, float pixelSize, float outline = 0);

    GlyphAtlas& Atlas();

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace karvex
