/*
 * Turns the cached figures of the last head-hunters match into the end-of-match summary and shows
 * it. Build reads the running event and the cache, works out the weapon and gear bonuses, and
 * returns the mission data with a deferred points report. The summary view takes that data in
 * SetupData, fills the reward card and the texts, and then has the effects animate the result. The
 * cache has to be filled by the calculator at the end of the match before Build runs. Hiding cards
 * has to come before the animations, which share the width among the cards active at that moment.
 */
#include "game/liveevents/seasonal/headhunters/headhunters_summary.h"

#include <algorithm>
#include <limits>

#include "base/format.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/routines/waits.h"
#include "engine/tween/tween.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/views/thumbnail_controllers.h"
#include "game/liveevents/hub/reward_thumbnail_view.h"
#include "game/liveevents/live_events_analytics.h"
#include "game/liveevents/live_events_localization.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/seasonal/headhunters/headhunters_service.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/profile/profile.h"
#include "game/pvp/hub/endmatch/end_match_cards.h"
#include "game/pvp/leagues/audio/pvp_audio.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::liveevents::headhunters {

namespace {

constexpr Ease SummaryEase = Ease::OutCirc;
// Every movement and sound of the summary runs on the real clock, as a screen's own movement: the cards come in at the
// same pace whatever the game's time scale is when the match ends.

const core::TagLogger& SummaryLogger() {
    // Built on the first call and kept until the program ends, so the reference stays good for the
    // thumbnail controllers that are handed it.
    static const core::TagLogger logger({"head-hunters-summary", "live-events"});
    return logger;
}

// Moves both anchors in a straight line between the given corners, while the easing bends the
// pace. With a minimum x going from -1 to 0.5, a progress of 0.5 puts it at -0.25. The start is
// passed in and not read from the rect, so callers have to set or read it first.
Tween AnchorsTween(const Tracked* owner, const Ref<RectTransform>& rect, Vector2 fromMin, Vector2 fromMax,
                   Vector2 toMin, Vector2 toMax, float seconds) {
    return tween::Progress(owner, seconds,
                           [rect, fromMin, fromMax, toMin, toMax](float progress) {
                               rect->SetAnchors(fromMin + (toMin - fromMin) * progress,
                                                fromMax + (toMax - fromMax) * progress);
                           })
        .SetEase(SummaryEase);
}

}  // namespace

// The reward rows

KARVEX_COMPONENT(HeadHunterSummaryRewardView);

void HeadHunterSummaryRewardView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("views", _views);
    fields("labels", _labels);
    fields.Required("specialBackground", _specialBackground);
}

// Pairs reward, thumbnail view and label by index. Rewards beyond the shorter of the two lists are
// not shown: three rewards in a row of two slots fill both and log one error.
void HeadHunterSummaryRewardView::Setup(const std::vector<RewardViewInfo>& infos) {
    // Lets go of the controllers of an earlier setup before the slots get new thumbnails.
    _thumbnails.clear();
    bool anySpecial = false;
    for (std::size_t i = 0; i < infos.size(); ++i) {
        if (i >= _views.size() || i >= _labels.size()) {
            SummaryLogger().LogError("Trying to show more rewards than allowed by setup");
            return;
        }
        // A slot that the row's template leaves empty shows nothing, and the rewards after it keep their places.
        if (!_views[i] || !_labels[i]) continue;
        _views[i]->SetThumbnail(infos[i]);
        _labels[i]->SetText(ToUpper(infos[i].RewardTitle));
        // The call stands in the condition by itself, so it runs for each filled slot, also after
        // a special item has been found.
        if (SetupSpecialItem(infos[i], *_views[i])) anySpecial = true;
    }
    if (anySpecial) _specialBackground->GetSceneObject().SetActive(true);
}

// Gear, special bullets and weapons get their picture through a controller that presents it on the
// slot's bundle view. The result tells the row whether to light its special background.
bool HeadHunterSummaryRewardView::SetupSpecialItem(const RewardViewInfo& info, RewardThumbnailView& view) {
    const Ref<bundles::ThumbnailFromBundleView> bundleView = view.RewardThumbnailFromBundle();
    std::unique_ptr<ui::IViewController> controller;
    switch (info.RewardType) {
        case RewardType::Gear:
            controller = std::make_unique<bundles::GearThumbnailFromBundleViewController>(SummaryLogger(), bundleView,
                                                                                          info.RewardId);
            break;
        case RewardType::SpecialBullets:
            controller = std::make_unique<bundles::SpecialBulletThumbnailFromBundleViewController>(
                SummaryLogger(), bundleView, info.RewardId);
            break;
        case RewardType::Weapon:
            controller = std::make_unique<bundles::WeaponThumbnailFromBundleViewController>(SummaryLogger(), bundleView,
                                                                                            info.RewardId);
            break;
        // Other rewards keep the thumbnail that Setup has already given them. Leaving here also
        // means that the controller is never null below.
        default: return false;
    }
    controller->Present();
    // The row owns the controller from here on, until the next Setup clears the list or the row
    // itself goes.
    _thumbnails.push_back(std::move(controller));
    return true;
}

