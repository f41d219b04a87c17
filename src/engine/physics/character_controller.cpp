/*
 * Moves the capsule by sweeping it through the physics world, stopping just short of a hit and
 * sliding the rest of the motion along the surface.
 */
#include "engine/physics/character_controller.h"

#include <algorithm>

#include "engine/physics/collision.h"
#include "engine/physics/simulation/placed_collider.h"
#include "engine/physics/simulation/world.h"
#include "engine/scene/scene_object.h"

namespace karvex {
namespace {

constexpr int MaxSlides = 4;
constexpr float SkinWidth = 0.01F;
// The cosine of about 45.6 degrees: steeper surfaces are walls.
constexpr float MinGroundNormalY = 0.7F;

}  // namespace

KARVEX_COMPONENT(CharacterController);

void CharacterController::Move(Vector3 motion) {
    _isGrounded = false;
    // `_placed` is tested each round, since a component told of the hit may disable this one.
    for (int slide = 0; slide < MaxSlides && _placed && motion.LengthSquared() > 1e-10F; ++slide) {
        const Vector3 direction = motion.Normalized();
        const std::optional<RaycastHit> hit =
            simulation::World::Current().Sweep(*_placed, motion + direction * SkinWidth);
        // A hit at 0.5 allows 0.49; one nearer than the skin allows 0, never a step back.
        const float travel = hit ? std::max(0.0F, hit->distance - SkinWidth) : motion.Length();
        GetTransform().Translate(direction * travel, Space::World);
        if (!hit) return;

        const bool isGround = hit->normal.y >= MinGroundNormalY;
        _isGrounded |= isGround;
        const Vector3 rest = motion - direction * travel;
        // On ground the vertical rest is dropped first, so that falling does not turn into sliding
        // downhill.
        motion = Vector3::ProjectOnPlane(isGround ? rest.WithY(0) : rest, hit->normal);

        const ControllerColliderHit report{hit->collider, hit->point, hit->normal, direction};
        GetSceneObject().ForEachComponent([&](Component& component) { component.OnControllerColliderHit(report); });
    }
}

}  // namespace karvex
