#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/routines/routine_handle.h"
#include "engine/scene/component.h"
#include "engine/widgets/sprite.h"
#include "framework/ui/popups/popup_view.h"
#include "game/liveevents/model/reward_view_info.h"
#include "game/liveevents/model/rewards.h"

namespace karvex {
class Button;
class ClipPlayer;
class Image;
class Label;
class Material;
class SceneObject;
class Slider;
class Transform;
}  // namespace karvex

namespace karvex::weapons {
class Arsenal;
class WeaponData;
}  // namespace karvex::weapons

namespace karvex::gear {
class GearData;
class GearStoreMain;
}  // namespace karvex::gear

namespace karvex::menus {
class MenusUiControl;
}

namespace karvex::ui {
class CustomRotatedGradient;
}

namespace karvex::bundles {
class ThumbnailFromBundleView;
}

namespace karvex::liveevents {

class CrowGearRewardView;
class CrowGearThumbnailFromBundleView;
class RewardThumbnailView;
class WinterGearRewardView;
class WinterGearThumbnailFromBundleView;
class RewardUnlocking;

/// What a milestone node shows, filled by the milestones controller from the event. Written at namespace level, since
/// the reward list's items, declared before the node, take it too; `MilestoneNodeView::ViewData` is this type.
struct MilestoneNodeViewData {
    int MilestoneIndex = 0;
    int MilestoneCount = 0;
    std::int64_t PointsToAchieve = 0;
    std::int64_t PointsToNextMilestone = 0;
    std::int64_t CurrentPoints = 0;
    bool IsComplete = false;
    bool HasFreeReward = false;
    bool HasPremiumReward = false;
    bool WasClaimed = false;
    bool WasPremiumClaimed = false;
    Color EventColor;
    MilestoneEventHubConfig::MilestoneLayout Layout = MilestoneEventHubConfig::MilestoneLayout::MultipleRewards;
    bool Claimable = false;
    bool ShowMilestonePointsOnPremiumTrack = false;
};

/// One reward of a milestone: its title, picture and currency icon, its claimed look, and on the premium track the
/// padlock that stays while the elite pass is off.
class RewardListItemView : public Component {
public:
    using RewardViewInfo = EventHubRewardsViewDataBuilder::RewardViewInfo;

    void Describe(Fields& fields) override;

    /// The last two are taken and change nothing: the premium track is set up by `SetPremiumTrackRewardData`.
    void SetRewardData(const RewardViewInfo& record, bool claimed, bool isOddColumn, Color eventColor,
                       bool isPremiumTrack = false, bool isPremiumReward = false);
    void SetPremiumTrackRewardData(const RewardViewInfo& record, bool claimed, bool premiumClaimed, bool isOddColumn,
                                   Color eventColor, bool isPremiumTrack, bool isPremiumReward, bool activeStatus);
    void SetLabelIcon(const RewardViewInfo& record);
    void SetClaimed(bool claimed, bool isPremiumTrack);
    /// A reward claimed while the screen is open; on an elite pass's track its frame shows it redeemed.
    void SetRewardAsClaimed();
    /// Lets the unlocking frame play what it has not played yet for this reward.
    void PlayUnlockAnimations(const MilestoneNodeViewData& viewData, const std::string& eventId, bool activeStatus);
    void DisablePadlockContainer();
    /// Opens the rewarded weapon in the arsenal, or the rewarded gear item in the gear store; does nothing without
    /// the screens it needs.
    void CallRewardInfo();
    /// Read by the tests, as `IsLockShown` is: whether the info button and the padlock show.
    bool IsInfoButtonShown() const;
    /// The frame that unlocks the reward on an elite pass's track; none elsewhere.
    const Ref<RewardUnlocking>& UnlockingAnimator() const { return _rewardUnlockingAnimationController; }

