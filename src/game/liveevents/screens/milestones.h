#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/routines/routine_handle.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "framework/core/logging/tag_logger.h"
#include "game/economy/rewards/claimable_receipt.h"
#include "game/liveevents/model/rewards.h"
#include "game/liveevents/screens/milestone_views.h"

namespace karvex {
class Button;
class Image;
class Label;
class ProgressBar;
class SceneObject;
class ScrollView;
class Transform;
}  // namespace karvex

namespace karvex::ui {
class CustomRotatedGradient;
class ILoadingAndErrorPopup;
class IViewController;
class IViewSpawner;
class PopupFactory;
}  // namespace karvex::ui

namespace karvex::bundles {
class ThumbnailFromBundleView;
}

namespace karvex::menus {
class EmptyLoadingWindow;
}

namespace karvex::store {
class BuyThanks;
}

namespace karvex::subscriptions {
class MultiplayerSubscriptionPopup;
class SubscriptionInteractor;
}  // namespace karvex::subscriptions

namespace karvex::economy {
class ApplyAndDeliverClaimableReceipt;
class IEnergy;
}  // namespace karvex::economy

namespace karvex::liveevents {

class PremiumTrackBgMask;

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
    /// The loading-and-error popup is asked of `LoadingAndErrorPopupFactory` at each use, which makes it once and hands
    /// back the same one.
    EventsHubRewardClaimerViewController(const core::TagLogger& logger, ui::PopupFactory& popupFactory);
    ~EventsHubRewardClaimerViewController() override;

    void ClaimMilestone(const std::string& eventId, int index, RewardClaimCallback callback, bool isPremiumReward);
    void ClaimLeaderboardReward(const std::string& eventId, RewardClaimCallback callback);
    /// Adds the amounts to the player's generic currencies, stored but not announced; nothing without the game's
    /// services. Nothing in the hub calls it yet: the hub's claims are applied from their receipts.
    static void ClaimGenericCurrencies(const OrderedMap<std::string, int>& currencies);
    /// The shared loading-and-error popup, made on first use.
    Ref<ui::ILoadingAndErrorPopup> LoadingAndErrorPopup() const;

private:
    /// What the event's handler calls with the server's answer to one claim. Each claim keeps its own caller here in
    /// place of one `Claimed` event that the first answer would settle for every claim under way.
    std::function<void(bool, const std::string&, const economy::ClaimableReceipt&)> Answer(
        RewardClaimCallback callback);
    /// Applies and presents a granted receipt, or shows the refusal, then tells the claim's own caller.
    void OnClaim(bool success, const std::string& errorCode, const economy::ClaimableReceipt& receipt,
                 const RewardClaimCallback& callback);
    /// Without the menus' popups (`popupFactory` null) the receipt is granted unshown.
    static void Deliver(const core::TagLogger& logger, ui::PopupFactory* popupFactory,
                        economy::ApplyAndDeliverClaimableReceipt& applier, bool success, const std::string& errorCode,
                        const economy::ClaimableReceipt& receipt);

    core::TagLogger _logger;
    ui::PopupFactory& _popupFactory;
    /// Shared with the answers still awaited, which may come after the claimer has gone.
    std::shared_ptr<economy::ApplyAndDeliverClaimableReceipt> _applyAndDeliverClaimableReceipt;
};

/// The milestones tab: the event's track of nodes in its order, the bar of the player's points, the toasts that
/// explain a reward not reached or locked, and on a premium track the elite pass's button.
class MilestonesView : public Component {
public:
    struct ViewInfo {
        std::string eventId;
        bool isElitePassActive = false;
        bool hasPremiumTrack = false;
        bool eventStared = true;
        bool playerCanContribute = true;
    };

    static constexpr float sizeMilestoneFrame = 0.425f;
    static constexpr float sizeMilestoneBorder = 0.2875f;
    static constexpr std::string_view GetElitePassToastText = "getelitepasstoasttext";
    static constexpr std::string_view PointsToReachToastText = "XMorePointsTillMilestone";
    static constexpr float progressAnimationSeconds = 1.5f;
    static constexpr float trackMoveSeconds = 0.25f;

    /// The milestone's index and whether its premium reward is claimed.
    Signal<int, bool> MilestoneClaimed;
    /// Every node rebuilds its claim buttons, for an elite pass on or off.
    Signal<bool> MilestoneClaimButtonUpdate;
    Signal<> ActivateElitePassButtonClick;

    void Describe(Fields& fields) override;

    void Present(const std::vector<MilestoneNodeView::ViewData>& viewsData, const ViewInfo& viewInfo);
    void ClaimMilestone(int milestoneIndex, bool isPremiumReward);
    void ToggleElitePassActivationButton(bool interactable, bool active);
    void ToggleLoadingWindow(bool show);
    void PlayRewardUnlockAnimations();
    void RepositionTrackToToastAndShowElitePassLocked(Rect rewardPosition);
    void RepositionTrackToToastAndShowPointsToReach(Rect rewardPosition, std::int64_t pointsToReach);
    void RepositionTrackToToast(Rect rewardPosition, const std::string& message);
    float GetSliderValueForMilestone(int milestoneIndex) const;
    void Dismiss();
    const std::vector<Ref<MilestoneNodeView>>& Milestones() const { return _milestones; }
    // Read by the tests: the elite pass's button, and the track's scroller that the toasts move.
    bool IsActivateButtonShown() const;
    const Ref<ScrollView>& Scroller() const { return _milestoneScroller; }
    bool IsActivateButtonInteractable() const;

