#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/ref.h"
#include "engine/math/curve.h"
#include "engine/tween/tween.h"

namespace karvex {

/// What a `Tween` handle points at: a span of time that can be sought, with an effect, nested tracks, or both.
class TweenTrack {
public:
    struct Child {
        double start;
        std::shared_ptr<TweenTrack> track;
    };

    bool IsAlive() const { return !killed && owner.IsAlive(); }
    bool IsComplete() const { return _complete; }
    /// Of all runs, without the delay; infinite for an endless track.
    double Length() const;

    /// Shows the state at that time after the delay. A negative time is before the start.
    void Seek(double time);
    void Add(double start, std::shared_ptr<TweenTrack> child);

    Lifeline owner;
    double duration = 0;  // of one run
    double delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    std::optional<Curve> curve;
    std::function<void(float)> apply;
    Tween::Callback begin, onStart, onUpdate, onComplete;
    double lastAppendedAt = 0;
    bool killed = false;
    bool nested = false;

    // Playback, for a track that is not nested.
    double elapsed = 0;
    bool paused = false;
    bool backwards = false;
    bool realTime = false;
    bool autoKill = true;
    Ref<SceneObject> linkedObject;
    bool linkWasInactive = false;

private:
    void Notify(Tween::Callback callback) const;
    void ReturnToStart();
    void LeaveRun(int nextRun);
    void Show(int run, float progress);
    void ShowChildren(double time);

    std::vector<Child> _children;  // in order of their start
    double _childTime = 0;
    int _run = 0;
    bool _begun = false;
    bool _entered = false;
    bool _complete = false;
};

}  // namespace karvex
