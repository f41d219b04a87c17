/*
 * Drives a ceremony card through a timed focus and turns the special card into the offer popup.
 * Play starts the sequence; each frame then adds to one timer, whose share of Duration sets the
 * card's scale and decides when the next state begins. The states change the card's background,
 * sorting order, particles and frame, and call hooks that subclasses can fill. The special card's
 * transformation is a separate step of overlapping tweens and routines, and its targets must be
 * set before it starts.
 */
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_card.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/tween/transform_tweeners.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_tweeners.h"
#include "framework/ui/layout/widget_helpers.h"

namespace karvex::economy {

KARVEX_COMPONENT(PerformanceRewardCard);
KARVEX_COMPONENT(PerformanceRewardSpecialCardAnimator);

void PerformanceRewardCard::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("background", _background);
    fields.Required("title", _title);
    fields("particles", _particles);
    fields("frame", _frame);
}

void PerformanceRewardCard::SetState(bool unlocked) {
    _background->SetSprite(Sprite(unlocked ? UnlockedBackground : LockedBackground));
}

// The shift is relative, so the parts keep their order among themselves: depths 3 and 5 become 13
// and 15 in front, then 3 and 5 again. Each move to the front therefore needs exactly one move
// back. Inactive children are included because the particles and the frame may be switched on only
// at the unlock, while the card is already raised.
void PerformanceRewardCard::MoveSortingOrders(int steps) {
    for (const Ref<Panel>& panel : GetSceneObject().GetComponentsInChildren<Panel>(true)) {
        panel->SetDepth(panel->Depth() + steps);
    }
    for (const Ref<ui::UIRendererPanel>& renderer :
         GetSceneObject().GetComponentsInChildren<ui::UIRendererPanel>(true)) {
        renderer->SetSortingOrder(renderer->SortingOrder() + steps);
    }
}

void PerformanceRewardCardAnimator::StartWaiting() {
    Card().SetState(false);
    _state = State::Waiting;
}

void PerformanceRewardCardAnimator::Play() {
    if (!IsActiveAndEnabled()) GetSceneObject().SetActive(true);
    StartSelected();
}

// Enters a state directly, without the effects of those before it. Only Selected resets the timer;
// after any other running state the next update goes on from the time already counted.
void PerformanceRewardCardAnimator::StartState(State nextState) {
    switch (nextState) {
        case State::Waiting: return StartWaiting();
        case State::Selected: return StartSelected();
        case State::Locked: return StartLocked();
        case State::Unlocked: return StartUnlocked();
        case State::Deselected: return StartDeselected();
        case State::Finished: return StartFinished();
    }
}

void PerformanceRewardCardAnimator::StartSelected() {
    // The hook gets seconds, not a ratio. With the default values the four phases last 0.4, 0.8,
    // 0.4 and 0.4 seconds, which add up to the Duration of 2.
    OnSelect(Duration * FocusStartRatio);
    Card().BringToFront();
    _state = State::Selected;
    _timer = 0;
}

void PerformanceRewardCardAnimator::StartLocked() {
    OnLocked(Duration * (UnlockCardRatio - FocusStartRatio));
    _state = State::Locked;
}

void PerformanceRewardCardAnimator::StartUnlocked() {
    Card().SetState(true);
    OnUnlocked(Duration * (FocusEndRatio - UnlockCardRatio));
    // The particles and the frame are left out of some card templates; the card then unlocks without them.
    if (const Ref<SceneObject>& particles = Card().Particles()) {
        // Activated before the search below, which does not ask for inactive children.
        particles->SetActive(true);
        for (const Ref<ParticleSystem>& system : particles->GetComponentsInChildren<ParticleSystem>()) system->Play();
    }
    if (const Ref<Animator>& frame = Card().Frame()) {
        frame->GetSceneObject().SetActive(true);
        frame->SetTrigger("OnStart");
    }
    _state = State::Unlocked;
}

void PerformanceRewardCardAnimator::StartDeselected() {
    OnDeselect(Duration * (1 - FocusEndRatio));
    if (const Ref<SceneObject>& particles = Card().Particles()) {
        for (const Ref<ParticleSystem>& system : particles->GetComponentsInChildren<ParticleSystem>()) system->Stop();
    }
    _state = State::Deselected;
}

void PerformanceRewardCardAnimator::StartFinished() {
    Card().BringToBack();
    _state = State::Finished;
}

void PerformanceRewardCardAnimator::OnUpdate() {
    if (_state == State::Waiting || _state == State::Finished) return;
    _timer += Time::DeltaTime();
    const float ratio = _timer / Duration;
    // The scale comes before the state change, so the frame that finishes the card still sets its
    // scale. After that the card keeps this last scale, as a finished card is no longer updated.
    UpdateAnim(ratio);
    UpdateState(ratio);
}

void PerformanceRewardCardAnimator::UpdateState(float ratio) {
    if (ratio < 0) {
        _state = State::Waiting;
    } else if (_state == State::Selected && ratio > FocusStartRatio) {
        StartLocked();
    } else if (_state == State::Locked && ratio > UnlockCardRatio) {
        StartUnlocked();
    } else if (_state == State::Unlocked && ratio > FocusEndRatio) {
        StartDeselected();
    } else if (_state == State::Deselected && ratio > 1) {
        StartFinished();
    }
}

