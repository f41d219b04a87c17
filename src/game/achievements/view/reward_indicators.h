#pragma once

#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "base/signal.h"
#include "base/tracked.h"
#include "engine/routines/routine_handle.h"
#include "engine/scene/component.h"
#include "game/achievements/core/achievement_types.h"

namespace karvex {
class Button;
class Image;
class RectTransform;
class ScrollView;
}  // namespace karvex

namespace karvex::ui {
class TweenSequencer;
}

namespace karvex::achievements {

class AchievementCardCentralizer;
class AchievementCardView;
class AchievementRewards;
class IPendingAchievementRewards;

/// Tells when each card of the tab comes into the list's view and leaves it.
class AchievementCardVisibilityChecker {
public:
    struct CardVisibilityChangeMessage {
        Ref<AchievementCardView> Card;
    };

    Signal<const CardVisibilityChangeMessage&> OnBecameVisible;
    Signal<const CardVisibilityChangeMessage&> OnBecameInvisible;

    explicit AchievementCardVisibilityChecker(std::vector<Ref<AchievementCardView>> cards);

    /// Each card against the clip of the nearest panel around it.
    void Update();
    /// Raises the card's event the first time it is checked and whenever it changes.
    void SetWidgetVisibility(const Ref<AchievementCardView>& widget, bool widgetVisibility);
    /// False for a card not checked yet.
    bool GetCurrentVisibility(const Ref<AchievementCardView>& card) const;
    void RaiseVisibilityChangeEvent(const Ref<AchievementCardView>& widget, bool visible);
    static CardVisibilityChangeMessage GetCardVisibilityChangeMessage(const Ref<AchievementCardView>& card) {
        return {card};
    }

private:
    std::vector<Ref<AchievementCardView>> _cards;
    /// A card is absent until it is first checked.
    std::vector<std::pair<Ref<AchievementCardView>, bool>> _widgetToVisibilityDict;
};

/// The cards out of view with rewards waiting, from left to right.
class InvisibleCardsWithAvailableRewards {
public:
    void AddCard(const Ref<AchievementCardView>& card);
    void RemoveCard(const Ref<AchievementCardView>& card);
    /// The nearest left of that x; none without one.
    Ref<AchievementCardView> ClosestCardAtLeftOf(float minPosition) const;
    Ref<AchievementCardView> ClosestCardAtRightOf(float maxPosition) const;
    int Count() const { return static_cast<int>(_cardCenterSortedFromLeftToRight.size()); }

private:
    std::vector<Ref<AchievementCardView>> _cardCenterSortedFromLeftToRight;
};

/// The arrow at one edge of the list: the currency of the nearest card with rewards beyond it, collapsing 3 s after
/// it last changed.
class RewardsIndicatorView : public Component {
public:
    struct Data {
        std::string RewardIcon;
    };

    Signal<> OnClick;

    void Describe(Fields& fields) override;

    void UpdateView(const Data& data);
    void CollapseIndicator();
    void Show();
    void Dismiss();
    void FireOnClick() { OnClick(); }

    // Read by the tests.
    const std::string& ShownIcon() const { return _shownIcon; }
    bool IsCollapsed() const;

private:
    void OnStart() override;
    Routine CollapseLater();

    Ref<Button> _button;
    Ref<Image> _rewardIcon;
    Ref<ui::TweenSequencer> _collapseIndicatorSequencer;
    RoutineHandle _collapseIndicatorRoutine;
    std::string _shownIcon;
};

/// Points the tab's two arrows at the nearest cards beyond each edge whose achievements have rewards waiting.
class AvailableRewardsIndicatorViewController : public Tracked {
public:
    /// The panel is the list's scroll view, which clips the cards and tells of each move of its content.
    AvailableRewardsIndicatorViewController(const OrderedMap<AchievementType, Ref<AchievementCardView>>& typeToViewMap,
                                            IPendingAchievementRewards& pendingAchievementRewards,
                                            Ref<RewardsIndicatorView> rewardsLeftwardsIndicator,
                                            Ref<RewardsIndicatorView> rewardsRightwardsIndicator,
                                            AchievementCardCentralizer& cardCentralizer,
                                            Ref<ScrollView> scrollViewPanel, AchievementRewards& achievementRewards);
    ~AvailableRewardsIndicatorViewController() override;

    void UpdateCardsVisibility();
    void UpdateIndicators();
    int PanelLeftmostVisiblePosition() const;
    int PanelRightmostVisiblePosition() const;
    AchievementType GetTypeAssociatedWithCard(const Ref<AchievementCardView>& card) const;
    RewardsIndicatorView::Data GetIndicatorViewDataForAchievementType(AchievementType type) const;
    void Dispose();

private:
    void OnCardBecameVisible(const AchievementCardVisibilityChecker::CardVisibilityChangeMessage& message);
    void OnCardBecameInvisible(const AchievementCardVisibilityChecker::CardVisibilityChangeMessage& message);
    void OnLeftIndicatorClick();
    void OnRightIndicatorClick();
    void UpdateLeftwardsIndicator();
    void UpdateRightwardsIndicator();
    /// Points the indicator at the card, or hides it without one; the same card again changes nothing.
    void PointIndicatorAt(const Ref<AchievementCardView>& card, Ref<AchievementCardView>& closest,
                          const Ref<RewardsIndicatorView>& indicator);

    OrderedMap<AchievementType, Ref<AchievementCardView>> _typeToViewMap;
    IPendingAchievementRewards& _pendingAchievementRewards;
    AchievementCardVisibilityChecker _widgetVisibilityChecker;
    InvisibleCardsWithAvailableRewards _invisibleCardsWithRewards;
    Ref<RewardsIndicatorView> _rewardsLeftwardsIndicator;
    Ref<RewardsIndicatorView> _rewardsRightwardsIndicator;
    Ref<ScrollView> _scrollViewPanel;
    AchievementCardCentralizer& _cardCentralizer;
    AchievementRewards& _achievementRewards;
    Ref<AchievementCardView> _closestAtLeft;
    Ref<AchievementCardView> _closestAtRight;
    bool _disposed = false;
};

}  // namespace karvex::achievements