KARVEX_COMPONENT(HeadHuntersRewardCard);

void HeadHuntersRewardCard::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("threeRewardsSetup", _threeRewardsSetup);
    fields.Required("twoRewardsSetup", _twoRewardsSetup);
    fields.Required("oneRewardSetup", _oneRewardSetup);
}

// Hides the whole card when there is no reward or when the reward yields nothing to show;
// otherwise one of the three rows is filled, chosen by the number of rewards.
void HeadHuntersRewardCard::Setup(const std::optional<Reward>& reward) {
    if (!reward) {
        GetSceneObject().SetActive(false);
        return;
    }
    const std::vector<HeadHunterSummaryRewardView::RewardViewInfo> infos =
        EventHubRewardsViewDataBuilder::BuildViewInfo(*reward, -1);
    // All rows go off first, so that a row shown by an earlier setup can't stay beside the one
    // chosen now.
    for (const auto& row : {_threeRewardsSetup, _twoRewardsSetup, _oneRewardSetup}) {
        row->GetSceneObject().SetActive(false);
    }
    if (infos.empty()) {
        GetSceneObject().SetActive(false);
        return;
    }
    // A card that an earlier setup of the same popup hid comes back for a reward.
    GetSceneObject().SetActive(true);
    // One reward takes the single row, two the double one, and three or more the triple one.
    // Whatever the triple row has no slots for is logged and dropped by its Setup.
    const Ref<HeadHunterSummaryRewardView>& row = infos.size() == 1   ? _oneRewardSetup
                                                  : infos.size() == 2 ? _twoRewardsSetup
                                                                      : _threeRewardsSetup;
    SetupRewards(*row, infos);
}

void HeadHuntersRewardCard::SetupRewards(HeadHunterSummaryRewardView& view,
                                         const std::vector<HeadHunterSummaryRewardView::RewardViewInfo>& infos) {
    view.GetSceneObject().SetActive(true);
    view.Setup(infos);
}

// The figures

HeadHunterMissionData::HeadHunterMissionData(const LiveEvent& liveEvent, int headshotPoints, int headshotKillBonus,
                                             int weaponBonus, int gearBonus, float maxMultiplier, int total)
    : headshotPoints(headshotPoints),
      headshotKillBonus(headshotKillBonus),
      weaponBonus(weaponBonus),
      gearBonus(gearBonus),
      maxMultiplier(maxMultiplier),
      total(total),
      hasMilestones(liveEvent.HasMilestones()) {
    // The event's progress with this match's total on top, summed in 64 bits so that a large
    // progress doesn't wrap. A progress of 900 and a total of 250 give 1150, and the milestone
    // figures below are all measured against that.
    const std::int64_t progress = liveEvent.progress + static_cast<std::int64_t>(total);
    if (hasMilestones) {
        const MilestoneInfo& track = *liveEvent.milestones;
        const Milestone* current = track.GetCurrentMilestone(progress);
        if (current) {
            // The reward is shown only while the progress is at or below the milestone's goal.
            // Once the progress is past it, the field isn't set here, though the goal still serves
            // as the bar's maximum.
            if (progress <= current->pointsToReach) reward = current->reward;
            maxMilestoneProgress = current->pointsToReach;
        }
        const auto reached = std::ranges::count_if(
            track.milestones, [progress](const Milestone& milestone) { return milestone.pointsToReach <= progress; });
        // The number counts from 1 and stops at the last milestone. With goals of 100, 500 and
        // 1000, a progress of 500 has reached two and gives 3; a progress of 1200 has reached
        // three, and 4 is cut back to 3.
        currentMilestoneNumber = static_cast<int>(
            std::min<std::ptrdiff_t>(1 + reached, static_cast<std::ptrdiff_t>(track.milestones.size())));
    }
    // Set for events without milestones too, as the view writes this figure in either case.
    currentMilestoneProgress = progress;
}

