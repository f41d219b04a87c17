/*
 * Answers the static physics calls by handing them to the current World. Rays and spheres are
 * checked first, and unusable input gives the same empty result as a query that meets nothing.
 * Gravity and the ignore rules are kept by that world, not here. Static geometry is gathered by
 * asking the world's colliders for those in an area and letting each static obstacle among them
 * append its own part.
 */
#include "engine/physics/physics.h"

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/simulation/world.h"
#include "engine/physics/static_geometry.h"

namespace karvex {

using simulation::World;

Transform& RaycastHit::GetTransform() const {
    return rigidbody ? rigidbody->GetTransform() : collider->GetTransform();
}

SceneObject& Collision::GetSceneObject() const {
    return rigidbody ? rigidbody->GetSceneObject() : collider->GetSceneObject();
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, LayerMask mask) {
    if (!simulation::IsUsable(ray, maxDistance)) return std::nullopt;
    return World::Current().Colliders().Raycast(ray, maxDistance, mask);
}

std::optional<RaycastHit> Physics::Linecast(Vector3 from, Vector3 to, LayerMask mask) {
    // The distance between the points becomes the limit of the ray: from (0, 0, 0) to (0, 0, 5)
    // the direction is (0, 0, 5) and the limit 5.
    return Raycast(Ray(from, to - from), Vector3::Distance(from, to), mask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask) {
    if (!simulation::IsUsable(ray, maxDistance)) return {};
    return World::Current().Colliders().RaycastAll(ray, maxDistance, mask);
}

std::vector<Ref<Collider>> Physics::OverlapSphere(Vector3 center, float radius, LayerMask mask) {
    // The range is tested as a negated whole so that a NaN radius fails too. Zero, negative and
    // infinite radii also give an empty list.
    if (!simulation::IsFinite(center) || !(radius > 0 && radius < Infinity)) return {};
    return World::Current().OverlapSphere(center, radius, mask);
}

Vector3 Physics::Gravity() {
    return World::Current().Gravity();
}

void Physics::SetGravity(Vector3 gravity) {
    World::Current().SetGravity(gravity);
}

void Physics::IgnoreCollision(const Collider& first, const Collider& second, bool ignore) {
    World::Current().Rules().IgnorePair(first, second, ignore);
}

void Physics::IgnoreLayerCollision(int firstLayer, int secondLayer, bool ignore) {
    World::Current().Rules().IgnoreLayers(LayerMask::Of(firstLayer), LayerMask::Of(secondLayer), ignore);
}

StaticGeometry StaticGeometry::Within(const Bounds& area) {
    StaticGeometry geometry;
    World& world = World::Current();
    for (const simulation::PlacedCollider* placed : world.Colliders().Within(area, world.Rules().SimulatedLayers())) {
        if (placed->IsStaticObstacle()) placed->AppendTo(geometry);
    }
    return geometry;
}

Signal<const Bounds&>& StaticGeometry::Changed() {
    return World::Current().StaticChanged;
}

void StaticGeometry::Refresh() {
    World::Current().RefreshColliders();
}

}  // namespace karvex
