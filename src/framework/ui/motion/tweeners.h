#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "base/enum.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/rect_transform.h"

namespace karvex::ui {

/// Moves the offsets of its rectangle's sides, given as left, bottom, right and top.
class TweenAnchor : public Tweener {
public:
    using Anchors = std::array<int, 4>;

    void Describe(Fields& fields) override;

    Anchors GetAnchors() const;
    void SetAnchors(const Anchors& anchors);
    bool ReachedTarget() const { return GetAnchors() == _to; }
    void SetStartToCurrentValue() override { _from = GetAnchors(); }
    void SetEndToCurrentValue() override { _to = GetAnchors(); }

private:
    void Apply(float factor, bool isFinished) override;

    Anchors _from{};
    Anchors _to{};
};

/// Counts the number in its label, through a translated format.
class TweenNumberLabel : public Tweener {
public:
    void Describe(Fields& fields) override;

    void SetTweenOrigin(float number) { _fromNumber = number; }
    void SetTweenTarget(float number) { _toNumber = number; }
    void SetFormatter(std::string key) { _localizedFormatter = std::move(key); }

private:
    void Apply(float factor, bool isFinished) override;

    float _fromNumber = 0;
    float _toNumber = 0;
    std::string _localizedFormatter;
};

/// Carries its object to another in the world, scaling it on the way.
class TweenTransformPosition : public Tweener {
public:
    void Describe(Fields& fields) override;

    /// Without a start it leaves from where it is.
    void SetPath(const Ref<Transform>& from, const Ref<Transform>& to);

private:
    void Apply(float factor, bool isFinished) override;

    Ref<Transform> _from;
    Ref<Transform> _to;
    bool _parentWhenFinished = false;
    float _scaleFrom = 1;
    float _scaleTo = 1;
    std::optional<Vector3> _ownStart;
};

/// Moves a described number of another component to a goal, along a curve.
class AnimatedReflectedProperty : public Component {
public:
    void Describe(Fields& fields) override;

    void SetValue(float setValue, float animationTime, bool resetGoal = false);
    virtual void SetNonAnimatedValue(float setValue);
    bool Animating() const { return _animating; }

protected:
    void OnCreate() override;
    /// What an animation starts from.
    virtual float CurrentValue() const { return _currentValue; }
    const Ref<Component>& AnimatedComponent() const { return _component; }
    const std::string& PropertyName() const { return _propertyName; }

    float _currentValue = 0;

private:
    void OnUpdate() override;

    Ref<Component> _component;
    std::string _propertyName;
    Curve _curve = Curve::Linear(0, 0, 1, 1);
    float _startValue = 0;
    float _goalValue = 0;
    float _animationTime = 0;
    float _currentAnimationTime = 0;
    bool _animating = false;
};

/// Moves the pixel offset of one anchor of its rectangle, which it can first hold to another side of the anchor's
/// target without a jump. The anchor is named by the property, "LeftAnchor", "RightAnchor", "TopAnchor" or
/// "BottomAnchor", with this component (or none) as the animated one.
class AnimatedAnchorProperty : public AnimatedReflectedProperty {
public:
    /// The side of the anchor's target that its reference point moves to before playing.
    KARVEX_ENUM(Relative, None, Left, Right, Bottom, Top, Center);

    void Describe(Fields& fields) override;

    void SetNonAnimatedValue(float setValue) override;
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
    float CurrentValue() const override;
    RectTransform& Widget() const { return *GetComponent<RectTransform>(); }
    /// Measures the offset again for the anchor's reference point, keeping the edge in place.
    void Rebase(AnchorPoint& anchor) const;

    /// The anchor that the property names; none when it names no anchor of this component.
    std::optional<RectSide> _side;
    bool _onEnable = false;
    Relative _relative = Relative::None;
    float _target = 0;
    float _time = 0;
    float _start = 0;
    float _startRelative = 0;
};

}  // namespace karvex::ui