// The animations
//
// Every object that the tweens move lies under the effects' own object, and a tween ends with its owner: the summary's
// popup takes them all away at once, so a tween never plays on a card or label that is gone.

KARVEX_COMPONENT(HeadHuntersSummaryEffects);

void HeadHuntersSummaryEffects::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("cardsRoot", _cardsRoot);
    fields.Required("exitButton", _exitButton);
    fields.Required("headerText", _headerText);
    fields.Required("milestoneProgressBar", _milestoneProgressBar);
    fields("spacing", _spacing);
    fields("cardAnimDuration", _cardAnimDuration);
    fields("cardAnimDelay", _cardAnimDelay);
    fields("cardAnimStartingPositionDelta", _cardAnimStartingPositionDelta);
    fields("initialDelay", _initialDelay);
}

void HeadHuntersSummaryEffects::OnDestroy() {
    _audioController = nullptr;
}

// Keeps the children's order, which becomes the order from left to right. It asks for each child's
// own active flag, so a card that was switched off takes no share of the width.
std::vector<Ref<Transform>> HeadHuntersSummaryEffects::ActiveCards() const {
    std::vector<Ref<Transform>> cards;
    for (Transform* child : _cardsRoot->ChildPointers()) {
        if (child->GetSceneObject().ActiveSelf()) cards.emplace_back(child);
    }
    return cards;
}

// The order matters. The audio controller is stored first because the cards' sounds use it, and
// the cards come before the rest because AnimateCards kills the tweens owned by this object: run
// later, it would also stop the header, button and bar just started.
void HeadHuntersSummaryEffects::PlayAnimations(const HeadHunterMissionData& data,
                                               const pvp::PvpAudioMatchRewardsController* audioController) {
    _audioController = audioController;
    AnimateCards();
    AnimateHeader();
    AnimateExitButton();
    AnimateInnerCards(data);
}

// Makes the cards transparent and moves them left by the configured part of their parent's width.
// With a delta of 1, a card spanning 0.3 to 0.6 starts at -0.7 to -0.4. The shift is taken from
// the card's present place, but AnimateCards ends at a fixed x, so a repeated start doesn't move
// the final layout.
void HeadHuntersSummaryEffects::ResetAnchors(const std::vector<Ref<Transform>>& cards) {
    for (const Ref<Transform>& card : cards) {
        const Ref<RectTransform> rect = card->GetComponent<RectTransform>();
        if (!rect) continue;
        if (const Ref<CanvasGroup> group = card->GetComponent<CanvasGroup>()) group->SetAlpha(0);
        const Vector2 shift{_cardAnimStartingPositionDelta, 0};
        rect->SetAnchors(rect->AnchorMin() - shift, rect->AnchorMax() - shift);
    }
}

void HeadHuntersSummaryEffects::AnimateCards() {
    const std::vector<Ref<Transform>> cards = ActiveCards();
    if (cards.empty()) return;
    // A later set-up restarts the animations: those of the earlier one stop first.
    tween::Kill(this);
    // Has to precede the loop, which reads the shifted anchors as each card's starting point.
    ResetAnchors(cards);
    const float n = static_cast<float>(cards.size());
    // Plays at once, before the initial delay, and in addition to the sound that each moving card
    // gets in the loop.
    PlayFirstCardSound();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const Ref<RectTransform> rect = cards[i]->GetComponent<RectTransform>();
        // A card without a rect is neither moved nor heard, but its index still counts, so its
        // place in the row stays blank.
        if (!rect) continue;
        const float index = static_cast<float>(i);
        // Cards start one after the other: with an initial delay of 0.5 and a step of 0.2, the
        // first three start at 0.5, 0.7 and 0.9 seconds.
        const float delay = _initialDelay + _cardAnimDelay * index;
        if (const Ref<CanvasGroup> group = cards[i]->GetComponent<CanvasGroup>()) {
            tween::To(
                this, [group] { return group->Alpha(); }, [group](float alpha) { group->SetAlpha(alpha); }, 1.0F,
                _cardAnimDuration)
                .SetDelay(delay)
                .SetEase(SummaryEase);
        }
        // Each card gets an equal share of the parent's width less the spacing, which stays free
        // on its right. With four cards and a spacing of 0.02 the width is 0.23, and the third
        // card spans 0.5 to 0.73. The height is left as it was.
        const float width = 1 / n - _spacing;
        const float x = index * _spacing + index * width;
        const Vector2 fromMin = rect->AnchorMin();
        const Vector2 fromMax = rect->AnchorMax();
        AnchorsTween(this, rect, fromMin, fromMax, {x, fromMin.y}, {x + width, fromMax.y}, _cardAnimDuration)
            .SetDelay(delay);
        PlayCardSound(delay);
    }
}

