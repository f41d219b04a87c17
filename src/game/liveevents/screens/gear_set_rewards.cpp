/*
 * Shows crow and winter gear prizes: a title plus a picture that can only be drawn once its bundle
 * is there. A reward view writes the title and hands back its picture view, the type that the
 * matching controller takes. Once presented, the controller waits on a downloader for the bundle,
 * then asks its subclass for the resource asset and passes the slot's sprite to the picture view.
 * Dismissal is final: it releases the downloader, and a later present does nothing.
 */
#include "game/liveevents/screens/gear_set_rewards.h"

#include "base/fields.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/liveevents/hub/async_loading.h"
#include "game/liveevents/hub/hub_resources.h"

namespace karvex::liveevents {

// The two concrete picture views are registered, not the base they share, so a new theme needs its
// own subclass and its own line here.
KARVEX_COMPONENT(CrowGearThumbnailFromBundleView);
KARVEX_COMPONENT(WinterGearThumbnailFromBundleView);
KARVEX_COMPONENT(CrowGearRewardView);
KARVEX_COMPONENT(WinterGearRewardView);

void GearSetThumbnailFromBundleView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("thumbnail", _thumbnail);
    fields.Required("bundleDownloadUtilView", _bundleDownloadUtilView);
}

// `OnDisable` hides the image but leaves `_hasSprite` alone, so a picture that had already arrived
// returns here without another download.
void GearSetThumbnailFromBundleView::OnEnable() {
    _thumbnail->GetSceneObject().SetActive(_hasSprite);
}

void GearSetThumbnailFromBundleView::OnDisable() {
    _thumbnail->GetSceneObject().SetActive(false);
}

void GearSetThumbnailFromBundleView::SetThumbnail(const Sprite& sprite) {
    // A slot without a sprite (the face, the hair style) leaves the image hidden rather than drawing an empty square.
    _hasSprite = static_cast<bool>(sprite);
    _thumbnail->SetSprite(sprite);
    _thumbnail->GetSceneObject().SetActive(_hasSprite);
}

bool GearSetThumbnailFromBundleView::IsThumbnailShown() const {
    return _thumbnail->GetSceneObject().ActiveSelf();
}

// The view must not be null: the body asks it for its download widget. It goes through `_view`
// because the parameter has been moved from by then. Nothing is subscribed or presented until
// `Present`.
GearSetThumbnailFromBundleViewController::GearSetThumbnailFromBundleViewController(
    const core::TagLogger& logger, Ref<GearSetThumbnailFromBundleView> view, gear::GearSlot gearSlot)
    : _logger(logger), _gearSlot(gearSlot), _view(std::move(view)) {
    _asyncBundleDownloaderViewController = std::make_unique<AsyncBundleDownloaderViewController>(
        _logger, _view->GetBundleDownloadView(), GearThumbnailResourceProvider::GetBundleDownloader(App::Bundles()),
        "");
}

// The subclass part is already destroyed here, so nothing reached from `Dismiss` may call
// `LoadProvider`, which is pure virtual in this class.
GearSetThumbnailFromBundleViewController::~GearSetThumbnailFromBundleViewController() {
    Dismiss();
}

void GearSetThumbnailFromBundleViewController::Present() {
    // Dismissed, the controller has let its download go and has nothing left to wait for.
    if (!_asyncBundleDownloaderViewController) return;
    // Subscribed before presenting, so that a `BundleReady` raised during the call below is heard
    // too.
    _asyncBundleDownloaderViewController->BundleReady.Subscribe(
        this, &GearSetThumbnailFromBundleViewController::OnBundleReady);
    _asyncBundleDownloaderViewController->Present();
}

void GearSetThumbnailFromBundleViewController::Dismiss() {
    // Dismissed before it was presented, or a second time.
    if (!_asyncBundleDownloaderViewController) return;
    _asyncBundleDownloaderViewController->BundleReady.UnsubscribeAll(this);
    _asyncBundleDownloaderViewController->Dispose();
    // The empty pointer is also the dismissed mark that `Present` and `Dismiss` test.
    _asyncBundleDownloaderViewController.reset();
}

void GearSetThumbnailFromBundleViewController::OnBundleReady() {
    // Asked for only now, not in the constructor, because the asset comes with the bundle.
    const Ref<GearThumbnailResourceProvider> provider = LoadProvider();
    // A bundle without the resource asset, or a node destroyed meanwhile, leaves the download widget as it is.
    if (!provider || !_view) return;
    // A slot the provider has no sprite for gives an empty `Sprite`, which makes `_hasSprite`
    // false and keeps the image hidden, also after the view is enabled again.
    _view->SetThumbnail(provider->GetGear(_gearSlot).value_or(Sprite()));
}

CrowGearThumbnailFromBundleViewController::CrowGearThumbnailFromBundleViewController(
    const core::TagLogger& logger, Ref<CrowGearThumbnailFromBundleView> view, gear::GearSlot gearSlot)
    : GearSetThumbnailFromBundleViewController(logger.WithTags({"crow-thumb-from-bundle"}), std::move(view), gearSlot) {
}

Ref<GearThumbnailResourceProvider> CrowGearThumbnailFromBundleViewController::LoadProvider() const {
    return CrowGearThumbnailResourceProvider::Get();
}

WinterGearThumbnailFromBundleViewController::WinterGearThumbnailFromBundleViewController(
    const core::TagLogger& logger, Ref<WinterGearThumbnailFromBundleView> view, gear::GearSlot gearSlot)
    : GearSetThumbnailFromBundleViewController(logger.WithTags({"winter-thumb-from-bundle"}), std::move(view),
                                               gearSlot) {}

Ref<GearThumbnailResourceProvider> WinterGearThumbnailFromBundleViewController::LoadProvider() const {
    return WinterGearThumbnailResourceProvider::Get();
}

void CrowGearRewardView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("rewardThumbnail", _rewardThumbnail);
    fields.Required("rewardTitleLabel", _rewardTitleLabel);
}

// The claimed flag is unnamed because this view looks the same either way; the parameter keeps the
// signature in line with the winter view's.
Ref<CrowGearThumbnailFromBundleView> CrowGearRewardView::SetRewardContent(
    const EventHubRewardsViewDataBuilder::RewardViewInfo& record, bool) {
    _rewardTitleLabel->SetText(ToUpper(record.RewardTitle));
    return _rewardThumbnail;
}

void WinterGearRewardView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("rewardThumbnail", _rewardThumbnail);
    fields.Required("rewardTitleLabel", _rewardTitleLabel);
    // Optional, unlike the two references above: the member starts with a grey of its own.
    fields("claimedTextColor", _claimedTextColor);
}

Ref<WinterGearThumbnailFromBundleView> WinterGearRewardView::SetRewardContent(
    const EventHubRewardsViewDataBuilder::RewardViewInfo& record, bool claimed) {
    _rewardTitleLabel->SetText(ToUpper(record.RewardTitle));
    SetClaimed(claimed);
    return _rewardThumbnail;
}

// Sets the colour both ways, so a view filled again with an unclaimed prize goes back to white.
void WinterGearRewardView::SetClaimed(bool claimed) {
    _rewardTitleLabel->SetColor(claimed ? _claimedTextColor : Color::White);
}

}  // namespace karvex::liveevents
