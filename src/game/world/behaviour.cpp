/*
 * Separates components that act from those an object is made of by exclusion: whatever casts to
 * none of the six engine types tested here counts as a behaviour.
 */
#include "game/world/behaviour.h"

#include "engine/animation/animation_player.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/scene/transform.h"

namespace karvex::world {

bool IsBehaviour(const Ref<Component>& component) {
    return !component.As<Transform>() && !component.As<Rigidbody>() && !component.As<Collider>() &&
           !component.As<Renderer>() && !component.As<AudioSource>() && !component.As<AnimationPlayer>();
}

}  // namespace karvex::world
