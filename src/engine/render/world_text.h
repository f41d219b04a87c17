#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace karvex {

class ShapedText;
class Texture;

/// The font library's glyph atlas as a texture, brought up to date with every glyph drawn into the atlas so far.
/// Widgets and world texts draw their letters from it.
Texture& GlyphAtlasTexture();

/// A line of text in the scene: drawn at its object's place, turned to face each camera that sees it, hidden by what
/// stands in front of it and blended over what lies behind. Its size is the font's height in world units.
class WorldText : public Renderer {
public:
    WorldText();
    ~WorldText() override;

    void Describe(Fields& fields) override;

    const std::string& Text() const { return _text; }
    void SetText(std::string_view text);

    Bounds WorldBounds() const override;
    Geometry GetGeometry(const Camera& camera) override;

    /// The letters' triangles about the object's place, in world units, before any turn or scale.
    const Mesh& Letters() const;

    std::string font = "Roboto";
    float size = 0.25F;
    Color color = Color::White;
    /// In world units; 0 draws none.
    float outline = 0;
    Color outlineColor = Color::Black;
    /// How many pixels of the atlas a letter's height takes: more is sharper from close by.
    float resolution = 64;

private:
    Material& DefaultMaterial() const override;
    void BuildLetters() const;

    std::string _text;
    mutable Mesh _letters;
    /// What the letters were last built from.
    struct Built;
    mutable std::unique_ptr<Built> _built;
};

}  // namespace karvex
