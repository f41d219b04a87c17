#pragma once

#include "base/signal.h"
#include "engine/scene/component.h"

namespace karvex {
class AnimationClip;
class ClipPlayer;
}  // namespace karvex

namespace karvex::offers {

/// Plays the piggy's animations as named clips on the object's clip player, one at a time on its single track: looping,
/// or once, after which it says so.
class PiggySkeletonAnimation : public Component {
public:
    /// The clip played once that has just ended.
    Signal<const Ref<AnimationClip>&> Complete;

    void Describe(Fields& fields) override;

    /// From its start; an empty clip leaves the track as it is.
    void SetAnimation(const Ref<AnimationClip>& clip, bool loop);
    const Ref<AnimationClip>& CurrentAnimation() const { return _current; }
    bool IsPlaying() const;
    /// In seconds; 0 for no clip.
    static float Duration(const Ref<AnimationClip>& clip);

private:
    void OnUpdate() override;
    ClipPlayer& Player();

    Ref<ClipPlayer> _player;
    Ref<AnimationClip> _current;
    bool _loop = false;
    bool _wasPlaying = false;
};

}  // namespace karvex::offers
