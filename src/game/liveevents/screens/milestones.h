#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "framework/core/logging/tag_logger.h"
#include "game/economy/rewards/claimable_receipt.h"
#include "game/liveevents/model/rewards.h"

namespace karvex {
class Button;
class Image;
class Label;
class SceneObject;
class Transform;
}  // namespace karvex

namespace karvex::ui {
class IViewSpawner;
class PopupFactory;
}  // namespace karvex::ui

namespace karvex::economy {
class ApplyAndDeliverClaimableReceipt;
}

namespace karvex::liveevents {

class ContentView;
class EventHandler;
class LiveEventsService;
class TabsView;
struct LiveEvent;

/// Given whether the claim succeeded and what the server granted; the receipt is none on failure.
using RewardClaimCallback = std::function<void(bool success, const economy::ClaimableReceipt* receipt)>;

/// The one place through which an event screen claims a prize: covers the screen while the server answers, then
/// grants the receipt to the profile and shows it, or shows the server's error.
class EventsHubRewardClaimerViewController : public Tracked {
public:
    EventsHubRewardClaimerViewController(const core::TagLogger& logger, ui::PopupFactory& popupFactory,
                                         LiveEventsService& liveEventsService);
    ~EventsHubRewardClaimerViewController() override;

    void ClaimMilestone(const std::string& eventId, int index, RewardClaimCallback callback, bool isPremiumReward);
    void ClaimLeaderboardReward(const std::string& eventId, RewardClaimCallback callback);

private:
    void OnClaim(bool success, const std::string& errorCode, const economy::ClaimableReceipt& receipt);
    /// Every callback gathered so far hears the answer once.
    void RaiseClaimed(bool success, const economy::ClaimableReceipt* receipt);

    core::TagLogger _logger;
    ui::PopupFactory& _popupFactory;
    LiveEventsService& _liveEventsService;
    std::unique_ptr<economy::ApplyAndDeliverClaimableReceipt> _applyAndDeliverClaimableReceipt;
    std::vector<RewardClaimCallback> _claimed;
};

/// One milestone of the track: its threshold, its rewards, and a claim button once reached.
class MilestoneNodeView : public Component {
public:
    struct ViewData {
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
        MilestoneLayout Layout = MilestoneLayout::MultipleRewards;
        bool Claimable = false;
        bool ShowMilestonePointsOnPremiumTrack = false;
    };

    /// The milestone's index, and whether the premium reward is claimed.
    Signal<int, bool> ClaimClicked;

    void Describe(Fields& fields) override;

    /// May run again, after the track changed; it never doubles a handler.
    void Setup(const ViewData& data, bool eventStarted, bool playerCanContribute,
               std::function<void()> onLockedClicked);
    void SetMultipleRewardsLayout(const std::vector<std::string>& rewardTexts);
    /// Greys the reward and hides its claim button.
    void ClaimMilestone(bool isPremiumReward);
    const ViewData& Data() const { return _data; }
    bool IsClaimButtonShown() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnLockedButtonClicked();

    Ref<Label> _pointsText;
    Ref<Label> _rewardText;
    Ref<Image> _progressFill;
    Ref<Image> _marker;
    Ref<Button> _claimButton;
    Ref<Button> _lockedButton;
    Ref<SceneObject> _claimedMark;
    Ref<SceneObject> _rewardGroup;
    ViewData _data;
    std::function<void()> _onLockedClicked;
};

/// The milestones tab: the track of nodes, in the event's order.
class MilestonesView : public Component {
public:
    struct ViewInfo {
        std::string eventId;
        bool isElitePassActive = false;
        bool hasPremiumTrack = false;
        bool eventStared = true;
        bool playerCanContribute = true;
    };

    /// The milestone's index and whether its premium reward is claimed.
    Signal<int, bool> MilestoneClaimed;
    /// The milestone's index, pressed before it is reached.
    Signal<int> LockedMilestoneClicked;

    void Describe(Fields& fields) override;

    void Present(const std::vector<MilestoneNodeView::ViewData>& viewsData, const ViewInfo& viewInfo);
    void ClaimMilestone(int milestoneIndex, bool isPremiumReward);
    void Dismiss();
    const std::vector<Ref<MilestoneNodeView>>& Nodes() const { return _nodes; }

private:
    void OnNodeClaimClicked(int milestoneIndex, bool isPremiumReward);

    Ref<Transform> _nodesContainer;
    Ref<SceneObject> _nodeTemplate;
    Ref<Label> _headerText;
    std::vector<Ref<MilestoneNodeView>> _nodes;
};

/// Drives the milestones tab of an event screen: builds the track once and claims its rewards.
class MilestonesViewController : public Tracked {
public:
    MilestonesViewController(const core::TagLogger& logger, const LiveEvent& liveEvent, ContentView& contentView,
                             TabsView* tabsView, EventsHubRewardClaimerViewController& rewardClaimerViewController,
                             ui::PopupFactory& popupRepository, EventHandler& eventHandler,
                             ui::IViewSpawner& popupSpawner);
    ~MilestonesViewController() override;

    void Present();
    void Dismiss();
    void ClaimMilestoneReward(int milestoneIndex, bool isPremiumReward);
    /// One record per milestone of the event, in its order.
    static std::vector<MilestoneNodeView::ViewData> BuildViewsData(const LiveEvent& liveEvent);
    /// The lines a reward shows, in a fixed order; none for an empty one.
    static std::vector<std::string> DescribeReward(const Reward& reward);
    bool IsLocked() const { return _locked; }

private:
    const LiveEvent* Event() const;
    void OnLockedMilestoneClicked(int milestoneIndex);

    core::TagLogger _logger;
    std::string _eventId;
    ContentView& _contentView;
    TabsView* _tabsView;
    EventsHubRewardClaimerViewController& _rewardClaimerViewController;
    ui::PopupFactory& _popupRepository;
    EventHandler& _eventHandler;
    ui::IViewSpawner& _popupSpawner;
    std::vector<MilestoneNodeView::ViewData> _viewsData;
    bool _wasPopulated = false;
    bool _dismissed = false;
    bool _locked = false;
};

}  // namespace karvex::liveevents
