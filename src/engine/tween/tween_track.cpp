#include "engine/tween/tween_track.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace karvex {
namespace {

/// Times are sums of single-precision steps; anything this close to an end has reached it.
constexpr double Tolerance = 1e-5;
constexpr double BeforeStart = -1;

}  // namespace

double TweenTrack::Length() const {
    return loops < 0 ? std::numeric_limits<double>::infinity() : duration * loops;
}

void TweenTrack::Add(double start, std::shared_ptr<TweenTrack> child) {
    child->nested = true;
    if (child->loops < 0) child->loops = 1;  // nothing could follow it
    start += child->delay;
    duration = std::max(duration, start + child->Length());
    _children.insert(std::ranges::upper_bound(_children, start, {}, &Child::start), {start, std::move(child)});
}

void TweenTrack::Seek(double time) {
    if (!IsAlive()) return;
    if (time < -Tolerance) return ReturnToStart();
    const bool atEnd = time >= Length() - Tolerance;
    if (atEnd && _complete) return;

    if (!std::exchange(_begun, true)) {
        Notify(begin);
        Notify(onStart);
    }
    _entered = true;
    _complete = atEnd;

    const double runs = duration > 0 ? std::max(time, 0.0) / duration : 0;
    const int run = atEnd ? loops - 1 : static_cast<int>(std::min(runs, 1e9));
    if (run != _run) LeaveRun(run);
    Show(run, atEnd || duration <= 0 ? 1 : static_cast<float>(runs - run));
    Notify(onUpdate);
    if (atEnd) Notify(onComplete);
}

// By value: the callback may replace itself.
void TweenTrack::Notify(Tween::Callback callback) const {
    if (callback && IsAlive()) callback();
}

void TweenTrack::ReturnToStart() {
    if (!std::exchange(_entered, false)) return;
    _complete = false;
    _run = 0;
    if (apply) apply(curve ? curve->Evaluate(0) : 0);
    ShowChildren(BeforeStart);
}

// A sequence plays each run to its end, so that no callback is skipped by a frame that straddles two.
void TweenTrack::LeaveRun(int nextRun) {
    if (!_children.empty() && nextRun > _run) {
        Show(_run, 1);
        if (loopType == LoopType::Restart || _run % 2 == 1) ShowChildren(BeforeStart);
    }
    _run = nextRun;
}

void TweenTrack::Show(int run, float progress) {
    if (loopType == LoopType::Yoyo && run % 2 == 1) progress = 1 - progress;
    const float eased = curve ? curve->Evaluate(progress) : Eased(ease, progress);
    if (apply && IsAlive()) apply(eased);
    ShowChildren(std::max(eased, 0.0F) * duration);
}

// Going back, later children are undone first, so that the earliest has the last word on a value they share.
void TweenTrack::ShowChildren(double time) {
    const bool forward = time >= std::exchange(_childTime, time);
    const std::size_t count = _children.size();
    for (std::size_t i = 0; i < count && IsAlive() && _childTime == time; ++i) {
        const Child child = _children[forward ? i : count - 1 - i];
        child.track->Seek(time - child.start);
    }
}

}  // namespace karvex