// Grows and fades the header in. The scale and alpha found on entry are the values to end at, so
// both are read before they are overwritten with the starting ones.
void HeadHuntersSummaryEffects::AnimateHeader() {
    Transform& header = _headerText->GetTransform();
    const Vector3 scale = header.LocalScale();
    const float alpha = _headerText->Alpha();
    header.SetLocalScale(Vector3{0.2F, 0.2F, 0.2F});
    _headerText->SetAlpha(0);
    const Ref<Transform> target(&header);
    const Vector3 from{0.2F, 0.2F, 0.2F};
    tween::Progress(this, _cardAnimDuration, [target, from, scale](float progress) {
        target->SetLocalScale(from + (scale - from) * progress);
    }).SetEase(SummaryEase);
    const Ref<Label> label = _headerText;
    // The fade takes a fixed second, whatever the card duration that the scale follows. It
    // multiplies the alpha found on entry, so a label at 0.8 ends at 0.8 and not fully opaque.
    tween::Progress(this, 1, [label, alpha](float progress) {
        label->SetAlpha(alpha * progress);
    }).SetEase(SummaryEase);
}

void HeadHuntersSummaryEffects::AnimateExitButton() {
    const Ref<RectTransform> rect = _exitButton->GetComponent<RectTransform>();
    if (!rect) return;
    const Vector2 min = rect->AnchorMin();
    const Vector2 max = rect->AnchorMax();
    const Vector2 down{0, 1};
    // Anchors are fractions of the parent, so this drops the button by one full parent height. The
    // tween then brings it back to the anchors read above.
    rect->SetAnchors(min - down, max - down);
    const auto children = static_cast<float>(_cardsRoot->ChildCount());
    // The wait covers the cards' entrance. With a duration of 0.5, an initial delay of 0.2, a step
    // of 0.1 and four children it is 1.1 seconds, while the fourth card lands at 1.0. Hidden
    // children count here as well, unlike in ActiveCards, so they lengthen the wait.
    AnchorsTween(this, rect, min - down, max - down, min, max, _cardAnimDuration)
        .SetDelay(_cardAnimDuration + _initialDelay + _cardAnimDelay * children);
}

void HeadHuntersSummaryEffects::AnimateInnerCards(const HeadHunterMissionData& data) {
    _milestoneProgressBar->SetFillAmount(0);
    // The filled part of the bar, held between 0 and 1: 750 of 1000 gives 0.75, and 1200 of 1000
    // gives a full bar. A maximum of 0 leaves the bar empty instead of dividing by it.
    const float target = data.maxMilestoneProgress == 0 ? 0
                                                        : std::clamp(static_cast<float>(data.currentMilestoneProgress) /
                                                                         static_cast<float>(data.maxMilestoneProgress),
                                                                     0.0F, 1.0F);
    const auto children = static_cast<float>(_cardsRoot->ChildCount());
    const Ref<Image> bar = _milestoneProgressBar;
    // The bar starts to fill one step after the last child's turn. It was emptied by hand above,
    // so that it shows no old fill during the wait.
    tween::Progress(this, _cardAnimDuration, [bar, target](float progress) { bar->SetFillAmount(target * progress); })
        .SetEase(SummaryEase)
        .SetDelay(_initialDelay + _cardAnimDelay * children);
}

// The end-of-match screen's view data may come without an audio controller, and the effects drop theirs when they go:
// then the cards come in silent.
void HeadHuntersSummaryEffects::PlayFirstCardSound() {
    if (_audioController) _audioController->PlayFirstCardSound();
}

// A delay of 0 or less plays the sound directly. A longer one waits in a tween owned by this
// object, like the card movements, so the sound shares their end.
void HeadHuntersSummaryEffects::PlayCardSound(float delay) {
    if (!_audioController) return;
    if (delay <= 0) {
        _audioController->PlayCardSound();
        return;
    }
    // Read when it plays: the effects drop the controller when they go.
    tween::After(this, delay, [this] {
        if (_audioController) _audioController->PlayCardSound();
    });
}

// The summary

KARVEX_COMPONENT(HeadHuntersEndMatchSummaryView);

