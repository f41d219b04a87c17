#pragma once

#include "base/ref.h"
#include "engine/scene/component.h"
#include "game/bundles/views/thumbnail_views.h"
#include "game/liveevents/model/reward_view_info.h"

namespace karvex {
class Fields;
class Image;
class Material;
}  // namespace karvex

namespace karvex::bundles {
class GenericCurrencyThumbnail;
}

namespace karvex::liveevents {

/// The pictures one entry of an event's prize may take, of which one shows at a time: an item's picture from its
/// bundle, or a currency's image; greyed out once the prize is claimed. A view that holds them names them among its
/// own fields.
class RewardThumbnailSlots {
public:
    /// "weaponThumbnailView", "gearThumbnailView", "specialBulletThumbnailView", "goldThumbnail", "gemThumbnail",
    /// "tokensThumbnail", "genericCurrencyThumbnail" and "grayscaleMaterial".
    void Describe(Fields& fields);
    // The same in three parts, for a view whose record lists fields of its own between them: the item pictures and
    // the gold, gem and token images; the generic currency's picture; the grey material.
    void DescribePictures(Fields& fields);
    void DescribeCurrencyPicture(Fields& fields);
    void DescribeMaterial(Fields& fields);

    void SetThumbnail(const EventHubRewardsViewDataBuilder::RewardViewInfo& reward);
    /// Greys the shown picture; nothing takes the grey back but showing a new prize.
    void SetThumbnailAsClaimed();
    void ClearThumbnail();
    /// The bundle picture of the last gear, weapon or special bullet shown, which the caller fills.
    const Ref<bundles::ThumbnailFromBundleView>& RewardThumbnailFromBundle() const {
        return _rewardThumbnailFromBundle;
    }
    /// The bundle picture that a prize of that type shows in; none for the other types.
    Ref<bundles::ThumbnailFromBundleView> BundleSlotFor(RewardType type) const;
    // Read by the tests.
    RewardType ThumbnailType() const { return _thumbnailType; }
    bool IsGreyed() const { return _greyed; }

private:
    void Ungrey();

    Ref<bundles::ThumbnailFromBundleView> _weaponThumbnailView;
    Ref<bundles::ThumbnailFromBundleView> _gearThumbnailView;
    Ref<bundles::ThumbnailFromBundleView> _specialBulletThumbnailView;
    Ref<Image> _goldThumbnail;
    Ref<Image> _gemThumbnail;
    Ref<Image> _tokensThumbnail;
    Ref<bundles::GenericCurrencyThumbnail> _genericCurrencyThumbnail;
    Ref<Material> _grayscaleMaterial;
    RewardType _thumbnailType = RewardType::None;
    Ref<bundles::ThumbnailFromBundleView> _rewardThumbnailFromBundle;
    bool _greyed = false;
};

/// The picture of one entry of an event's prize, on its own.
class RewardThumbnailView : public Component {
public:
    void Describe(Fields& fields) override;

    void SetThumbnail(const EventHubRewardsViewDataBuilder::RewardViewInfo& reward) { _slots.SetThumbnail(reward); }
    /// Greys the shown picture when `wasClaimed`; nothing takes the grey back but showing a new prize.
    void SetThumbnailAsClaimed(bool wasClaimed) {
        if (wasClaimed) _slots.SetThumbnailAsClaimed();
    }
    void ClearThumbnail() { _slots.ClearThumbnail(); }
    const Ref<bundles::ThumbnailFromBundleView>& RewardThumbnailFromBundle() const {
        return _slots.RewardThumbnailFromBundle();
    }
    // Read by the tests.
    RewardType ThumbnailType() const { return _slots.ThumbnailType(); }
    bool IsGreyed() const { return _slots.IsGreyed(); }

private:
    RewardThumbnailSlots _slots;
};

}  // namespace karvex::liveevents
