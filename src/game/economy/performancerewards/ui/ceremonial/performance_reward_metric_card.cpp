/*
 * Shows one figure of the player's on a card and counts it up from 0. The animator's phases drive
 * it: the number fades in on selection, counts up in the locked phase, and the card takes its
 * unlocked look at the unlock. While counting, the animator publishes its progress in
 * ProgressValueRatio, which the ceremony reads to move the bar and time the ticks of the count.
 */
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_metric_card.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/widget_tweeners.h"
#include "framework/localization/numbers.h"

namespace karvex::economy {

KARVEX_COMPONENT(PerformanceRewardMetricCard);
KARVEX_COMPONENT(PerformanceRewardMetricCardAnimator);

void PerformanceRewardMetricCard::Describe(Fields& fields) {
    PerformanceRewardCard::Describe(fields);
    fields.Required("icon", _icon);
    fields.Required("valueField", _valueField);
    fields("lockedColor", _lockedColor);
    fields("unlockedColor", _unlockedColor);
}

void PerformanceRewardMetricCard::SetValueField(int value) {
    // Grouped as the language writes numbers, like every amount that a screen shows.
    std::string text = localization::Number(value);
    if (Max) text += " / " + localization::Number(*Max);
    _valueField->SetText(std::move(text));
}

void PerformanceRewardMetricCard::SetState(bool unlocked) {
    PerformanceRewardCard::SetState(unlocked);
    _icon->SetSprite(Sprite(unlocked ? UnlockedSpriteName : LockedSpriteName));
    _valueField->SetColor(unlocked ? _unlockedColor : _lockedColor);
}

PerformanceRewardCard& PerformanceRewardMetricCardAnimator::Card() {
    return MetricCard();
}

// Looked up on first use, so it works before Init() too. The card must already be on the same
// object, as the result is used without a check.
PerformanceRewardMetricCard& PerformanceRewardMetricCardAnimator::MetricCard() {
    if (!_card) _card = GetComponent<PerformanceRewardMetricCard>();
    return *_card;
}

void PerformanceRewardMetricCardAnimator::Init() {
    _card = GetComponent<PerformanceRewardMetricCard>();
    _card->SetValueField(0);
    // PlayBarAnimation waits for this to rise above 0, so a value left from before would start the
    // bar too early.
    ProgressValueRatio = 0;
    StartState(State::Waiting);
}

void PerformanceRewardMetricCardAnimator::OnSelect(float duration) {
    StartRoutine(ShowValueTextAnim(duration));
}

void PerformanceRewardMetricCardAnimator::OnLocked(float duration) {
    StartRoutine(IncrementValueTextAnim(duration));
}

void PerformanceRewardMetricCardAnimator::OnUnlocked(float) {
    MetricCard().SetState(true);
}

void PerformanceRewardMetricCardAnimator::OnDismiss(float duration) {
    for (const Ref<Widget>& widget :
         {Ref<Widget>(MetricCard().Icon().Get()), Ref<Widget>(MetricCard().ValueField().Get())}) {
        TweenAlpha& fade = widget->GetSceneObject().GetOrAddComponent<TweenAlpha>();
        fade.SetFrom(widget->Alpha());
        fade.SetTo(0);
        fade.SetDuration(duration);
        // From its start, as the card's own fade: a tweener standing at its end would not fade.
        fade.ResetToBeginning();
        fade.PlayForward();
    }
}

void PerformanceRewardMetricCardAnimator::UpdateAnim(float ratio) {
    PerformanceRewardCardAnimator::UpdateAnim(ratio);
    // Worked out from 1 each time, so the scale does not build up: a curve value of 1 gives 1.035
    // and 0 gives 1.
    const float scale = 1 + 0.035F * IconScale.Evaluate(ratio);
    MetricCard().Icon()->GetTransform().SetLocalScale({scale, scale, scale});
}

Routine PerformanceRewardMetricCardAnimator::ShowValueTextAnim(float duration) {
    float timer = 0;
    PerformanceRewardMetricCard& card = MetricCard();
    Label& label = *card.ValueField();
    card.SetValueField(0);
    // Made transparent before the label is switched on, so that the number does not flash up.
    label.SetAlpha(0);
    label.SetColor(card.LockedColor());
    label.GetSceneObject().SetActive(true);
    while (true) {
        // Checked before the division, so a duration of 0 ends here with the label fully shown.
        if (timer >= duration) {
            label.SetAlpha(1);
            co_return;
        }
        timer += Time::DeltaTime();
        const float alpha = label.Alpha();
        label.SetAlpha(alpha + (1 - alpha) * std::min(1.0F, timer / duration));
        co_await NextFrame();
    }
}

Routine PerformanceRewardMetricCardAnimator::IncrementValueTextAnim(float duration) {
    float timer = 0;
    const int target = std::max(0, TargetValue);
    while (true) {
        if (timer >= duration) {
            // An exact 1, even if the curve stops short of it, because the loops in
            // PlayBarAnimation and PlayCounterSfx end only when the ratio gets there.
            ProgressValueRatio = 1;
            co_return;
        }
        timer += Time::DeltaTime();
        ProgressValueRatio = IncrementValueAnim.Evaluate(std::min(1.0F, timer / duration));
        // Only the shown number is kept between 0 and the target, so a curve that overshoots does
        // not show too much. At a ratio of 0.26, a target of 40 gives 10.4 and shows 10.
        const float shown = std::clamp(ProgressValueRatio, 0.0F, 1.0F) * static_cast<float>(target);
        MetricCard().SetValueField(static_cast<int>(std::trunc(shown)));
        co_await NextFrame();
    }
}

}  // namespace karvex::economy
