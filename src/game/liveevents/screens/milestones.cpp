#include "game/liveevents/screens/milestones.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/liveevents/screens/gear_set_rewards.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/fields.h"
#include "base/format.h"
#include "base/strings.h"
#include "engine/device/preferences.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/motion/gradients.h"
#include "framework/ui/popups/loading_and_error_popup_factory.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/toasts/toast_service.h"
#include "framework/ui/toasts/toast_view.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/views/thumbnail_controllers.h"
#include "game/economy/currency/currency_service.h"
#include "game/economy/energy/energy.h"
#include "game/economy/energy/energy_service.h"
#include "game/economy/rewards/apply_and_deliver_claimable_receipt.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/liveevents/hub/hub_resources.h"
#include "game/liveevents/live_events_analytics.h"
#include "game/liveevents/live_events_localization.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/screens/event_screen_parts.h"
#include "game/liveevents/screens/reward_unlocking.h"
#include "game/liveevents/service/event_handler.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/menus/menu_music.h"
#include "game/menus/screens/empty_loading_window.h"
#include "game/metagame/records/energy_types.h"
#include "game/store/popups/buy_thanks.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::liveevents {

KARVEX_COMPONENT(MilestonesView);

EventsHubRewardClaimerViewController::EventsHubRewardClaimerViewController(const core::TagLogger& logger,
                                                                           ui::PopupFactory& popupFactory)
    : _logger(logger.WithTags({"reward-claimer"})),
      _popupFactory(popupFactory),
      _applyAndDeliverClaimableReceipt(std::make_shared<economy::ApplyAndDeliverClaimableReceipt>(
          economy::CollectRewardsPopupPlayer::Of(popupFactory), store::ProfileRewardApplier())) {}

EventsHubRewardClaimerViewController::~EventsHubRewardClaimerViewController() {
    _applyAndDeliverClaimableReceipt->Dispose();
}

void EventsHubRewardClaimerViewController::ClaimMilestone(const std::string& eventId, int index,
                                                          RewardClaimCallback callback, bool isPremiumReward) {
    LoadingAndErrorPopup()->ShowLoading(true);
    App::ServicesProvider().GetLiveEventsService().GetEventHandler(eventId).ClaimMilestone(
        index, Answer(std::move(callback)), isPremiumReward);
}

Ref<ui::ILoadingAndErrorPopup> EventsHubRewardClaimerViewController::LoadingAndErrorPopup() const {
    return ui::LoadingAndErrorPopupFactory::GetLoadingAndErrorPopup(_popupFactory);
}

void EventsHubRewardClaimerViewController::ClaimGenericCurrencies(const OrderedMap<std::string, int>& currencies) {
    if (App::IsValid()) App::ServicesProvider().GetCurrencyService().UpdateCurrencies(currencies);
}

void EventsHubRewardClaimerViewController::ClaimLeaderboardReward(const std::string& eventId,
                                                                  RewardClaimCallback callback) {
    LoadingAndErrorPopup()->ShowLoading(true);
    App::ServicesProvider().GetLiveEventsService().GetEventHandler(eventId).ClaimLeaderboardReward(
        Answer(std::move(callback)));
}

// The server has granted the prize once it answers, and the event's data marks it claimed: an answer that comes after
// the player has left the event's screen, and so after this claimer has gone with it, is still given to the profile,
// through the claimer's applier, which outlives it. It is shown while the menus' popups are there; once the player has
// left the menus for a level it is granted all the same, unshown: dropped, its gold would be lost for good, the next
// launch's sync keeping the game's own gold. The caller is told as well, so that it logs the claim; what it does on
// the screen it guards itself.
ClaimCallback EventsHubRewardClaimerViewController::Answer(RewardClaimCallback callback) {
    return [claimer = Ref<EventsHubRewardClaimerViewController>(this),
            popupFactory = Ref<ui::PopupFactory>(&_popupFactory), applier = _applyAndDeliverClaimableReceipt,
            logger = _logger, callback = std::move(callback)](bool success, const std::string& code,
                                                              const economy::ClaimableReceipt& receipt) {
        if (claimer) {
            claimer->OnClaim(success, code, receipt, callback);
            return;
        }
        Deliver(logger, popupFactory.Get(), *applier, success, code, receipt);
        if (callback) callback(success, success ? &receipt : nullptr);
    };
}

// Each claim's caller hears the answer to its own claim, once. The loading popup may be closed with the back key, so
// a claim of the other tab can be under way at the same time: settling every waiting caller with the first answer
// would show the other prize as collected, with this receipt, before the server had granted it.
void EventsHubRewardClaimerViewController::OnClaim(bool success, const std::string& errorCode,
                                                   const economy::ClaimableReceipt& receipt,
                                                   const RewardClaimCallback& callback) {
    Deliver(_logger, &_popupFactory, *_applyAndDeliverClaimableReceipt, success, errorCode, receipt);
    if (callback) callback(success, success ? &receipt : nullptr);
}