    const RewardViewInfo& RewardViewData() const { return _rewardViewData; }
    /// The bundle picture that the last reward needs filled, if any.
    Ref<bundles::ThumbnailFromBundleView> RewardThumbnail() const;
    bool IsLockShown() const;

protected:
    void OnCreate() override;

private:
    Ref<Image> _background;
    Ref<Image> _specialBackground;
    Ref<Image> _rewardRim;
    Ref<Label> _rewardLabel;
    Ref<SceneObject> _rewardContent;
    Ref<SceneObject> _claimedIcon;
    Ref<SceneObject> _lockerIcon;
    Ref<Button> _infoButton;
    Ref<Image> _currencyIcon;
    Ref<RewardThumbnailView> _rewardThumbnailView;
    /// Only the elite pass's reward row has the unlocking frame; the plain row has none, so each use checks.
    Ref<RewardUnlocking> _rewardUnlockingAnimationController;
    Color _claimedTextColor = Color(0.55f, 0.58f, 0.62f, 1);
    Color _claimedRimColor = Color(0.35f, 0.37f, 0.4f, 1);
    Color _evenColumnColor = Color(0.1f, 0.14f, 0.19f, 1);
    Color _oddColumnColor = Color(0.13f, 0.17f, 0.23f, 1);
    Color _unclaimedPremiumRimColor = Color(1, 0.78f, 0.2f, 1);
    Color _claimedPremiumRimColor = Color(0.45f, 0.4f, 0.25f, 1);
    Ref<Material> _grayscaleMaterial;
    bool _shouldColor = false;
    Sprite _goldSprite = "gold";
    Sprite _gemSprite = "diamond";
    Sprite _tokenSprite = "token";
    RewardViewInfo _rewardViewData;
    Color _eventColor;
    Ref<weapons::WeaponData> _weapon;
    Ref<gear::GearData> _gear;
    Ref<weapons::Arsenal> _arsenal;
    Ref<gear::GearStoreMain> _gearStore;
    Ref<menus::MenusUiControl> _control;
};

/// The rewards of one milestone, in the items its template holds.
class RewardListView : public Component {
public:
    using RewardViewInfo = EventHubRewardsViewDataBuilder::RewardViewInfo;

    void Describe(Fields& fields) override;

    void SetRewardsData(const std::vector<RewardViewInfo>& records, bool wasMilestoneClaimed, int milestoneIndex,
                        Color eventColor);
    /// Item 0 is the premium reward and item 1 the free one.
    void SetPremiumTrackRewardsData(const std::vector<RewardViewInfo>& records, bool wasMilestoneClaimed,
                                    bool wasMilestonePremiumClaimed, int milestoneIndex, Color eventColor,
                                    bool activeStatus);
    std::vector<Ref<bundles::ThumbnailFromBundleView>> GetRewardThumbnails() const;
    void UpdateRewardsAsClaimed();
    void UpdatePremiumTrackRewardsAsClaimed(bool isPremiumReward);
    const std::vector<Ref<RewardListItemView>>& Rewards() const { return _rewards; }

private:
    std::vector<Ref<RewardListItemView>> _rewards;
};

/// A milestone's single, larger prize.
class RewardSpecialView : public Component {
public:
    void Describe(Fields& fields) override;

    Ref<bundles::ThumbnailFromBundleView> SetRewardContent(const EventHubRewardsViewDataBuilder::RewardViewInfo& record,
                                                           bool claimed, int milestoneIndex);
    void SetClaimed(bool claimed);

private:
    Ref<RewardThumbnailView> _rewardThumbnail;
    Ref<Image> _rewardBackgroundImage;
    Ref<Label> _rewardTitleLabel;
    Color _claimedTextColor = Color(0.55f, 0.58f, 0.62f, 1);
    Color _evenColumnColor = Color(0.1f, 0.14f, 0.19f, 1);
    Color _oddColumnColor = Color(0.13f, 0.17f, 0.23f, 1);
};

/// The marker of the player's points on the track.
class ProgressIndicatorView : public Component {
public:
    struct ViewInfo {
        std::int64_t score = 0;
    };

    void Describe(Fields& fields) override;

    void Setup(const ViewInfo& info, Color eventColor);

private:
    Ref<Label> _scoreText;
    Ref<Image> _indicatorContainer;
    Ref<ui::CustomRotatedGradient> _indicatorAboveGlow;
    Ref<ui::CustomRotatedGradient> _indicatorBelowGlow;
    bool _shouldUseEventSkinColor = true;
};

/// One milestone of the track: its points, the bar toward the next one, its diamond, its rewards and the claim
/// buttons of its free and premium rewards. A touch on a reward that is not reached or locked asks for a toast.
class MilestoneNodeView : public Component {
public:
    using ViewData = MilestoneNodeViewData;
    using RewardViewInfo = EventHubRewardsViewDataBuilder::RewardViewInfo;

    /// The milestone's index, and whether the premium reward is claimed.
    Signal<int, bool> OnClaimButtonClicked;
    /// A premium reward was touched while the elite pass is off; with the button's rectangle.
    Signal<Rect> OnBlockedRewardPopupShown;
    /// A reward of a milestone not reached yet was touched; with the button's rectangle and the points missing.
    Signal<Rect, std::int64_t> OnNotReachedRewardPopupShown;

