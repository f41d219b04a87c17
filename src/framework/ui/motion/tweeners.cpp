#include "framework/ui/motion/tweeners.h"

#include <algorithm>

#include "base/log.h"
#include "base/numbers.h"
#include "engine/math/scalar.h"
#include "engine/scene/time.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"

namespace karvex::ui {

KARVEX_COMPONENT(TweenAnchor);
KARVEX_COMPONENT(TweenNumberLabel);
KARVEX_COMPONENT(TweenTransformPosition);
KARVEX_COMPONENT(AnimatedReflectedProperty);
KARVEX_COMPONENT(AnimatedAnchorProperty);

namespace {

void SetSideOffset(RectTransform& rect, RectSide side, int offset) {
    AnchorPoint anchor = rect.SideAnchor(side);
    anchor.absolute = offset;
    rect.SetSideAnchor(side, anchor);
}

}  // namespace

void TweenAnchor::Describe(Fields& fields) {
    Tweener::Describe(fields);
    fields("from", _from);
    fields("to", _to);
}

TweenAnchor::Anchors TweenAnchor::GetAnchors() const {
    Anchors anchors{};
    for (const RectSide side : EnumValues<RectSide>()) {
        anchors[static_cast<int>(side)] = GetComponent<RectTransform>()->SideAnchor(side).absolute;
    }
    return anchors;
}

void TweenAnchor::SetAnchors(const Anchors& anchors) {
    for (const RectSide side : EnumValues<RectSide>()) {
        SetSideOffset(*GetComponent<RectTransform>(), side, anchors[static_cast<int>(side)]);
    }
}

void TweenAnchor::Apply(float factor, bool /*isFinished*/) {
    Anchors anchors{};
    std::ranges::transform(_from, _to, anchors.begin(), [factor](int from, int to) {
        return static_cast<int>(Lerp(static_cast<float>(from), static_cast<float>(to), factor));
    });
    SetAnchors(anchors);
}

void TweenNumberLabel::Describe(Fields& fields) {
    Tweener::Describe(fields);
    fields("fromNumber", _fromNumber);
    fields("toNumber", _toNumber);
    fields("localizedFormatter", _localizedFormatter);
}

void TweenNumberLabel::Apply(float factor, bool /*isFinished*/) {
    const float number = Lerp(_fromNumber, _toNumber, factor);
    GetComponent<Label>()->SetText(
        _localizedFormatter.empty() ? ToText(number) : localization::Localization::Format(_localizedFormatter, number));
}

void TweenTransformPosition::Describe(Fields& fields) {
    Tweener::Describe(fields);
    fields("from", _from);
    fields("to", _to);
    fields("parentWhenFinished", _parentWhenFinished);
    fields("scaleFrom", _scaleFrom);
    fields("scaleTo", _scaleTo);
}

void TweenTransformPosition::SetPath(const Ref<Transform>& from, const Ref<Transform>& to) {
    _from = from;
    _to = to;
    _ownStart.reset();
}

void TweenTransformPosition::Apply(float factor, bool isFinished) {
    if (!_to) return;
    Transform& own = GetTransform();
    if (!_ownStart) _ownStart = own.Position();
    own.SetPosition(tween::Blend(_from ? _from->Position() : *_ownStart, _to->Position(), factor));
    own.SetLocalScale(Vector3::One * LerpUnclamped(_scaleFrom, _scaleTo, factor));
    if (isFinished && _parentWhenFinished) own.SetParent(_to);
}

void AnimatedReflectedProperty::Describe(Fields& fields) {
    fields("_component", _component);
    fields("_propertyName", _propertyName);
    fields("_curve", _curve);
}

void AnimatedReflectedProperty::SetValue(float setValue, float animationTime, bool resetGoal) {
    if (resetGoal) _currentValue = 0;
    _startValue = _currentValue;
    _goalValue = setValue;
    _animationTime = animationTime;
    _currentAnimationTime = 0;
    _animating = true;
}

void AnimatedReflectedProperty::SetNonAnimatedValue(float setValue) {
    _currentValue = setValue;
    if (_component) _component->SetField(_propertyName, setValue);
}

void AnimatedReflectedProperty::OnCreate() {
    const Fields fields = _component ? Fields::Of(*_component) : Fields();
    const Field* field = fields.Find(_propertyName);
    if (field && field->type == &FieldTypeOf<float>()) {
        _currentValue = *static_cast<const float*>(field->address);
    } else {
        Log::Warning("GenericProperty ({}) was not found", _propertyName);
    }
}

void AnimatedReflectedProperty::OnUpdate() {
    if (!_animating) return;
    _currentAnimationTime += Time::DeltaTime();
    _animating = _currentAnimationTime < _animationTime;
    SetNonAnimatedValue(
        _animating ? LerpUnclamped(_startValue, _goalValue, _curve.Evaluate(_currentAnimationTime / _animationTime))
                   : _goalValue);
}

void AnimatedAnchorProperty::Describe(Fields& fields) {
    AnimatedReflectedProperty::Describe(fields);
    fields("_side", _side);
    fields("_onEnable", _onEnable);
    fields("_relative", _relative);
    fields("_target", _target);
    fields("_time", _time);
    fields.Method("Play", &AnimatedAnchorProperty::Play);
    fields.Method("PlayReverse", &AnimatedAnchorProperty::PlayReverse);
}

void AnimatedAnchorProperty::SetNonAnimatedValue(float setValue) {
    _currentValue = setValue;
    SetSideOffset(*GetComponent<RectTransform>(), _side, static_cast<int>(setValue));
}

void AnimatedAnchorProperty::Play() {
    if (_relative) ChangeTargetRelative(*_relative);
    SetValue(_target, _time);
}

void AnimatedAnchorProperty::PlayReverse() {
    ChangeTargetRelative(_start.relative);
    SetValue(static_cast<float>(_start.absolute), _time);
}

void AnimatedAnchorProperty::ResetToBeginning() {
    ChangeTargetRelative(_start.relative);
    SetNonAnimatedValue(static_cast<float>(_start.absolute));
}

void AnimatedAnchorProperty::ResetToEnd() {
    if (_relative) ChangeTargetRelative(*_relative);
    SetNonAnimatedValue(_target);
}

void AnimatedAnchorProperty::ChangeTargetRelative(float relative) {
    RectTransform& rect = *GetComponent<RectTransform>();
    AnchorPoint anchor = rect.SideAnchor(_side);
    const Transform& parent = *GetTransform().Parent();
    const Rect target = (anchor.target ? *anchor.target : parent).GetComponent<RectTransform>()->RectIn(parent);
    const float span = _side == RectSide::Left || _side == RectSide::Right ? target.width : target.height;
    anchor.absolute += RoundToInt((anchor.relative - relative) * span);
    anchor.relative = relative;
    rect.SetSideAnchor(_side, anchor);
    _currentValue = static_cast<float>(anchor.absolute);
}

void AnimatedAnchorProperty::OnCreate() {
    _start = GetComponent<RectTransform>()->SideAnchor(_side);
    _currentValue = static_cast<float>(_start.absolute);
}

void AnimatedAnchorProperty::OnEnable() {
    if (_onEnable) Play();
}

}  // namespace karvex::ui
