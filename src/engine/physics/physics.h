#pragma once

#include <optional>
#include <vector>

#include "base/ref.h"
#include "engine/math/geometry.h"
#include "engine/math/scalar.h"
#include "engine/scene/layers.h"

namespace karvex {

class Collider;
class Rigidbody;
class Transform;

/// Where a ray met a collider.
struct RaycastHit {
    Ref<Collider> collider;
    /// The body that the collider belongs to, if any.
    Ref<Rigidbody> rigidbody;
    Vector3 point;
    Vector3 normal;
    float distance = 0;

    /// The body's transform, or the collider's when it has no body.
    Transform& GetTransform() const;
};

/// Questions about the enabled colliders, triggers included, always answered from where their transforms are now.
/// A ray skips a collider that it starts in.
class Physics {
public:
    static constexpr LayerMask DefaultRaycastLayers = ~LayerMask::Of(Layers::IgnoreRaycast).value;

    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Infinity,
                                             LayerMask mask = DefaultRaycastLayers);
    static std::optional<RaycastHit> Linecast(Vector3 from, Vector3 to, LayerMask mask = DefaultRaycastLayers);
    /// One hit for each collider crossed, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              LayerMask mask = DefaultRaycastLayers);
    static std::vector<Ref<Collider>> OverlapSphere(Vector3 center, float radius,
                                                    LayerMask mask = LayerMask::Everything());

    static Vector3 Gravity();
    static void SetGravity(Vector3 gravity);
    /// The two colliders pass through each other and raise no contacts.
    static void IgnoreCollision(const Collider& first, const Collider& second, bool ignore = true);
    static void IgnoreLayerCollision(int firstLayer, int secondLayer, bool ignore = true);
};

}  // namespace karvex