void EventsHubRewardClaimerViewController::Deliver(const core::TagLogger& logger, ui::PopupFactory* popupFactory,
                                                   economy::ApplyAndDeliverClaimableReceipt& applier, bool success,
                                                   const std::string& errorCode,
                                                   const economy::ClaimableReceipt& receipt) {
    const Ref<ui::ILoadingAndErrorPopup> popup =
        popupFactory ? ui::LoadingAndErrorPopupFactory::GetLoadingAndErrorPopup(*popupFactory) : nullptr;
    if (!success) {
        logger.LogWarning("The claim failed with {0}", errorCode);
        if (popup) popup->ShowError(errorCode);
        return;
    }
    if (popup) popup->Dismiss(false);
    // A milestone may give mods, which the receipt applier leaves to its callers: they join the player's and are
    // presented with the rest of the receipt.
    const std::vector<std::string> mods = economy::ApplyAndDeliverClaimableReceipt::GiveMods(receipt);
    if (!mods.empty() && popupFactory) economy::CollectRewardsPopupPlayer::Of(*popupFactory).CollectModRewards(mods);
    applier.ApplyAndPresentReward(receipt);
}

void MilestonesView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("milestonesParent", _milestonesParent);
    fields.Required("milestoneNodeViewTemplate", _milestoneNodeViewTemplate);
    fields.Required("progressIndicatorTemplate", _progressIndicatorTemplate);
    fields("shouldUseEventSkinColor", _shouldUseEventSkinColor);
    fields.Required("firstSlider", _firstSlider);
    fields.Required("firstSliderFill", _firstSliderFill);
    fields("firstSliderGlow", _firstSliderGlow);
    fields("firstSliderDiamond", _firstSliderDiamond);
    fields("firstSliderDiamongGlow", _firstSliderDiamongGlow);
    fields("firstSliderNeon", _firstSliderNeon);
    fields("normalizeSliderValue", _normalizeSliderValue);
    fields("activatePremiumTrackButton", _activatePremiumTrackButton);
    fields("activatePremiumTrackButtonBorder", _activatePremiumTrackButtonBorder);
    fields("activatePremiumTrackText", _activatePremiumTrackText);
    fields("elitePass", _elitePass);
    fields("free", _free);
    fields("emptyLoadingWindow", _emptyLoadingWindow);
    fields.Required("milestoneScroller", _milestoneScroller);
    fields.Required("shadow", _shadow);
    fields("premiumTrackBgMask", _premiumTrackBgMask);
}

float MilestonesView::NormalizedProgress(std::int64_t maxPoints, std::int64_t progress) {
    if (maxPoints == 0) return 0;
    return std::clamp(static_cast<float>(progress) / static_cast<float>(maxPoints), 0.0f, 1.0f);
}

int MilestonesView::GetLastCompletedMilestoneIndex(const std::vector<MilestoneNodeView::ViewData>& data) {
    int last = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i].PointsToAchieve < data[i].CurrentPoints) last = static_cast<int>(i);
    }
    return last;
}

float MilestonesView::TrackValue(const std::vector<MilestoneNodeView::ViewData>& data, std::int64_t points) {
    const float share = 1.0f / static_cast<float>(data.size());
    float value = 0;
    std::size_t i = 0;
    while (i < data.size() && data[i].PointsToAchieve < points) {
        value += share;
        ++i;
    }
    if (i < data.size()) {
        // Inside milestone i's share, measured from no points rather than from the previous milestone's.
        const auto reached = static_cast<float>(static_cast<std::int32_t>(points));
        const auto target = static_cast<float>(data[i].PointsToAchieve);
        // A milestone at 0 points, reached by no points yet, would divide nothing by nothing and leave the bar at
        // no number at all: that share is none.
        const float inside = target == 0 ? 0.0f : std::clamp(share * reached / target, 0.0f, 1.0f);
        const std::int64_t maxPoints = data.back().PointsToAchieve;
        if (maxPoints != 0) value += inside;
    }
    return value;
}

float MilestonesView::GetSliderValueWithoutOverlayMilestoneFrame(const std::vector<MilestoneNodeView::ViewData>& data,
                                                                 int n) {
    const float f = 1.0f / static_cast<float>(data.size());
    const MilestoneNodeView::ViewData& node = data[static_cast<std::size_t>(n)];
    // The last milestone's next points are its own: with no way left to go, the share of it is none rather than a
    // division by nothing.
    const auto span = static_cast<float>(node.PointsToNextMilestone - node.PointsToAchieve);
    const float along = span == 0 ? 0.0f : static_cast<float>(node.CurrentPoints - node.PointsToAchieve) / span;
    const float v = f * static_cast<float>(n + 1) - f * 0.5f + f * along;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const float g = f * static_cast<float>(i) + f * sizeMilestoneBorder;
        const float h = f * static_cast<float>(i) + f * (sizeMilestoneBorder + sizeMilestoneFrame);
        if (g < v && v < h) return data[i].IsComplete ? h : g;
    }
    return v;
}

