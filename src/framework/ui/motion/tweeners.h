#pragma once

#include <optional>
#include <string>
#include <utility>

#include "base/enum.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/rect_transform.h"

namespace karvex {
class Label;
}

namespace karvex::ui {

/// The absolute offsets of a rectangle's four sides.
struct Anchors {
    Anchors() = default;
    Anchors(int left, int right, int bottom, int top)
        : LeftAnchor(left), RightAnchor(right), BottomAnchor(bottom), TopAnchor(top) {}
    bool operator==(const Anchors&) const = default;

    int LeftAnchor = 0;
    int RightAnchor = 0;
    int BottomAnchor = 0;
    int TopAnchor = 0;
};

/// Moves the offsets of its rectangle's sides.
///
/// This engine has a single widget toolkit, so the tweens of this family read and write their rectangle, label or
/// image directly: there is no second kind of interface element whose property a wrapper would have to reach as well,
/// and nothing to mark changed for an editor. Hence no property wrappers, no `UiAnchor` and no way to ask for the
/// wrapper's widget: the rectangle is the `RectTransform` on the tween's own object.
class TweenAnchor : public Tweener {
public:
    void Describe(Fields& fields) override;

    Anchors GetAnchors() const;
    void SetAnchors(const Anchors& anchors);
    bool ReachedTarget() const;
    void SetStartToCurrentValue() override;
    void SetEndToCurrentValue() override;
    void SetCurrentValueToStart() { Sample(0); }
    void SetCurrentValueToEnd() { Sample(1); }

private:
    void Apply(float factor, bool isFinished) override;

    int _leftAnchorFrom = 0;
    int _leftAnchorTo = 0;
    int _rightAnchorFrom = 0;
    int _rightAnchorTo = 0;
    int _bottomAnchorFrom = 0;
    int _bottomAnchorTo = 0;
    int _topAnchorFrom = 0;
    int _topAnchorTo = 0;
};

/// Counts the number in its label, through a translated format.
class TweenNumberLabel : public Tweener {
public:
    static constexpr const char* DefaultFormatter = "{0}";

    void Describe(Fields& fields) override;

    void SetTweenOrigin(float number) { _fromNumber = number; }
    void SetTweenTarget(float number) { _toNumber = number; }
    void SetFormatter(std::string key) { _localizedFormatter = std::move(key); }
    float GetCurrentNumber(float factor) const;
    /// "{0}" without a format key, else the translated format.
    std::string GetFormatter() const;
    std::string FormatNumber(float number) const;
    /// The label on its object, found on first use and kept; empty when the object has none.
    const Ref<Label>& Target();

private:
    void Apply(float factor, bool isFinished) override;

    Ref<Label> _cachedLabel;
    float _fromNumber = 0;
    float _toNumber = 0;
    /// A translation key; "{0}" when empty.
    std::string _localizedFormatter;
};

/// Carries its object to another in the world, scaling it on the way.
class TweenTransformPosition : public Tweener {
public:
    void Describe(Fields& fields) override;

private:
    void Apply(float factor, bool isFinished) override;

    /// Without a start it leaves from where it is at its first step.
    Ref<Transform> _from;
    Ref<Transform> _to;
    bool _parentWhenFinished = false;
    float _scaleFrom = 1;
    float _scaleTo = 1;
    /// Its own transform, and its world position, both taken at its first step.
    Ref<Transform> _mTrans;
    std::optional<Vector3> _mPos;
};

/// Moves a described number of another component to a goal, along a curve.
class AnimatedReflectedProperty : public Component {
public:
    void Describe(Fields& fields) override;

    void SetValue(float setValue, float animationTime, bool resetGoal = false);
    /// A running animation goes on.
    void SetNonAnimatedValue(float setValue);
    bool Animating() const { return _animating; }

protected:
    /// Reads the property, when it was found, into the current value.
    virtual void InitializeCurrentValue();
    /// Writes the current value into the property, when it was found.
    virtual void SetPropertyValue();
    virtual void SetCurrentValue(float value) { _currentValue = value; }
    /// What an animation starts from.
    virtual float GetCurrentValue() const { return _currentValue; }
    void OnCreate() override;
    const Ref<Component>& AnimatedComponent() const { return _component; }
    const std::string& PropertyName() const { return _propertyName; }

private:
    void OnUpdate() override;

