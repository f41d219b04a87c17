/*
 * Moves values over time in two ways: tweeners that receive a progress factor through Apply and
 * write the blended result to anchors, a label or a transform, and animated properties that run
 * their own clock in OnUpdate. An animated property is started by SetValue, which records start,
 * goal and length; the updates then blend towards the goal until the time is up. The anchor
 * variant swaps the float inside a component for the pixel offset of one side of its own
 * rectangle. It can also change the point that offset is measured from, and that has to happen
 * before a run starts, because the start value is read from the offset.
 */
#include "framework/ui/motion/tweeners.h"

#include <algorithm>
#include <cmath>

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

// The anchor is read whole and written back whole, so only the offset changes; its target and
// relative position survive.
void SetSideOffset(RectTransform& rect, RectSide side, int offset) {
    AnchorPoint anchor = rect.SideAnchor(side);
    anchor.absolute = offset;
    rect.SetSideAnchor(side, anchor);
}

}  // namespace

void TweenAnchor::Describe(Fields& fields) {
    Tweener::Describe(fields);
    fields("leftAnchorFrom", _leftAnchorFrom);
    fields("leftAnchorTo", _leftAnchorTo);
    fields("rightAnchorFrom", _rightAnchorFrom);
    fields("rightAnchorTo", _rightAnchorTo);
    fields("bottomAnchorFrom", _bottomAnchorFrom);
    fields("bottomAnchorTo", _bottomAnchorTo);
    fields("topAnchorFrom", _topAnchorFrom);
    fields("topAnchorTo", _topAnchorTo);
}

// An object without a rectangle reads as all zeros and ignores writes.
Anchors TweenAnchor::GetAnchors() const {
    const Ref<RectTransform> rect = GetComponent<RectTransform>();
    if (!rect) return {};
    // The order is left, right, bottom, top. ReachedTarget and Apply fill Anchors by position in
    // this same order, so changing it in one place would swap sides without an error.
    return {rect->SideAnchor(RectSide::Left).absolute, rect->SideAnchor(RectSide::Right).absolute,
            rect->SideAnchor(RectSide::Bottom).absolute, rect->SideAnchor(RectSide::Top).absolute};
}

void TweenAnchor::SetAnchors(const Anchors& anchors) {
    const Ref<RectTransform> rect = GetComponent<RectTransform>();
    if (!rect) return;
    SetSideOffset(*rect, RectSide::Left, anchors.LeftAnchor);
    SetSideOffset(*rect, RectSide::Right, anchors.RightAnchor);
    SetSideOffset(*rect, RectSide::Bottom, anchors.BottomAnchor);
    SetSideOffset(*rect, RectSide::Top, anchors.TopAnchor);
}

// The comparison is on whole offsets, with no tolerance. An object without a rectangle counts as
// arrived only when all four targets are zero.
bool TweenAnchor::ReachedTarget() const {
    return GetAnchors() == Anchors(_leftAnchorTo, _rightAnchorTo, _bottomAnchorTo, _topAnchorTo);
}

// Lets a run begin from wherever the sides are now. Without a rectangle the four start values
// become zero.
void TweenAnchor::SetStartToCurrentValue() {
    const Anchors current = GetAnchors();
    _leftAnchorFrom = current.LeftAnchor;
    _rightAnchorFrom = current.RightAnchor;
    _bottomAnchorFrom = current.BottomAnchor;
    _topAnchorFrom = current.TopAnchor;
}

void TweenAnchor::SetEndToCurrentValue() {
    const Anchors current = GetAnchors();
    _leftAnchorTo = current.LeftAnchor;
    _rightAnchorTo = current.RightAnchor;
    _bottomAnchorTo = current.BottomAnchor;
    _topAnchorTo = current.TopAnchor;
}

void TweenAnchor::Apply(float factor, bool /*isFinished*/) {
    // Truncated toward zero, not rounded; the factor is clamped, so an overshooting curve stops at the target.
    const auto side = [factor](int from, int to) {
        // From 0 to 5 at factor 0.5 the blend is 2.5 and the side gets 2; from 0 to -5 it gets -2.
        return static_cast<int>(Lerp(static_cast<float>(from), static_cast<float>(to), factor));
    };
    SetAnchors({side(_leftAnchorFrom, _leftAnchorTo), side(_rightAnchorFrom, _rightAnchorTo),
                side(_bottomAnchorFrom, _bottomAnchorTo), side(_topAnchorFrom, _topAnchorTo)});
}

