#include "game/liveevents/screens/milestones.h"

#include <algorithm>

#include "base/fields.h"
#include "base/format.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/loading_and_error_popup_factory.h"
#include "game/app/app.h"
#include "game/economy/rewards/apply_and_deliver_claimable_receipt.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/liveevents/live_events_analytics.h"
#include "game/liveevents/live_events_localization.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/screens/event_screen_parts.h"
#include "game/liveevents/service/event_handler.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/menus/menu_music.h"

namespace karvex::liveevents {

KARVEX_COMPONENT(MilestoneNodeView);
KARVEX_COMPONENT(MilestonesView);

EventsHubRewardClaimerViewController::EventsHubRewardClaimerViewController(const core::TagLogger& logger,
                                                                           ui::PopupFactory& popupFactory,
                                                                           LiveEventsService& liveEventsService)
    : _logger(logger.WithTags({"reward-claimer"})),
      _popupFactory(popupFactory),
      _liveEventsService(liveEventsService),
      _applyAndDeliverClaimableReceipt(std::make_unique<economy::ApplyAndDeliverClaimableReceipt>(
          economy::CollectRewardsPopupPlayer::Of(popupFactory), store::ProfileRewardApplier())) {}

EventsHubRewardClaimerViewController::~EventsHubRewardClaimerViewController() {
    if (_applyAndDeliverClaimableReceipt) _applyAndDeliverClaimableReceipt->Dispose();
}

void EventsHubRewardClaimerViewController::ClaimMilestone(const std::string& eventId, int index,
                                                          RewardClaimCallback callback, bool isPremiumReward) {
    _claimed.push_back(std::move(callback));
    ui::LoadingAndErrorPopupFactory::GetLoadingAndErrorPopup(_popupFactory)->ShowLoading(true);
    _liveEventsService.GetEventHandler(eventId).ClaimMilestone(
        index,
        Guard(this, [this](bool success, const std::string& code,
                           const economy::ClaimableReceipt& receipt) { OnClaim(success, code, receipt); }),
        isPremiumReward);
}

void EventsHubRewardClaimerViewController::ClaimLeaderboardReward(const std::string& eventId,
                                                                  RewardClaimCallback callback) {
    _claimed.push_back(std::move(callback));
    ui::LoadingAndErrorPopupFactory::GetLoadingAndErrorPopup(_popupFactory)->ShowLoading(true);
    _liveEventsService.GetEventHandler(eventId).ClaimLeaderboardReward(
        Guard(this, [this](bool success, const std::string& code, const economy::ClaimableReceipt& receipt) {
            OnClaim(success, code, receipt);
        }));
}

void EventsHubRewardClaimerViewController::OnClaim(bool success, const std::string& errorCode,
                                                   const economy::ClaimableReceipt& receipt) {
    const Ref<ui::ILoadingAndErrorPopup> popup =
        ui::LoadingAndErrorPopupFactory::GetLoadingAndErrorPopup(_popupFactory);
    if (!success) {
        _logger.LogWarning("The claim failed with {0}", errorCode);
        popup->ShowError(errorCode);
        RaiseClaimed(false, nullptr);
        return;
    }
    popup->Dismiss(false);
    _applyAndDeliverClaimableReceipt->ApplyAndPresentReward(receipt);
    RaiseClaimed(true, &receipt);
}

void EventsHubRewardClaimerViewController::RaiseClaimed(bool success, const economy::ClaimableReceipt* receipt) {
    std::vector<RewardClaimCallback> callbacks = std::move(_claimed);
    _claimed.clear();
    for (const RewardClaimCallback& callback : callbacks) {
        if (callback) callback(success, receipt);
    }
}

void MilestoneNodeView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("pointsText", _pointsText);
    fields.Required("rewardText", _rewardText);
    fields("progressFill", _progressFill);
    fields("marker", _marker);
    fields.Required("claimButton", _claimButton);
    fields("lockedButton", _lockedButton);
    fields("claimedMark", _claimedMark);
    fields("rewardGroup", _rewardGroup);
}

