#pragma once

#include <string>
#include <string_view>

#include "base/fields.h"
#include "base/ref.h"

namespace karvex {
class SceneObject;
class Texture;
}  // namespace karvex

namespace karvex::bundles {

class IBundle;

// What goes into which bundle is decided by the tool that builds the bundles, outside the game: the markers that
// describe it for that tool (which sprites, which assets, which classes form a bundle) are read by nothing here, and so
// have no counterpart in the game, nor has the template reference's listing of its assets for that build.

/// Names a template in a bundle.
struct SceneObjectBundle {
    void Describe(Fields& fields);
    /// Requests the bundle, and is empty until that is ready. The game has no editor build, so this is the one form
    /// of the look-up: there is no editor variant beside it.
    Ref<SceneObject> GetSceneObject() const;

    std::string name;
    std::string bundleName;
};

namespace SpritesBundleGetter {

IBundle* GetBundle(std::string_view bundleName);
/// Requests the bundle; empty until that is ready, and on any error. A sprite of the game is a whole texture, so the
/// texture itself is answered.
Ref<Texture> GetSpriteFromBundle(std::string_view bundleName, std::string_view resourceName);

}  // namespace SpritesBundleGetter

}  // namespace karvex::bundles
