#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/scene/component.h"
#include "framework/core/logging/tag_logger.h"
#include "game/liveevents/model/reward_view_info.h"

namespace karvex {
class Button;
class Label;
}  // namespace karvex

namespace karvex::bundles {
class ThumbnailFromBundleViewController;
}

namespace karvex::liveevents {

class RewardThumbnailView;
struct LiveEvent;

/// A panel that advertises an event's grand prize: the reward of its last milestone, that milestone's number, and a
/// button to the milestones.
class LiveEventLastRewardPreviewView : public Component {
public:
    struct Info {
        std::string PlaceRewardLabel;
    };

    Signal<> MilestonesButtonClicked;

    void Describe(Fields& fields) override;
    void SetInfo(const Info& info);
    const Ref<liveevents::RewardThumbnailView>& RewardThumbnailView() const { return _rewardThumbnail; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<Label> _placeRewardLabel;
    Ref<liveevents::RewardThumbnailView> _rewardThumbnail;
    Ref<Button> _buttonMilestone;
};

/// Fills the panel from the event's last milestone: its premium reward on an event with an elite pass, else its free
/// one. A panel with nothing to show is hidden.
class LiveEventLastRewardPreviewPresenter final : public Tracked {
public:
    using RewardViewInfo = EventHubRewardsViewDataBuilder::RewardViewInfo;

    static constexpr int rewardPreviewCount = 3;

    LiveEventLastRewardPreviewPresenter(const Ref<LiveEventLastRewardPreviewView>& view, const LiveEvent& liveEvent,
                                        const core::TagLogger& logger);
    ~LiveEventLastRewardPreviewPresenter() override;

    Signal<>& MilestonesButtonClicked() { return _view->MilestonesButtonClicked; }
    // Read by the tests.
    const std::vector<RewardViewInfo>& RewardInfos() const { return _rewardInfos; }

private:
    bool Initialize(const LiveEvent& liveEvent);
    /// The event is not passed again: what the panel shows was taken from it in `Initialize`.
    void SetViewInfo(int rewardIndex);
    void PresentBundleThumbnail(std::shared_ptr<bundles::ThumbnailFromBundleViewController>& presenter,
                                const RewardViewInfo& record);

    Ref<LiveEventLastRewardPreviewView> _view;
    Ref<liveevents::RewardThumbnailView> _rewardThumbnailView;
    // The event itself is not kept: a fetch of the events replaces their records, and all the panel shows is taken
    // from it when the presenter is made.
    core::TagLogger _logger;
    std::shared_ptr<bundles::ThumbnailFromBundleViewController> _weaponThumbnailProvider;
    std::shared_ptr<bundles::ThumbnailFromBundleViewController> _gearThumbnailProvider;
    std::shared_ptr<bundles::ThumbnailFromBundleViewController> _specialBulletThumbnailProvider;
    std::vector<RewardViewInfo> _rewardInfos;
    int _currentRewardIndex = 0;
    int _lastMilestoneIndex = 0;
};

}  // namespace karvex::liveevents
