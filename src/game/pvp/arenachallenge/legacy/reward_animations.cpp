#include "game/pvp/arenachallenge/legacy/reward_animations.h"

#include "base/guard.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget.h"

namespace karvex::pvp {

KARVEX_COMPONENT(ArenaChallengeUiMovementAnimation);
KARVEX_COMPONENT(ArenaChallengeWinRoundRewardAnimation);

namespace {

float Area(const RectTransform& rect) {
    return rect.Width() * rect.Height();
}

}  // namespace

void ArenaChallengeUiMovementAnimation::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("playOnAwake", _playOnAwake);
    fields("startDelay", _startDelay);
    fields("finishDelay", _finishDelay);
    fields("duration", _duration);
    fields("fromScaleMultiplier", _fromScaleMultiplier);
    fields("toScaleMultiplier", _toScaleMultiplier);
    fields("middleScaleMultiplier", _middleScaleMultiplier);
    fields("curveMiltiplier", _curveMiltiplier);
    fields("curve", _curve);
    fields("tweenersAnimationCurve", _tweenersAnimationCurve);
    fields("fromWidget", _fromWidget);
    fields("toWidget", _toWidget);
}

// The engine's tweens are made for one run each, so the position tween and the two scale tweens are made at every
// flight (in Begin) rather than once here, and the end of each new position tween is listened to as it is made.
void ArenaChallengeUiMovementAnimation::OnCreate() {
    _widget = GetComponent<RectTransform>();
    _quaternion90Degree = Quaternion::AngleAxis(90, Vector3(0, 0, 1));
    SetOpacity(0);
    if (_playOnAwake) PlayForward();
}

void ArenaChallengeUiMovementAnimation::SetOpacity(float alpha) {
    for (const Ref<Widget>& widget : GetComponentsInChildren<Widget>(true)) widget->SetAlpha(alpha);
}

void ArenaChallengeUiMovementAnimation::SetAnimationDestiny(const Ref<RectTransform>& fromWidget,
                                                            const Ref<RectTransform>& toWidget) {
    _fromWidget = fromWidget;
    _toWidget = toWidget;
}

void ArenaChallengeUiMovementAnimation::PlayForward() {
    StartRoutine([](Ref<ArenaChallengeUiMovementAnimation> self) -> Routine {
        // The component's routines stop with it, so it is still there after the wait; a delay of 0 waits for the next
        // frame, as every wait of game time does.
        co_await Seconds(self->_startDelay);
        self->Begin();
    }(Ref(this)));
}

void ArenaChallengeUiMovementAnimation::Begin() {
    const Ref<RectTransform>& own = _widget;
    // A flight with no source or target (a round's layout without its prize icon) has nowhere to go: it lands at once.
    // Left unplayed it would never land, and its group, whose end lets go of the tab's touches, would never finish.
    if (!_fromWidget || !_toWidget || !own) {
        _running = true;
        Landed();
        return;
    }
    Transform& transform = GetTransform();
    const Vector3 from = _fromWidget->GetTransform().Position();
    const Vector3 to = _toWidget->GetTransform().Position();
    _running = true;
    _distance = (to - from).Length();
    SetOpacity(1);
    // A widget not laid out yet has no size: it counts as one unit, so that the scales stay finite.
    const float width = own->Width() > 0 ? own->Width() : 1;
    const float height = own->Height() > 0 ? own->Height() : 1;
    _fromScale = Vector3(_fromWidget->Width() / width, _fromWidget->Height() / height, 1) * _fromScaleMultiplier;
    _fromScale.z = 1;
    _toScale = Vector3(_toWidget->Width() / width, _toWidget->Height() / height, 1) * _toScaleMultiplier;
    _toScale.z = 1;
    const RectTransform& larger = Area(*_fromWidget) > Area(*_toWidget) ? *_fromWidget : *_toWidget;
    _middleScale = Vector3(larger.Width() / width, larger.Height() / height, 1) * _middleScaleMultiplier;
    _middleScale.z = 1;
    transform.SetPosition(from);
    transform.SetLocalScale(_fromScale);
    _move.Kill();
    _firstScale.Kill();
    _secondScale.Kill();
    _move = tween::Move(transform, to, _duration)
                .SetEase(_tweenersAnimationCurve)
                .OnComplete(Guard(this, &ArenaChallengeUiMovementAnimation::Landed));
    _firstScale = tween::Scale(transform, _middleScale, _duration / 2);
    _secondScale = tween::Scale(transform, _toScale, _duration / 2).SetDelay(_duration / 2);
}

