#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "base/tracked.h"
#include "engine/tween/ease.h"

namespace karvex {

class SceneObject;
class TweenTrack;
struct Curve;

KARVEX_ENUM(LoopType, Restart, Yoyo);

/// A handle to an animation made in code. Dropping the handle leaves it running; an empty or ended one ignores calls.
/// It starts after the next updates, and ends with its owner, whom its callbacks may therefore capture.
class Tween {
public:
    using Callback = std::function<void()>;
    static constexpr int Forever = -1;

    Tween() = default;
    explicit Tween(std::weak_ptr<TweenTrack> track) : _track(std::move(track)) {}

    /// OutQuad unless set; sequences, punches and shakes start as Linear.
    Tween& SetEase(Ease ease);
    Tween& SetEase(const Curve& curve);
    Tween& SetDelay(float seconds);
    /// `count` is the number of runs, or `Forever`.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    /// Ignores the time scale.
    Tween& SetRealTime(bool realTime = true);
    /// With false it stays after completing, so that it can be restarted or played backwards.
    Tween& SetAutoKill(bool autoKill);
    /// Pauses while the object is inactive, and restarts when it is activated again.
    Tween& RestartWith(SceneObject& object);

    Tween& OnStart(Callback callback);
    Tween& OnUpdate(Callback callback);
    Tween& OnComplete(Callback callback);

    Tween& Play();
    Tween& PlayBackwards();
    Tween& Pause();
    Tween& Restart();
    /// Goes back to the start and pauses.
    Tween& Rewind();
    /// Jumps to the end, running the callbacks on the way. An endless tween has none and goes on.
    void Complete();
    /// Stops for good where it is, without completing.
    void Kill();

    /// Not yet killed, by a call, by completing or by its owner's end.
    bool IsActive() const;
    bool IsPlaying() const;
    /// Of all runs, without the delay.
    float Duration() const;

protected:
    /// Null unless active.
    std::shared_ptr<TweenTrack> Track() const;

private:
    friend class Sequence;

    std::weak_ptr<TweenTrack> _track;
};

/// Tweens and callbacks on one time line. The tweens that it is given are played by it from then on.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(const Tracked* owner);

    /// Starts after everything added so far.
    Sequence& Append(const Tween& tween);
    /// Starts together with what was last appended.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float seconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(Callback callback);
    Sequence& InsertCallback(float seconds, Callback callback);
};

namespace tween {

/// Calls `apply` each frame with the eased progress from 0 to 1, and `begin` once before the first time.
Tween Progress(const Tracked* owner, float seconds, std::function<void(float)> apply, Tween::Callback begin = {});

/// Runs the callback after a time.
Tween After(const Tracked* owner, float seconds, Tween::Callback callback);

/// Any value with `+` and `* float`: numbers, vectors, colours. Whole numbers are rounded.
template <class Value>
Value Blend(const Value& from, const Value& to, float progress) {
    if constexpr (std::is_integral_v<Value>) {
        const double step = (static_cast<double>(to) - static_cast<double>(from)) * progress;
        return static_cast<Value>(from + static_cast<long long>(step + (step < 0 ? -0.5 : 0.5)));
    } else {
        return from * (1 - progress) + to * progress;
    }
}

template <class Value, class Setter>
Tween FromTo(const Tracked* owner, Value from, std::type_identity_t<Value> to, float seconds, Setter set) {
    return Progress(owner, seconds, [=](float progress) { set(Blend(from, to, progress)); });
}

/// From whatever `get` answers when the tween starts.
template <class Getter, class Setter, class Value = std::decay_t<std::invoke_result_t<Getter>>>
Tween To(const Tracked* owner, Getter get, Setter set, std::type_identity_t<Value> to, float seconds) {
    const auto from = std::make_shared<Value>();
    return Progress(owner, seconds, [=](float progress) { set(Blend(*from, to, progress)); }, [=] { *from = get(); });
}

/// Whether a tween of this owner is playing, outside any sequence of another owner.
bool IsTweening(const Tracked* owner);
void Kill(const Tracked* owner);
void Complete(const Tracked* owner);

}  // namespace tween
}  // namespace karvex
