#pragma once

#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/component.h"

namespace karvex::core {

/// Knows how to load one atlas that does not ship with the game.
class SpriteAtlasLateProvider : public Asset {
public:
    void Describe(Fields& fields) override;

    const std::string& Tag() const { return _tag; }
    /// Calls back with the atlas, or never.
    virtual void LoadSpriteAtlas(SpriteAtlas::Callback callback) = 0;
    virtual void Unload() = 0;

private:
    std::string _tag;
};

/// While enabled, answers the engine's requests for atlases from the first provider that has the tag.
class SpriteAtlasLateBinding : public Component {
public:
    void Describe(Fields& fields) override;

    void RequestAtlas(const std::string& tag, const SpriteAtlas::Callback& callback) const;

private:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

    std::vector<Ref<SpriteAtlasLateProvider>> _providers;
};

}  // namespace karvex::core