void ArenaChallengeUiMovementAnimation::OnLateUpdate() {
    // A flight that starts on its target has no way to measure the bend against.
    if (!_running || !_fromWidget || _distance <= 0) return;
    Transform& transform = GetTransform();
    const Vector3 travelled = transform.Position() - _fromWidget->GetTransform().Position();
    const float way = travelled.Length();
    // At the source there is no direction yet to bend from.
    if (way <= 0) return;
    const Vector3 side = _quaternion90Degree * (travelled / way);
    transform.SetPosition(transform.Position() + side * (_curve.Evaluate(way / _distance) * _curveMiltiplier));
}

void ArenaChallengeUiMovementAnimation::Landed() {
    // A flight lands once, however its end is told.
    if (!_running) return;
    // As for the start: the routine ends with the component, and a delay of 0 lands it at the next frame.
    StartRoutine([](Ref<ArenaChallengeUiMovementAnimation> self) -> Routine {
        co_await Seconds(self->_finishDelay);
        self->_running = false;
        self->SetOpacity(0);
        self->OnFinish();
    }(Ref(this)));
}

void ArenaChallengeWinRoundRewardAnimation::Describe(Fields& fields) {
    Component::Describe(fields);
}

const std::vector<Ref<Image>>& ArenaChallengeWinRoundRewardAnimation::UiSprites() {
    if (_uiSprites.empty()) {
        Transform& transform = GetTransform();
        for (int i = 0; i < transform.ChildCount(); ++i) {
            if (const Ref<Image> image = transform.GetChild(i).GetSceneObject().GetComponentInChildren<Image>(true))
                _uiSprites.push_back(image);
        }
    }
    return _uiSprites;
}

const std::vector<Ref<ArenaChallengeUiMovementAnimation>>& ArenaChallengeWinRoundRewardAnimation::MovementAnimations() {
    if (_movementAnimations.empty()) {
        Transform& transform = GetTransform();
        for (int i = 0; i < transform.ChildCount(); ++i) {
            if (const Ref<ArenaChallengeUiMovementAnimation> animation =
                    transform.GetChild(i).GetSceneObject().GetComponent<ArenaChallengeUiMovementAnimation>())
                _movementAnimations.push_back(animation);
        }
    }
    return _movementAnimations;
}

int ArenaChallengeWinRoundRewardAnimation::NumberOfAnimations() {
    return GetTransform().ChildCount();
}

void ArenaChallengeWinRoundRewardAnimation::OnCreate() {
    for (const Ref<ArenaChallengeUiMovementAnimation>& animation : MovementAnimations())
        animation->OnFinish.Subscribe(this, &ArenaChallengeWinRoundRewardAnimation::OnLanded);
}

void ArenaChallengeWinRoundRewardAnimation::OnDestroy() {
    // Destroyed with its scene, the group may outlast some of its flying children.
    for (const Ref<ArenaChallengeUiMovementAnimation>& animation : _movementAnimations) {
        if (animation) animation->OnFinish.UnsubscribeAll(this);
    }
}

void ArenaChallengeWinRoundRewardAnimation::SetSpriteName(const std::string& name) {
    for (const Ref<Image>& sprite : UiSprites()) sprite->SetSprite(name);
}

void ArenaChallengeWinRoundRewardAnimation::SetAnimationDestiny(const Ref<RectTransform>& from,
                                                                const Ref<RectTransform>& to) {
    for (const Ref<ArenaChallengeUiMovementAnimation>& animation : MovementAnimations())
        animation->SetAnimationDestiny(from, to);
}

void ArenaChallengeWinRoundRewardAnimation::PlayForward(int count) {
    _animationsFinished = 0;
    _runningAnimations = count;
    const std::vector<Ref<ArenaChallengeUiMovementAnimation>>& animations = MovementAnimations();
    // The count is at most the group's children (`NumberOfAnimations`), each a flight in the shipped layouts; a child
    // without one is not read past the list.
    for (int i = 0; i < count && i < static_cast<int>(animations.size()); ++i)
        animations[static_cast<std::size_t>(i)]->PlayForward();
}

void ArenaChallengeWinRoundRewardAnimation::OnLanded() {
    if (++_animationsFinished == _runningAnimations) OnFinish();
}

}  // namespace karvex::pvp
