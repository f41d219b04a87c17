#pragma once

#include <optional>
#include <string>

#include "base/field_type.h"
#include "base/ref.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/text/font_library.h"

namespace karvex {

class Texture;

/// What a sprite turned out to be: an icon or a texture.
struct SpritePicture {
    std::optional<GlyphId> icon;
    Ref<Texture> texture;
    Color color = Color::White;
    float iconAspect = 1;
};

/// A picture for an image, held by value: a texture, or a name, which is looked up among the theme's sprites, the icon
/// font and the resources, in that order. In content it is the name.
class Sprite {
public:
    Sprite() = default;
    Sprite(std::string name) : _name(std::move(name)) {}
    Sprite(const char* name) : _name(name) {}
    Sprite(const Ref<Texture>& texture) : _texture(texture) {}

    static bool Exists(const std::string& name);
    static std::optional<SpritePicture> Find(const std::string& name);

    const std::string& Name() const { return _name; }
    explicit operator bool() const { return !_name.empty() || _texture; }
    bool operator==(const Sprite&) const = default;

    /// A name that stands for nothing is logged and gives a placeholder.
    SpritePicture Resolve() const;

private:
    std::string _name;
    Ref<Texture> _texture;
};

KARVEX_FIELD_TYPE(Sprite);

}  // namespace karvex