void MilestoneNodeView::OnCreate() {
    // Wired once: a set-up only replaces what a press does.
    _claimButton->Clicked.Subscribe(this, [this] { ClaimClicked(_data.MilestoneIndex, false); });
    if (_lockedButton) _lockedButton->Clicked.Subscribe(this, &MilestoneNodeView::OnLockedButtonClicked);
}

void MilestoneNodeView::OnDestroy() {
    if (_claimButton) _claimButton->Clicked.UnsubscribeAll(this);
    if (_lockedButton) _lockedButton->Clicked.UnsubscribeAll(this);
    ClaimClicked.Clear();
}

void MilestoneNodeView::OnLockedButtonClicked() {
    if (_onLockedClicked) _onLockedClicked();
}

void MilestoneNodeView::Setup(const ViewData& data, bool eventStarted, bool playerCanContribute,
                              std::function<void()> onLockedClicked) {
    _data = data;
    _onLockedClicked = std::move(onLockedClicked);
    _pointsText->SetText(Format(localization::Localization::Get("LiveEventMilestonePoints"), data.PointsToAchieve));
    if (_progressFill) {
        // The part of the way to this milestone from the one before, which the track draws between the two.
        const float fill = data.IsComplete
                               ? 1.0f
                               : std::clamp(static_cast<float>(data.CurrentPoints) /
                                                static_cast<float>(std::max<std::int64_t>(data.PointsToAchieve, 1)),
                                            0.0f, 1.0f);
        _progressFill->SetFillAmount(fill);
        _progressFill->SetColor(data.EventColor);
    }
    if (_marker) _marker->SetColor(data.IsComplete ? data.EventColor : Color::Gray);
    const bool canClaim = eventStarted && playerCanContribute && data.IsComplete && data.HasFreeReward &&
                          !data.WasClaimed && data.Claimable;
    _claimButton->GetSceneObject().SetActive(canClaim);
    if (_lockedButton) _lockedButton->GetSceneObject().SetActive(!data.IsComplete && data.HasFreeReward);
    if (_claimedMark) _claimedMark->SetActive(data.WasClaimed);
    if (_rewardGroup) _rewardGroup->SetActive(data.HasFreeReward);
    _rewardText->SetColor(data.WasClaimed ? Color::Gray : Color::White);
}

void MilestoneNodeView::SetMultipleRewardsLayout(const std::vector<std::string>& rewardTexts) {
    _rewardText->SetText(Join(rewardTexts, "\n"));
}

void MilestoneNodeView::ClaimMilestone(bool isPremiumReward) {
    if (isPremiumReward) {
        _data.WasPremiumClaimed = true;
        return;
    }
    _data.WasClaimed = true;
    _claimButton->GetSceneObject().SetActive(false);
    if (_claimedMark) _claimedMark->SetActive(true);
    _rewardText->SetColor(Color::Gray);
}

bool MilestoneNodeView::IsClaimButtonShown() const {
    return _claimButton->GetSceneObject().ActiveSelf();
}

void MilestonesView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("nodesContainer", _nodesContainer);
    fields.Required("nodeTemplate", _nodeTemplate);
    fields("headerText", _headerText);
}

void MilestonesView::Present(const std::vector<MilestoneNodeView::ViewData>& viewsData, const ViewInfo& viewInfo) {
    Dismiss();
    for (const MilestoneNodeView::ViewData& data : viewsData) {
        const Ref<SceneObject> object = Instantiate(_nodeTemplate, _nodesContainer);
        object->SetName(Format("Milestone{0}", data.MilestoneIndex + 1));  // so that a script can name the node
        object->SetActive(true);
        const Ref<MilestoneNodeView> node = object->GetComponent<MilestoneNodeView>();
        node->Setup(data, viewInfo.eventStared, viewInfo.playerCanContribute,
                    [this, index = data.MilestoneIndex] { LockedMilestoneClicked(index); });
        node->ClaimClicked.Subscribe(this, &MilestonesView::OnNodeClaimClicked);
        _nodes.push_back(node);
    }
}

void MilestonesView::OnNodeClaimClicked(int milestoneIndex, bool isPremiumReward) {
    MilestoneClaimed(milestoneIndex, isPremiumReward);
}

