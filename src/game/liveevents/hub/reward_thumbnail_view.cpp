/*
 * Shows one picture out of several for a prize and greys it once the prize is claimed.
 * SetThumbnail hides everything, takes off any earlier grey, remembers the prize's type and
 * switches on the picture for it. SetThumbnailAsClaimed relies on that remembered type to find
 * what to grey, so it has to come after SetThumbnail. RewardThumbnailView is a component that
 * wraps the same slots for use on their own.
 */
#include "game/liveevents/hub/reward_thumbnail_view.h"

#include <utility>

#include "base/fields.h"
#include "engine/render/material.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "game/bundles/views/downloadable_textures.h"

namespace karvex::liveevents {

KARVEX_COMPONENT(RewardThumbnailView);

namespace {
// Red, green and blue are equal, so the icon darkens without a shift in hue, and the alpha of 1
// keeps it opaque.
constexpr Color ClaimedIconTint(0.42f, 0.42f, 0.42f, 1);
}

void RewardThumbnailSlots::Describe(Fields& fields) {
    DescribePictures(fields);
    DescribeCurrencyPicture(fields);
    DescribeMaterial(fields);
}

void RewardThumbnailSlots::DescribePictures(Fields& fields) {
    // These pictures are required because the code below uses them without a null check, even when
    // the prize shown needs only one of them.
    fields.Required("weaponThumbnailView", _weaponThumbnailView);
    fields.Required("gearThumbnailView", _gearThumbnailView);
    fields.Required("specialBulletThumbnailView", _specialBulletThumbnailView);
    fields.Required("goldThumbnail", _goldThumbnail);
    fields.Required("gemThumbnail", _gemThumbnail);
    fields.Required("tokensThumbnail", _tokensThumbnail);
}

void RewardThumbnailSlots::DescribeCurrencyPicture(Fields& fields) {
    fields.Required("genericCurrencyThumbnail", _genericCurrencyThumbnail);
}

void RewardThumbnailSlots::DescribeMaterial(Fields& fields) {
    fields("grayscaleMaterial", _grayscaleMaterial);
}

// Only hides: the remembered type, the last bundle picture and the grey all stay as they were. The
// pictures are of three different types, and a braced list takes just one, hence the separate
// steps.
void RewardThumbnailSlots::ClearThumbnail() {
    for (const auto& view : {_weaponThumbnailView, _gearThumbnailView, _specialBulletThumbnailView})
        view->GetSceneObject().SetActive(false);
    for (const auto& image : {_goldThumbnail, _gemThumbnail, _tokensThumbnail})
        image->GetSceneObject().SetActive(false);
    _genericCurrencyThumbnail->GetSceneObject().SetActive(false);
}

void RewardThumbnailSlots::Ungrey() {
    // Reads the flag and resets it in one go, so a view that was never greyed leaves its materials
    // and tints untouched.
    if (!std::exchange(_greyed, false)) return;
    // Restores every picture rather than the one that was greyed, so the result does not depend on
    // `_thumbnailType`.
    for (const auto& view : {_weaponThumbnailView, _gearThumbnailView, _specialBulletThumbnailView})
        view->SetMaterial(nullptr);
    for (const auto& image : {_goldThumbnail, _gemThumbnail, _tokensThumbnail}) image->SetTint(Color::White);
    _genericCurrencyThumbnail->SetMaterial(nullptr);
}

Ref<bundles::ThumbnailFromBundleView> RewardThumbnailSlots::BundleSlotFor(RewardType type) const {
    switch (type) {
        case RewardType::Gear: return _gearThumbnailView;
        case RewardType::Weapon: return _weaponThumbnailView;
        case RewardType::SpecialBullets: return _specialBulletThumbnailView;
        default: return nullptr;
    }
}

void RewardThumbnailSlots::SetThumbnail(const EventHubRewardsViewDataBuilder::RewardViewInfo& reward) {
    ClearThumbnail();
    // A view that shows a new prize starts in colour: the rows of the scrolled lists are reused, and a row that had
    // shown a claimed prize would otherwise show the next, unclaimed one grey.
    Ungrey();
    // Remembered for SetThumbnailAsClaimed, which is not given the reward again.
    _thumbnailType = reward.RewardType;
    switch (reward.RewardType) {
        case RewardType::Gear:
        case RewardType::Weapon:
        case RewardType::SpecialBullets:
            // BundleSlotFor returns a slot for exactly the three types of this case, so the result
            // can be used at once. A new type added here needs an entry there too, or the next
            // line would work on a null Ref.
            _rewardThumbnailFromBundle = BundleSlotFor(reward.RewardType);
            _rewardThumbnailFromBundle->GetSceneObject().SetActive(true);
            break;
        case RewardType::Gem: _gemThumbnail->GetSceneObject().SetActive(true); break;
        case RewardType::Gold: _goldThumbnail->GetSceneObject().SetActive(true); break;
        case RewardType::Token: _tokensThumbnail->GetSceneObject().SetActive(true); break;
        // The one picture that depends on more than the type: the reward's id is passed on to
        // select the currency.
        case RewardType::GenericCurrency: _genericCurrencyThumbnail->SetThumbnail(reward.RewardId, true); break;
        // These types have no picture here, so the view stays blank after ClearThumbnail.
        case RewardType::Mod:
        case RewardType::TemporaryBoost:
        case RewardType::None: break;
    }
}

void RewardThumbnailSlots::SetThumbnailAsClaimed() {
    switch (_thumbnailType) {
        case RewardType::Gear: _gearThumbnailView->SetMaterial(_grayscaleMaterial); break;
        case RewardType::Weapon: _weaponThumbnailView->SetMaterial(_grayscaleMaterial); break;
        case RewardType::SpecialBullets: _specialBulletThumbnailView->SetMaterial(_grayscaleMaterial); break;
        // The currencies' pictures are icons, which the grey material would draw as a plain square: they are dimmed.
        case RewardType::Gem: _gemThumbnail->SetTint(ClaimedIconTint); break;
        case RewardType::Gold: _goldThumbnail->SetTint(ClaimedIconTint); break;
        case RewardType::Token: _tokensThumbnail->SetTint(ClaimedIconTint); break;
        case RewardType::GenericCurrency: _genericCurrencyThumbnail->SetMaterial(_grayscaleMaterial); break;
        case RewardType::Mod:
        case RewardType::TemporaryBoost:
        // Returns instead of breaking, so `_greyed` stays false when nothing was greyed. This also
        // covers a call before the first SetThumbnail, when the type is still None.
        case RewardType::None: return;
    }
    _greyed = true;
}

void RewardThumbnailView::Describe(Fields& fields) {
    Component::Describe(fields);
    // The slots are no component of their own, so their fields are listed directly among this
    // component's.
    _slots.Describe(fields);
}

}  // namespace karvex::liveevents
