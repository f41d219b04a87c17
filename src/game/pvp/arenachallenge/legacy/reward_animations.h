#pragma once

#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "engine/math/curve.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace karvex {
class Image;
class RectTransform;
class Widget;
}  // namespace karvex

namespace karvex::pvp {

/// Flies one icon from a source widget to a target widget along a bent path, growing or shrinking from the source's
/// size to the target's.
class ArenaChallengeUiMovementAnimation : public Component {
public:
    Signal<> OnFinish;

    void Describe(Fields& fields) override;
    void SetAnimationDestiny(const Ref<RectTransform>& fromWidget, const Ref<RectTransform>& toWidget);
    void PlayForward();
    bool IsRunning() const { return _running; }

private:
    void OnCreate() override;
    void OnLateUpdate() override;
    void Begin();
    void Landed();
    void SetOpacity(float alpha);

    bool _playOnAwake = false;
    float _startDelay = 0;
    float _finishDelay = 0;
    float _duration = 1;
    float _fromScaleMultiplier = 1;
    float _toScaleMultiplier = 1;
    float _middleScaleMultiplier = 1;
    float _curveMiltiplier = 1;
    Curve _curve;
    /// The easing of the flight along its way; without keys, the tween's own.
    Curve _tweenersAnimationCurve;
    Ref<RectTransform> _fromWidget;
    Ref<RectTransform> _toWidget;
    bool _running = false;
    /// Its own widget, found when it wakes.
    Ref<RectTransform> _widget;
    float _distance = 0;
    Vector3 _fromScale = Vector3::One;
    Vector3 _middleScale = Vector3::One;
    Vector3 _toScale = Vector3::One;
    Quaternion _quaternion90Degree;
    Tween _move;
    Tween _firstScale;
    Tween _secondScale;
};

/// The icons of a won round flying to the accumulated prizes, with one event once as many as asked have landed.
class ArenaChallengeWinRoundRewardAnimation : public Component {
public:
    Signal<> OnFinish;

    void Describe(Fields& fields) override;
    const std::vector<Ref<Image>>& UiSprites();
    const std::vector<Ref<ArenaChallengeUiMovementAnimation>>& MovementAnimations();
    int NumberOfAnimations();
    void SetSpriteName(const std::string& name);
    void SetAnimationDestiny(const Ref<RectTransform>& from, const Ref<RectTransform>& to);
    void PlayForward(int count);

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnLanded();

    std::vector<Ref<Image>> _uiSprites;
    std::vector<Ref<ArenaChallengeUiMovementAnimation>> _movementAnimations;
    int _animationsFinished = 0;
    int _runningAnimations = 0;
};

}  // namespace karvex::pvp
