#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>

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

/// Moves one side of its rectangle, which it can first hold to another fraction of its target without a jump.
class AnimatedAnchorProperty : public AnimatedReflectedProperty {
public:
    void Describe(Fields& fields) override;

    void SetNonAnimatedValue(float setValue) override;
    void SetTarget(float offset) { _target = offset; }
    void Play();
    void PlayReverse();
    void ResetToBeginning();
    void ResetToEnd();
    void ChangeTargetRelative(float relative);

private:
    void OnCreate() override;
    void OnEnable() override;

    RectSide _side = RectSide::Left;
    bool _onEnable = false;
    std::optional<float> _relative;
    float _target = 0;
    float _time = 0;
    AnchorPoint _start;
};

}  // namespace karvex::ui
