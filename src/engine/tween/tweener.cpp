/*
 * Steps a factor between 0 and 1 and hands its eased value to Apply. Each update uses up the delay
 * first; then Advance moves the factor, and at the end of a Once run Finish disables the tweener
 * and calls the listeners. Changing direction keeps the factor, so a run turned back midway goes
 * on from there.
 */
#include "engine/tween/tweener.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/scalar.h"
#include "engine/scene/time.h"

namespace karvex {
namespace {

/// The factor is a sum of rounded steps; this close to an end, it has arrived.
constexpr float Tolerance = 1e-5F;

}  // namespace

void Tweener::Call::Describe(Fields& fields) {
    fields.Required("target", target);
    fields.Required("method", method);
}

void Tweener::Describe(Fields& fields) {
    fields("duration", _duration);
    fields("delay", _delay);
    fields("style", _style);
    fields("ease", _ease);
    fields("curve", _curve);
    fields("ignoreTimeScale", _ignoreTimeScale);
    fields("group", _group);
    fields("onFinished", _onFinished);
    fields.Method("PlayForward", &Tweener::PlayForward);
    fields.Method("PlayReverse", &Tweener::PlayReverse);
    fields.Method("Toggle", &Tweener::Toggle);
    fields.Method("Replay", &Tweener::Replay);
    fields.Method("ResetToBeginning", &Tweener::ResetToBeginning);
}

void Tweener::PlayForward() {
    Run(true);
}
void Tweener::PlayReverse() {
    Run(false);
}
void Tweener::Play(bool forward) {
    forward ? PlayForward() : PlayReverse();
}
void Tweener::Toggle() {
    // At the start it goes forward, whatever the last direction; anywhere else it turns round.
    Play(_factor <= 0 || !_forward);
}

void Tweener::Replay() {
    ResetToStart();
    PlayForward();
}

void Tweener::ResetToBeginning() {
    JumpTo(_forward ? 0 : 1);
}
void Tweener::ResetToStart() {
    JumpTo(0);
}
void Tweener::ResetToEnd() {
    JumpTo(1);
}
void Tweener::SetFactor(float factor) {
    _factor = Clamp01(factor);
}

void Tweener::Sample(float factor, bool isFinished) {
    const float eased = Eased(_ease, std::isnan(factor) ? 1 : factor);
    Apply(_curve.keys.empty() ? eased : _curve.Evaluate(eased), isFinished);
}

void Tweener::SetOnFinished(const Tracked* owner, std::function<void()> handler) {
    _onFinished.clear();
    Finished.Clear();
    if (handler) Finished.Subscribe(owner, std::move(handler));
}

void Tweener::OnEnable() {
    _waited = 0;
}

// During its delay a tweener leaves the property alone, so that several can take turns on one.
void Tweener::OnStart() {
    if (_waited >= _delay) Sample(_factor);
}

void Tweener::OnUpdate() {
    _waited += _ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (_waited < _delay) return;
    // Only the time beyond the delay counts: with a delay of 0.5, 0.4 waited and a frame of 0.2,
    // it advances by 0.1. `_waited` stays at the delay, so later frames count in full.
    Advance(std::exchange(_waited, _delay) - _delay);
}

void Tweener::Run(bool forward) {
    _forward = forward;
    SetEnabled(true);
    if (_delay <= 0) Sample(_factor);
}

void Tweener::JumpTo(float factor) {
    _waited = 0;
    _factor = factor;
    Sample(_factor);
}

void Tweener::Advance(float seconds) {
    const float step = _duration > 0 ? seconds / _duration : 1;
    // Measured from the end it set out from, so that both directions share the steps below.
    const float travelled = (_forward ? _factor : 1 - _factor) + step;
    if (_style == PlayStyle::Once && travelled >= 1 - Tolerance) return Finish();

    const float ends = std::floor(travelled);
    // PingPong going forward from 0.9 by 0.3 travels 1.2: one end is passed, so it turns and the
    // factor becomes 0.8.
    if (_style == PlayStyle::PingPong && std::fmod(ends, 2.0F) == 1) _forward = !_forward;
    _factor = _forward ? travelled - ends : 1 - (travelled - ends);
    Sample(_factor);
}

void Tweener::Finish() {
    _factor = _forward ? 1 : 0;
    Sample(_factor, true);
    // Disabled before the listeners are told, so that one of them can start it again.
    SetEnabled(false);
    // A copy, as a called method may replace the list.
    for (const Call& call : std::vector(_onFinished)) {
        if (call.target) call.target->SendMessage(call.method);
    }
    Finished();
}

}  // namespace karvex
