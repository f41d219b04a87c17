#pragma once

#include "base/enum.h"
#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace karvex {
class Animator;
class Image;
class Label;
}  // namespace karvex

namespace karvex::economy {

/// The look of one card of the ceremony: its background, title, unlock particles and frame animation.
class PerformanceRewardCard : public Component {
public:
    static constexpr const char* UnlockedBackground = "PerfRewardBgCardGray";
    static constexpr const char* LockedBackground = "PerfRewardBgCardBlack";

    void Describe(Fields& fields) override;

    const Ref<Image>& Background() const { return _background; }
    const Ref<Label>& Title() const { return _title; }
    const Ref<SceneObject>& Particles() const { return _particles; }
    const Ref<Animator>& Frame() const { return _frame; }

    virtual void SetState(bool unlocked);
    /// Every panel and renderer in the card, inactive ones too, by 10 sorting steps.
    void BringToFront() { MoveSortingOrders(10); }
    void BringToBack() { MoveSortingOrders(-10); }

private:
    void MoveSortingOrders(int steps);

    Ref<Image> _background;
    Ref<Label> _title;
    Ref<SceneObject> _particles;
    Ref<Animator> _frame;
};

/// The timed focus of a card: it rises, swells along its curve, unlocks at its moment with particles, settles and
/// sinks again. Its kinds add their own effects in the hooks, each given the length of the phase it opens.
class PerformanceRewardCardAnimator : public Component {
public:
    KARVEX_ENUM(State, Waiting = 0, Selected = 1, Locked = 2, Unlocked = 3, Deselected = 4, Finished = 5);

    // The card's setup gives these before it is played; the values here only keep a card that was never set up from
    // dividing by nothing.
    Curve Scale = Curve::EaseInOut(0, 0, 1, 0);
    float FocusStartRatio = 0.2F;
    float UnlockCardRatio = 0.6F;
    float FocusEndRatio = 0.8F;
    float Duration = 2;

    virtual PerformanceRewardCard& Card() = 0;
    virtual void Init() { StartWaiting(); }
    void StartWaiting();
    void Play();
    void StartState(State nextState);
    void StartSelected();
    void StartLocked();
    void StartUnlocked();
    void StartDeselected();
    void StartFinished();
    void UpdateState(float ratio);
    /// Fades the card out over a second and then deactivates it; nothing for a card that is not active and enabled.
    void Dismiss();

    /// What the cards' tests watch; nothing in the game reads it.
    State CurrentState() const { return _state; }

protected:
    virtual void OnSelect(float /*duration*/) {}
    virtual void OnLocked(float /*duration*/) {}
    virtual void OnUnlocked(float /*duration*/) {}
    virtual void OnDeselect(float /*duration*/) {}
    virtual void OnDismiss(float /*duration*/) {}

public:
    /// Called once a frame with the focus ratio.
    virtual void UpdateAnim(float ratio);

private:
    void OnUpdate() override;
    Routine DismissAfter(float duration);

    State _state = State::Waiting;
    float _timer = 0;
};

/// The offer's card, which grows into the offer popup at the end of the ceremony.
class PerformanceRewardSpecialCardAnimator : public PerformanceRewardCardAnimator {
private:
    Ref<PerformanceRewardCard> _card;

public:
    Curve TweenAnim = Curve::EaseInOut(0, 0, 1, 1);
    Curve ScaleAnim = Curve::EaseInOut(0, 0, 1, 1);
    float TransformDuration = 0.4F;
    float DramaticPauseDuration = 0.03F;
    float HeightDuration = 0.3F;
    float WidthDuration = 0.3F;
    Vector3 TargetPosition;
    int TargetHeight = 0;
    int TargetWidth = 0;

    PerformanceRewardCard& Card() override;
    void Init() override;
    /// Moves to the popup's place while the scale returns to normal, pauses, then takes its height and its width.
    Routine TransformInPopup();
    Routine PlayResetScale();
    void SetupTweenPosition();
    void SetupTweenHeight();
    Routine PlayTweenWidth();
};

}  // namespace karvex::economy