float MilestonesView::GetSliderValueForMilestone(int milestoneIndex) const {
    // Before a track with milestones is presented there is no count to divide by.
    if (_milestonesViewData.empty()) return 0;
    return static_cast<float>(milestoneIndex) / static_cast<float>(_milestonesViewData.size());
}

std::string MilestonesView::LastProgressKey(std::string_view eventId) {
    return std::string(eventId) + "::LastProgress";
}

void MilestonesView::Present(const std::vector<MilestoneNodeView::ViewData>& viewsData, const ViewInfo& viewInfo) {
    _eventId = viewInfo.eventId;
    ToggleLoadingWindow(false);
    if (viewsData.empty()) return;
    _milestonesViewData = viewsData;
    CreateNodes(viewsData, viewInfo.isElitePassActive);
    if (!viewInfo.hasPremiumTrack) {
        SetupFirstBar();
        return;
    }
    if (_elitePass) _elitePass->SetText(ToUpper(localization::Localization::Get("premium_track_elite_pass_text")));
    if (_free) _free->SetText(ToUpper(localization::Localization::Get("premium_track_free_text")));
    SetupFullBar();
    if (_activatePremiumTrackText) {
        _activatePremiumTrackText->SetText(ToUpper(localization::Localization::Get("elite_pass_activate_button")));
    }
    ToggleElitePassActivationButton(viewInfo.eventStared && viewInfo.playerCanContribute, !viewInfo.isElitePassActive);
    if (_activatePremiumTrackButton) {
        _activatePremiumTrackButton->Clicked.Clear();
        _activatePremiumTrackButton->Clicked.Subscribe(this, [this] { ActivateElitePassButtonClick(); });
    }
}

void MilestonesView::CreateNodes(const std::vector<MilestoneNodeView::ViewData>& viewsData, bool isElitePassActive) {
    _milestones.clear();
    for (const MilestoneNodeView::ViewData& data : viewsData) {
        const Ref<MilestoneNodeView> node = Instantiate(_milestoneNodeViewTemplate, _milestonesParent);
        node->GetSceneObject().SetName(
            Format("Milestone{0}", data.MilestoneIndex + 1));  // so that a script can name it
        node->GetSceneObject().SetActive(true);
        node->Setup(data, _progressIndicatorTemplate, isElitePassActive);
        node->OnBlockedRewardPopupShown.Subscribe(this, &MilestonesView::RepositionTrackToToastAndShowElitePassLocked);
        node->OnNotReachedRewardPopupShown.Subscribe(this, &MilestonesView::RepositionTrackToToastAndShowPointsToReach);
        MilestoneClaimButtonUpdate.Subscribe(node.Get(), &MilestoneNodeView::SetupClaimButton);
        node->OnClaimButtonClicked.Subscribe(this, &MilestonesView::OnNodeClaimClicked);
        _milestones.push_back(node);
    }
}

void MilestonesView::Tint(Color color) {
    if (!_shouldUseEventSkinColor) return;
    for (const Ref<Image>& image : {_firstSliderFill, _firstSliderGlow, _firstSliderDiamond, _firstSliderDiamongGlow}) {
        if (image) image->SetColor(color);
    }
}

void MilestonesView::SetSlider(float value) {
    _firstSlider->SetValue(value);
    // The engine's bar draws its fill as a share of the fill's image rather than by narrowing the fill's rectangle,
    // so the neon, a child of the fill, would span the whole bar: it is narrowed to the filled part here.
    if (_firstSliderNeon) {
        if (const auto rect = _firstSliderNeon->GetComponent<RectTransform>()) {
            rect->SetAnchorMax({_firstSlider->Value(), rect->AnchorMax().y});
        }
    }
}

void MilestonesView::SetupFirstBar() {
    const MilestoneNodeView::ViewData& first = _milestonesViewData.front();
    Tint(first.EventColor);
    SetSlider(NormalizedProgress(first.PointsToAchieve, first.CurrentPoints));
    if (first.CurrentPoints < first.PointsToAchieve) {
        // Last on the fill, so that it is drawn over the fill's neon and, the fill coming after the bar's diamond,
        // over the diamond too: at 0 points it stands on the diamond, and its number must stay readable.
        _marker = &Instantiate(_progressIndicatorTemplate, Ref<Transform>(&_firstSliderFill->GetTransform()))
                       ->GetSceneObject();
        _marker->SetActive(true);
        _marker->GetTransform().SetAsLastSibling();
        if (const auto rect = _marker->GetComponent<RectTransform>())
            rect->SetAnchors({_firstSlider->Value(), 0.5f}, {_firstSlider->Value(), 0.5f});
        if (const auto indicator = _marker->GetComponent<ProgressIndicatorView>()) {
            indicator->Setup({.score = first.CurrentPoints}, first.EventColor);
        }
    }
}

