#pragma once

#include <optional>
#include <string>

#include "engine/math/color.h"
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_card.h"

namespace karvex::economy {

/// A card of one performance figure: an icon, a title and a value such as 7 / 12.
class PerformanceRewardMetricCard : public PerformanceRewardCard {
public:
    void Describe(Fields& fields) override;

    const Ref<Image>& Icon() const { return _icon; }
    const Ref<Label>& ValueField() const { return _valueField; }
    Color LockedColor() const { return _lockedColor; }
    Color UnlockedColor() const { return _unlockedColor; }

    std::optional<int> Max;
    std::string LockedSpriteName;
    std::string UnlockedSpriteName;

    /// The value, then " / " and the maximum when there is one.
    void SetValueField(int value);
    void SetState(bool unlocked) override;

private:
    Ref<Image> _icon;
    Ref<Label> _valueField;
    Color _lockedColor = Color::White;
    Color _unlockedColor = Color::White;
};

/// Fades the card's value in at 0, counts it up to the figure along a curve and unlocks it, while the icon swells.
/// The fraction of the count already shown is what the ceremony's bar and counting cue follow.
class PerformanceRewardMetricCardAnimator : public PerformanceRewardCardAnimator {
public:
    // Given by the card's setup before it is played; these only stand for a card that was never set up.
    Curve IconScale = Curve::EaseInOut(0, 0, 1, 0);
    Curve IncrementValueAnim = Curve::EaseInOut(0, 0, 1, 1);
    int TargetValue = 0;
    /// 0 before the count, the curve's value during it, 1 after it.
    float ProgressValueRatio = 0;

    PerformanceRewardCard& Card() override;
    /// The same view as `Card`, as the metric card it is; found on first use too, so the hooks work before `Init`.
    PerformanceRewardMetricCard& MetricCard();
    void Init() override;
    void UpdateAnim(float ratio) override;

protected:
    void OnSelect(float duration) override;
    void OnLocked(float duration) override;
    void OnUnlocked(float duration) override;
    void OnDismiss(float duration) override;

private:
    Routine ShowValueTextAnim(float duration);
    Routine IncrementValueTextAnim(float duration);

    Ref<PerformanceRewardMetricCard> _card;
};

}  // namespace karvex::economy
