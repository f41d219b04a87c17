#include "game/challenges/hitlist/hit_list_sprite_atlas_provider.h"

#include "engine/routines/routine.h"
#include "framework/core/tasks/routine_helper.h"
#include "game/app/app.h"
#include "game/bundles/remote/asset_bundle_system.h"

namespace karvex::challenges::hitlist {

KARVEX_ASSET(HitListSpriteAtlasProvider);

void HitListSpriteAtlasProvider::Describe(Fields& fields) {
    SpriteAtlasLateProvider::Describe(fields);
    fields("HitListAssetBundleConfig", _hitListAssetBundleConfig);
}

void HitListSpriteAtlasProvider::LoadSpriteAtlas(SpriteAtlas::Callback callback) {
    // The load runs on the App's routine runner; without a running App the atlas is not loaded and the callback is
    // never called, as for an atlas the bundle does not hold.
    if (!app::App::IsValid()) return;
    app::App::RoutineHelper().StartRoutine(Load(std::move(callback)));
}

Routine HitListSpriteAtlasProvider::Load(SpriteAtlas::Callback callback) {
    // The provider is a shipped asset that outlives the routine. Several pictures may ask at once: each load gives back
    // the handle that the one before it kept, so that the bundle's count of uses stays right.
    Ref<HitListSpriteAtlasProvider> self = this;
    const bundles::AssetHandler handle = co_await bundles::AssetBundleSystem::LoadAssetAsyncRoutine(
        {Tag(), _hitListAssetBundleConfig, {}, {}}, ObjectType::Of<SpriteAtlas>());
    self->Unload();
    self->_assetHandler = handle;
    const Ref<SpriteAtlas> atlas = handle.Asset<SpriteAtlas>();
    if (atlas && callback) callback(atlas);
}

void HitListSpriteAtlasProvider::Unload() {
    if (_assetHandler.Handler) bundles::AssetBundleSystem::Release(_assetHandler);
    _assetHandler = {};
}

}  // namespace karvex::challenges::hitlist
