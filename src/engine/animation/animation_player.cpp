#include "engine/animation/animation_player.h"

#include <algorithm>
#include <utility>

#include "base/log.h"
#include "base/prefetch.h"
#include "engine/scene/engine.h"
#include "engine/scene/global.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace karvex {
namespace {

/// In order of enabling. A disabled player's entry is emptied, and swept out before the next pass.
Global<std::vector<Ref<AnimationPlayer>>> players;

/// How many players ahead the first of the three steps of asking for a player's memory runs. A crowd's players are
/// far apart in memory, and on a busy machine what a frame read of them is mostly gone by the next.
constexpr std::size_t PrefetchDistance = 3;

void AdvancePlayers() {
    std::erase(*players, nullptr);
    const auto playerAt = [](std::size_t index) -> AnimationPlayer* {
        return index < players->size() ? (*players)[index].Get() : nullptr;
    };
    for (std::size_t index = 0; index < players->size(); ++index) {
        if (const AnimationPlayer* ahead = playerAt(index + PrefetchDistance)) ahead->PrefetchFields();
        if (const AnimationPlayer* ahead = playerAt(index + PrefetchDistance - 1)) ahead->PrefetchLists();
        if (const AnimationPlayer* ahead = playerAt(index + PrefetchDistance - 2)) ahead->PrefetchTargets();
        AnimationPlayer* player = (*players)[index];
        if (!player) continue;
        Log::Catching(
            [player] { player->Advance(player->UsesUnscaledTime() ? Time::UnscaledDeltaTime() : Time::DeltaTime()); });
    }
}

}  // namespace

KARVEX_FRAME_HOOK(phase::Animation, AdvancePlayers);

void AnimationPlayer::Describe(Fields& fields) {
    fields("unscaledTime", _unscaledTime);
}

void AnimationPlayer::Advance(float seconds) {
    MoveOn(seconds);
    Pose();
    for (const AnimationEvent& event : std::exchange(_dueEvents, {})) SendMessage(event.method, event.argument);
}

void AnimationPlayer::PrefetchFields() const {
    PrefetchLines(this, sizeof(AnimationPlayer));
}

void AnimationPlayer::PrefetchLists() const {
    PrefetchOwnFields();
    _mixer.PrefetchLists();
}

void AnimationPlayer::PrefetchTargets() const {
    PrefetchOwnLists();
    _mixer.PrefetchTargets();
}

void AnimationPlayer::OnEnable() {
    players->emplace_back(this);
}

void AnimationPlayer::OnDisable() {
    const auto entry = std::find(players->begin(), players->end(), this);
    if (entry != players->end()) entry->Reset();
}

void AnimationPlayer::Pose() {
    MixClips();
    _mixer.Apply();
}

void AnimationPlayer::Mix(const AnimationClip& clip, float time, ClipWrap wrap, float weight) {
    _mixer.Add(GetTransform(), clip, clip.LocalTime(time, wrap), weight);
}

void AnimationPlayer::QueueEvents(const AnimationClip& clip, float from, float to, bool includeStart, ClipWrap wrap) {
    clip.ForEachEvent(from, to, includeStart, wrap,
                      [this](const AnimationEvent& event) { _dueEvents.push_back(event); });
}

}  // namespace karvex
