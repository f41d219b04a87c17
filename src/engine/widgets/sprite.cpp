/*
 * Turns a name or a held texture into a picture that can be drawn. Resolve and Exists both rest on
 * Find, which asks the current theme for an alias and otherwise takes the name itself as an icon
 * or a resource. Only Resolve logs a name that leads nowhere.
 */
#include "engine/widgets/sprite.h"

#include "base/log.h"
#include "engine/content/resources.h"
#include "engine/render/texture.h"
#include "engine/widgets/theme.h"

namespace karvex {
namespace {

constexpr const char* PlaceholderIcon = "image-broken-variant";

bool ReadSprite(Sprite& value, const JsonValue& json) {
    if (json.IsString()) value = json.AsString();
    return json.IsString();
}

JsonValue WriteSprite(const Sprite& value) {
    return value.Name();
}

}  // namespace

bool Sprite::Exists(const std::string& name) {
    return Find(name).has_value();
}

std::optional<SpritePicture> Sprite::Find(const std::string& name) {
    const SpriteAlias* alias = Theme::Current().FindSprite(name);
    SpritePicture picture;
    if (alias) picture.color = Theme::ColorNamed(alias->color);
    if (alias && !alias->path.empty()) {
        picture.icon = FontLibrary::Instance().PathIcon(alias->path);
        picture.iconAspect = alias->aspect;
    } else {
        picture.icon = FontLibrary::Instance().Icon(alias ? alias->icon : name);
    }
    // The texture is a fallback, loaded only when no icon was found: the alias's own one, or
    // without an alias the resource of the same name.
    if (!picture.icon) picture.texture = Resources::Load<Texture>(alias ? alias->texture : name);
    return picture.icon || picture.texture ? std::optional(picture) : std::nullopt;
}

SpritePicture Sprite::Resolve() const {
    // A sprite without a name is its texture, and an empty one is no error here.
    if (_name.empty()) return {.icon = {}, .texture = _texture};
    if (const auto picture = Find(_name)) return *picture;
    Log::Error("There is no sprite, icon or picture named \"{}\"", _name);
    return {.icon = FontLibrary::Instance().Icon(PlaceholderIcon), .texture = {}, .color = Color::Magenta};
}

const FieldType& FieldTraits<Sprite>::Type() {
    static constexpr ValueFieldType<Sprite> type(&ReadSprite, &WriteSprite);
    return type;
}

}  // namespace karvex
