/*
 * Turns font patterns, font files in memory and icons into numbered faces and glyphs, and glyphs
 * into pictures in one shared atlas. A text typically goes from `Face` to `FaceFor` for characters
 * that the face lacks, then through `Shape` to `Picture`. Fontconfig chooses installed fonts,
 * HarfBuzz places the glyphs and FreeType draws them. Nearly every answer is remembered in
 * `State`, failures included, so costly searches are not repeated. Faces are only ever appended,
 * so a face number stays valid as long as the library; pictures do not, since a full atlas is
 * cleared.
 */
#include "engine/text/font_library.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <unordered_map>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H
#include FT_SYNTHESIS_H
#include <hb.h>

#include "base/errors.h"
#include "base/log.h"
#include "engine/scene/global.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/icon_path.h"

namespace karvex {
namespace {

/// Stands for the face of the icons that are made from paths.
constexpr std::uint16_t PathFace = 0xFFFF;
// `Icon` requests this through `Face` like any other pattern, so a missing icon font is logged and
// substituted, and names are then looked up in the substitute.
constexpr const char* IconFont = "Material Design Icons:fontformat=TrueType";
// Fontconfig reads the commas as a list of families in order of preference.
constexpr const char* FallbackFamilies = "Noto Sans,Noto Sans Arabic,Noto Sans CJK SC,Noto Sans Symbols2";

// Makes a deleter out of a C release function at compile time, so an `Owned` pointer stores no
// function pointer. A `unique_ptr` does not call its deleter for null.
template <auto Release>
struct Releaser {
    void operator()(auto* resource) const { Release(resource); }
};

template <class T, auto Release>
using Owned = std::unique_ptr<T, Releaser<Release>>;
using Pattern = Owned<FcPattern, FcPatternDestroy>;

// One font opened twice: by FreeType for drawing and by HarfBuzz for shaping. `fallbacks` lists
// the faces that already helped out with characters this one lacks.
struct LoadedFace {
    Owned<FT_FaceRec_, FT_Done_Face> outlines;
    Owned<hb_font_t, hb_font_destroy> shaper;
    std::vector<std::uint16_t> fallbacks;
    /// The file's bytes, for a face read from memory; both readers point into them.
    std::shared_ptr<const std::string> bytes;
    /// Drawn thicker, standing in for the bold that its family lacks.
    bool emboldened = false;
};

std::string Lowered(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Text that cannot be parsed gives an empty pattern, which the matching later fills with defaults.
Pattern ParsePattern(const std::string& text) {
    Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>(text.c_str())));
    return pattern ? std::move(pattern) : Pattern(FcPatternCreate());
}

// The text belongs to the pattern, so it is copied before the pattern can go. A null pattern or a
// missing property gives an empty string.
std::string TextOf(FcPattern* pattern, const char* property) {
    FcChar8* text = nullptr;
    const bool found = pattern && FcPatternGetString(pattern, property, 0, &text) == FcResultMatch;
    return found ? reinterpret_cast<const char*>(text) : "";
}

// Adding alone would append a second value behind the old one, and reading value 0 would still
// find the old one.
void Replace(FcPattern* pattern, const char* property, int value) {
    FcPatternDel(pattern, property);
    FcPatternAddInteger(pattern, property, value);
}

// Fontconfig expects both substitutions before a match. They change the pattern passed in, so a
// caller that needs the family as requested must read it beforehand.
Pattern BestMatch(FcPattern* pattern) {
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    return Pattern(FcFontMatch(nullptr, pattern, &result));
}

// The font holds a reference to its face and the face one to its blob, so both live on after the
// local owners let go here.
Owned<hb_font_t, hb_font_destroy> OpenShaper(const std::string& file, int index) {
    const Owned<hb_blob_t, hb_blob_destroy> blob(hb_blob_create_from_file(file.c_str()));
    const Owned<hb_face_t, hb_face_destroy> face(hb_face_create(blob.get(), static_cast<unsigned>(index)));
    return Owned<hb_font_t, hb_font_destroy>(hb_font_create(face.get()));
}

/// The font catalogue is read once for the process, and released when that ends.
struct FontCatalogue {
    FontCatalogue() { FcInit(); }
    ~FontCatalogue() { FcFini(); }
};

Global<FontLibrary> library;

}  // namespace

