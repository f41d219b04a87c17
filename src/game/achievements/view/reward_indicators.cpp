/*
 * Points a left and a right indicator at the nearest card that is scrolled out of view and has
 * step rewards waiting. A scroll move makes the checker compare each card's rectangle with the
 * clipping panel and raise an event where the answer is new or has changed. The controller keeps
 * the hidden cards with pending rewards in a list sorted by position, and on such an event picks
 * the nearest one beyond each panel edge. A press on an indicator looks up that card again and has
 * the centralizer scroll to it. The tab's type-to-view map is held by reference, so it must
 * outlive the controller.
 */
#include "game/achievements/view/reward_indicators.h"

#include <algorithm>
#include <cmath>

#include "engine/math/geometry.h"
#include "engine/routines/waits.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "framework/ui/motion/tween_groups.h"
#include "game/achievements/core/achievement_rewards.h"
#include "game/achievements/core/pending_rewards.h"
#include "game/achievements/view/achievements_tab.h"

namespace karvex::achievements {

KARVEX_COMPONENT(RewardsIndicatorView);

namespace {

/// The rectangle that a widget's four world corners span.
Rect Spanned(const RectTransform& rect) {
    // Takes the least and greatest of all four corners instead of trusting their order, so a
    // rotated or mirrored widget gives its bounding box. Corners (2,1), (2,5), (8,5), (8,1) give
    // left 2, bottom 1, width 6 and height 4.
    const auto corners = rect.WorldCorners();
    float left = corners[0].x;
    float right = corners[0].x;
    float bottom = corners[0].y;
    float top = corners[0].y;
    for (const Vector3& corner : corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        bottom = std::min(bottom, corner.y);
        top = std::max(top, corner.y);
    }
    return {left, bottom, right - left, top - bottom};
}

}  // namespace

AchievementCardVisibilityChecker::AchievementCardVisibilityChecker(std::vector<Ref<AchievementCardView>> cards)
    : _cards(std::move(cards)) {}

// A card skipped here raises no event and keeps the visibility last recorded for it, if there is
// one.
void AchievementCardVisibilityChecker::Update() {
    for (const Ref<AchievementCardView>& card : _cards) {
        // A card destroyed with the tab while the list still moved has nothing left to check.
        if (!card) continue;
        const Ref<Mask> panel = card->GetComponentInParent<Mask>();
        // A card outside any clipping panel (not yet under the list) has no visibility to judge.
        if (!panel) continue;
        // The clip is the nearest mask's rectangle: a card shows when some of the rectangle its corners span lies
        // inside it.
        const Rect clip = Spanned(panel->GetRect());
        const Rect widget = Spanned(card->Rect());
        // Strict comparisons, so a card that merely touches the edge counts as hidden. With a clip
        // from x 0 to 1000, a card spanning -300 to 0 is hidden, while one spanning -299 to 1
        // shows if it also overlaps vertically.
        SetWidgetVisibility(card, widget.Right() > clip.Left() && widget.Left() < clip.Right() &&
                                      widget.Top() > clip.Bottom() && widget.Bottom() < clip.Top());
    }
}

void AchievementCardVisibilityChecker::SetWidgetVisibility(const Ref<AchievementCardView>& widget,
                                                           bool widgetVisibility) {
    auto known = std::find_if(_widgetToVisibilityDict.begin(), _widgetToVisibilityDict.end(),
                              [&](const auto& entry) { return entry.first == widget; });
    // A card's first check raises an event whichever way it turns out. This is how cards that
    // start off screen reach the controller without having been seen first.
    if (known == _widgetToVisibilityDict.end()) {
        _widgetToVisibilityDict.emplace_back(widget, widgetVisibility);
    } else if (known->second != widgetVisibility) {
        known->second = widgetVisibility;
    } else {
        return;
    }
    // The new state is recorded before the event goes out, so a handler that asks
    // GetCurrentVisibility gets the new answer.
    RaiseVisibilityChangeEvent(widget, widgetVisibility);
}

void AchievementCardVisibilityChecker::RaiseVisibilityChangeEvent(const Ref<AchievementCardView>& widget,
                                                                  bool visible) {
    const CardVisibilityChangeMessage message = GetCardVisibilityChangeMessage(widget);
    if (visible) {
        OnBecameVisible(message);
    } else {
        OnBecameInvisible(message);
    }
}

// A card not checked yet counts as not visible.
bool AchievementCardVisibilityChecker::GetCurrentVisibility(const Ref<AchievementCardView>& card) const {
    for (const auto& [known, visible] : _widgetToVisibilityDict) {
        if (known == card) return visible;
    }
    return false;
}

void InvisibleCardsWithAvailableRewards::AddCard(const Ref<AchievementCardView>& card) {
    // Once: a card whose rewards were collected while it showed is not removed as it scrolls off, so it may be added
    // again when it hides next with new rewards.
    if (std::find(_cardCenterSortedFromLeftToRight.begin(), _cardCenterSortedFromLeftToRight.end(), card) ==
        _cardCenterSortedFromLeftToRight.end())
        _cardCenterSortedFromLeftToRight.push_back(card);
    // Sorted by world x at the time of adding. Scrolling shifts the cards together, which changes
    // their positions but not their order, so the list is sorted only here.
    std::stable_sort(_cardCenterSortedFromLeftToRight.begin(), _cardCenterSortedFromLeftToRight.end(),
                     [](const Ref<AchievementCardView>& a, const Ref<AchievementCardView>& b) {
                         return a->MainContainerCenter().x < b->MainContainerCenter().x;
                     });
}

void InvisibleCardsWithAvailableRewards::RemoveCard(const Ref<AchievementCardView>& card) {
    // Does nothing for a card that is not in the list, and leaves the others in order, so no new
    // sort is needed.
    std::erase(_cardCenterSortedFromLeftToRight, card);
}

// Walks from the rightmost card leftwards, so the first centre below the limit is the nearest one.
// With centres at -900, -300 and 1500 and a limit of 0, 1500 is passed over and -300 is returned.
// Null when no card qualifies.
Ref<AchievementCardView> InvisibleCardsWithAvailableRewards::ClosestCardAtLeftOf(float minPosition) const {
    for (auto card = _cardCenterSortedFromLeftToRight.rbegin(); card != _cardCenterSortedFromLeftToRight.rend();
         ++card) {
        if (*card && (*card)->MainContainerCenter().x < minPosition) return *card;
    }
    return nullptr;
}

// The mirror of the search to the left: ascending order makes the first centre beyond the limit
// the nearest.
Ref<AchievementCardView> InvisibleCardsWithAvailableRewards::ClosestCardAtRightOf(float maxPosition) const {
    for (const Ref<AchievementCardView>& card : _cardCenterSortedFromLeftToRight) {
        if (card && card->MainContainerCenter().x > maxPosition) return card;
    }
    return nullptr;
}

void RewardsIndicatorView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("button", _button);
    fields.Required("rewardIcon", _rewardIcon);
    fields.Required("collapseIndicatorSequencer", _collapseIndicatorSequencer);
}