void TweenNumberLabel::Describe(Fields& fields) {
    Tweener::Describe(fields);
    fields("fromNumber", _fromNumber);
    fields("toNumber", _toNumber);
    fields("localizedFormatter", _localizedFormatter);
}

float TweenNumberLabel::GetCurrentNumber(float factor) const {
    return Lerp(_fromNumber, _toNumber, factor);
}

std::string TweenNumberLabel::GetFormatter() const {
    return _localizedFormatter.empty() ? DefaultFormatter : localization::Localization::Get(_localizedFormatter);
}

std::string TweenNumberLabel::FormatNumber(float number) const {
    // "{0}" prints the float in its shortest form; a translated format decides its own decimals.
    return _localizedFormatter.empty() ? ToText(number)
                                       : localization::Localization::Format(_localizedFormatter, number);
}

// The lookup is repeated as long as no label is held, so a label added after the first frame is
// still found.
const Ref<Label>& TweenNumberLabel::Target() {
    if (!_cachedLabel) _cachedLabel = GetComponent<Label>();
    return _cachedLabel;
}

// An object without a label counts nothing, like the other tweens of this family, rather than failing at every frame.
void TweenNumberLabel::Apply(float factor, bool /*isFinished*/) {
    if (const Ref<Label>& label = Target()) label->SetText(FormatNumber(GetCurrentNumber(factor)));
}

void TweenTransformPosition::Describe(Fields& fields) {
    Tweener::Describe(fields);
    fields("from", _from);
    fields("to", _to);
    fields("parentWhenFinished", _parentWhenFinished);
    fields("scaleFrom", _scaleFrom);
    fields("scaleTo", _scaleTo);
}

// Both ends are read again at every step, so a run follows a start or target that moves meanwhile.
// Without a target nothing is touched, not even the scale.
void TweenTransformPosition::Apply(float factor, bool isFinished) {
    if (!_to) return;
    if (!_mTrans) _mTrans = &GetTransform();
    Transform& own = *_mTrans;
    // Taken once, at the first step that has a target, and kept for later runs. Without a start
    // transform a replay therefore begins from this same position, not from where the last run
    // left the object.
    if (!_mPos) _mPos = own.Position();
    own.SetPosition(tween::Blend(_from ? _from->Position() : *_mPos, _to->Position(), factor));
    // The scale is uniform and not clamped: from 1 to 2, a curve that overshoots to 1.1 gives 2.1.
    own.SetLocalScale(Vector3::One * LerpUnclamped(_scaleFrom, _scaleTo, factor));
    if (isFinished && _parentWhenFinished) own.SetParent(_to);
}

void AnimatedReflectedProperty::Describe(Fields& fields) {
    fields("_component", _component);
    fields("_propertyName", _propertyName);
    fields("_curve", _curve);
}

// Starts a run from the present value, or from 0 with resetGoal. With a current value of 40 and a
// goal of 100 it runs from 40 to 100, or from 0 to 100 after a reset. A call during a run
// redirects it from where it stands, with the clock back at zero.
void AnimatedReflectedProperty::SetValue(float setValue, float animationTime, bool resetGoal) {
    if (resetGoal) {
        _goalValue = 0;
        SetCurrentValue(0);
    } else {
        SetCurrentValue(GetCurrentValue());
    }
    _currentAnimationTime = 0;
    _goalValue = setValue;
    _animationTime = animationTime;
    // Read only after the reset above, which may just have changed the value that the run starts
    // from.
    _startValue = GetCurrentValue();
    _animating = true;
}

void AnimatedReflectedProperty::SetNonAnimatedValue(float setValue) {
    SetCurrentValue(setValue);
    SetPropertyValue();
}

namespace {

/// The animated number: a float that the component describes under that name.
const Field* FloatField(const Fields& fields, const std::string& name) {
    const Field* field = fields.Find(name);
    // The exact type match is what makes the cast to float* in OnCreate valid; a field of the
    // right name but another type gives null.
    return field && field->type == &FieldTypeOf<float>() ? field : nullptr;
}

}  // namespace

