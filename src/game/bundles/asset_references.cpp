/*
 * Connects the bundle types to the running game: it lists their fields and turns a bundle name
 * plus an asset name into an object through `App::Bundles()`. Both lookups get the bundle first
 * and pass it on to `LoadAsset`.
 */
#include "game/bundles/asset_references.h"

#include <exception>

#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"

namespace karvex::bundles {

void SceneObjectBundle::Describe(Fields& fields) {
    fields("name", name);
    fields("bundleName", bundleName);
}

KARVEX_ASSET(SpritesBundle);
KARVEX_ASSET(BundlingAssets);

void SpritesBundle::Describe(Fields& fields) {
    fields("bundleName", bundleName);
    fields("sprites", sprites);
}

void BundlingAssets::Describe(Fields& fields) {
    fields("bundleName", bundleName);
    fields("assets", assets);
}

Ref<SceneObject> SceneObjectBundle::GetSceneObjectNonEditor() const {
    // An empty name is answered before the manager is called, so an unset reference requests no
    // bundle.
    return name.empty() ? nullptr : App::Bundles().LoadAsset<SceneObject>(name, App::Bundles().GetBundle(bundleName));
}

IBundle* SpritesBundleGetter::GetBundle(std::string_view bundleName) {
    return App::Bundles().GetBundle(bundleName);
}

Ref<Texture> SpritesBundleGetter::GetSpriteFromBundle(std::string_view bundleName, std::string_view resourceName) {
    try {
        // `GetBundle` runs inside the `try` as well, so an exception from finding the bundle also
        // ends as null.
        return App::Bundles().LoadAsset<Texture>(resourceName, GetBundle(bundleName));
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace karvex::bundles
