#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <array>
#include <optional>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/physics/simulation/placed_collider.h"

namespace karvex::simulation {

/// False for a ray without a direction or a length; one that is not finite is also logged.
bool IsUsable(const Ray& ray, float maxDistance);

/// Finds colliders by place. Those that have moved wait by layer, so a question pays only for the layers it asks about.
class ColliderTree {
public:
    void MarkStale(PlacedCollider& collider);
    /// Answers whether it was stale.
    bool ClearStale(PlacedCollider& collider);
    void Refresh(LayerMask mask);

    void Place(PlacedCollider& collider);
    void Remove(PlacedCollider& collider);

    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, LayerMask mask);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, LayerMask mask);
    /// Those that may touch the area, in order of their ids.
    std::vector<PlacedCollider*> Within(const Bounds& area, LayerMask mask);

private:
    /// Visits what the ray may cross. The visitor may shorten `reach`.
    template <class Visitor>
    void Walk(const Ray& ray, const float& reach, LayerMask mask, Visitor visit);

    btDbvt _tree;
    std::array<std::vector<PlacedCollider*>, Layers::Count> _stale;
    LayerMask _staleLayers;
    std::vector<const btDbvtNode*> _pending;
};

}  // namespace karvex::simulation
