#include "game/bundles/views/thumbnail_controllers.h"

#include "base/guard.h"
#include "engine/render/texture.h"
#include "game/app/app.h"
#include "game/bundles/bundle_downloader_factory.h"
#include "game/bundles/bundle_names.h"
#include "game/bundles/bundles.h"
#include "game/bundles/dummy_bundle_downloader.h"
#include "game/bundles/item_lookups.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::bundles {

namespace {

/// A gear's picture from its bundle is its store icon (`GetTextureFromBundle`), and it has a thumbnail exactly when
/// that icon loads (`HasThumbnail`), so the icon itself tells whether the default picture stands in. A boost always
/// has a thumbnail; a texture its bundle does not hold shows the default picture too, rather than nothing.
Sprite OrDefault(const Ref<Texture>& texture) {
    return texture ? Sprite(texture) : Sprite("GearDefaultThumbnail");
}

}  // namespace

// The download view's own controller does the wrapper's work (request, progress or failure, one call when ready); the
// wrapper would add only its log lines, which the controllers do not write.
void ThumbnailFromBundleViewController::Present() {
    // A boost controller made before its view waits for `SetBundleView`.
    if (!_view) return;
    _download = std::make_unique<BundleDownloadUtilViewController>();
    _download->Init(_view->GetBundleDownloadView(), _downloader,
                    Guard(this, &ThumbnailFromBundleViewController::OnBundleReady), {}, _featureName);
}

void ThumbnailFromBundleViewController::OnBundleReady() {
    if (_view) ShowThumbnail(*_view);
}

WeaponThumbnailFromBundleViewController::WeaponThumbnailFromBundleViewController(
    const Ref<ThumbnailFromBundleView>& view, const std::string& weaponId, std::string featureName)
    : ThumbnailFromBundleViewController(view, std::move(featureName)), _weapon(GetItemData::GetWeaponFromId(weaponId)) {
    PrepareDownloader();
}

DownloaderHandle WeaponThumbnailFromBundleViewController::GetBundleDownloader() const {
    return _weapon ? App::BundleDownloaderFactory().CreateWeaponStandardizedTextureDownloader(*_weapon) : nullptr;
}

void WeaponThumbnailFromBundleViewController::ShowThumbnail(ThumbnailFromBundleView& view) const {
    const Ref<Texture> standardized = _weapon->StandardizedThumbnail();
    view.SetThumbnail(standardized ? standardized : _weapon->Thumbnail());
}

GearThumbnailFromBundleViewController::GearThumbnailFromBundleViewController(const Ref<ThumbnailFromBundleView>& view,
                                                                             const std::string& gearId, bool prepare)
    : ThumbnailFromBundleViewController(view), _gear(App::GearManager().GetGearFromId(gearId)) {
    if (prepare) PrepareDownloader();
}

DownloaderHandle GearThumbnailFromBundleViewController::GetBundleDownloader() const {
    return _gear ? App::BundleDownloaderFactory().CreateTextureDownloader(_gear->GearBundleName()) : nullptr;
}

void GearThumbnailFromBundleViewController::ShowThumbnail(ThumbnailFromBundleView& view) const {
    view.SetThumbnail(OrDefault(_gear->StoreIcon()));
}

DownloaderHandle WidgetGearThumbnailFromBundleViewController::GetBundleDownloader() const {
    return _gear ? App::BundleDownloaderFactory().CreateTextureDownloader(gear::GearManager::BundleName) : nullptr;
}

TemporaryBoostThumbnailFromBundleViewController::TemporaryBoostThumbnailFromBundleViewController(
    const Ref<ThumbnailFromBundleView>& view, const Ref<gear::TemporaryBoostData>& boost, std::string featureName)
    : ThumbnailFromBundleViewController(view, std::move(featureName)), _boost(boost) {
    PrepareDownloader();
}

// Two seconds, long enough to watch the bar move; remembered, so that the next thumbnail shows at once.
DownloaderHandle TemporaryBoostThumbnailFromBundleViewController::GetDummyBundleDownloader() {
    return std::make_shared<DummyBundleDownloader>(BundleNames::PatternsAndDecals, true, 2.0F, false);
}

DownloaderHandle TemporaryBoostThumbnailFromBundleViewController::GetBundleDownloader() const {
    return _boost ? App::BundleDownloaderFactory().CreatePatternAndDecalsDownloader() : nullptr;
}

void TemporaryBoostThumbnailFromBundleViewController::ShowThumbnail(ThumbnailFromBundleView& view) const {
    if (!_boost.As<gear::DecalData>()) {
        view.SetTexture(_boost->GetTexture(), _boost->Color());
    } else if (_boost->Seasonal()) {
        view.SetSeasonalDecalTexture(_boost->GetTexture());
    } else {
        view.SetCommonDecalTexture(_boost->GetTexture(), _boost->Color());
    }
}

WidgetTemporaryBoostThumbnailFromBundleViewController::WidgetTemporaryBoostThumbnailFromBundleViewController(
    const Ref<ThumbnailFromBundleView>& view, const std::string& boostId)
    : TemporaryBoostThumbnailFromBundleViewController(view, App::GearManager().GetBoostById(boostId)) {}

void WidgetTemporaryBoostThumbnailFromBundleViewController::ShowThumbnail(ThumbnailFromBundleView& view) const {
    view.SetThumbnail(
        OrDefault(BoostData()->GetTextureFromBundle(App::Bundles().GetBundle(BundleNames::PatternsAndDecals))));
}

SpecialBulletThumbnailFromBundleViewController::SpecialBulletThumbnailFromBundleViewController(
    const Ref<ThumbnailFromBundleView>& view, const std::string& bulletId)
    : ThumbnailFromBundleViewController(view), _bullet(App::SpecialBulletManager().GetBulletById(bulletId)) {
    PrepareDownloader();
}

DownloaderHandle SpecialBulletThumbnailFromBundleViewController::GetBundleDownloader() const {
    return _bullet ? App::BundleDownloaderFactory().CreateSpecialBulletsDownloader() : nullptr;
}

void SpecialBulletThumbnailFromBundleViewController::ShowThumbnail(ThumbnailFromBundleView& view) const {
    view.SetThumbnail(_bullet->GetSprite(mods::SpecialBulletSpriteType::SecondaryOffer));
}

}  // namespace karvex::bundles