void HeadHuntersEndMatchSummaryView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("headshotPoints", _headshotPoints);
    fields.Required("headerText", _headerText);
    fields.Required("headshotKillBonus", _headshotKillBonus);
    fields.Required("weaponBonus", _weaponBonus);
    fields.Required("gearBonus", _gearBonus);
    fields.Required("maxMultiplier", _maxMultiplier);
    fields.Required("total", _total);
    fields.Required("currentMilestone", _currentMilestone);
    fields.Required("currentMilestoneProgress", _currentMilestoneProgress);
    fields.Required("maxMilestoneProgress", _maxMilestoneProgress);
    fields.Required("nextMilestoneHeader", _nextMilestoneHeader);
    fields("labelTexts", _labelTexts);
    fields.Required("exitButton", _exitButton);
    fields.Required("exitButtonLabel", _exitButtonLabel);
    fields.Required("effects", _effects);
    fields.Required("rewardCard", _rewardCard);
    fields.Required("milestoneContainer", _milestoneContainer);
}

void HeadHuntersEndMatchSummaryView::OnCreate() {
    _exitButton->Clicked.Subscribe(this, &HeadHuntersEndMatchSummaryView::OnExitClicked);
}

// Gives up this view's share of the view data, which others may still hold.
void HeadHuntersEndMatchSummaryView::OnDestroy() {
    _viewData.reset();
}

// Runs the gathered actions in the order in which SetupData added them; a click before any were
// added does nothing.
void HeadHuntersEndMatchSummaryView::OnExitClicked() {
    // A copy: an action may close the view.
    const std::vector<std::function<void()>> actions = _exitButtonPressed;
    for (const auto& action : actions) {
        if (action) action();
    }
}

// The three fields are stored first because UpdateTexts reads them. The reward card is set up
// before it too, since UpdateTexts ends by starting the animations, and a card hidden after that
// would already have been given a place.
void HeadHuntersEndMatchSummaryView::SetupData(const HeadHunterMissionData& data,
                                               std::shared_ptr<HeadHunterViewData> viewData,
                                               const std::string& localizationKey) {
    _data = data;
    _viewData = std::move(viewData);
    _localizationKey = localizationKey;
    // Both the view data and its action are optional; without them the exit button gains no new
    // action.
    if (_viewData && _viewData->exitButtonPressed) _exitButtonPressed.push_back(_viewData->exitButtonPressed);
    _rewardCard->Setup(_data.reward);
    UpdateTexts();
}

void HeadHuntersEndMatchSummaryView::SetPointsText(Label& label, int value) {
    // Grouped by the language, as the game writes every amount on screen ("1,500", "1 500").
    label.SetText("+" + localization::Number(value));
    // A line that earned nothing reads "+0" in red.
    if (value == 0) label.SetColor(Color{1, 0, 0, 1});
}

void HeadHuntersEndMatchSummaryView::UpdateTexts() {
    SetPointsText(*_headshotPoints, _data.headshotPoints);
    SetPointsText(*_headshotKillBonus, _data.headshotKillBonus);
    SetPointsText(*_weaponBonus, _data.weaponBonus);
    SetPointsText(*_gearBonus, _data.gearBonus);
    _headerText->SetText(LiveEventsLocalization::Get(_localizationKey, "Progression"));
    // The total and the track's points grouped by the language like the lines above, not in bare digits: they pass 999.
    _total->SetText(localization::Number(_data.total));
    _currentMilestoneProgress->SetText(localization::Number(_data.currentMilestoneProgress));
    _maxMilestoneProgress->SetText("/" + localization::Number(_data.maxMilestoneProgress));
    _maxMultiplier->SetText(localization::Localization::Format("EnergyFormat", _data.maxMultiplier));
    _currentMilestone->SetText(
        Format(LiveEventsLocalization::Get(_localizationKey, "Milestone"), _data.currentMilestoneNumber));
    _nextMilestoneHeader->SetText(Format(LiveEventsLocalization::Get(_localizationKey, "NextMilestoneDescription"),
                                         _data.currentMilestoneNumber));
    _exitButtonLabel->SetText(_viewData ? _viewData->exitButtonLabel : std::string());
    // Matching the sizes is left out while the view isn't active in the hierarchy; the texts are
    // set either way.
    if (GetSceneObject().ActiveInHierarchy()) StartRoutine(SynchronizeTextSizes());
    // Comes before the animations, so that the container is already off when they look for active
    // cards.
    if (!_data.hasMilestones) _milestoneContainer->SetActive(false);
    _effects->PlayAnimations(_data, _viewData ? _viewData->audioController : nullptr);
}

