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

    /// Hints that `Advance` comes soon, in three steps each a player apart, each reading only what the one before asked
    /// for: the player's own fields, then its lists, then what those lead to (the posed nodes among them).
    void PrefetchFields() const;
    void PrefetchLists() const;
    void PrefetchTargets() const;

    bool UsesUnscaledTime() const { return _unscaledTime; }
    void SetUnscaledTime(bool unscaled) { _unscaledTime = unscaled; }

protected:
    void OnEnable() override;
    void OnDisable() override;

    virtual void MoveOn(float seconds) = 0;
    virtual void MixClips() = 0;
    /// The derived class's part of `PrefetchLists` and `PrefetchTargets`: its own fields, then its lists.
    virtual void PrefetchOwnFields() const {}
    virtual void PrefetchOwnLists() const {}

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