void AnimatedReflectedProperty::OnCreate() {
    const Fields fields = _component ? Fields::Of(*_component) : Fields();
    if (const Field* field = FloatField(fields, _propertyName)) {
        // The Fields object ends with this method, but the address kept here points into the
        // component itself.
        _property = static_cast<float*>(field->address);
    } else {
        Log::Warning("GenericProperty ({}) was not found", _propertyName);
    }
    InitializeCurrentValue();
}

// The float lives in the component, so it is reached only while the component does.
void AnimatedReflectedProperty::InitializeCurrentValue() {
    if (_component && _property) _currentValue = *_property;
}

void AnimatedReflectedProperty::SetPropertyValue() {
    if (_component && _property) *_property = _currentValue;
}

void AnimatedReflectedProperty::OnUpdate() {
    if (!_animating) return;
    _currentAnimationTime += Time::DeltaTime();
    // Dividing only while the length exceeds the elapsed time keeps the divisor above zero. A
    // length of 0 goes straight to the goal on the first update. With a length of 0.5 and 0.2
    // elapsed, the curve is read at 0.4.
    if (_animationTime > _currentAnimationTime) {
        SetCurrentValue(
            LerpUnclamped(_startValue, _goalValue, _curve.Evaluate(_currentAnimationTime / _animationTime)));
        SetPropertyValue();
    } else {
        // The last frame lands on the goal exactly.
        SetCurrentValue(_goalValue);
        SetPropertyValue();
        _animating = false;
    }
}

void AnimatedAnchorProperty::Describe(Fields& fields) {
    AnimatedReflectedProperty::Describe(fields);
    fields("_onEnable", _onEnable);
    fields("_relative", _relative);
    fields("_target", _target);
    fields("_time", _time);
    fields.Method("Play", &AnimatedAnchorProperty::Play);
    fields.Method("PlayReverse", &AnimatedAnchorProperty::PlayReverse);
    fields.Method("ResetToBeginning", &AnimatedAnchorProperty::ResetToBeginning);
    fields.Method("ResetToEnd", &AnimatedAnchorProperty::ResetToEnd);
}

// None shares the value of the centre, so callers for which None means "leave the anchor alone"
// test for it first, as Play and ResetToEnd do.
float AnimatedAnchorProperty::GetRelativeIndex(Relative relative) {
    switch (relative) {
        case Relative::Left:
        case Relative::Bottom: return 0;
        case Relative::Right:
        case Relative::Top: return 1;
        case Relative::None:
        case Relative::Center: return 0.5F;
    }
    return 0.5F;
}

// Reads the live anchor rather than the stored number, so a run starts from the real offset even
// if other code has moved the side.
float AnimatedAnchorProperty::GetCurrentValue() const {
    return _side ? static_cast<float>(Widget().SideAnchor(*_side).absolute) : 0;
}

void AnimatedAnchorProperty::SetCurrentValue(float value) {
    _currentValue = value;
    if (!_side) return;
    AnchorPoint anchor = Widget().SideAnchor(*_side);
    // The stored value keeps its fraction while the anchor gets whole units, cut toward zero: 12.7
    // becomes 12 and -12.7 becomes -12.
    anchor.absolute = static_cast<int>(value);
    Widget().SetSideAnchor(*_side, anchor);
}