struct FontLibrary::State {
    // Declared first and so destroyed last: the faces must be released before the FreeType library
    // that made them.
    Owned<FT_LibraryRec_, FT_Done_FreeType> freeType;
    Owned<hb_buffer_t, hb_buffer_destroy> buffer{hb_buffer_create()};
    std::vector<LoadedFace> faces;
    // Different patterns often lead to the same file; they share one face through this map.
    std::map<std::pair<std::string, int>, std::uint16_t> facesByFile;
    // The transparent comparison lets `Face` search with a `string_view` in place of the string.
    std::map<std::tuple<std::string, bool, bool>, std::uint16_t, std::less<>> facesByPattern;
    // Keyed by the character and the preferred face, as the same character may need a different
    // substitute beside a bold face.
    std::map<std::pair<char32_t, std::uint16_t>, std::uint16_t> facesByCharacter;
    // Keyed by the address of the string. The face shares ownership of it, so the address cannot
    // be reused for other bytes meanwhile.
    std::map<const std::string*, std::uint16_t> facesByBytes;
    /// An added face that is not bold, and the copy of it that is drawn bold.
    std::map<std::uint16_t, std::uint16_t> emboldenedFaces;
    /// Faces read from memory, by their family name in lower case.
    std::multimap<std::string, std::uint16_t> addedFamilies;
    // Holds icon names and path texts alike. An entry without a glyph remembers that the lookup
    // failed.
    std::unordered_map<std::string, std::optional<GlyphId>> icons;
    std::unordered_map<std::uint64_t, GlyphPicture> pictures;
    std::vector<IconPath> paths;
    GlyphAtlas atlas;

    // FreeType answers index 0, the missing glyph, for a character that the face does not map.
    bool Has(std::uint16_t face, char32_t character) const {
        return FT_Get_Char_Index(faces[face].outlines.get(), character) != 0;
    }

    std::uint16_t Open(FcPattern* match);
    /// The added face of the family whose style comes closest, if any.
    std::optional<std::uint16_t> FindAdded(const std::string& family, bool bold, bool italic) const;
    std::uint16_t FindFallback(char32_t character, std::uint16_t preferred);
    /// A copy of an added face that draws its glyphs bold, made on first use.
    std::uint16_t Emboldened(std::uint16_t face);
    /// These two answer an outline that the caller owns, or null.
    FT_Glyph LoadOutline(GlyphId id, float pixelSize);
    FT_Glyph TraceOutline(const IconPath& path, float pixelSize);
    Owned<FT_GlyphRec_, FT_Done_Glyph> Rasterise(GlyphId id, float pixelSize, float outline);
    GlyphPicture Pack(const FT_BitmapGlyphRec& glyph);
};

// Answers the face for the matched file, opening it on first use. A null match has an empty file
// name and takes the same way as an unreadable file.
std::uint16_t FontLibrary::State::Open(FcPattern* match) {
    const std::string file = TextOf(match, FC_FILE);
    int index = 0;
    if (match) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
    }
    if (const auto known = facesByFile.find({file, index}); known != facesByFile.end()) {
        return known->second;
    }
    FT_Face outlines = nullptr;
    if (FT_New_Face(freeType.get(), file.c_str(), index, &outlines) != 0) {
        // Face 0 is the last resort, so a failure is fatal only while there is no face yet. Later
        // ones are stored as 0, which also keeps the error from being logged again for that file.
        if (faces.empty()) {
            throw IoError("No font can be read (tried \"" + file + "\")");
        }
        Log::Error("The font \"{}\" cannot be read", file);
        return facesByFile[{file, index}] = 0;
    }
    faces.push_back({Owned<FT_FaceRec_, FT_Done_Face>(outlines), OpenShaper(file, index), {}});
    return facesByFile[{file, index}] = static_cast<std::uint16_t>(faces.size() - 1);
}

