#pragma once

#include "base/ref.h"

namespace karvex {
class Component;
}

namespace karvex::world {

/// What acts, as opposed to what an object is made of: every component but the transform, the body, colliders,
/// renderers, sounds and clip players.
bool IsBehaviour(const Ref<Component>& component);

}  // namespace karvex::world