void RewardsIndicatorView::OnStart() {
    _button->Clicked.Subscribe(this, &RewardsIndicatorView::FireOnClick);
}

void RewardsIndicatorView::UpdateView(const Data& data) {
    _shownIcon = data.RewardIcon;
    _rewardIcon->SetSprite(Sprite(data.RewardIcon));
    // A factor above 0 means the indicator is collapsed or on its way there, so it is opened again
    // to show the new icon.
    if (_collapseIndicatorSequencer->Factor() > 0) _collapseIndicatorSequencer->PlayReverse();
    // Stops the countdown of the previous update, which would otherwise collapse the new view
    // early. After updates at 0 and 2 seconds, the collapse comes at 5 seconds, not at 3.
    _collapseIndicatorRoutine.Stop();
    _collapseIndicatorRoutine = StartRoutine(CollapseLater());
}

Routine RewardsIndicatorView::CollapseLater() {
    co_await Seconds(3);
    CollapseIndicator();
    // The countdown has run out, so its handle is dropped and the next update has no old one to
    // stop.
    _collapseIndicatorRoutine = {};
}

void RewardsIndicatorView::CollapseIndicator() {
    _collapseIndicatorSequencer->PlayForward();
}

// True from the moment the collapse has begun to move, not just at its end, and false while the
// indicator opens again.
bool RewardsIndicatorView::IsCollapsed() const {
    return _collapseIndicatorSequencer->IsForward() && _collapseIndicatorSequencer->Factor() > 0;
}

void RewardsIndicatorView::Show() {
    GetSceneObject().SetActive(true);
}

