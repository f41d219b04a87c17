#pragma once

#include <vector>

#include "engine/animation/clip_mixer.h"
#include "engine/scene/component.h"

namespace karvex {

/// What the animator and the clip player share: a turn in the frame's animation phase, a mixer and clip events.
class AnimationPlayer : public Component {
public:
    void Describe(Fields& fields) override;

    /// Moves on by that time and poses the objects, as every frame does while it is enabled.
    void Advance(float seconds);
    /// Looks the clips' objects up again, after the hierarchy has changed.
    void Rebind() { _mixer.Rebind(); }

    bool UsesUnscaledTime() const { return _unscaledTime; }
    void SetUnscaledTime(bool unscaled) { _unscaledTime = unscaled; }

protected:
    void OnEnable() override;
    void OnDisable() override;

    virtual void MoveOn(float seconds) = 0;
    virtual void MixClips() = 0;

    void Pose();
    void Mix(const AnimationClip& clip, float time, ClipWrap wrap, float weight);
    /// They are sent once the objects are posed.
    void QueueEvents(const AnimationClip& clip, float from, float to, bool includeStart, ClipWrap wrap);

private:
    bool _unscaledTime = false;
    ClipMixer _mixer;
    std::vector<AnimationEvent> _dueEvents;
};

}  // namespace karvex