void MilestonesView::SetupFullBar() {
    const MilestoneNodeView::ViewData& first = _milestonesViewData.front();
    const std::int64_t current = first.CurrentPoints;
    const std::int64_t maxPoints = _milestonesViewData.back().PointsToAchieve;
    const int count = static_cast<int>(_milestonesViewData.size());
    Tint(first.EventColor);
    // The neon runs from the event's colour to white, opaque all along.
    if (_firstSliderNeon) {
        _firstSliderNeon->SetGradient(
            Gradient::Between(Color(first.EventColor.r, first.EventColor.g, first.EventColor.b, 1), Color::White));
    }
    std::int64_t last = Preferences::GetInt(LastProgressKey(_eventId), 0);
    if (current < last) last = 0;
    const int lastDone = GetLastCompletedMilestoneIndex(_milestonesViewData);
    int k0 = 0;
    for (int i = 0; i < count && _milestonesViewData[static_cast<std::size_t>(i)].PointsToAchieve < last; ++i) k0 = i;
    float from = TrackValue(_milestonesViewData, last);
    const float lowest = 0.1f / static_cast<float>(count);
    if (_normalizeSliderValue) {
        from = std::clamp(GetSliderValueWithoutOverlayMilestoneFrame(_milestonesViewData, lastDone), lowest, 1.0f);
    }
    SetSlider(from);
    // Last on the fill, so that it is drawn over the fill's neon and, the fill coming after the bar's diamond, over the
    // diamond too: at 0 points it stands on the diamond, and its number must stay readable.
    _marker =
        &Instantiate(_progressIndicatorTemplate, Ref<Transform>(&_firstSliderFill->GetTransform()))->GetSceneObject();
    _marker->SetActive(true);
    _marker->GetTransform().SetAsLastSibling();
    if (const auto indicator = _marker->GetComponent<ProgressIndicatorView>()) {
        indicator->Setup({.score = current}, first.EventColor);
        if (_premiumTrackBgMask) _premiumTrackBgMask->SetProgressIndicator(indicator);
    }
    float to = TrackValue(_milestonesViewData, current);
    if (last >= current) {
        PlaceMarker();
        if (current >= maxPoints) RemoveMarker();
        return;
    }
    if (_normalizeSliderValue) {
        to = std::clamp(GetSliderValueWithoutOverlayMilestoneFrame(_milestonesViewData, lastDone), lowest, 1.0f);
        SetSlider(static_cast<float>(k0) / static_cast<float>(count));
    }
    PlaceMarker();
    AnimateSlider(to, current, maxPoints);
}

void MilestonesView::AnimateSlider(float to, std::int64_t points, std::int64_t maxPoints) {
    _sliderAnimation = tween::To(
        this, [this] { return _firstSlider->Value(); },
        [this](float value) {
            SetSlider(value);
            PlaceMarker();
        },
        to, progressAnimationSeconds);
    // Only a finished animation is remembered, so that an interrupted one plays again next time.
    _sliderAnimation.OnComplete([this, points, maxPoints] {
        StoreProgress(points);
        if (points >= maxPoints) RemoveMarker();
    });
}

// The marker stands at the head of the fill.
void MilestonesView::PlaceMarker() {
    if (!_marker) return;
    if (const auto rect = _marker->GetComponent<RectTransform>()) {
        rect->SetAnchors({_firstSlider->Value(), 0.5f}, {_firstSlider->Value(), 0.5f});
    }
}

void MilestonesView::StoreProgress(std::int64_t points) const {
    std::string seen = Preferences::GetString(eventsProgressKey);
    if (seen.empty() || seen.find(_eventId) == std::string::npos) {
        Preferences::SetString(eventsProgressKey, seen + _eventId + ",");
    }
    Preferences::SetInt(LastProgressKey(_eventId), static_cast<int>(static_cast<std::int32_t>(points)));
}

void MilestonesView::RemoveMarker() {
    if (_marker) Destroy(_marker);
    _marker = nullptr;
    if (_premiumTrackBgMask) _premiumTrackBgMask->DisableBgMask();
}

void MilestonesView::ToggleElitePassActivationButton(bool interactable, bool active) {
    if (!_activatePremiumTrackButton) return;
    _activatePremiumTrackButton->SetInteractable(interactable);
    if (_activatePremiumTrackButtonBorder) _activatePremiumTrackButtonBorder->SetActive(interactable);
    _activatePremiumTrackButton->GetSceneObject().SetActive(active);
}

bool MilestonesView::IsActivateButtonShown() const {
    return _activatePremiumTrackButton && _activatePremiumTrackButton->GetSceneObject().ActiveSelf();
}

bool MilestonesView::IsActivateButtonInteractable() const {
    return _activatePremiumTrackButton && _activatePremiumTrackButton->Interactable();
}