std::optional<std::uint16_t> FontLibrary::State::FindAdded(const std::string& family, bool bold, bool italic) const {
    std::optional<std::uint16_t> best;
    // Scores run from 0 to 2, so any face of the family beats this start. For bold upright, a
    // regular face and a bold italic one both score 1, and the one added first wins.
    int bestScore = -1;
    const auto [first, last] = addedFamilies.equal_range(Lowered(family));
    for (auto entry = first; entry != last; ++entry) {
        const std::uint16_t face = entry->second;
        const FT_Long style = faces[face].outlines->style_flags;
        const int score =
            (((style & FT_STYLE_FLAG_BOLD) != 0) == bold) + (((style & FT_STYLE_FLAG_ITALIC) != 0) == italic);
        if (score > bestScore) {
            best = face;
            bestScore = score;
        }
    }
    return best;
}

std::uint16_t FontLibrary::State::Emboldened(std::uint16_t face) {
    if (const auto known = emboldenedFaces.find(face); known != emboldenedFaces.end()) return known->second;
    // A copy of the pointer, not a reference into `faces`, since the `push_back` below may move
    // the elements.
    const std::shared_ptr<const std::string> bytes = faces[face].bytes;
    FT_Face outlines = nullptr;
    if (!bytes || FT_New_Memory_Face(freeType.get(), reinterpret_cast<const FT_Byte*>(bytes->data()),
                                     static_cast<FT_Long>(bytes->size()), 0, &outlines) != 0) {
        // When no copy can be made, the plain face is remembered as its own bold.
        return emboldenedFaces[face] = face;
    }
    // `FindFallback` reads this flag, so characters missing from the copy are also taken from a
    // bold font.
    outlines->style_flags |= FT_STYLE_FLAG_BOLD;
    const Owned<hb_blob_t, hb_blob_destroy> blob(
        hb_blob_create(bytes->data(), static_cast<unsigned>(bytes->size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr));
    const Owned<hb_face_t, hb_face_destroy> shaperFace(hb_face_create(blob.get(), 0));
    // The copy gets a face number of its own, which keeps its pictures apart from the plain ones
    // in the cache.
    faces.push_back({Owned<FT_FaceRec_, FT_Done_Face>(outlines),
                     Owned<hb_font_t, hb_font_destroy>(hb_font_create(shaperFace.get())),
                     {},
                     bytes,
                     true});
    return emboldenedFaces[face] = static_cast<std::uint16_t>(faces.size() - 1);
}

// Tries the faces that helped this one before, then asks Fontconfig. A new face is listed only if
// none of those had the character, so the list holds no duplicates.
std::uint16_t FontLibrary::State::FindFallback(char32_t character, std::uint16_t preferred) {
    for (const std::uint16_t face : faces[preferred].fallbacks) {
        if (Has(face, character)) {
            return face;
        }
    }
    const Pattern pattern = ParsePattern(FallbackFamilies);
    const Owned<FcCharSet, FcCharSetDestroy> wanted(FcCharSetCreate());
    // The wanted character steers the match but does not guarantee it, hence the `Has` check on
    // the face that comes back.
    FcCharSetAddChar(wanted.get(), character);
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
    // `LoadOutline` refuses embedded bitmaps, so a font with outlines is needed.
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    const bool bold = faces[preferred].outlines->style_flags & FT_STYLE_FLAG_BOLD;
    Replace(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);

    const std::uint16_t face = Open(BestMatch(pattern.get()).get());
    if (!Has(face, character)) {
        // No font found has the character; the preferred face will show its missing glyph.
        return preferred;
    }
    faces[preferred].fallbacks.push_back(face);
    return face;
}

FT_Glyph FontLibrary::State::LoadOutline(GlyphId id, float pixelSize) {
    FT_Face face = faces[id.face].outlines.get();
    FT_Glyph glyph = nullptr;
    // FreeType measures in 64ths of a point, and at 72 dpi a point is a pixel: 16.5 pixels become
    // 1056. The size is state of the face, so it is set before each load.
    if (FT_Set_Char_Size(face, 0, std::lround(pixelSize * 64), 72, 72) != 0 ||
        FT_Load_Glyph(face, id.index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) {
        return nullptr;
    }
    // Thickens the glyph in the face's slot, so it must come before `FT_Get_Glyph` copies the
    // slot. The advances that `Shape` reports are not affected.
    if (faces[id.face].emboldened) FT_GlyphSlot_Embolden(face->glyph);
    if (FT_Get_Glyph(face->glyph, &glyph) != 0) return nullptr;
    return glyph;
}

// Builds a FreeType outline from an icon's contours, so that icons are stroked and rasterised the
// same way as font glyphs.
FT_Glyph FontLibrary::State::TraceOutline(const IconPath& path, float pixelSize) {
    std::size_t pointCount = 0;
    for (const auto& contour : path.contours) pointCount += contour.size();
    FT_Glyph glyph = nullptr;
    if (FT_New_Glyph(freeType.get(), FT_GLYPH_FORMAT_OUTLINE, &glyph) != 0) return nullptr;
    FT_Outline& outline = reinterpret_cast<FT_OutlineGlyph>(glyph)->outline;
    if (FT_Outline_New(freeType.get(), pointCount, static_cast<FT_Int>(path.contours.size()), &outline) != 0) {
        FT_Done_Glyph(glyph);
        return nullptr;
    }
    // A contour inside another cuts a hole, whichever way round either was drawn.
    outline.flags |= FT_OUTLINE_EVEN_ODD_FILL;

    const float scale = pixelSize * 64 / IconPath::GridSize;
    // Icon paths have y pointing down, outlines have it pointing up from the baseline. At 32
    // pixels and a descent of 0.125, the top of the grid lands 28 pixels above the baseline and
    // its bottom 4 below.
    const float baseline = IconPath::GridSize * (1 - IconDescent);
    short next = 0;
    for (std::size_t contour = 0; contour < path.contours.size(); ++contour) {
        for (const auto& [position, isControl] : path.contours[contour]) {
            outline.points[next] = {std::lround(position.x * scale), std::lround((baseline - position.y) * scale)};
            outline.tags[next] = isControl ? FT_CURVE_TAG_CONIC : FT_CURVE_TAG_ON;
            // FreeType wants the index of each contour's last point; it is overwritten per point
            // until the last one stands.
            outline.contours[contour] = next++;
        }
    }
    return glyph;
}

Owned<FT_GlyphRec_, FT_Done_Glyph> FontLibrary::State::Rasterise(GlyphId id, float pixelSize, float outline) {
    FT_Glyph glyph = id.face == PathFace ? TraceOutline(paths[id.index], pixelSize) : LoadOutline(id, pixelSize);
    if (!glyph) return nullptr;
    // Without an outline, or if no stroker can be made, the glyph is drawn plain. Otherwise its
    // outer border replaces it, and the old glyph is freed by the last argument.
    if (FT_Stroker stroker = nullptr; outline > 0 && FT_Stroker_New(freeType.get(), &stroker) == 0) {
        FT_Stroker_Set(stroker, std::lround(outline * 64), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        FT_Glyph_StrokeBorder(&glyph, stroker, false, true);
        FT_Stroker_Done(stroker);
    }
    // Success frees the outline and puts a bitmap in its place; failure leaves the outline.
    // Ownership is therefore taken only afterwards, and covers whichever remains.
    const bool drawn = FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, true) == 0;
    Owned<FT_GlyphRec_, FT_Done_Glyph> owned(glyph);
    return drawn ? std::move(owned) : nullptr;
}

GlyphPicture FontLibrary::State::Pack(const FT_BitmapGlyphRec& glyph) {
    const glm::ivec2 size(glyph.bitmap.width, glyph.bitmap.rows);
    // Blank glyphs such as the space have no pixels and take no room in the atlas.
    if (size.x == 0 || size.y == 0) {
        return {};
    }
    auto corner = atlas.Add(size, glyph.bitmap.buffer, glyph.bitmap.pitch);
    if (!corner) {
        // The atlas is full. All remembered pictures point into it, so they are dropped together
        // with its contents before one more try.
        atlas.Clear();
        pictures.clear();
        corner = atlas.Add(size, glyph.bitmap.buffer, glyph.bitmap.pitch);
    }
    if (!corner) {
        // Too large even for an empty atlas.
        return {};
    }
    // Half a texel of the padding is included, so that edges stay soft when the glyph is scaled or turned.
    constexpr float Rim = 0.5f;
    constexpr float Texel = 1.0f / GlyphAtlas::Size;
    // Bitmap rows run downwards, so the lower edge takes the larger v. A glyph of 8 by 12 with
    // left 2 and top 10 spans (1.5, -2.5) to (10.5, 10.5).
    return {.min = Vector2{glyph.left - Rim, glyph.top - size.y - Rim},
            .max = Vector2{glyph.left + size.x + Rim, glyph.top + Rim},
            .uvAtMin = Vector2(corner->x - Rim, corner->y + size.y + Rim) * Texel,
            .uvAtMax = Vector2(corner->x + size.x + Rim, corner->y - Rim) * Texel};
}

FontLibrary::FontLibrary() : _state(std::make_unique<State>()) {
    // Shared by every library in the process, so one created later does not load the catalogue
    // again.
    static const FontCatalogue catalogue;
    FT_Library freeType = nullptr;
    if (FT_Init_FreeType(&freeType) != 0) {
        throw IoError("The font rasteriser cannot be started");
    }
    _state->freeType.reset(freeType);
}

FontLibrary::~FontLibrary() = default;

FontLibrary& FontLibrary::Instance() {
    return *library;
}

std::uint16_t FontLibrary::Face(const std::string& pattern, bool bold, bool italic) {
    // Looked up without copying the pattern, since every text asks as it is shaped.
    if (const auto known = _state->facesByPattern.find(std::tuple<std::string_view, bool, bool>(pattern, bold, italic));
        known != _state->facesByPattern.end()) {
        return known->second;
    }
    // The flags are part of the key because they override the weight and slant written in the
    // pattern.
    const std::tuple key(pattern, bold, italic);
    const Pattern request = ParsePattern(pattern);
    if (bold) {
        Replace(request.get(), FC_WEIGHT, FC_WEIGHT_BOLD);
    }
    if (italic) {
        Replace(request.get(), FC_SLANT, FC_SLANT_ITALIC);
    }
    // Read before `BestMatch`, whose substitutions add other families to the request.
    const std::string family = TextOf(request.get(), FC_FAMILY);
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(request.get(), FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(request.get(), FC_SLANT, 0, &slant);
    // Added faces go before installed ones. Weights below bold, such as semi-bold, count as not
    // bold here.
    if (const auto added = _state->FindAdded(family, weight >= FC_WEIGHT_BOLD, slant != FC_SLANT_ROMAN)) {
        // A family that came without a bold face is drawn bold from the face it has.
        const bool lacksBold = !(_state->faces[*added].outlines->style_flags & FT_STYLE_FLAG_BOLD);
        return _state->facesByPattern[key] =
                   weight >= FC_WEIGHT_BOLD && lacksBold ? _state->Emboldened(*added) : *added;
    }
    const Pattern match = BestMatch(request.get());
    if (const std::string found = TextOf(match.get(), FC_FAMILY); found != family) {
        Log::Error("The font \"{}\" is not installed; using \"{}\"", family, found);
    }
    return _state->facesByPattern[key] = _state->Open(match.get());
}

std::optional<std::uint16_t> FontLibrary::AddFace(std::shared_ptr<const std::string> bytes) {
    if (!bytes) {
        return std::nullopt;
    }
    // Recognised by address, so an equal string stored elsewhere is added as another face.
    if (const auto known = _state->facesByBytes.find(bytes.get()); known != _state->facesByBytes.end()) {
        return known->second;
    }
    FT_Face outlines = nullptr;
    if (FT_New_Memory_Face(_state->freeType.get(), reinterpret_cast<const FT_Byte*>(bytes->data()),
                           static_cast<FT_Long>(bytes->size()), 0, &outlines) != 0) {
        return std::nullopt;
    }
    Owned<FT_FaceRec_, FT_Done_Face> owned(outlines);
    // A face without outlines could not be drawn, and one without a family name could not be found
    // by `Face`.
    if (!FT_IS_SCALABLE(outlines) || !outlines->family_name) {
        return std::nullopt;
    }
    const Owned<hb_blob_t, hb_blob_destroy> blob(
        hb_blob_create(bytes->data(), static_cast<unsigned>(bytes->size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr));
    const Owned<hb_face_t, hb_face_destroy> shaperFace(hb_face_create(blob.get(), 0));
    const std::string family = Lowered(outlines->family_name);
    const auto face = static_cast<std::uint16_t>(_state->faces.size());
    _state->faces.push_back(
        {std::move(owned), Owned<hb_font_t, hb_font_destroy>(hb_font_create(shaperFace.get())), {}, bytes});
    _state->facesByBytes[bytes.get()] = face;
    _state->addedFamilies.emplace(family, face);
    // Texts that asked for the family before it arrived were given a substitute; they get the face from now on.
    std::erase_if(_state->facesByPattern, [&](const auto& entry) {
        // The key holds the whole pattern, so its family is parsed out first. This also drops an
        // emboldened answer, so a true bold file added later takes over.
        return Lowered(TextOf(ParsePattern(std::get<0>(entry.first)).get(), FC_FAMILY)) == family;
    });
    return face;
}

std::string FontLibrary::FamilyOf(std::uint16_t face) const {
    const char* name = face < _state->faces.size() ? _state->faces[face].outlines->family_name : nullptr;
    return name ? name : "";
}

std::uint16_t FontLibrary::FaceFor(char32_t character, std::uint16_t preferred) {
    // Spaces and control characters are not worth a search for another font.
    if (character <= U' ' || _state->Has(preferred, character)) {
        return preferred;
    }
    const auto [entry, isNew] = _state->facesByCharacter.try_emplace({character, preferred}, preferred);
    if (isNew) {
        // An unsuccessful search stores the preferred face, so each pair of character and face is
        // searched once.
        entry->second = _state->FindFallback(character, preferred);
    }
    return entry->second;
}

void FontLibrary::Shape(std::uint16_t face, std::u32string_view text, std::uint32_t firstCharacter,
                        std::vector<ShapedGlyph>& glyphs) {
    hb_buffer_t* buffer = _state->buffer.get();
    hb_buffer_clear_contents(buffer);
    // Each character's index in `text` becomes its cluster, from which `character` is worked out
    // below.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()), static_cast<int>(text.size()), 0,
                        -1);
    hb_buffer_guess_segment_properties(buffer);
    if (hb_buffer_get_direction(buffer) == HB_DIRECTION_RTL) {
        // Right-to-left text arrives joined and reordered; doing either again would undo it.
        hb_buffer_set_script(buffer, HB_SCRIPT_COMMON);
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    }
    // A ligature would merge characters such as "fi" into one glyph, leaving the second without a
    // glyph of its own.
    const hb_feature_t noLigatures{HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
    hb_shape(_state->faces[face].shaper.get(), buffer, &noLigatures, 1);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    // HarfBuzz answers in font units by default. An advance of 1024 with 2048 units per em becomes
    // 0.5, or 12 pixels at size 24.
    const float unit = 1.0f / std::max<float>(_state->faces[face].outlines->units_per_EM, 1);
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, `codepoint` holds the glyph's index in the face, no longer the character.
        glyphs.push_back({.id = {face, static_cast<std::uint16_t>(infos[i].codepoint)},
                          .character = firstCharacter + infos[i].cluster,
                          .advance = static_cast<float>(positions[i].x_advance) * unit,
                          .offset = {positions[i].x_offset * unit, positions[i].y_offset * unit}});
    }
}

std::optional<GlyphId> FontLibrary::Icon(const std::string& name) {
    const auto [entry, isNew] = _state->icons.try_emplace(name);
    if (isNew) {
        const std::uint16_t face = Face(IconFont);
        // Index 0 means that the font has no glyph of this name, and the entry stays empty.
        if (const FT_UInt index = FT_Get_Name_Index(_state->faces[face].outlines.get(), name.c_str())) {
            entry->second = GlyphId{face, static_cast<std::uint16_t>(index)};
        }
    }
    return entry->second;
}

std::optional<GlyphId> FontLibrary::PathIcon(const std::string& path) {
    const auto [entry, isNew] = _state->icons.try_emplace(path);
    // Parsed only on first sight; a malformed text keeps its empty entry and is not parsed again.
    if (auto parsed = isNew ? IconPath::Parse(path) : std::nullopt) {
        // The index is taken before the path is appended, so it is the place the path will have.
        entry->second = GlyphId{PathFace, static_cast<std::uint16_t>(_state->paths.size())};
        _state->paths.push_back(std::move(*parsed));
    }
    return entry->second;
}

GlyphPicture FontLibrary::Picture(GlyphId glyph, float pixelSize, float outline) {
    // Written as a negation so that a size that is not a number is turned away too.
    if (!(pixelSize >= 1)) {
        return {};
    }
    // Sizes are rounded, coarsely when large, so that fitted and animated sizes share their pictures.
    const float step = pixelSize > 64 ? 8 : 0.5f;
    // Size 20.3 is drawn at 20.5 and left so. Size 100 is drawn at 104 and shrunk by about 0.96,
    // while 300 is drawn at 256 and enlarged by about 1.17.
    const float drawnSize = std::min(std::round(pixelSize / step) * step, LargestPixelSize);
    const float stretch = pixelSize > 64 ? pixelSize / drawnSize : 1;
    // Divided by the stretch that is applied to the picture later, then rounded up to half pixels:
    // an outline of 3 at size 300 gives 2.56 and is drawn as 3.
    const float drawnOutline = std::ceil(std::clamp(outline / stretch, 0.0f, 32.0f) * 2) / 2;
    // Face, glyph, size and outline take 16 bits each. Both lengths are multiples of a half, so
    // doubling makes them whole, at most 512 and 64.
    const std::uint64_t key = std::uint64_t{glyph.face} << 48 | std::uint64_t{glyph.index} << 32 |
                              static_cast<std::uint64_t>(drawnSize * 2) << 16 |
                              static_cast<std::uint64_t>(drawnOutline * 2);
    auto known = _state->pictures.find(key);
    if (known == _state->pictures.end()) {
        const auto bitmap = _state->Rasterise(glyph, drawnSize, drawnOutline);
        const GlyphPicture packed =
            bitmap ? _state->Pack(*reinterpret_cast<FT_BitmapGlyph>(bitmap.get())) : GlyphPicture{};
        // Inserted only after packing, since `Pack` may have emptied the map.
        known = _state->pictures.emplace(key, packed).first;
    }
    // A copy is stretched, as other sizes share the stored picture. The atlas coordinates stay as
    // they are.
    GlyphPicture picture = known->second;
    picture.min *= stretch;
    picture.max *= stretch;
    return picture;
}

GlyphAtlas& FontLibrary::Atlas() {
    return _state->atlas;
}

}  // namespace karvex