void PerformanceRewardCardAnimator::UpdateAnim(float ratio) {
    // The spherical interpolation of two parallel vectors is the uniform scale along the line, unclamped.
    const float scale = 1 + 0.2F * Scale.Evaluate(ratio);
    GetTransform().SetLocalScale({scale, scale, scale});
}

void PerformanceRewardCardAnimator::Dismiss() {
    if (!IsActiveAndEnabled()) return;
    constexpr float duration = 1;
    for (const Ref<Widget>& widget : {Ref<Widget>(Card().Background().Get()), Ref<Widget>(Card().Title().Get())}) {
        TweenAlpha& fade = widget->GetSceneObject().GetOrAddComponent<TweenAlpha>();
        // Starts from the present alpha, so a card that is already half faded does not flash back
        // to full.
        fade.SetFrom(widget->Alpha());
        fade.SetTo(0);
        fade.SetDuration(duration);
        // From its start: a tweener that the template carries, or an earlier fade left, may stand at its end, and
        // played forward from there it would not fade at all.
        fade.ResetToBeginning();
        fade.PlayForward();
    }
    // Subclasses get the same second to fade what they add, before DismissAfter deactivates the
    // whole object.
    OnDismiss(duration);
    StartRoutine(DismissAfter(duration));
}

Routine PerformanceRewardCardAnimator::DismissAfter(float duration) {
    co_await Seconds(duration);
    GetSceneObject().SetActive(false);
}

PerformanceRewardCard& PerformanceRewardSpecialCardAnimator::Card() {
    // `Init` finds the card as the ceremony starts; a ceremony closed in its first second dismisses the cards before
    // that, and the dismissal fades this card's background and title all the same.
    if (!_card) _card = GetComponent<PerformanceRewardCard>();
    return *_card;
}

void PerformanceRewardSpecialCardAnimator::Init() {
    _card = GetComponent<PerformanceRewardCard>();
    StartWaiting();
}

// Waiting for the width alone is enough, as it ends last. With the default durations the move and
// the scale take 0 to 0.4 seconds, the height runs from 0.43 to 0.73 and the width from 0.73 to
// 1.03. The targets are read during the setup, so later changes to them have no effect on this
// run.
Routine PerformanceRewardSpecialCardAnimator::TransformInPopup() {
    StartRoutine(PlayResetScale());
    SetupTweenPosition();
    SetupTweenHeight();
    co_await PlayTweenWidth();
}

Routine PerformanceRewardSpecialCardAnimator::PlayResetScale() {
    const Vector3 start = GetTransform().LocalScale();
    float timer = 0;
    // Routines resume after every component's update, so each step comes after the card's own swell of its frame and
    // is the scale that is drawn; the first step is taken at once, in the frame that starts the transformation.
    while (timer < TransformDuration) {
        timer += Time::DeltaTime();
        const float factor = ScaleAnim.Evaluate(timer / TransformDuration);
        // Blends from the scale at the start towards 1: from 1.2, a factor of 0.5 gives 1.1.
        GetTransform().SetLocalScale(start + (Vector3{1, 1, 1} - start) * factor);
        co_await NextFrame();
    }
}

void PerformanceRewardSpecialCardAnimator::SetupTweenPosition() {
    TweenPosition& move = GetSceneObject().AddComponent<TweenPosition>();
    // The start and the target are both world positions, so the card's parent does not affect
    // where it lands.
    move.SetWorldSpace(true);
    move.SetFrom(GetTransform().Position());
    move.SetTo(TargetPosition);
    move.SetDuration(TransformDuration);
    move.SetCurve(TweenAnim);
    move.ResetToBeginning();
    move.PlayForward();
}

void PerformanceRewardSpecialCardAnimator::SetupTweenHeight() {
    const Ref<RectTransform> rect = Card().Background()->GetSceneObject().GetComponent<RectTransform>();
    TweenHeight& height = Card().Background()->GetSceneObject().AddComponent<TweenHeight>();
    // A background that has no rectangle of its own grows from nothing.
    height.SetFrom(rect ? rect->Height() : 0);
    height.SetTo(static_cast<float>(TargetHeight));
    height.SetDuration(HeightDuration);
    height.SetCurve(TweenAnim);
    // The height tween is started now but holds until the move and the short pause are over. A
    // change to either duration shifts it, and the width after it, together.
    height.SetDelay(TransformDuration + DramaticPauseDuration);
    height.ResetToBeginning();
    height.PlayForward();
}

Routine PerformanceRewardSpecialCardAnimator::PlayTweenWidth() {
    const Ref<RectTransform> rect = Card().Background()->GetSceneObject().GetComponent<RectTransform>();
    TweenWidth& width = Card().Background()->GetSceneObject().AddComponent<TweenWidth>();
    width.SetFrom(rect ? rect->Width() : 0);
    width.SetTo(static_cast<float>(TargetWidth));
    width.SetDuration(WidthDuration);
    width.SetCurve(TweenAnim);
    width.SetDelay(TransformDuration + DramaticPauseDuration + HeightDuration);
    // The callback and the waiting routine share ownership of the flag, so it stays valid
    // whichever of them goes first.
    const auto finished = std::make_shared<bool>(false);
    // Set before the tween is played, so its end cannot be missed. The routine resumes only
    // through this callback.
    width.SetOnFinished(this, [finished] { *finished = true; });
    width.ResetToBeginning();
    width.PlayForward();
    co_await Until([finished] { return *finished; });
}

}  // namespace karvex::economy