void MilestonesView::ToggleLoadingWindow(bool show) {
    if (!_emptyLoadingWindow) return;
    if (show)
        _emptyLoadingWindow->Show();
    else
        _emptyLoadingWindow->Dismiss();
}

void MilestonesView::PlayRewardUnlockAnimations() {
    for (const Ref<MilestoneNodeView>& node : _milestones) {
        if (node) node->UnlockPremiumRewardAnimation(_eventId, true);
    }
    MilestoneClaimButtonUpdate(true);
    MilestoneClaimButtonUpdate.Clear();
}

void MilestonesView::RepositionTrackToToastAndShowElitePassLocked(Rect rewardPosition) {
    RepositionTrackToToast(rewardPosition, localization::Localization::Get(GetElitePassToastText));
}

void MilestonesView::RepositionTrackToToastAndShowPointsToReach(Rect rewardPosition, std::int64_t pointsToReach) {
    // The event's own wording first, as for every text of an event: the bare key is the hit list's, which counts
    // experience rather than event points.
    const LiveEvents* events = App::ServicesProvider().GetLiveEventsService().LiveEvents();
    const LiveEvent* event = events ? events->GetEvent(_eventId) : nullptr;
    const std::string text = LiveEventsLocalization::Get(event ? event->localizationKey : "", PointsToReachToastText);
    // Grouped, as the game writes every quantity on screen.
    RepositionTrackToToast(rewardPosition, Format(text, localization::Number(pointsToReach)));
}

void MilestonesView::RepositionTrackToToast(Rect rewardPosition, const std::string& message) {
    _trackMove.Kill();
    _toast.Kill();
    // Brings the reward to the middle of the track; the toast then stands over it.
    const Rect view = _milestoneScroller->GetComponent<RectTransform>()->ScreenRect();
    const Vector2 position = rewardPosition.Center();
    const Vector2 before = _milestoneScroller->Position();
    const Ref<ScrollView> scroller = _milestoneScroller;
    _trackMove = tween::To(
        this, [scroller] { return scroller->Position(); }, [scroller](Vector2 at) { scroller->SetPosition(at); },
        before + Vector2{view.Center().x - position.x, 0}, trackMoveSeconds);
    _trackMove.OnComplete([this, position, before, message] {
        ShowToast({position.x + _milestoneScroller->Position().x - before.x, position.y}, message);
    });
}

void MilestonesView::ShowToast(Vector2 position, const std::string& message) {
    const float normalized = _milestoneScroller->NormalizedPosition().x;
    // Counted as the toast counts its own text, so that the shadow lasts as long as the toast does.
    const float full = ui::ToastView::CalculateFullTimeToast(static_cast<int>(ToUtf16(message).size()));
    const Ref<Image> shadow = _shadow;
    const auto alpha = [shadow] { return shadow->Alpha(); };
    const auto setAlpha = [shadow](float value) { shadow->SetAlpha(value); };
    _toast = Sequence(this);
    _toast.AppendInterval(normalized > 0 && normalized < 1 ? 0.01f : 0.5f)
        .AppendCallback(
            [position, message] { App::ServicesProvider().GetToastService().PositionedToast(message, position); })
        .Append(tween::To(this, alpha, setAlpha, 0.6f, full / 2).SetEase(Ease::OutQuint))
        .Append(tween::To(this, alpha, setAlpha, 0.0f, full / 2).SetEase(Ease::OutQuint));
}

void MilestonesView::OnNodeClaimClicked(int milestoneIndex, bool isPremiumReward) {
    MilestoneClaimed(milestoneIndex, isPremiumReward);
}

void MilestonesView::ClaimMilestone(int milestoneIndex, bool isPremiumReward) {
    // An index outside the track (a claim answered for a node this track did not build) changes nothing.
    if (milestoneIndex < 0 || milestoneIndex >= static_cast<int>(_milestones.size())) return;
    if (const Ref<MilestoneNodeView>& node = _milestones[static_cast<std::size_t>(milestoneIndex)]) {
        node->SetRewardsAsClaimed(isPremiumReward);
    }
}

void MilestonesView::Dismiss() {
    _milestoneScroller->Scrolled.Clear();
    // The tweens stop with the track: the bar's animation, cut short, stores no progress, so the next visit plays the
    // same gain again, and a move or toast still running would scroll and darken a track no longer shown.
    _sliderAnimation.Kill();
    _trackMove.Kill();
    _toast.Kill();
    for (const Ref<MilestoneNodeView>& node : _milestones) {
        if (!node) continue;
        node->OnClaimButtonClicked.UnsubscribeAll(this);
        node->OnBlockedRewardPopupShown.UnsubscribeAll(this);
        node->OnNotReachedRewardPopupShown.UnsubscribeAll(this);
        // Nor does an elite pass unlocked after the track closed rebuild its nodes' buttons.
        MilestoneClaimButtonUpdate.UnsubscribeAll(node.Get());
    }
    ToggleLoadingWindow(false);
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
    if (_elitePassUnlockPopup) _elitePassUnlockPopup->Dismissed.UnsubscribeAll(this);
    if (_buyThanksPopup) _buyThanksPopup->Dismissed.UnsubscribeAll(this);
}

