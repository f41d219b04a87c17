/*
 * Drives one clip at a time on the object's clip player and watches for a clip played once to
 * stop. SetAnimation starts a clip and arms the watch; OnUpdate polls IsPlaying and raises
 * Complete a single time per ended clip.
 */
#include "game/offers/piggybank/piggy_skeleton_animation.h"

#include "base/fields.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/clip_player.h"
#include "engine/scene/scene_object.h"

namespace karvex::offers {

KARVEX_COMPONENT(PiggySkeletonAnimation);

void PiggySkeletonAnimation::Describe(Fields& fields) {
    fields("player", _player);
}

ClipPlayer& PiggySkeletonAnimation::Player() {
    if (!_player) _player = Ref(&GetSceneObject().GetOrAddComponent<ClipPlayer>());
    return *_player;
}

void PiggySkeletonAnimation::SetAnimation(const Ref<AnimationClip>& clip, bool loop) {
    if (!clip) return;
    ClipPlayer& player = Player();
    ClipState& state = player.AddClip(clip);
    state.wrap = loop ? ClipWrap::Loop : ClipWrap::Once;
    state.time = 0;
    state.speed = 1;
    player.Play(clip->Name());
    _current = clip;
    _loop = loop;
    _wasPlaying = true;
}

bool PiggySkeletonAnimation::IsPlaying() const {
    return _current && _player && _player->IsPlaying(_current->Name());
}

float PiggySkeletonAnimation::Duration(const Ref<AnimationClip>& clip) {
    return clip ? clip->length : 0;
}

void PiggySkeletonAnimation::OnUpdate() {
    if (!_wasPlaying || _loop || IsPlaying()) return;
    // The watch is disarmed and the clip copied before the signal, since a listener may call
    // SetAnimation, which arms the watch again and replaces _current.
    _wasPlaying = false;
    const Ref<AnimationClip> ended = _current;
    Complete(ended);
}

}  // namespace karvex::offers