void RewardsIndicatorView::Dismiss() {
    GetSceneObject().SetActive(false);
}

AvailableRewardsIndicatorViewController::AvailableRewardsIndicatorViewController(
    const OrderedMap<AchievementType, Ref<AchievementCardView>>& typeToViewMap,
    IPendingAchievementRewards& pendingAchievementRewards, Ref<RewardsIndicatorView> rewardsLeftwardsIndicator,
    Ref<RewardsIndicatorView> rewardsRightwardsIndicator, AchievementCardCentralizer& cardCentralizer,
    Ref<ScrollView> scrollViewPanel, AchievementRewards& achievementRewards)
    : _typeToViewMap(typeToViewMap),
      _pendingAchievementRewards(pendingAchievementRewards),
      _widgetVisibilityChecker([&typeToViewMap] {
          // The checker gets its own list, filled once from the map, so the cards must have been
          // spawned before this controller is made; later additions to the map are not checked.
          std::vector<Ref<AchievementCardView>> cards;
          for (const auto& [type, card] : typeToViewMap) cards.push_back(card);
          return cards;
      }()),
      _rewardsLeftwardsIndicator(std::move(rewardsLeftwardsIndicator)),
      _rewardsRightwardsIndicator(std::move(rewardsRightwardsIndicator)),
      _scrollViewPanel(std::move(scrollViewPanel)),
      _cardCentralizer(cardCentralizer),
      _achievementRewards(achievementRewards) {
    // Subscribed before the first check, since the checker reports a card's starting visibility
    // just once.
    _widgetVisibilityChecker.OnBecameVisible.Subscribe(this,
                                                       &AvailableRewardsIndicatorViewController::OnCardBecameVisible);
    _widgetVisibilityChecker.OnBecameInvisible.Subscribe(
        this, &AvailableRewardsIndicatorViewController::OnCardBecameInvisible);
    _rewardsLeftwardsIndicator->OnClick.Subscribe(this, &AvailableRewardsIndicatorViewController::OnLeftIndicatorClick);
    _rewardsRightwardsIndicator->OnClick.Subscribe(this,
                                                   &AvailableRewardsIndicatorViewController::OnRightIndicatorClick);
    // Both start hidden: no card has been found off screen yet, and a shown indicator could be pressed for none.
    _rewardsLeftwardsIndicator->Dismiss();
    _rewardsRightwardsIndicator->Dismiss();
    // The scroll view is the list's clipping panel; it tells of every move of its content.
    _scrollViewPanel->Scrolled.Subscribe(this, [this](Vector2) { UpdateCardsVisibility(); });
}

AvailableRewardsIndicatorViewController::~AvailableRewardsIndicatorViewController() {
    Dispose();
}

void AvailableRewardsIndicatorViewController::Dispose() {
    // An explicit call followed by the destructor does the work once.
    if (std::exchange(_disposed, true)) return;
    // Also run by the destructor, by when the tab's indicators may have gone with it.
    if (_rewardsLeftwardsIndicator) _rewardsLeftwardsIndicator->OnClick.UnsubscribeAll(this);
    if (_rewardsRightwardsIndicator) _rewardsRightwardsIndicator->OnClick.UnsubscribeAll(this);
}

void AvailableRewardsIndicatorViewController::UpdateCardsVisibility() {
    _widgetVisibilityChecker.Update();
}

// The x of the panel's first world corner (bottom left) and of its third (top right), truncated toward zero.
int AvailableRewardsIndicatorViewController::PanelLeftmostVisiblePosition() const {
    // A left edge at 12.7 gives 12 and one at -12.7 gives -12, so the limit may lie up to one unit
    // to either side of the true edge.
    return static_cast<int>(_scrollViewPanel->GetRect().WorldCorners()[0].x);
}

int AvailableRewardsIndicatorViewController::PanelRightmostVisiblePosition() const {
    return static_cast<int>(_scrollViewPanel->GetRect().WorldCorners()[2].x);
}

// A search by view, as the map is keyed by type. A card that is not in the map gives None.
AchievementType AvailableRewardsIndicatorViewController::GetTypeAssociatedWithCard(
    const Ref<AchievementCardView>& card) const {
    for (const auto& [type, view] : _typeToViewMap) {
        if (view == card) return type;
    }
    return AchievementType::None;
}

