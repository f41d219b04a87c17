#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include <array>
#include <set>
#include <utility>

#include "base/ref.h"
#include "engine/scene/layers.h"

namespace karvex {
class Collider;
}

namespace karvex::simulation {

class PlacedCollider;

/// Decides which colliders touch, and how their surfaces grip and bounce. A body is judged by its first solid collider.
class ContactRules final : public btCollisionDispatcher {
public:
    explicit ContactRules(btCollisionConfiguration& configuration);

    LayerMask SimulatedLayers() const { return _simulatedLayers; }
    LayerMask LayersTouchedBy(int layer) const { return _simulatedLayers & ~_ignoredLayers[layer]; }
    bool Touch(const PlacedCollider& first, const PlacedCollider& second) const;

    void SetQueryOnlyLayers(LayerMask layers) { _simulatedLayers = ~layers; }
    void IgnoreLayers(LayerMask first, LayerMask second, bool ignore);
    void IgnorePair(const Collider& first, const Collider& second, bool ignore);

    /// Null for a body without solid colliders.
    static PlacedCollider* ColliderOf(const btCollisionObject& object);

private:
    using Pair = std::pair<Ref<const Collider>, Ref<const Collider>>;

    bool needsCollision(const btCollisionObject* first, const btCollisionObject* second) override;

    LayerMask _simulatedLayers = LayerMask::Everything();
    std::array<LayerMask, Layers::Count> _ignoredLayers;
    std::set<Pair> _ignoredPairs;
};

}  // namespace karvex::simulation