const LiveEvent* MilestonesViewController::Event() const {
    // The list is replaced in place by reloads: look the event up each time rather than keep it.
    const LiveEvents* events = App::ServicesProvider().GetLiveEventsService().LiveEvents();
    return events ? events->GetEvent(_eventId) : nullptr;
}

std::vector<MilestoneNodeView::ViewData> MilestonesViewController::BuildViewsData(const LiveEvent& liveEvent) {
    std::vector<MilestoneNodeView::ViewData> records;
    // An event sent without milestones has an empty track.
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
            .Layout = milestone.eventHubConfig ? milestone.eventHubConfig->GetStyle()
                                               : MilestoneEventHubConfig::MilestoneLayout::MultipleRewards,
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
    // An event gone from a list fetched again since the screen was built has no track to show.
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
    view->ActivateElitePassButtonClick.Subscribe(this, &MilestonesViewController::CheckElitePassActivation);
    FillRewardSlots(*event, *view);
    if (event->PlayerCanContribute() && !event->IsElitePassActive()) {
        _multiplayerSubscriptionPopup = _popupRepository.GetPreloaded<subscriptions::MultiplayerSubscriptionPopup>();
        _buyThanksPopup = _popupRepository.GetPreloaded<store::BuyThanks>();
        _subscriptionInteractor = nullptr;
        _energy = App::ServicesProvider().GetEnergyService().GetEnergy(metagame::EnergyTypes::CurrentEnergyType());
        if (_energy && _energy->Config().HasSubscriptionPlan()) {
            _subscriptionInteractor =
                &subscriptions::Subscriptions::GetSubscriptionInteractor(_energy->Config().SubscriptionPlan());
        }
        App::MultiplayerSubscriptionInteractor().OnChanged.Subscribe(
            this, &MilestonesViewController::OnMultiplayerSubscriptionChanged);
        _listensToSubscription = true;
    }
    _wasPopulated = true;
}

void MilestonesViewController::FillRewardSlots(const LiveEvent& event, const MilestonesView& view) {
    const std::vector<Milestone>& track = event.milestones->milestones;
    const Reward none;
    using Entries = std::vector<EventHubRewardsViewDataBuilder::RewardViewInfo>;
    for (std::size_t i = 0; i < view.Milestones().size() && i < track.size(); ++i) {
        const Milestone& milestone = track[i];
        const Ref<MilestoneNodeView>& node = view.Milestones()[i];
        const Reward& reward = milestone.reward ? *milestone.reward : none;
        switch (node->Data().Layout) {
            case MilestoneEventHubConfig::MilestoneLayout::PremiumRewards: {
                Entries premium = EventHubRewardsViewDataBuilder::BuildViewInfo(
                    milestone.premiumReward ? *milestone.premiumReward : none, -1);
                Entries free = EventHubRewardsViewDataBuilder::BuildViewInfo(reward, -1);
                if (premium.empty()) premium.emplace_back();
                if (free.empty()) free.emplace_back();
                const Entries pair{premium.front(), free.front()};
                PresentThumbnails(pair, node->SetPremiumRewardsLayout(pair, event.IsElitePassActive(), event.id));
                break;
            }
            case MilestoneEventHubConfig::MilestoneLayout::SpecialReward: {
                const Entries entries = EventHubRewardsViewDataBuilder::BuildViewInfo(reward, 1);
                // A special prize with nothing the hub can show leaves the node's slot as the template has it.
                if (entries.empty()) break;
                PresentThumbnails(entries, {node->SetSpecialRewardLayout(entries.front())});
                break;
            }
            case MilestoneEventHubConfig::MilestoneLayout::CrowReward:
            case MilestoneEventHubConfig::MilestoneLayout::WinterReward: {
                const Entries entries = EventHubRewardsViewDataBuilder::BuildViewInfo(reward, 1);
                // Without a gear item to picture (nothing the hub can show, or a prize of another kind), the prize
                // shows in the plain list: the themed view has a slot's picture only.
                if (entries.empty() || entries[0].RewardType != RewardType::Gear) {
                    PresentThumbnails(entries, node->SetMultipleRewardsLayout(entries));
                    break;
                }
                // A gear entry is made only for gear that the manager knows.
                const auto slot = [&] { return App::GearManager().GetGearFromId(entries[0].RewardId)->Slot(); };
                std::unique_ptr<ui::IViewController> controller;
                if (node->Data().Layout == MilestoneEventHubConfig::MilestoneLayout::CrowReward) {
                    if (const auto view = node->SetCrowGearRewardLayout(entries[0]))
                        controller = std::make_unique<CrowGearThumbnailFromBundleViewController>(_logger, view, slot());
                } else if (const auto view = node->SetWinterGearRewardLayout(entries[0])) {
                    controller = std::make_unique<WinterGearThumbnailFromBundleViewController>(_logger, view, slot());
                }
                if (!controller) {
                    // A node template without the themed view shows the gear in the plain list too.
                    PresentThumbnails(entries, node->SetMultipleRewardsLayout(entries));
                    break;
                }
                controller->Present();
                _thumbnailControllers.push_back(std::move(controller));
                break;
            }
            default: {
                const Entries entries = EventHubRewardsViewDataBuilder::BuildViewInfo(reward, -1);
                PresentThumbnails(entries, node->SetMultipleRewardsLayout(entries));
                break;
            }
        }
    }
}

