#pragma once

#include "engine/scene/scene_object.h"

namespace karvex::world {
class Person;
}

namespace karvex::shooting {

/// One thing that a shot has hit.
// TODO(shooting): the rest of a hit.
struct HitInfo {
    Ref<Collider> collider;
    Ref<world::Person> person;
    Vector3 localPoint;
};

/// The weapon in the player's hands.
// TODO(shooting): the shot test and the damage.
class Weapon : public Component {
public:
    Ref<Transform> MuzzleTarget() const;
};

}  // namespace karvex::shooting
