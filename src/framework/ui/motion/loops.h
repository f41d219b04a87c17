#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/tween/transform_tweeners.h"
#include "engine/tween/tweener.h"

namespace karvex {
class Image;
}

namespace karvex::ui {

/// Grows and shrinks its object for as long as it is enabled: start delay, growth, mid delay, shrink, and again. Two
/// scale tweeners added to its object, built from the scale it first had, start each other when they finish.
class UIWidgetPulser : public Component {
public:
    void Describe(Fields& fields) override;
    /// Grows and shrinks for ever, from the growth.
    void Play();
    /// Puts back the scale taken when the scalers were made.
    void Stop();
    /// Makes the two scalers once, about the present scale.
    void Initialize();
    /// The scale that `Stop` puts back; the scalers keep their ranges.
    void CacheOriginalScale() { _originalScale = GetTransform().LocalScale(); }

private:
    void OnEnable() override { Play(); }
    void OnDisable() override { Stop(); }
    Ref<TweenScale> AddScaler(Vector3 from, Vector3 to, float duration, float delay, const Curve& curve);

    float _scale = 1;
    float _startDelay = 0;
    float _upDuration = 0.5F;
    float _midDelay = 0;
    float _downDuration = 0.5F;
    Curve _upCurve;
    Curve _downCurve;
    Ref<TweenScale> _upScaler;
    Ref<TweenScale> _downScaler;
    Vector3 _originalScale;
    bool _hasBeenInitialized = false;
};

/// Plays the tweeners of a row of sparkles at random, never two close together.
class RandomShineTween : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override { StopAllRoutines(); }
    Routine Shine();
    bool IsShiningNear(int index) const;

    float _shineInterval = 0.3F;
    int _shineNumber = 1;
    int _shineSpacer = 0;
    std::vector<Ref<Tweener>> _shineList;
};

/// Fades an image in and out, with a random pause and out of step with others.
class RandomAlphaTweenLoop : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    /// Out of step with the other images: the first blink waits up to one pause.
    Routine PlayAfter(float seconds);

    float _animationDuration = 1;
    Vector2 _animationDelay;
    /// Without one the loop does nothing.
    Ref<Image> _image;
    Sequence _blinks;
};

/// Replays its object's position tweener, with a pause between runs.
class TweenPositionLooper : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override { CancelInvoke(LoopTweenMethod); }
    /// Plays the position tween again from its beginning.
    void LoopTween();

    static constexpr std::string_view LoopTweenMethod = "LoopTween";

    float _loopInterval = 0;
    /// The position tweener on its object, taken at creation; without one the looper plays nothing.
    Ref<TweenPosition> _tweenPosition;
};

/// Fades its image once, and then switches itself off.
class Fade : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void OnUpdate() override;

    float _fadeStart = 1;
    float _fadeEnd = 0;
    float _seconds = 1;
    bool _disableAfterFinish = true;
    Ref<Image> _img;
    float _currFade = 0;
    float _elapsedTime = 0;
};

}  // namespace karvex::ui