void MilestonesViewController::PresentThumbnails(
    const std::vector<EventHubRewardsViewDataBuilder::RewardViewInfo>& entries,
    const std::vector<Ref<bundles::ThumbnailFromBundleView>>& thumbnails) {
    for (std::size_t i = 0; i < entries.size() && i < thumbnails.size(); ++i) {
        if (!thumbnails[i]) continue;
        std::unique_ptr<ui::IViewController> controller;
        switch (entries[i].RewardType) {
            case RewardType::Gear:
                controller = std::make_unique<bundles::GearThumbnailFromBundleViewController>(_logger, thumbnails[i],
                                                                                              entries[i].RewardId);
                break;
            case RewardType::Weapon:
                controller = std::make_unique<bundles::WeaponThumbnailFromBundleViewController>(_logger, thumbnails[i],
                                                                                                entries[i].RewardId);
                break;
            case RewardType::SpecialBullets:
                controller = std::make_unique<bundles::SpecialBulletThumbnailFromBundleViewController>(
                    _logger, thumbnails[i], entries[i].RewardId);
                break;
            default: break;
        }
        if (!controller) continue;
        controller->Present();
        _thumbnailControllers.push_back(std::move(controller));
    }
}

void MilestonesViewController::UpdateMilestonesBadge(const LiveEvent& event) {
    if (_tabsView && !(event.eventsHub && event.eventsHub->HasPreviewButtonDeepLink())) {
        _tabsView->UpdateNotificationNumber(LiveEventContentId::Id::Milestones,
                                            event.GetNumberOfUnclaimedMilestonePrizes());
    }
}

void MilestonesViewController::ClaimMilestoneReward(int milestoneIndex, bool isPremiumReward) {
    if (_locked) return;
    _locked = true;
    App::MenuMusic().PlayButtonPressClip();
    const auto onScreen =
        Guard(this, [this, milestoneIndex, isPremiumReward](bool success, const economy::ClaimableReceipt* receipt) {
            _locked = false;
            // A success without a receipt has granted nothing to grey out.
            if (!success || !receipt) return;
            if (const Ref<MilestonesView>& view = _contentView.GetMilestonesView()) {
                view->ClaimMilestone(milestoneIndex, isPremiumReward);
            }
            if (const LiveEvent* event = Event()) UpdateMilestonesBadge(*event);
        });
    // The claim is logged when the server has granted it, also when the answer comes after the player has left the
    // screen with this controller: the prize is given then too, and its record would be missing.
    _rewardClaimerViewController.ClaimMilestone(
        _eventId, milestoneIndex,
        [onScreen, eventId = _eventId, milestoneIndex](bool success, const economy::ClaimableReceipt* receipt) {
            onScreen(success, receipt);
            // Not once the game is shutting down, when the answer may still arrive.
            if (!success || !receipt || !App::IsValid()) return;
            const LiveEvents* events = App::ServicesProvider().GetLiveEventsService().LiveEvents();
            if (const LiveEvent* event = events ? events->GetEvent(eventId) : nullptr) {
                LiveEventsAnalytics::LogClaimMilestoneReward(*event, milestoneIndex + 1, *receipt,
                                                             &event->analyticsData);
            }
        },
        isPremiumReward);
}

void MilestonesViewController::CheckElitePassActivation() {
    const LiveEvent* event = Event();
    // An event gone from a list fetched again has no pass to activate.
    if (!event) return;
    if (event->PremiumStatus()) {
        ActivateElitePass();
    } else {
        OfferSubscription();
    }
}