    Ref<Component> _component;
    std::string _propertyName;
    Curve _curve = Curve::Linear(0, 0, 1, 1);

protected:
    float _currentValue = 0;

private:
    float _goalValue = 0;
    /// A second value beside the current one, which none of these components reads.
    [[maybe_unused]] float _extraValue = 0;
    float _startValue = 0;
    float _animationTime = 0;
    float _currentAnimationTime = 0;
    bool _animating = false;
    /// The component's float of that name, found when this one is created; null when there is none.
    float* _property = nullptr;
};

/// Moves the pixel offset of one anchor of its rectangle, which it can first hold to another side of the anchor's
/// target without a jump. The anchor is named by the property, "LeftAnchor", "RightAnchor", "TopAnchor" or
/// "BottomAnchor", with this component as the animated one.
class AnimatedAnchorProperty : public AnimatedReflectedProperty {
public:
    /// The side of the anchor's target that its reference point moves to before playing.
    KARVEX_ENUM(Relative, None, Left, Right, Bottom, Top, Center);

    void Describe(Fields& fields) override;

    /// The offset that `Play` goes to.
    void SetTarget(float offset) { _target = offset; }
    void Play();
    void PlayReverse();
    void ResetToBeginning();
    void ResetToEnd();
    /// These move the anchor's reference point and keep the rectangle's edge where it is: the offset is measured
    /// again from the new point, along the anchor's own axis.
    void ChangeTargetRelative(Relative relative);
    void ChangeTargetRelative(float relative);
    /// Left and bottom are 0, right and top 1, the centre (and none) half-way.
    static float GetRelativeIndex(Relative relative);

    /// The rectangle's four anchors.
    AnchorPoint LeftAnchor() const { return Widget().SideAnchor(RectSide::Left); }
    void SetLeftAnchor(const AnchorPoint& anchor) { Widget().SetSideAnchor(RectSide::Left, anchor); }
    AnchorPoint RightAnchor() const { return Widget().SideAnchor(RectSide::Right); }
    void SetRightAnchor(const AnchorPoint& anchor) { Widget().SetSideAnchor(RectSide::Right, anchor); }
    AnchorPoint TopAnchor() const { return Widget().SideAnchor(RectSide::Top); }
    void SetTopAnchor(const AnchorPoint& anchor) { Widget().SetSideAnchor(RectSide::Top, anchor); }
    AnchorPoint BottomAnchor() const { return Widget().SideAnchor(RectSide::Bottom); }
    void SetBottomAnchor(const AnchorPoint& anchor) { Widget().SetSideAnchor(RectSide::Bottom, anchor); }

private:
    void OnCreate() override;
    void OnEnable() override;
    /// Finds the anchor that the property names.
    void InitializeCurrentValue() override;
    /// The anchor is the widget's own, which `SetCurrentValue` has already changed.
    void SetPropertyValue() override {}
    void SetCurrentValue(float value) override;
    float GetCurrentValue() const override;
    RectTransform& Widget() const { return *GetComponent<RectTransform>(); }
    /// Measures the offset again for the anchor's reference point, keeping the edge in place.
    void Rebase(AnchorPoint& anchor) const;

    bool _onEnable = false;
    Relative _relative = Relative::None;
    float _target = 0;
    float _time = 0;
    float _start = 0;
    float _startRelative = 0;
    /// The anchor that the property names; none when it names no anchor of this component. The side is kept rather
    /// than the anchor itself: a rectangle hands out its anchors as copies, so the animated anchor is read from it and
    /// written back to it by side.
    std::optional<RectSide> _side;
};

}  // namespace karvex::ui
