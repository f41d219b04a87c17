#pragma once

#include "engine/physics/collider.h"

namespace karvex {

/// A capsule that is walked about by hand: it slides along what it runs into, and nothing pushes it.
class CharacterController : public CapsuleCollider {
public:
    void Move(Vector3 motion);
    /// Whether the last move touched the ground.
    bool IsGrounded() const { return _isGrounded; }

private:
    bool _isGrounded = false;
};

}  // namespace karvex
