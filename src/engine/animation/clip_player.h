#pragma once

#include <deque>
#include <string_view>
#include <vector>

#include "engine/animation/animation_player.h"

namespace karvex {

/// How far one of a player's clips has played, and how it goes on.
struct ClipState {
    float Length() const { return clip->length; }
    float NormalizedTime() const { return time / Length(); }
    void SetNormalizedTime(float share) { time = share * Length(); }

    Ref<AnimationClip> clip;
    ClipWrap wrap = ClipWrap::Once;
    float time = 0;
    /// Negative plays backwards.
    float speed = 1;
    float weight = 0;
    bool isPlaying = false;
    /// Weight gained, or lost, in a second.
    float fadeRate = 0;
    bool hasMoved = false;
};

/// Plays clips by name, one at a time or fading from one to the next. An empty name means the default clip.
class ClipPlayer : public AnimationPlayer {
public:
    void Describe(Fields& fields) override;

    /// Goes on from the clip's present time, and stops the others. False when there is no such clip.
    bool Play(std::string_view name = {});
    void CrossFade(std::string_view name, float seconds = 0.3F);
    /// Stops and rewinds every clip; the objects stay as they are.
    void Stop();
    void Rewind();
    /// Poses the objects from the playing clips as they stand.
    void Sample() { Pose(); }

    bool IsPlaying() const;
    bool IsPlaying(std::string_view name);
    /// Null when there is no such clip.
    ClipState* State(std::string_view name = {});
    std::deque<ClipState>& States();
    ClipState& AddClip(const Ref<AnimationClip>& clip);

private:
    void OnEnable() override;
    void MoveOn(float seconds) override;
    void MixClips() override;

    void PlayDefault() { Play(); }
    void MoveOn(ClipState& state, float seconds);
    static void Stop(ClipState& state);

    /// The default; the first of `_clips` when empty.
    Ref<AnimationClip> _clip;
    std::vector<Ref<AnimationClip>> _clips;
    bool _playOnEnable = false;
    std::deque<ClipState> _states;
    bool _hasStates = false;
};

}  // namespace karvex