void MilestonesView::ClaimMilestone(int milestoneIndex, bool isPremiumReward) {
    if (milestoneIndex < 0 || milestoneIndex >= static_cast<int>(_nodes.size())) return;
    if (const Ref<MilestoneNodeView>& node = _nodes[static_cast<std::size_t>(milestoneIndex)]) {
        node->ClaimMilestone(isPremiumReward);
    }
}

void MilestonesView::Dismiss() {
    for (const Ref<MilestoneNodeView>& node : _nodes) {
        if (!node) continue;
        node->ClaimClicked.UnsubscribeAll(this);
        Destroy(node->GetSceneObject());
    }
    _nodes.clear();
}

MilestonesViewController::MilestonesViewController(const core::TagLogger& logger, const LiveEvent& liveEvent,
                                                   ContentView& contentView, TabsView* tabsView,
                                                   EventsHubRewardClaimerViewController& rewardClaimerViewController,
                                                   ui::PopupFactory& popupRepository, EventHandler& eventHandler,
                                                   ui::IViewSpawner& popupSpawner)
    : _logger(logger.WithTags({"milestones-controller"})),
      _eventId(liveEvent.id),
      _contentView(contentView),
      _tabsView(tabsView),
      _rewardClaimerViewController(rewardClaimerViewController),
      _popupRepository(popupRepository),
      _eventHandler(eventHandler),
      _popupSpawner(popupSpawner) {}

MilestonesViewController::~MilestonesViewController() {
    Dismiss();
}

const LiveEvent* MilestonesViewController::Event() const {
    // The list is replaced in place by reloads: look the event up each time rather than keep it.
    const LiveEvents* events = App::ServicesProvider().GetLiveEventsService().GetLiveEvents();
    return events ? events->GetEvent(_eventId) : nullptr;
}

std::vector<std::string> MilestonesViewController::DescribeReward(const Reward& reward) {
    std::vector<std::string> lines;
    if (reward.HasGoldRewards())
        lines.push_back(Format(localization::Localization::Get("LiveEventRewardGold"), reward.gold));
    if (reward.HasGemRewards())
        lines.push_back(Format(localization::Localization::Get("LiveEventRewardGems"), reward.gems));
    if (reward.HasTokenRewards())
        lines.push_back(Format(localization::Localization::Get("LiveEventRewardTokens"), reward.tokens));
    for (const std::string& weapon : reward.weapons) lines.push_back(localization::Localization::Get(weapon));
    for (const std::string& gear : reward.gears) lines.push_back(localization::Localization::Get(gear));
    for (const RewardBullets& bullets : reward.specialBullets) {
        lines.push_back(Format("{0} x{1}", localization::Localization::Get(bullets.id), bullets.amount));
    }
    for (const auto& [currency, amount] : reward.currencies) {
        lines.push_back(Format("{0} x{1}", localization::Localization::Get(currency), amount));
    }
    return lines;
}

std::vector<MilestoneNodeView::ViewData> MilestonesViewController::BuildViewsData(const LiveEvent& liveEvent) {
    std::vector<MilestoneNodeView::ViewData> records;
    if (!liveEvent.milestones) return records;
    const std::vector<Milestone>& track = liveEvent.milestones->milestones;
    const Color color =
        liveEvent.eventsHub ? liveEvent.eventsHub->GetMainColor() : EventsHubEventConfig().GetMainColor();
    const bool canContribute = liveEvent.PlayerCanContribute();
    for (std::size_t i = 0; i < track.size(); ++i) {
        const Milestone& milestone = track[i];
        const bool complete = MilestoneInfo::IsMilestoneCompleted(liveEvent.progress, milestone);
        records.push_back({
            .MilestoneIndex = static_cast<int>(i),
            .MilestoneCount = static_cast<int>(track.size()),
            .PointsToAchieve = milestone.pointsToReach,
            .PointsToNextMilestone = i + 1 < track.size() ? track[i + 1].pointsToReach : milestone.pointsToReach,
            .CurrentPoints = liveEvent.progress,
            .IsComplete = complete,
            .HasFreeReward = milestone.reward && !milestone.reward->IsEmpty(),
            .HasPremiumReward = milestone.premiumReward && !milestone.premiumReward->IsEmpty(),
            .WasClaimed = milestone.claimed,
            .WasPremiumClaimed = milestone.premiumClaimed,
            .EventColor = color,
            .Layout =
                milestone.eventHubConfig ? milestone.eventHubConfig->GetStyle() : MilestoneLayout::MultipleRewards,
            .Claimable = canContribute && MilestoneExtensions::IsClaimableIdValid(&milestone),
            .ShowMilestonePointsOnPremiumTrack = liveEvent.GetLayout() == LiveEventLayout::Generic && !complete,
        });
    }
    return records;
}

