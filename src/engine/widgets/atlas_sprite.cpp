/*
 * Requests an atlas when enabled and, once it arrives, puts one of its pictures on the image of
 * the same object. Show sets _shown only on success, so enabling again repeats the request until
 * then.
 */
#include "engine/widgets/atlas_sprite.h"

#include "base/guard.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"

namespace karvex {

KARVEX_COMPONENT(AtlasSprite);

void AtlasSprite::Describe(Fields& fields) {
    fields("atlas", _atlas);
    fields("sprite", _sprite);
}

void AtlasSprite::OnEnable() {
    if (_shown || _atlas.empty() || _sprite.empty()) return;
    SpriteAtlas::Request(_atlas, Guard(this, &AtlasSprite::Show));
}

void AtlasSprite::Show(const Ref<SpriteAtlas>& atlas) {
    if (!atlas) return;
    const Ref<Texture> texture = atlas->Find(_sprite);
    const Ref<Image> image = GetComponent<Image>();
    if (!texture || !image) return;
    // The picture brings its own colours: the image's stand-in colour and gradient give way to it.
    Color white = Color::White;
    // Only the alpha is carried over, so a half-transparent image stays half-transparent.
    white.a = image->GetColor().a;
    image->SetGradient(std::nullopt);
    image->SetColor(white);
    image->SetTexture(texture);
    _shown = true;
}

}  // namespace karvex
