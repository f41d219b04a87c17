/*
 * Each controller here ties one item to the downloader of the bundle that holds its picture, and
 * fills the view once that bundle is ready. The constructors call PrepareDownloader after the item
 * is set; Present then presents the download's controller, whose BundleReady signal leads through
 * OnBundleReady to the kind's own ShowThumbnail. An unknown item gives a null downloader instead
 * of an error. The view may be absent at construction or gone later, so the base class tests it
 * before use.
 */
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
#include "game/liveevents/hub/async_loading.h"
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

ThumbnailFromBundleViewController::ThumbnailFromBundleViewController(const core::TagLogger& logger,
                                                                     std::string_view tag,
                                                                     const Ref<ThumbnailFromBundleView>& view)
    : _logger(logger.WithTags({tag})), _view(view) {}

// Defined here because the header only forward-declares the download's controller, and unique_ptr
// needs the complete type to delete it.
ThumbnailFromBundleViewController::~ThumbnailFromBundleViewController() = default;

void ThumbnailFromBundleViewController::PrepareDownloader() {
    // Must come before CreateDownloadController, which hands _downloader on. Without a view only
    // the downloader is kept, and Present makes the controller later.
    _downloader = GetBundleDownloader();
    if (_view) CreateDownloadController();
}

// Dereferences _view, so callers test it first. The controller is made once; a view set afterwards
// receives the picture, but no new controller is built for it.
void ThumbnailFromBundleViewController::CreateDownloadController() {
    _asyncBundleDownloaderViewController = std::make_unique<liveevents::AsyncBundleDownloaderViewController>(
        _logger, _view->GetBundleDownloadView(), _downloader, std::string());
}

void ThumbnailFromBundleViewController::Present() {
    // A boost controller made without its view makes the download's controller once the view is given.
    if (!_asyncBundleDownloaderViewController && _view) CreateDownloadController();
    if (!_asyncBundleDownloaderViewController) return;
    // Subscribed before presenting, so that readiness signalled from within Present still reaches
    // OnBundleReady.
    _asyncBundleDownloaderViewController->BundleReady.Subscribe(this,
                                                                &ThumbnailFromBundleViewController::OnBundleReady);
    _asyncBundleDownloaderViewController->Present();
}

void ThumbnailFromBundleViewController::Dismiss() {
    // Nothing to let go before a boost controller without its view was presented.
    if (!_asyncBundleDownloaderViewController) return;
    // Unsubscribed first, so nothing signalled while disposing can still fill the picture.
    _asyncBundleDownloaderViewController->BundleReady.UnsubscribeAll(this);
    _asyncBundleDownloaderViewController->Dispose();
}

void ThumbnailFromBundleViewController::OnBundleReady() {
    // The view may have gone while the download ran. The ShowThumbnail overrides use their item
    // without a null check, relying on readiness coming only for a known item, since an unknown
    // one has no downloader.
    if (_view) ShowThumbnail(*_view);
}

WeaponThumbnailFromBundleViewController::WeaponThumbnailFromBundleViewController(
    const core::TagLogger& logger, const Ref<ThumbnailFromBundleView>& view, const std::string& weaponId)
    : ThumbnailFromBundleViewController(logger, "weapon-thumb-from-bundle", view),
      _weapon(GetItemData::GetWeaponFromId(weaponId)) {
    PrepareDownloader();
}

DownloaderHandle WeaponThumbnailFromBundleViewController::GetBundleDownloaderNonEditor() const {
    return _weapon ? App::BundleDownloaderFactory().CreateWeaponStandardizedTextureDownloader(*_weapon) : nullptr;
}

void WeaponThumbnailFromBundleViewController::ShowThumbnail(ThumbnailFromBundleView& view) const {
    // A weapon without a side view falls back to its perspective one. Unlike for gear, no default
    // picture stands in if that is null too.
    const Ref<Texture> standardized = _weapon->StandardizedThumbnail();
    view.SetThumbnail(standardized ? standardized : _weapon->Thumbnail());
}

GearThumbnailFromBundleViewController::GearThumbnailFromBundleViewController(const core::TagLogger& logger,
                                                                             std::string_view tag,
                                                                             const Ref<ThumbnailFromBundleView>& view,
                                                                             const std::string& gearId, bool prepare)
    : ThumbnailFromBundleViewController(logger, tag, view), _gear(App::GearManager().GetGearFromId(gearId)) {
    // Virtual calls made during this constructor stop at this class. Preparing here for the widget
    // kind would therefore pick the bundle named by GearBundleName instead of the one named by
    // GearManager::BundleName, so that kind passes false and prepares in its own constructor.
    if (prepare) PrepareDownloader();
}

