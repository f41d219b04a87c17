#include "framework/core/components/sprite_atlas_late_binding.h"

#include <algorithm>

#include "engine/scene/scene_object.h"

namespace karvex::core {

KARVEX_COMPONENT(SpriteAtlasLateBinding);

void SpriteAtlasLateProvider::Describe(Fields& fields) {
    fields("Tag", _tag);
}

void SpriteAtlasLateBinding::Describe(Fields& fields) {
    fields("Providers", _providers);
}

void SpriteAtlasLateBinding::RequestAtlas(const std::string& tag, const SpriteAtlas::Callback& callback) const {
    // A slot left empty in the list, as when a provider's asset is missing from this build, is passed over rather than
    // stopping the providers after it from being asked.
    const auto provider =
        std::ranges::find_if(_providers, [&](const auto& each) { return each && each->Tag() == tag; });
    if (provider != _providers.end()) (*provider)->LoadSpriteAtlas(callback);
}

void SpriteAtlasLateBinding::OnEnable() {
    SpriteAtlas::Requested().Subscribe(this, &SpriteAtlasLateBinding::RequestAtlas);
}

void SpriteAtlasLateBinding::OnStart() {
    GetSceneObject().KeepAcrossScenes();
}

void SpriteAtlasLateBinding::OnDisable() {
    SpriteAtlas::Requested().Unsubscribe(this, &SpriteAtlasLateBinding::RequestAtlas);
}

}  // namespace karvex::core
