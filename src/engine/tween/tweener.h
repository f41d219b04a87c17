#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/math/curve.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace karvex {

KARVEX_ENUM(PlayStyle, Once, Loop, PingPong);

/// Animates one property of its object from a start to an end. It is enabled exactly while it plays, so one that
/// content leaves enabled plays when its object appears.
class Tweener : public Component {
public:
    /// A single run has ended, in either direction. The tweener is already disabled.
    Signal<> Finished;

    void Describe(Fields& fields) override;

    /// Both go on from the present factor.
    virtual void PlayForward();
    virtual void PlayReverse();
    void Play(bool forward);
    /// Turns round, or plays forward from the start.
    void Toggle();
    /// Plays forward from the start.
    void Replay();

    /// Shows factor 0 when the direction is forward, 1 when it is reverse. None of the three starts or stops it.
    void ResetToBeginning();
    void ResetToStart();
    void ResetToEnd();
    /// Shows a factor, clamped and eased, without moving the tweener's own.
    void Sample(float factor, bool isFinished = false);

    virtual void SetStartToCurrentValue() {}
    virtual void SetEndToCurrentValue() {}

    /// Replaces every handler of `Finished` with this one.
    void SetOnFinished(const Tracked* owner, std::function<void()> handler);

    bool IsForward() const { return _forward; }
    float Factor() const { return _factor; }
    void SetFactor(float factor);
    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    /// Waited each time it starts to play.
    float Delay() const { return _delay; }
    void SetDelay(float seconds) { _delay = seconds; }
    PlayStyle Style() const { return _style; }
    void SetStyle(PlayStyle style) { _style = style; }
    void SetEase(Ease ease) { _ease = ease; }
    /// Applied after the ease; one without keys is ignored.
    void SetCurve(Curve curve) { _curve = std::move(curve); }
    /// True unless set, so that menus move while the game is paused.
    bool IgnoresTimeScale() const { return _ignoreTimeScale; }
    void SetIgnoreTimeScale(bool ignore) { _ignoreTimeScale = ignore; }
    /// Tells apart several tweeners of one object.
    int Group() const { return _group; }

protected:
    /// Shows the eased factor, which some eases take outside 0..1.
    virtual void Apply(float factor, bool isFinished) = 0;

    void OnEnable() override;
    void OnStart() override;

private:
    /// A described method that content wants called at the end.
    struct Call {
        Ref<SceneObject> target;
        std::string method;

        void Describe(Fields& fields);
    };

    void OnUpdate() override;
    void Run(bool forward);
    void JumpTo(float factor);
    void Advance(float seconds);
    void Finish();

    float _duration = 1;
    float _delay = 0;
    PlayStyle _style = PlayStyle::Once;
    Ease _ease = Ease::Linear;
    Curve _curve;
    bool _ignoreTimeScale = true;
    int _group = 0;
    std::vector<Call> _onFinished;

    float _factor = 0;
    float _waited = 0;
    bool _forward = true;
};

/// A tweener of one value between "from" and "to". A subclass says how the value is read and written.
template <class T>
class ValueTweener : public Tweener {
public:
    void Describe(Fields& fields) override {
        Tweener::Describe(fields);
        fields("from", _from);
        fields("to", _to);
    }

    virtual T Value() const = 0;
    virtual void SetValue(const T& value) = 0;

    const T& From() const { return _from; }
    void SetFrom(const T& value) { _from = value; }
    const T& To() const { return _to; }
    void SetTo(const T& value) { _to = value; }
    void SetStartToCurrentValue() override { _from = Value(); }
    void SetEndToCurrentValue() override { _to = Value(); }

    /// Plays once from the present value to another.
    void PlayTo(const T& value, float seconds) {
        _from = Value();
        _to = value;
        SetDuration(seconds);
        SetStyle(PlayStyle::Once);
        Replay();
    }

protected:
    explicit ValueTweener(const T& initial = {}) : _from(initial), _to(initial) {}

    void Apply(float factor, bool /*isFinished*/) override { SetValue(tween::Blend(_from, _to, factor)); }

private:
    T _from;
    T _to;
};

}  // namespace karvex