    // The bar's arithmetic, over the records of the track.
    static float NormalizedProgress(std::int64_t maxPoints, std::int64_t progress);
    static int GetLastCompletedMilestoneIndex(const std::vector<MilestoneNodeView::ViewData>& data);
    /// How far along the whole track the points are, each milestone owning an equal share of it: the milestones the
    /// points pass count whole, and the share inside the next one is `NormalizedProgress` of that segment's part
    /// (the points over the milestone's own points, the points taken as a 32-bit integer).
    static float TrackValue(const std::vector<MilestoneNodeView::ViewData>& data, std::int64_t points);
    /// The bar's end just past milestone `n`, moved off any node's frame.
    static float GetSliderValueWithoutOverlayMilestoneFrame(const std::vector<MilestoneNodeView::ViewData>& data,
                                                            int n);
    static std::string LastProgressKey(std::string_view eventId);
    static constexpr std::string_view eventsProgressKey = "eventsProgress";

private:
    void CreateNodes(const std::vector<MilestoneNodeView::ViewData>& viewsData, bool isElitePassActive);
    void SetupFirstBar();
    void SetupFullBar();
    void Tint(Color color);
    void SetSlider(float value);
    void StoreProgress(std::int64_t points) const;
    void OnNodeClaimClicked(int milestoneIndex, bool isPremiumReward);
    void AnimateSlider(float to, std::int64_t points, std::int64_t maxPoints);
    void ShowToast(Vector2 position, const std::string& message);
    void PlaceMarker();
    void RemoveMarker();

    Ref<Transform> _milestonesParent;
    Ref<MilestoneNodeView> _milestoneNodeViewTemplate;
    Ref<ProgressIndicatorView> _progressIndicatorTemplate;
    bool _shouldUseEventSkinColor = true;
    // The plain track's template has no elite-pass button, border or text, no row titles, glow or premium
    // background, and the premium one no diamond; neither has a loading cover of its own: each use checks.
    Ref<ProgressBar> _firstSlider;
    Ref<Image> _firstSliderFill;
    Ref<Image> _firstSliderGlow;
    Ref<Image> _firstSliderDiamond;
    Ref<Image> _firstSliderDiamongGlow;
    Ref<ui::CustomRotatedGradient> _firstSliderNeon;
    bool _normalizeSliderValue = false;
    Ref<Button> _activatePremiumTrackButton;
    Ref<SceneObject> _activatePremiumTrackButtonBorder;
    Ref<Label> _activatePremiumTrackText;
    Ref<Label> _elitePass;
    Ref<Label> _free;
    Ref<menus::EmptyLoadingWindow> _emptyLoadingWindow;
    Ref<ScrollView> _milestoneScroller;
    Ref<Image> _shadow;
    Ref<PremiumTrackBgMask> _premiumTrackBgMask;

    std::string _eventId;
    // A node reads as empty once destroyed, as when the scene goes before the track is dismissed; each use skips it.
    std::vector<Ref<MilestoneNodeView>> _milestones;
    std::vector<MilestoneNodeView::ViewData> _milestonesViewData;
    Ref<SceneObject> _marker;
    Tween _sliderAnimation;
    Tween _trackMove;
    Sequence _toast;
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
    /// Activates the elite pass when the player has premium status, else offers the multiplayer subscription.
    void CheckElitePassActivation();
    /// One record per milestone of the event, in its order.
    static std::vector<MilestoneNodeView::ViewData> BuildViewsData(const LiveEvent& liveEvent);
    // Read by the tests: a claim is on its way, and the unlock popup last shown.
    bool IsLocked() const { return _locked; }
    const Ref<ElitePassUnlockPopup>& UnlockPopup() const { return _elitePassUnlockPopup; }

private:
    const LiveEvent* Event() const;
    void FillRewardSlots(const LiveEvent& event, const MilestonesView& view);
    void PresentThumbnails(const std::vector<EventHubRewardsViewDataBuilder::RewardViewInfo>& entries,
                           const std::vector<Ref<bundles::ThumbnailFromBundleView>>& thumbnails);
    void ActivateElitePass();
    void OfferSubscription();
    void OnMultiplayerSubscriptionChanged();
    void OnElitePassUnlockPopupDismissed();
    void UpdateMilestonesBadge(const LiveEvent& event);

    core::TagLogger _logger;
    /// The event is looked up by id each time (`Event`): a reload, such as the one after the elite pass is activated,
    /// replaces it in the service's list.
    std::string _eventId;
    ContentView& _contentView;
    TabsView* _tabsView;
    EventsHubRewardClaimerViewController& _rewardClaimerViewController;
    ui::PopupFactory& _popupRepository;
    EventHandler& _eventHandler;
    ui::IViewSpawner& _popupSpawner;
    std::vector<MilestoneNodeView::ViewData> _viewsData;
    bool _wasPopulated = false;
    /// The pictures' downloads of the nodes, let go with the screen (`Dismiss`).
    std::vector<std::unique_ptr<ui::IViewController>> _thumbnailControllers;
    Ref<subscriptions::MultiplayerSubscriptionPopup> _multiplayerSubscriptionPopup;
    // None until the pass is bought or activated.
    Ref<store::BuyThanks> _buyThanksPopup;
    Ref<ElitePassUnlockPopup> _elitePassUnlockPopup;
    /// The energy of the current energy type, whose plan names the subscription that the elite pass offers.
    economy::IEnergy* _energy = nullptr;
    subscriptions::SubscriptionInteractor* _subscriptionInteractor = nullptr;
    bool _listensToSubscription = false;
    /// Set by the first `Dismiss`: the screen's and the destructor's both call it, and an unlock popup closed after it
    /// must not touch the track that went with the screen.
    bool _dismissed = false;
    bool _locked = false;
};

}  // namespace karvex::liveevents
