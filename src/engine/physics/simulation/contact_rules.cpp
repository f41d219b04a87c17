/*
 * Filters pairs of collision objects before Bullet works out their contacts, and stamps each new
 * contact point with its colliders' ids and blended friction and bounce. Layer masks and the set
 * of ignored pairs both feed Touch, which is asked by needsCollision during a step and by the
 * contact tracker for triggers. The contact callback is a global of the library, so constructing
 * one dispatcher sets it for the whole process.
 */
#include "engine/physics/simulation/contact_rules.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/physics_assets.h"
#include "engine/physics/simulation/body.h"
#include "engine/physics/simulation/placed_collider.h"

namespace karvex::simulation {
namespace {

using Combine = PhysicsMaterial::Combine;

// For 0.2 and 0.6 the rules give 0.2, 0.12 and 0.6 in the order written, and the average 0.4 by
// default.
float Combined(float first, float second, Combine rule) {
    switch (rule) {
        case Combine::Minimum: return std::min(first, second);
        case Combine::Multiply: return first * second;
        case Combine::Maximum: return std::max(first, second);
        default: return (first + second) / 2;
    }
}

/// A mesh's triangle is a shape of its own, made on the fly under the mesh's.
const PlacedCollider& PartOf(const btCollisionObjectWrapper* side) {
    while (!side->getCollisionShape()->getUserPointer()) side = side->m_parent;
    return PlacedCollider::Of(*side->getCollisionShape());
}

const PhysicsMaterial& MaterialOf(const PlacedCollider& part) {
    static const PhysicsMaterial plain;
    const PhysicsMaterial* material = part.GetCollider().SharedMaterial();
    return material ? *material : plain;
}

bool OnContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* firstSide, int, int,
                    const btCollisionObjectWrapper* secondSide, int, int) {
    const PlacedCollider& first = PartOf(firstSide);
    const PlacedCollider& second = PartOf(secondSide);
    // ContactTracker::CollectCollisions reads these ids back to find the exact parts that met.
    point.m_index0 = first.Id();
    point.m_index1 = second.Id();

    const PhysicsMaterial& a = MaterialOf(first);
    const PhysicsMaterial& b = MaterialOf(second);
    // When two materials disagree, the rule with the larger enum value wins, so swapping the sides
    // changes nothing.
    point.m_combinedFriction = Combined(a.friction, b.friction, std::max(a.frictionCombine, b.frictionCombine));
    point.m_combinedRestitution = Combined(a.bounciness, b.bounciness, std::max(a.bounceCombine, b.bounceCombine));
    return true;
}

}  // namespace

ContactRules::ContactRules(btCollisionConfiguration& configuration) : btCollisionDispatcher(&configuration) {
    gContactAddedCallback = &OnContactAdded;
}

bool ContactRules::Touch(const PlacedCollider& first, const PlacedCollider& second) const {
    // One lookup is enough because IgnoreLayers records an ignored pair under both layers.
    if (!LayersTouchedBy(first.Layer()).Contains(second.Layer())) return false;
    return _ignoredPairs.empty() || !_ignoredPairs.contains({&first.GetCollider(), &second.GetCollider()});
}

void ContactRules::IgnoreLayers(LayerMask first, LayerMask second, bool ignore) {
    for (int layer = 0; layer < Layers::Count; ++layer) {
        // With only layer 1 in first and layer 2 in second, layer 1 changes its bit for 2 and
        // layer 2 its bit for 1; elsewhere others is 0 and the mask stays as it was.
        const int others = (first.Contains(layer) ? second.value : 0) | (second.Contains(layer) ? first.value : 0);
        _ignoredLayers[layer] = ignore ? _ignoredLayers[layer] | others : _ignoredLayers[layer] & ~others;
    }
}

void ContactRules::IgnorePair(const Collider& first, const Collider& second, bool ignore) {
    // Pairs whose reference has gone null are swept out here, whenever a pair is changed.
    std::erase_if(_ignoredPairs, [](const Pair& pair) { return !pair.first || !pair.second; });
    // Both orders are stored so that Touch can search just once.
    for (const Pair& pair : {Pair(&first, &second), Pair(&second, &first)}) {
        if (ignore) {
            _ignoredPairs.insert(pair);
        } else {
            _ignoredPairs.erase(pair);
        }
    }
}

PlacedCollider* ContactRules::ColliderOf(const btCollisionObject& object) {
    const auto* body = static_cast<const Body*>(object.getUserPointer());
    // An object without a body is a lone collider's own, so its shape leads back to the collider.
    if (!body) return &PlacedCollider::Of(*object.getCollisionShape());
    return body->HasParts() ? &body->FirstPart() : nullptr;
}

bool ContactRules::needsCollision(const btCollisionObject* first, const btCollisionObject* second) {
    if (first->isStaticOrKinematicObject() && second->isStaticOrKinematicObject()) return false;
    const PlacedCollider* a = ColliderOf(*first);
    const PlacedCollider* b = ColliderOf(*second);
    return a && b && Touch(*a, *b) && btCollisionDispatcher::needsCollision(first, second);
}

}  // namespace karvex::simulation