RewardsIndicatorView::Data AvailableRewardsIndicatorViewController::GetIndicatorViewDataForAchievementType(
    AchievementType type) const {
    // The icon comes from the first pending step in order, not from a sum over the steps. With no
    // pending step the data is empty.
    const std::vector<StepIdentifier> steps = _pendingAchievementRewards.AllPendingStepsForTypeOrdered(type);
    if (steps.empty()) return {};
    const auto rewards = _achievementRewards.GetRewardsForAchievementStep(steps.front());
    // Before the server's reward table has come there is no icon to name.
    if (!rewards) return {};
    return {StepRewardsCurrencyIconChooser::IconNameFromRewards(*rewards)};
}

void AvailableRewardsIndicatorViewController::OnCardBecameVisible(
    const AchievementCardVisibilityChecker::CardVisibilityChangeMessage& message) {
    if (!_pendingAchievementRewards.HasPendingRewardsFor(GetTypeAssociatedWithCard(message.Card))) return;
    // Removed before the indicators are updated, so that neither is left pointing at a card now on
    // screen.
    _invisibleCardsWithRewards.RemoveCard(message.Card);
    UpdateIndicators();
}

void AvailableRewardsIndicatorViewController::OnCardBecameInvisible(
    const AchievementCardVisibilityChecker::CardVisibilityChangeMessage& message) {
    if (!_pendingAchievementRewards.HasPendingRewardsFor(GetTypeAssociatedWithCard(message.Card))) return;
    _invisibleCardsWithRewards.AddCard(message.Card);
    UpdateIndicators();
}

void AvailableRewardsIndicatorViewController::UpdateIndicators() {
    // The event does not tell on which side the card lies, so both sides are worked out anew from
    // the card centres.
    UpdateLeftwardsIndicator();
    UpdateRightwardsIndicator();
}

void AvailableRewardsIndicatorViewController::UpdateLeftwardsIndicator() {
    PointIndicatorAt(_invisibleCardsWithRewards.ClosestCardAtLeftOf(static_cast<float>(PanelLeftmostVisiblePosition())),
                     _closestAtLeft, _rewardsLeftwardsIndicator);
}

void AvailableRewardsIndicatorViewController::UpdateRightwardsIndicator() {
    PointIndicatorAt(
        _invisibleCardsWithRewards.ClosestCardAtRightOf(static_cast<float>(PanelRightmostVisiblePosition())),
        _closestAtRight, _rewardsRightwardsIndicator);
}

void AvailableRewardsIndicatorViewController::PointIndicatorAt(const Ref<AchievementCardView>& card,
                                                               Ref<AchievementCardView>& closest,
                                                               const Ref<RewardsIndicatorView>& indicator) {
    if (!card) {
        // Forgetting the card matters as much as hiding the indicator. If card A hid, showed and
        // hid again while still remembered, the comparison below would return early and the
        // indicator would stay dismissed.
        closest = nullptr;
        indicator->Dismiss();
        return;
    }
    // While the nearest card stays the same, the view is left alone; updating it would reopen a
    // collapsed indicator and restart its countdown.
    if (card == closest) return;
    closest = card;
    // Activated before it is filled, because UpdateView starts the collapse routine on this
    // component.
    indicator->Show();
    indicator->UpdateView(GetIndicatorViewDataForAchievementType(GetTypeAssociatedWithCard(card)));
}

void AvailableRewardsIndicatorViewController::OnLeftIndicatorClick() {
    // Looked up at the press instead of taken from _closestAtLeft, because the cards may have
    // moved since the last visibility event set it.
    const Ref<AchievementCardView> card =
        _invisibleCardsWithRewards.ClosestCardAtLeftOf(static_cast<float>(PanelLeftmostVisiblePosition()));
    // A card that has gone meanwhile leaves nothing to focus.
    if (card) _cardCentralizer.FocusOnAchievement(GetTypeAssociatedWithCard(card));
}

void AvailableRewardsIndicatorViewController::OnRightIndicatorClick() {
    const Ref<AchievementCardView> card =
        _invisibleCardsWithRewards.ClosestCardAtRightOf(static_cast<float>(PanelRightmostVisiblePosition()));
    if (card) _cardCentralizer.FocusOnAchievement(GetTypeAssociatedWithCard(card));
}

}  // namespace karvex::achievements
