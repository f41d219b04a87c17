/*
 * Loads one picture asynchronously into an image that stays at alpha 0 until the texture is set.
 * Start and enable can both begin the load, and the shared routine handle keeps a second from
 * starting beside a running one. Disabling stops the load, and the themed variant only rewrites
 * the bundle and asset name that the base class then loads.
 */
#include "game/achievements/battlepass/remote_sprite.h"

#include <exception>

#include "base/log.h"
#include "engine/render/texture.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "game/achievements/battlepass/battle_pass_data.h"
#include "game/app/app.h"

namespace karvex::achievements {

KARVEX_COMPONENT(RemoteSprite);
KARVEX_COMPONENT(RemoteThemededSprite);

void RemoteSprite::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("TargetImage", _targetImage);
    fields("AssetBundleAssetHelper", _assetBundleAssetHelper);
}

void RemoteSprite::SetAlpha(Image& image, float alpha) {
    Color color = image.GetColor();
    color.a = alpha;
    image.SetColor(color);
}

void RemoteSprite::StartLoad() {
    _downloadRoutine = StartRoutine(DownloadImageRoutine());
}

void RemoteSprite::OnStart() {
    SetAlpha(*_targetImage, 0);
    if (!_downloadRoutine.IsRunning()) StartLoad();
}

void RemoteSprite::OnEnable() {
    // A stopped or failed load leaves the completed flag false, so the next enable starts it again
    // from the beginning.
    if (!_isDownloadCompleted && !_downloadRoutine.IsRunning()) StartLoad();
}

void RemoteSprite::OnDisable() {
    StopRoutine(_downloadRoutine);
}

void RemoteSprite::OnDestroy() {
    // An exception from the release is logged and goes no further, so it does not interrupt the
    // destruction of the object.
    try {
        Dispose();
    } catch (const std::exception& error) {
        Log::Error("[RemoteSprite:OnDestroy] {}", error.what());
    }
}

void RemoteSprite::Dispose() {
    _assetBundleAssetHelper.Release();
    StopRoutine(_downloadRoutine);
}

void RemoteSprite::OnDismiss() {
    if (!app::App::IsValid() || Application::IsQuitting()) return;
    Destroy(GetSceneObject());
}

Routine RemoteSprite::DownloadImageRoutine() {
    const Ref<Texture> texture = co_await _assetBundleAssetHelper.Load<Texture>();
    if (!texture) {
        Log::Error("[RemoteSprite:Start] Unable to download or load bundle asset.");
        co_return;
    }
    _isDownloadCompleted = true;
    // Our images draw a whole texture directly, so no sprite is cut from it first.
    _targetImage->SetTexture(texture);
    SetAlpha(*_targetImage, 1);
}

void RemoteThemededSprite::OnCreate() {
    RemoteSprite::OnCreate();
    // The name is copied before it is overwritten, as the bundle lookup takes the name without its
    // prefix; a second run would prefix it twice.
    bundles::AssetBundleAssetHelper& loader = Loader();
    const std::string name = loader.AssetName;
    const Ref<bundles::AssetBundleConfig> bundle = BattlePassSkinBundleConfig::GetSelectedBundleForAsset(name);
    // Without a pass, or a theme that has no bundle, there is nothing to load: the image stays transparent.
    loader.HitListAssetBundleConfig = bundle;
    if (bundle) loader.AssetName = bundle->BundleName + "-" + name;
}

}  // namespace karvex::achievements