// Recomputes the offset so that the edge stays put under the anchor's new relative position. The
// caller must have made sure that a side is set. All measures are in the parent's space; without a
// parent the offset stays as it was.
void AnimatedAnchorProperty::Rebase(AnchorPoint& anchor) const {
    const Ref<Transform> parentTransform = GetTransform().Parent();
    if (!parentTransform) return;
    const Transform& parent = *parentTransform;
    const bool horizontal = *_side == RectSide::Left || *_side == RectSide::Right;
    const bool inverted = *_side == RectSide::Right || *_side == RectSide::Top;
    const auto along = [horizontal](Vector2 point) { return horizontal ? point.x : point.y; };
    const Rect own = Widget().RectIn(parent);
    const float edge = horizontal ? (inverted ? own.Right() : own.Left()) : (inverted ? own.Top() : own.Bottom());
    // An anchor without a target holds to the parent, as the engine's anchors do; no target is a camera here.
    const Transform& target = anchor.target ? *anchor.target : parent;
    if (const Ref<RectTransform> targetRect = target.GetComponent<RectTransform>()) {
        // For a box from 0 to 200 and an edge at 150, relative 0.5 gives 150 - 100 = 50, and
        // relative 1 gives -50. Adding a half before the floor rounds to the nearest whole unit,
        // with halves going up: -2.5 becomes -2.
        const Rect box = targetRect->RectIn(parent);
        const float side0 = horizontal ? box.Left() : box.Bottom();
        const float side1 = horizontal ? box.Right() : box.Top();
        anchor.absolute =
            static_cast<int>(std::floor(edge - Lerp(side0, side1, std::clamp(anchor.relative, 0.0F, 1.0F)) + 0.5F));
        return;
    }
    // A plain transform: the offset is measured from its position, as from one side of it.
    const Vector3 point = parent.InverseTransformPoint(target.Position());
    anchor.absolute = static_cast<int>(std::floor(edge - along(point.XY()) + 0.5F));
    // A point has no extent to take a share of, so the relative position asked for is replaced by
    // 0 or 1 according to the side.
    anchor.relative = inverted ? 1 : 0;
}

// Every side, the centre included, keeps the edge where it is, and the offset is measured along the anchor's own axis:
// the centre with no new measure would make the widget jump, and a measure along the other axis would give a left or
// right anchor a vertical distance.
void AnimatedAnchorProperty::ChangeTargetRelative(Relative relative) {
    ChangeTargetRelative(GetRelativeIndex(relative));
}

void AnimatedAnchorProperty::ChangeTargetRelative(float relative) {
    if (!_side) return;
    AnchorPoint anchor = Widget().SideAnchor(*_side);
    anchor.relative = relative;
    Rebase(anchor);
    Widget().SetSideAnchor(*_side, anchor);
    // Keeps the stored value in step with the offset just rewritten, which is now measured from
    // another point.
    _currentValue = static_cast<float>(anchor.absolute);
}

// The anchor is rebased first because the target offset is meant from the new relative position.
// An edge 150 from the left of a 200 wide parent, changed to Right, starts its run at -50.
void AnimatedAnchorProperty::Play() {
    if (_relative != Relative::None) ChangeTargetRelative(_relative);
    SetValue(_target, _time);
}

// Goes back to the relative position and offset recorded in OnCreate, starting from wherever the
// side is now.
void AnimatedAnchorProperty::PlayReverse() {
    ChangeTargetRelative(_startRelative);
    SetValue(_start, _time);
}

void AnimatedAnchorProperty::ResetToBeginning() {
    ChangeTargetRelative(_startRelative);
    SetNonAnimatedValue(_start);
}

void AnimatedAnchorProperty::ResetToEnd() {
    if (_relative != Relative::None) ChangeTargetRelative(_relative);
    SetNonAnimatedValue(_target);
}

void AnimatedAnchorProperty::OnCreate() {
    // This must come first: it decides the side that the lines below read the starting anchor
    // from.
    InitializeCurrentValue();
    if (!_side) Log::Warning("GenericProperty ({}) was not found", PropertyName());
    const AnchorPoint anchor = _side ? Widget().SideAnchor(*_side) : AnchorPoint{};
    _start = static_cast<float>(anchor.absolute);
    _startRelative = _side ? anchor.relative : 0;
    _currentValue = _start;
}

void AnimatedAnchorProperty::InitializeCurrentValue() {
    // The anchors are this component's own properties, named with this component as the animated one; another
    // component, none, or any other name animates nothing.
    const Component* owner = AnimatedComponent().Get();
    static const std::pair<std::string_view, RectSide> anchors[] = {{"LeftAnchor", RectSide::Left},
                                                                    {"RightAnchor", RectSide::Right},
                                                                    {"TopAnchor", RectSide::Top},
                                                                    {"BottomAnchor", RectSide::Bottom}};
    _side.reset();
    // A side is set only when there is a rectangle, so testing the side is enough before the other
    // methods use the widget.
    if (owner == this && GetComponent<RectTransform>()) {
        for (const auto& [name, side] : anchors) {
            if (PropertyName() == name) _side = side;
        }
    }
}

// Relies on OnCreate having chosen the side; until then a run would move no anchor.
void AnimatedAnchorProperty::OnEnable() {
    if (_onEnable) Play();
}

}  // namespace karvex::ui