// Also reached as the subscription offer or the thanks popup closes, when the screen may have gone with its track.
void MilestonesViewController::ActivateElitePass() {
    const Ref<MilestonesView>& view = _contentView.GetMilestonesView();
    if (view) view->ToggleElitePassActivationButton(false, true);
    ui::LoadingAndErrorPopupFactory::GetLoadingAndErrorPopup(_popupRepository)->ShowLoading(false);
    _eventHandler.ActivateEventElitePass(
        _eventId,
        Guard(this,
              [this] {
                  ui::LoadingAndErrorPopupFactory::GetLoadingAndErrorPopup(_popupRepository)->Dismiss(false);
                  const LiveEvent* event = Event();
                  if (event) UpdateMilestonesBadge(*event);
                  if (const Ref<MilestonesView>& track = _contentView.GetMilestonesView()) {
                      track->ToggleElitePassActivationButton(false, false);
                  }
                  if (_elitePassUnlockPopup) _elitePassUnlockPopup->Dismissed.UnsubscribeAll(this);
                  const Ref<EventsHubResourceProvider> resources = EventsHubResourceProvider::Get();
                  const Ref<SceneObject> popupTemplate =
                      resources ? resources->GetElitePassUnlockPopupTemplate() : Ref<SceneObject>();
                  if (!popupTemplate) {
                      // A bundle without the unlock popup goes straight to what closing it would do.
                      OnElitePassUnlockPopupDismissed();
                      return;
                  }
                  _elitePassUnlockPopup = _popupSpawner.InstantiateView<ElitePassUnlockPopup>(popupTemplate);
                  _elitePassUnlockPopup->Dismissed.Subscribe(this, [this](ui::WindowView&) {
                      OnElitePassUnlockPopupDismissed();
                      if (_elitePassUnlockPopup) _elitePassUnlockPopup->Dismissed.UnsubscribeAll(this);
                  });
                  _elitePassUnlockPopup->Show();
              }),
        Guard(this, [this](const std::string& code) {
            _logger.LogWarning("The elite pass was not activated: {0}", code);
            if (const Ref<MilestonesView>& track = _contentView.GetMilestonesView()) {
                track->ToggleElitePassActivationButton(true, true);
            }
            ui::LoadingAndErrorPopupFactory::GetLoadingAndErrorPopup(_popupRepository)->ShowError(code);
        }));
}

void MilestonesViewController::OnElitePassUnlockPopupDismissed() {
    const LiveEvent* event = Event();
    const Ref<MilestonesView>& view = _contentView.GetMilestonesView();
    // The unlock popup may be closed after the screen behind it, or after a refetch that dropped the event.
    if (!event || !view || _dismissed) return;
    // The activation fetched the track again. The nodes' records were built from the track of before: left as they
    // are, the claim buttons that the nodes rebuild below for the active pass would follow claim ids and claims that
    // the server no longer holds, rather than the fetched ones.
    const std::vector<MilestoneNodeView::ViewData> data = BuildViewsData(*event);
    for (std::size_t i = 0; i < view->Milestones().size() && i < data.size(); ++i) {
        MilestoneNodeView::ViewData record = view->Milestones()[i]->Data();
        record.Claimable = data[i].Claimable;
        record.WasPremiumClaimed = data[i].WasPremiumClaimed;
        view->Milestones()[i]->Setup(record, nullptr, true);
    }
    view->PlayRewardUnlockAnimations();
}

void MilestonesViewController::OfferSubscription() {
    if (!_multiplayerSubscriptionPopup) return;
    if (_subscriptionInteractor) {
        _subscriptionInteractor->SetLifetimeShowSubscriptionPopupCounter(
            _subscriptionInteractor->LifetimeShowSubscriptionPopupCounter() + 1);
    }
    _multiplayerSubscriptionPopup->ShowFromElitePassButton();
}

void MilestonesViewController::OnMultiplayerSubscriptionChanged() {
    if (!App::MultiplayerSubscriptionInteractor().IsSubscriber()) return;
    if (_buyThanksPopup) {
        _buyThanksPopup->Dismissed.Subscribe(this, [this](ui::WindowView&) {
            ActivateElitePass();
            _buyThanksPopup->Dismissed.UnsubscribeAll(this);
        });
    }
    _multiplayerSubscriptionPopup = nullptr;
    App::MultiplayerSubscriptionInteractor().OnChanged.UnsubscribeAll(this);
    _listensToSubscription = false;
    // No thank-you popup to wait for (the menus have none preloaded): the pass is activated at once.
    if (!_buyThanksPopup) ActivateElitePass();
}

void MilestonesViewController::Dismiss() {
    // Once: the screen dismisses it as it closes, and its destructor again.
    if (!_wasPopulated || _dismissed) return;
    _dismissed = true;
    if (_listensToSubscription && App::IsValid()) {
        App::MultiplayerSubscriptionInteractor().OnChanged.UnsubscribeAll(this);
    }
    _listensToSubscription = false;
    // The pictures' downloads are let go with the screen, so that a bundle arriving after it has closed reaches no
    // view that is gone.
    for (const std::unique_ptr<ui::IViewController>& controller : _thumbnailControllers) controller->Dismiss();
    _thumbnailControllers.clear();
    if (const Ref<MilestonesView>& view = _contentView.GetMilestonesView()) {
        view->MilestoneClaimed.UnsubscribeAll(this);
        view->ActivateElitePassButtonClick.UnsubscribeAll(this);
        view->Dismiss();
    }
}

}  // namespace karvex::liveevents