void MilestonesViewController::Present() {
    if (_wasPopulated || _dismissed) return;
    const Ref<MilestonesView>& view = _contentView.GetMilestonesView();
    const LiveEvent* event = Event();
    if (!view || !event) return;
    _viewsData = BuildViewsData(*event);
    view->Present(_viewsData, {
                                  .eventId = event->id,
                                  .isElitePassActive = event->IsElitePassActive(),
                                  .hasPremiumTrack = event->HasPremiumTrack(),
                                  .eventStared = event->GetEventState() != LiveEventState::ComingSoon,
                                  .playerCanContribute = event->PlayerCanContribute(),
                              });
    view->MilestoneClaimed.Subscribe(this, &MilestonesViewController::ClaimMilestoneReward);
    view->LockedMilestoneClicked.Subscribe(this, &MilestonesViewController::OnLockedMilestoneClicked);
    const std::vector<Milestone>& track = event->milestones->milestones;
    for (std::size_t i = 0; i < view->Nodes().size() && i < track.size(); ++i) {
        // TODO(liveevents): the premium, special and themed-gear layouts, with thumbnails of the rewards.
        const Milestone& milestone = track[i];
        view->Nodes()[i]->SetMultipleRewardsLayout(milestone.reward ? DescribeReward(*milestone.reward)
                                                                    : std::vector<std::string>{});
    }
    // TODO(liveevents): the elite pass's activation and the subscription offer, for events with a premium track.
    _wasPopulated = true;
}

void MilestonesViewController::OnLockedMilestoneClicked(int milestoneIndex) {
    // TODO(liveevents): the toast strip tells the points still missing to that milestone.
    _logger.Log("Milestone {0} is not reached yet", milestoneIndex + 1);
}

void MilestonesViewController::ClaimMilestoneReward(int milestoneIndex, bool isPremiumReward) {
    if (_locked) return;
    _locked = true;
    App::MenuMusic().PlayButtonPressClip();
    _rewardClaimerViewController.ClaimMilestone(
        _eventId, milestoneIndex,
        Guard(this,
              [this, milestoneIndex, isPremiumReward](bool success, const economy::ClaimableReceipt* receipt) {
                  _locked = false;
                  if (!success || !receipt) return;
                  if (const Ref<MilestonesView>& view = _contentView.GetMilestonesView()) {
                      view->ClaimMilestone(milestoneIndex, isPremiumReward);
                  }
                  const LiveEvent* event = Event();
                  if (!event) return;
                  if (_tabsView && !(event->eventsHub && event->eventsHub->HasPreviewButtonDeepLink())) {
                      _tabsView->SetTabNotificationCount(LiveEventContentId::Id::Milestones,
                                                         event->GetNumberOfUnclaimedMilestonePrizes());
                  }
                  LiveEventsAnalytics::LogClaimMilestoneReward(*event, milestoneIndex + 1, *receipt,
                                                               &event->analyticsData);
              }),
        isPremiumReward);
}

void MilestonesViewController::Dismiss() {
    if (!_wasPopulated || _dismissed) return;
    _dismissed = true;
    if (const Ref<MilestonesView>& view = _contentView.GetMilestonesView()) {
        view->MilestoneClaimed.UnsubscribeAll(this);
        view->LockedMilestoneClicked.UnsubscribeAll(this);
        view->Dismiss();
    }
}

}  // namespace karvex::liveevents