// Gives all the labels one common size, the smallest that any of them had to shrink to: fitted
// sizes of 32, 28 and 30 make all three 28. It waits a frame after the texts were set before it
// measures them.
Routine HeadHuntersEndMatchSummaryView::SynchronizeTextSizes() {
    co_await NextFrame();
    float smallest = std::numeric_limits<float>::max();
    for (const Ref<Label>& label : _labelTexts) {
        if (label) smallest = std::min(smallest, label->FittedFontSize());
    }
    // Still the starting value, so there was no label to measure and no size to apply.
    if (smallest == std::numeric_limits<float>::max()) co_return;
    // A label's font size is the largest it is set in, from which it shrinks to fit: the most each may take.
    for (const Ref<Label>& label : _labelTexts) {
        if (label) label->SetFontSize(smallest);
    }
}

// The end of a match

std::optional<HeadHuntersEndMatchSummary> HeadHuntersEndMatchSummary::Build() {
    // Without the game's root there are no events; and the event may have ended, or gone with a refetch, during the
    // match: then there is no summary to show.
    if (!App::IsValid()) return std::nullopt;
    const HeadHuntersLiveEventService& service = App::ServicesProvider().GetHeadHuntersLiveEventService();
    // Points into the service's list of events, so it is used within this call only; what has to
    // last longer is copied below.
    const LiveEvent* event = service.GetFirstAvailableEvent();
    if (!event) return std::nullopt;
    // Both multipliers stay 0 when the event has no base config, and the bonuses then come to 0.
    float weaponMultiplier = 0;
    float gearMultiplier = 0;
    if (event->pointsBaseConfig) {
        const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
        // Without a selected weapon the config is asked with an empty id and no upgrades.
        weaponMultiplier = event->pointsBaseConfig->GetEventWeaponBonusMultiplier(
            weapon ? weapon->UniqueId() : std::string(), weapon ? weapon->TotalUpgrades() : 0);
        gearMultiplier = event->pointsBaseConfig->GetEventGearUpgradeBonus();
    }
    const int cachedTotal = *HeadHunterLastMatchCache::total;
    // Both bonuses are taken from the cached total, not from each other, and lose their fraction.
    // A total of 250 with multipliers of 0.5 for the weapon and 0.25 for the gear gives 125 and
    // 62, and 437 in all.
    const int weaponBonus = static_cast<int>(weaponMultiplier * static_cast<float>(cachedTotal));
    const int gearBonus = static_cast<int>(gearMultiplier * static_cast<float>(cachedTotal));
    const int total = cachedTotal + weaponBonus + gearBonus;
    // The figures go to the running individual event of the mode when there is one, the totals to it and to the
    // squad's event.
    const LiveEvents* events = App::ServicesProvider().GetLiveEventsService().LiveEvents();
    const LiveEvent* individual = events ? events->FindIndividualEventOrDefault(*event) : nullptr;
    const LiveEvent* clan = events ? events->FindClanEventOrDefault(*event) : nullptr;
    LiveEventsAnalytics::PointsScoredParams points;
    points.PointsScored = total;
    // The match's total is added to the progress held in the list, as the mission data does; 0
    // stands for having no such event.
    points.TotalPoints = individual ? individual->progress + total : 0;
    points.TotalClanPoints = clan ? clan->progress + total : 0;
    points.MissionSuccess = true;
    points.NormalPoints = cachedTotal;
    // May be infinite or not a number, as the calculator stores it so when the first league's kill
    // bonus is 0.
    points.LeagueMultiplier = *HeadHunterLastMatchCache::leagueMultiplier;
    points.BonusWeaponPoints = weaponBonus;
    points.BonusWeaponMultiplier = weaponMultiplier;
    points.BonusGearPoints = gearBonus;
    points.BonusGearMultiplier = gearMultiplier;
    HeadHuntersEndMatchSummary summary;
    summary._missionData = HeadHunterMissionData(*event, *HeadHunterLastMatchCache::headshotPoints,
                                                 *HeadHunterLastMatchCache::headshotKillBonus, weaponBonus, gearBonus,
                                                 *HeadHunterLastMatchCache::maxMultiplier, total);
    // A copy of the event: the report may go after a refetch of the events has replaced them.
    summary._logPointsScored = [logged = individual ? *individual : *event, points] {
        // Nothing is reported while the summary is being built; the report goes out when this
        // function is called, with the points captured by value.
        LiveEventsAnalytics::LogPointsScored(logged, points);
    };
    return summary;
}

}  // namespace karvex::liveevents::headhunters