    void Describe(Fields& fields) override;

    void Setup(const ViewData& data, const Ref<ProgressIndicatorView>& progressIndicatorTemplate,
               bool isElitePassActive);
    /// Wires both buttons anew; a press never runs a handler of an earlier set-up.
    void SetupClaimButton(bool isElitePassActive);
    std::vector<Ref<bundles::ThumbnailFromBundleView>> SetMultipleRewardsLayout(
        const std::vector<RewardViewInfo>& rewards);
    std::vector<Ref<bundles::ThumbnailFromBundleView>> SetPremiumRewardsLayout(
        const std::vector<RewardViewInfo>& rewards, bool activeStatus, const std::string& eventId);
    Ref<bundles::ThumbnailFromBundleView> SetSpecialRewardLayout(const RewardViewInfo& reward);
    /// The gear sets' themed prize views; empty without their templates.
    Ref<CrowGearThumbnailFromBundleView> SetCrowGearRewardLayout(const RewardViewInfo& reward);
    Ref<WinterGearThumbnailFromBundleView> SetWinterGearRewardLayout(const RewardViewInfo& reward);
    void SetRewardsAsClaimed(bool isPremiumReward);
    /// On an elite pass's track, for a reached milestone: a frame later, the premium reward's frame with the pass's
    /// state and the free reward's as without it.
    void SetupUnlockAnimations(bool activeStatus, const std::string& eventId);
    /// The premium reward's frame at once with that state; the milestones view calls it once the pass is on.
    void UnlockPremiumRewardAnimation(const std::string& eventId, bool activeStatus);

    void ShowLockedRewardToast();
    void ShowNotReachedRewardToastFreeMilestone();
    void ShowNotReachedRewardToastPremiumMilestone();
    void ShowNotReachedRewardToast(Rect anchor);
    /// A new multiplayer subscriber's claim buttons are wired again.
    void OnPremiumPlusChanged();

    const ViewData& Data() const { return _milestoneViewData; }
    // Read by the tests: which claim buttons show, and the reward list a layout made.
    bool IsClaimButtonShown() const;
    bool IsPremiumClaimButtonShown() const;
    const Ref<RewardListView>& RewardList() const { return _rewardListView; }
    /// The progress bar's fill toward the next milestone.
    static float SegmentFill(const ViewData& data);

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetupProgressBar(const Ref<ProgressIndicatorView>& progressIndicatorTemplate);
    void SetupNodeDiamondIcon(bool isPremiumTrack);
    Rect RectOf(const Ref<Button>& button) const;

    Ref<RewardListView> _multipleRewardListTemplate;
    Ref<RewardSpecialView> _specialRewardTemplate;
    Ref<CrowGearRewardView> _crowGearRewardTemplate;
    Ref<WinterGearRewardView> _winterGearRewardTemplate;
    Ref<Transform> _rewardsParent;
    Ref<Label> _milestonePointsLabel;
    Ref<Label> _milestonePointsText;
    Ref<SceneObject> _milestonePoints;
    Ref<Button> _milestoneClaimButton;
    Ref<Button> _milestonePremiumClaimButton;
    Ref<Label> _milestoneClaimText;
    Ref<Slider> _milestoneProgressBar;
    Ref<Image> _milestoneProgressBarFill;
    Ref<Image> _milestoneProgressBarGlow;
    bool _shouldUseEventSkinColor = true;
    bool _hideDiamondForCollectButton = false;
    Ref<Image> _outerDiamond;
    Ref<Image> _outerGlow;
    Ref<Image> _innerDiamond;
    Ref<Image> _innerGlow;

    ViewData _milestoneViewData;
    Ref<RewardListView> _rewardListView;
    Ref<RewardSpecialView> _rewardSpecialView;
    Ref<CrowGearRewardView> _crowGearRewardView;
    Ref<WinterGearRewardView> _winterGearRewardView;
    Ref<SceneObject> _progressIndicator;
    bool _listensToSubscription = false;
};

/// Says that the elite pass has just been switched on. A first touch of its close button skips the opening; the
/// next one closes it.
class ElitePassUnlockPopup : public ui::PopupView {
public:
    static constexpr std::string_view unlockedTextKey = "elite_pass_unlocked";

    void Describe(Fields& fields) override;

    void CheckClose();

protected:
    void OnCreate() override;

private:
    Ref<Button> _closeButton;
    /// The popup's timeline: its template's clip, played each time the popup shows.
    Ref<ClipPlayer> _timelinePlayer;
    Ref<Label> _unlockedText;
};

}  // namespace karvex::liveevents
