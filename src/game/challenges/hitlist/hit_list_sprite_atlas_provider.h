#pragma once

#include "framework/core/components/sprite_atlas_late_binding.h"
#include "game/bundles/remote/asset_bundle_handler.h"
#include "game/bundles/remote/configs.h"

namespace karvex::challenges::hitlist {

/// Supplies the hit list's atlas, which comes with the hit list's downloaded bundle, when a picture asks for it by tag.
class HitListSpriteAtlasProvider final : public core::SpriteAtlasLateProvider {
public:
    void Describe(Fields& fields) override;

    /// Loads the atlas named by the tag from the bundle; calls back only when it came.
    void LoadSpriteAtlas(SpriteAtlas::Callback callback) override;
    /// Gives back the loaded atlas, if any.
    void Unload() override;

    const bundles::AssetHandler& AssetHandler() const { return _assetHandler; }

private:
    Routine Load(SpriteAtlas::Callback callback);

    Ref<bundles::AssetBundleConfig> _hitListAssetBundleConfig;
    bundles::AssetHandler _assetHandler;
};

}  // namespace karvex::challenges::hitlist
