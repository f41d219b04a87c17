#pragma once

#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/widgets/sprite.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/ui/views/base_view_controller.h"
#include "game/gear/gear_types.h"
#include "game/liveevents/model/reward_view_info.h"

namespace karvex {
class Image;
class Label;
}  // namespace karvex

namespace karvex::ui {
class IBundleDownloadUtilView;
}

namespace karvex::liveevents {

class AsyncBundleDownloaderViewController;
class GearThumbnailResourceProvider;

/// The themed picture of a gear reward: the sprite of the gear's slot from the bundle of the gear sets' thumbnails,
/// with the download shown in its place until the bundle is there. The crow and winter views and controllers differ
/// only in their resource asset and logger tag, so they share this base.
class GearSetThumbnailFromBundleView : public Component {
public:
    void Describe(Fields& fields) override;

    void SetThumbnail(const Sprite& sprite);
    const Ref<ui::IBundleDownloadUtilView>& GetBundleDownloadView() const { return _bundleDownloadUtilView; }
    /// Whether the slot's sprite is on screen; read by the tests, which see no other sign of the picture's arrival.
    bool IsThumbnailShown() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Image> _thumbnail;
    Ref<ui::IBundleDownloadUtilView> _bundleDownloadUtilView;
    bool _hasSprite = false;
};

class CrowGearThumbnailFromBundleView : public GearSetThumbnailFromBundleView {};
class WinterGearThumbnailFromBundleView : public GearSetThumbnailFromBundleView {};

/// Waits for the gear sets' thumbnails, then shows the sprite of the slot.
class GearSetThumbnailFromBundleViewController : public Tracked, public ui::IViewController {
public:
    ~GearSetThumbnailFromBundleViewController() override;

    void Present() override;
    void Dismiss() override;

protected:
    GearSetThumbnailFromBundleViewController(const core::TagLogger& logger, Ref<GearSetThumbnailFromBundleView> view,
                                             gear::GearSlot gearSlot);
    virtual Ref<GearThumbnailResourceProvider> LoadProvider() const = 0;

private:
    void OnBundleReady();

    core::TagLogger _logger;
    gear::GearSlot _gearSlot;
    Ref<GearSetThumbnailFromBundleView> _view;
    std::unique_ptr<AsyncBundleDownloaderViewController> _asyncBundleDownloaderViewController;
};

class CrowGearThumbnailFromBundleViewController final : public GearSetThumbnailFromBundleViewController {
public:
    CrowGearThumbnailFromBundleViewController(const core::TagLogger& logger, Ref<CrowGearThumbnailFromBundleView> view,
                                              gear::GearSlot gearSlot);

private:
    Ref<GearThumbnailResourceProvider> LoadProvider() const override;
};

class WinterGearThumbnailFromBundleViewController final : public GearSetThumbnailFromBundleViewController {
public:
    WinterGearThumbnailFromBundleViewController(const core::TagLogger& logger,
                                                Ref<WinterGearThumbnailFromBundleView> view, gear::GearSlot gearSlot);

private:
    Ref<GearThumbnailResourceProvider> LoadProvider() const override;
};

/// A milestone's crow gear prize: its title over the themed picture. The claimed state is not shown.
class CrowGearRewardView : public Component {
public:
    void Describe(Fields& fields) override;

    Ref<CrowGearThumbnailFromBundleView> SetRewardContent(const EventHubRewardsViewDataBuilder::RewardViewInfo& record,
                                                          bool claimed);
    void SetClaimed(bool) {}

private:
    Ref<CrowGearThumbnailFromBundleView> _rewardThumbnail;
    Ref<Label> _rewardTitleLabel;
};

/// A milestone's winter gear prize: its title, greyed once claimed, over the themed picture.
class WinterGearRewardView : public Component {
public:
    void Describe(Fields& fields) override;

    Ref<WinterGearThumbnailFromBundleView> SetRewardContent(
        const EventHubRewardsViewDataBuilder::RewardViewInfo& record, bool claimed);
    void SetClaimed(bool claimed);

private:
    Ref<WinterGearThumbnailFromBundleView> _rewardThumbnail;
    Ref<Label> _rewardTitleLabel;
    Color _claimedTextColor = Color(0.55F, 0.58F, 0.62F, 1);
};

}  // namespace karvex::liveevents
