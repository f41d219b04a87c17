#pragma once

#include "base/ref.h"
#include "engine/math/vector.h"
#include "game/shooting/impacts/fake_bullet.h"

namespace karvex {
class Collider;
}

namespace karvex::world {
class Person;
}

namespace karvex::shooting {

class Hitable;

/// One thing that a shot has hit, or the far end of a shot that hit nothing.
struct HitInfo {
    /// The hit point on the collider as it stands now; `point` when there is none.
    Vector3 InstantPoint() const;
    bool IsHeadShot() const;
    /// Neither a person nor anything that breaks.
    bool IsMiss() const { return !person && !hitable; }

    Ref<world::Person> person;
    Ref<Hitable> hitable;
    Vector3 point;
    Vector3 normal;
    Vector3 direction;
    Vector3 origin;
    Ref<Collider> collider;
    /// In the collider's frame.
    Vector3 localPoint;
    /// Degrees from the middle of a spread.
    float angle = 0;
    /// Set by the damage step.
    bool killed = false;
    /// Spelled in lower case: a member named as its type would hide the type from the code that reads it.
    FakeBullet::HitType hitType = FakeBullet::HitType::None;
};

}  // namespace karvex::shooting
