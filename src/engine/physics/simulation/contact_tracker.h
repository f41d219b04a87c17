#pragma once

#include <tuple>
#include <vector>

#include "base/function_ref.h"
#include "engine/physics/collision.h"

namespace karvex::simulation {

class PlacedCollider;
class World;

/// Compares what touches after each step with the step before, and tells the components about it.
class ContactTracker {
public:
    void AddTrigger(PlacedCollider& trigger) { _triggers.push_back(&trigger); }
    void RemoveTrigger(PlacedCollider& trigger) { std::erase(_triggers, &trigger); }

    void Collect(World& world);
    void Report();

    enum class Stage { Enter, Stay, Exit };

private:
    /// Holds only weak references: any callback may destroy anything.
    struct Touch {
        int firstId;
        int secondId;
        bool isTrigger;
        bool isAsleep;
        Ref<Collider> first;
        Ref<Collider> second;
        Ref<Rigidbody> firstBody;
        Ref<Rigidbody> secondBody;
        Vector3 point;
        /// These two as the first side sees them.
        Vector3 normal;
        Vector3 relativeVelocity;

        std::tuple<int, int, bool> Key() const { return {firstId, secondId, isTrigger}; }
    };

    void CollectCollisions(World& world);
    void CollectOverlaps(World& world);
    void Add(const PlacedCollider& first, const PlacedCollider& second, bool isTrigger, Vector3 point, Vector3 normal);
    static void Tell(const Touch& touch, Stage stage);
    static void TellSide(const Ref<Collider>& collider, const Ref<Rigidbody>& body, FunctionRef<Collision()> otherSide,
                         bool isTrigger, Stage stage);

    std::vector<PlacedCollider*> _triggers;
    std::vector<Touch> _touches;
    std::vector<Touch> _earlierTouches;
};

}  // namespace karvex::simulation
