#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/fields.h"
#include "base/ref.h"
#include "engine/content/asset.h"
#include "engine/widgets/sprite.h"

namespace karvex {
class SceneObject;
class Texture;
}  // namespace karvex

namespace karvex::bundles {

class IBundle;

// What goes into which bundle is decided by the tool that builds the bundles, outside the game. The markers below
// describe it for that tool; nothing in the running game reads them.

/// Lists the assets that something takes from bundles, for the bundle build.
class IBundledAssetGetter {
public:
    virtual ~IBundledAssetGetter() = default;

    virtual std::vector<Ref<Object>> GetBundleAssets() const = 0;
};

/// Sprites that go into one bundle.
class SpritesBundle : public Asset {
public:
    void Describe(Fields& fields) override;

    std::string bundleName;
    std::vector<Sprite> sprites;
};

/// Assets that go into one bundle.
class BundlingAssets : public Asset {
public:
    void Describe(Fields& fields) override;

    std::string bundleName;
    std::vector<Ref<Object>> assets;
};

/// Marks a declaration as going into the named bundle; this language has no attributes, so it is a value that the
/// declaration keeps beside itself.
struct GameBundleAttribute {
    GameBundleAttribute(std::string bundleName, bool singleAssetBundle)
        : BundleName(std::move(bundleName)), SingleAssetBundle(singleAssetBundle) {}

    std::string BundleName;
    bool SingleAssetBundle = false;
};

/// Names a template in a bundle.
struct SceneObjectBundle : IBundledAssetGetter {
    void Describe(Fields& fields);
    /// Requests the bundle, and is empty until that is ready.
    Ref<SceneObject> GetSceneObject() const { return GetSceneObjectNonEditor(); }
    Ref<SceneObject> GetSceneObjectNonEditor() const;
    /// None in the game: the listing serves the bundle build only.
    std::vector<Ref<Object>> GetBundleAssets() const override { return {}; }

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
