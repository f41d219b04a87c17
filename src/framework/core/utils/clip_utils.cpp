/*
 * Both directions share one helper, which sets the sign of the clip's speed before playing it.
 */
#include "framework/core/utils/clip_utils.h"

#include "engine/animation/clip_player.h"

namespace karvex::core {

namespace {

bool PlayAtSpeed(ClipPlayer& player, std::string_view clip, float speed) {
    ClipState* state = player.State(clip);
    if (!state) return false;
    state->speed = speed;
    // At speed -1 an idle clip starts from its end, as from 0 it would have nothing to run
    // through.
    if (!player.IsPlaying()) state->SetNormalizedTime(speed < 0 ? 1 : 0);
    return player.Play(clip);
}

}  // namespace

bool PlayForward(ClipPlayer& player, std::string_view clip) {
    return PlayAtSpeed(player, clip, 1);
}

bool PlayBackward(ClipPlayer& player, std::string_view clip) {
    return PlayAtSpeed(player, clip, -1);
}

}  // namespace karvex::core
