/*
 * Keeps one playback state per clip, moves the playing ones through time and hands them to the
 * mixer of poses. The states are built on first use by States(), which State() and AddClip() go
 * through; functions that walk _states directly find nothing before that. Play and CrossFade only
 * set flags, weights and rates, and MoveOn applies them as time passes.
 */
#include "engine/animation/clip_player.h"

#include <algorithm>
#include <utility>

#include "engine/math/scalar.h"

namespace karvex {

KARVEX_COMPONENT(ClipPlayer);

void ClipPlayer::Describe(Fields& fields) {
    AnimationPlayer::Describe(fields);
    fields("clip", _clip);
    fields("clips", _clips);
    fields("playOnEnable", _playOnEnable);
    fields.Method("Play", &ClipPlayer::Play);
    fields.Method("PlayDefault", &ClipPlayer::PlayDefault);
    fields.Method("Stop", static_cast<void (ClipPlayer::*)()>(&ClipPlayer::Stop));
}

bool ClipPlayer::Play(std::string_view name) {
    ClipState* chosen = State(name);
    if (!chosen) return false;
    for (ClipState& state : _states) {
        if (&state != chosen && state.isPlaying) Stop(state);
    }
    chosen->isPlaying = true;
    chosen->weight = 1;
    chosen->fadeRate = 0;
    return true;
}

void ClipPlayer::CrossFade(std::string_view name, float seconds) {
    ClipState* chosen = State(name);
    if (!chosen) return;
    // With nothing playing there is nothing to fade from, and a length of zero would divide by
    // zero below.
    if (seconds <= 0 || !IsPlaying()) {
        Play(name);
        return;
    }
    // Over 0.5 seconds the chosen clip gains 2 a second and the others lose 2, so a clip already
    // at weight 0.5 is full after 0.25 seconds.
    for (ClipState& state : _states) state.fadeRate = (&state == chosen ? 1 : -1) / seconds;
    chosen->isPlaying = true;
}

void ClipPlayer::Stop() {
    for (ClipState& state : _states) Stop(state);
}

void ClipPlayer::Stop(ClipState& state) {
    // Members left out take their defaults, so time, weight, fade and hasMoved are reset while the
    // clip and its settings survive.
    state = {.clip = state.clip, .wrap = state.wrap, .speed = state.speed};
}

void ClipPlayer::Rewind() {
    for (ClipState& state : _states) state.time = 0;
}

bool ClipPlayer::IsPlaying() const {
    return std::ranges::any_of(_states, &ClipState::isPlaying);
}

bool ClipPlayer::IsPlaying(std::string_view name) {
    const ClipState* state = State(name);
    return state && state->isPlaying;
}

ClipState* ClipPlayer::State(std::string_view name) {
    for (ClipState& state : States()) {
        if (state.clip && (name.empty() || state.clip->Name() == name)) return &state;
    }
    return nullptr;
}

std::deque<ClipState>& ClipPlayer::States() {
    // The flag is set before filling, because AddClip calls States() again and would otherwise
    // recurse without end.
    if (!std::exchange(_hasStates, true)) {
        if (_clip) AddClip(_clip);
        for (const Ref<AnimationClip>& clip : _clips) {
            if (clip) AddClip(clip);
        }
    }
    return _states;
}

ClipState& ClipPlayer::AddClip(const Ref<AnimationClip>& clip) {
    for (ClipState& state : States()) {
        if (state.clip == clip) return state;
    }
    // Growing a deque at its end leaves references valid, so pointers handed out by State()
    // survive new clips.
    return _states.emplace_back(ClipState{.clip = clip, .wrap = clip->wrap});
}

void ClipPlayer::OnEnable() {
    AnimationPlayer::OnEnable();
    if (!_playOnEnable) return;
    // Play goes on from the present time, so this is what makes the clip start at zero.
    Stop();
    Play();
}

void ClipPlayer::MoveOn(float seconds) {
    for (ClipState& state : _states) {
        if (state.isPlaying && state.clip) MoveOn(state, seconds);
    }
}

void ClipPlayer::MoveOn(ClipState& state, float seconds) {
    const float from = state.time;
    state.time += seconds * state.speed;
    state.weight = Clamp01(state.weight + state.fadeRate * seconds);
    QueueEvents(*state.clip, from, state.time, !state.hasMoved, state.wrap);
    state.hasMoved |= state.time != from;

    const bool hasEnded = state.speed > 0 ? state.time >= state.Length() : state.speed < 0 && state.time <= 0;
    if (hasEnded && state.wrap == ClipWrap::Once) {
        // The last pose is mixed here, because Stop clears isPlaying and MixClips then passes this
        // clip over.
        Mix(*state.clip, state.time, state.wrap, state.weight);
        Stop(state);
    } else if (state.fadeRate < 0 && state.weight == 0) {
        Stop(state);
    }
}

void ClipPlayer::MixClips() {
    for (const ClipState& state : _states) {
        if (state.isPlaying && state.clip) Mix(*state.clip, state.time, state.wrap, state.weight);
    }
}

}  // namespace karvex
