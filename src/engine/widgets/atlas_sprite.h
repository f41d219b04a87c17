#pragma once

#include <string>

#include "base/ref.h"
#include "engine/scene/component.h"

namespace karvex {

class Image;
class SpriteAtlas;

/// Shows one picture of an atlas on its object's image. An atlas that does not ship with the game is asked for by its
/// tag, and the picture appears once someone supplies it; until then the image keeps what it had. The picture shows in
/// its own colours.
class AtlasSprite final : public Component {
public:
    void Describe(Fields& fields) override;

    const std::string& AtlasTag() const { return _atlas; }
    const std::string& SpriteName() const { return _sprite; }
    /// Whether the atlas came and held the picture.
    bool IsShown() const { return _shown; }

private:
    void OnEnable() override;
    void Show(const Ref<SpriteAtlas>& atlas);

    std::string _atlas;
    std::string _sprite;
    bool _shown = false;
};

}  // namespace karvex
