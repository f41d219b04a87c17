/*
 * Finds atlases by tag and pictures by name; a tag that does not load is passed, with its
 * callback, to the listeners of one shared signal.
 */
#include "engine/render/sprite_atlas.h"

#include "engine/content/resources.h"
#include "engine/render/texture.h"
#include "engine/scene/global.h"

namespace karvex {

KARVEX_ASSET(SpriteAtlas);

namespace {

Global<Signal<const std::string&, const SpriteAtlas::Callback&>> requested;

}  // namespace

// A shipped atlas reaches the callback before this returns; otherwise a listener has to call it.
void SpriteAtlas::Request(const std::string& tag, const Callback& callback) {
    if (const Ref<SpriteAtlas> shipped = Resources::Load<SpriteAtlas>(tag)) {
        callback(shipped);
    } else {
        Requested()(tag, callback);
    }
}

Signal<const std::string&, const SpriteAtlas::Callback&>& SpriteAtlas::Requested() {
    return *requested;
}

void SpriteAtlas::Describe(Fields& fields) {
    fields("sprites", _sprites);
}

Ref<Texture> SpriteAtlas::Find(const std::string& name) const {
    const auto sprite = _sprites.find(name);
    return sprite == _sprites.end() ? nullptr : sprite->second;
}

}  // namespace karvex
