#pragma once

#include "base/ref.h"
#include "engine/math/vector.h"

namespace karvex {

class Collider;
class Rigidbody;
class SceneObject;

/// A contact, as one of the two sides sees it.
struct Collision {
    /// The other side.
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Vector3 point;
    /// Points away from the other side.
    Vector3 normal;
    /// The other side's velocity minus this side's, before they met.
    Vector3 relativeVelocity;

    /// The object of the other body, or of the other collider when it has no body.
    SceneObject& GetSceneObject() const;
};

/// What a character controller ran into.
struct ControllerColliderHit {
    Ref<Collider> collider;
    Vector3 point;
    Vector3 normal;
    Vector3 moveDirection;
};

}  // namespace karvex
