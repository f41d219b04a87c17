/*
 * Draws text in the world as a mesh of letter quads that turns to face the camera. The letters are
 * laid out with the same text code that widgets use, then cached until a setting or the glyph
 * atlas changes. One texture mirrors the atlas, and the default material, shared by all texts,
 * points to it. Building letters can add glyphs to the atlas, so the texture is brought up to date
 * after the mesh and before drawing.
 */
#include "engine/render/world_text.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/shaped_text.h"
#include "engine/widgets/drawing/text_mesh.h"
#include "engine/widgets/drawing/widget_mesh.h"

namespace karvex {

KARVEX_COMPONENT(WorldText);

namespace {

// One byte a pixel and as large as the atlas, so that its rows can be copied over unchanged.
struct AtlasPicture {
    Texture texture{GlyphAtlas::Size, GlyphAtlas::Size, TextureFormat::Alpha};
};

Global<AtlasPicture> atlasPicture;

/// Blended and unlit, so that the letters keep their colour in any light.
struct TextMaterial {
    TextMaterial() : material(Shader::Find("UnlitAlpha")) {
        material.SetName("WorldText");
        // The texture object stays the same for good, so the material sees later glyphs without
        // being set again.
        material.SetMainTexture(&GlyphAtlasTexture());
    }
    Material material;
};

Global<TextMaterial> textMaterial;

}  // namespace

// Copies only the rows changed since the last call; with none, it just returns the texture.
Texture& GlyphAtlasTexture() {
    GlyphAtlas& atlas = FontLibrary::Instance().Atlas();
    Texture& texture = atlasPicture->texture;
    const auto [first, end] = atlas.TakeChangedRows();
    if (first < end) {
        texture.SetRows(first, atlas.Pixels().subspan(static_cast<std::size_t>(first) * GlyphAtlas::Size,
                                                      static_cast<std::size_t>(end - first) * GlyphAtlas::Size));
    }
    return texture;
}

// What the cached letters were built from. A new setting that affects them must be added here and,
// in the same order, to the list in Letters, or a change to it would not rebuild them.
struct WorldText::Built {
    std::string text;
    std::string font;
    float size = 0;
    Color color;
    float outline = 0;
    Color outlineColor;
    float resolution = 0;
    int atlasGeneration = -1;

    bool operator==(const Built&) const = default;
};

WorldText::WorldText() {
    castShadows = false;
    receiveShadows = false;
}

WorldText::~WorldText() = default;

void WorldText::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields("text", _text);
    fields("font", font);
    fields("size", size);
    fields("color", color);
    fields("outline", outline);
    fields("outlineColor", outlineColor);
    fields("resolution", resolution);
}

void WorldText::SetText(std::string_view text) {
    _text = std::string(text);
}

Material& WorldText::DefaultMaterial() const {
    return textMaterial->material;
}

const Mesh& WorldText::Letters() const {
    FontLibrary& fonts = FontLibrary::Instance();
    Built wanted{_text, font, size, color, outline, outlineColor, resolution, fonts.Atlas().Generation()};
    if (_built && *_built == wanted) return _letters;
    // Drawing the glyphs may fill the atlas and start it over, which spoils the letters placed before: once more then.
    for (int round = 0; round < 2; ++round) {
        // Noted before building, so that a restart during it shows as a difference. If the second
        // round restarts the atlas too, the older number is stored and the next call builds again.
        wanted.atlasGeneration = fonts.Atlas().Generation();
        BuildLetters();
        if (fonts.Atlas().Generation() == wanted.atlasGeneration) break;
    }
    _letters.Apply();
    _built = std::make_unique<Built>(std::move(wanted));
    return _letters;
}

// Empty text or a size of 0 or less leaves an empty mesh. The resolution is the number of font
// pixels to the text's size: size 2 at 64 makes a pixel 0.03125 units. Its lower bound of 1
// prevents a division by zero.
void WorldText::BuildLetters() const {
    _letters.Clear();
    if (_text.empty() || size <= 0) return;
    // The letters are set as a label sets them, with world units for canvas units, and centred on the object.
    const float pixel = size / std::clamp(resolution, 1.0F, FontLibrary::LargestPixelSize);
    const ShapedText shaped(PlainText(_text), {.font = font, .size = size}, FontLibrary::Instance());
    const TextBlock block = shaped.Wrap(size);
    const Rect area{-block.size.x / 2, -block.size.y / 2, block.size.x, block.size.y};
    WidgetMesh flat;
    // The outline goes into the mesh first, so that the letters are drawn over it.
    if (outline > 0)
        AddText(flat, shaped, block, nullptr, area, {}, {.color = outlineColor, .outline = outline}, pixel);
    AddText(flat, shaped, block, nullptr, area, {}, {.color = color}, pixel);
    for (const WidgetVertex& vertex : flat.vertices) {
        Color shade = vertex.color.ToColor();
        // Mesh vertices have no coverage of their own, so it is folded into the opacity.
        shade.a *= vertex.coverage;
        _letters.vertices.push_back({Vector3::From(vertex.position), Vector3::Back, vertex.uv, Color32::From(shade)});
    }
    _letters.indices = flat.indices;
}

Bounds WorldText::WorldBounds() const {
    // Any turn of the letters stays within the sphere about the object's place that holds them.
    const Vector3 scale = GetTransform().LossyScale();
    // A mirrored object has a negative scale, hence the absolute values.
    const float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    const Bounds& letters = Letters().GetBounds();
    // The distance to the centre plus the half diagonal reaches the farthest corner. Extents of
    // (3, 4, 0) about the origin give 5, and a largest scale of 2 makes that 10.
    const float reach = letters.extents.Length() + letters.center.Length();
    return {GetTransform().Position(), Vector3::One * (reach * largest)};
}

// Takes the camera's rotation in place of the object's own, so the letters face whoever looks.
Geometry WorldText::GetGeometry(const Camera& camera) {
    const Mesh& letters = Letters();
    // Comes after Letters, which may have just drawn new glyphs into the atlas.
    GlyphAtlasTexture();
    const Transform& place = GetTransform();
    return {&letters, Matrix4::Compose(place.Position(), camera.GetTransform().Rotation(), place.LossyScale())};
}

}  // namespace karvex