DownloaderHandle GearThumbnailFromBundleViewController::GetBundleDownloaderNonEditor() const {
    return _gear ? App::BundleDownloaderFactory().CreateTextureDownloader(_gear->GearBundleName()) : nullptr;
}

void GearThumbnailFromBundleViewController::ShowThumbnail(ThumbnailFromBundleView& view) const {
    view.SetThumbnail(OrDefault(_gear->StoreIcon()));
}

// Only the bundle waited for differs; the picture still comes from the inherited ShowThumbnail,
// with the store icon or its default.
DownloaderHandle WidgetGearThumbnailFromBundleViewController::GetBundleDownloaderNonEditor() const {
    return _gear ? App::BundleDownloaderFactory().CreateTextureDownloader(gear::GearManager::BundleName) : nullptr;
}

TemporaryBoostThumbnailFromBundleViewController::TemporaryBoostThumbnailFromBundleViewController(
    const core::TagLogger& logger, std::string_view tag, const Ref<ThumbnailFromBundleView>& view,
    const Ref<gear::TemporaryBoostData>& boost)
    : ThumbnailFromBundleViewController(logger, tag, view), _boost(boost) {
    // No prepare switch is needed as for gear, because the widget kind overrides only
    // ShowThumbnail. A derived kind with its own downloader would not be reached from here.
    PrepareDownloader();
}

// Two seconds, long enough to watch the bar move; remembered, so that the next thumbnail shows at once.
DownloaderHandle TemporaryBoostThumbnailFromBundleViewController::GetDummyBundleDownloader() {
    return std::make_shared<DummyBundleDownloader>(BundleNames::PatternsAndDecals, true, 2.0F, false);
}

DownloaderHandle TemporaryBoostThumbnailFromBundleViewController::GetBundleDownloaderNonEditor() const {
    return _boost ? App::BundleDownloaderFactory().CreatePatternAndDecalsDownloader() : nullptr;
}

void TemporaryBoostThumbnailFromBundleViewController::ShowThumbnail(ThumbnailFromBundleView& view) const {
    // Anything that is not a decal is tinted and leaves the view's material as it was. A decal
    // always sets the material: a seasonal one clears it and stays untinted, another gets the
    // view's decal material and its colour.
    if (!_boost.As<gear::DecalData>()) {
        view.SetTexture(_boost->GetTexture(), _boost->Color());
    } else if (_boost->Seasonal()) {
        view.SetSeasonalDecalTexture(_boost->GetTexture());
    } else {
        view.SetCommonDecalTexture(_boost->GetTexture(), _boost->Color());
    }
}

WidgetTemporaryBoostThumbnailFromBundleViewController::WidgetTemporaryBoostThumbnailFromBundleViewController(
    const core::TagLogger& logger, const Ref<ThumbnailFromBundleView>& view, const std::string& boostId)
    : TemporaryBoostThumbnailFromBundleViewController(logger, "widget-boost-thumb-from-bundle", view,
                                                      App::GearManager().GetBoostById(boostId)) {}

void WidgetTemporaryBoostThumbnailFromBundleViewController::ShowThumbnail(ThumbnailFromBundleView& view) const {
    // The texture is looked up only now, when the bundle is ready. SetThumbnail touches neither
    // colour nor material, which is why the boost's own colour plays no part here.
    view.SetThumbnail(
        OrDefault(BoostData()->GetTextureFromBundle(App::Bundles().GetBundle(BundleNames::PatternsAndDecals))));
}

SpecialBulletThumbnailFromBundleViewController::SpecialBulletThumbnailFromBundleViewController(
    const core::TagLogger& logger, const Ref<ThumbnailFromBundleView>& view, const std::string& bulletId)
    : ThumbnailFromBundleViewController(logger, "special-bullet-thumb-from-bundle", view),
      _bullet(App::SpecialBulletManager().GetBulletById(bulletId)) {
    PrepareDownloader();
}

DownloaderHandle SpecialBulletThumbnailFromBundleViewController::GetBundleDownloaderNonEditor() const {
    return _bullet ? App::BundleDownloaderFactory().CreateSpecialBulletsDownloader() : nullptr;
}

void SpecialBulletThumbnailFromBundleViewController::ShowThumbnail(ThumbnailFromBundleView& view) const {
    view.SetThumbnail(_bullet->GetSprite(mods::SpecialBulletSpriteType::SecondaryOffer));
}

}  // namespace karvex::bundles
