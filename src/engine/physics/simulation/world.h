#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "base/signal.h"
#include "engine/physics/simulation/bullet_math.h"
#include "engine/physics/simulation/collider_tree.h"
#include "engine/physics/simulation/contact_rules.h"
#include "engine/physics/simulation/contact_tracker.h"

namespace karvex::simulation {

class Body;
class Link;

/// The one simulation of an engine. Its members share it, so it outlives them in whatever order the engine ends.
class World {
public:
    Signal<const Bounds&> StaticChanged;

    World();
    World(const World&) = delete;

    static World& Current() { return *Shared(); }
    static const std::shared_ptr<World>& Shared();

    ColliderTree& Colliders() { return _colliders; }
    ContactRules& Rules() { return _rules; }
    ContactTracker& Contacts() { return _contacts; }
    btDiscreteDynamicsWorld& Dynamics() { return _dynamics; }

    Vector3 Gravity() const { return _gravity; }
    void SetGravity(Vector3 gravity);

    /// Gives the collider its id.
    int Register(PlacedCollider& collider);
    void Unregister(const PlacedCollider& collider) { _collidersById.erase(collider.Id()); }
    PlacedCollider* FindCollider(int id) const;
    /// Brings up to date what the simulation reads; questions refresh what they ask about themselves.
    void RefreshColliders() { _colliders.RefreshSimulated(_rules.SimulatedLayers()); }

    void QueueRebuild(Body& body) { _rebuilds.push_back(&body); }
    void CancelRebuild(Body& body) { std::erase(_rebuilds, &body); }
    void AddBody(Body& body);
    void RemoveBody(Body& body);
    /// What rests on an object must not be left hanging when it goes.
    void WakeBodiesAround(const btCollisionObject& object);

    void AddLink(Link& link);
    void RemoveLink(Link& link) { std::erase(_links, &link); }
    void InvalidateLinks() { _linksAreStale = true; }

    bool Overlap(btCollisionObject& first, btCollisionObject& second);
    std::vector<Ref<Collider>> OverlapSphere(Vector3 center, float radius, LayerMask mask);
    /// The first solid thing that the collider would run into.
    std::optional<RaycastHit> Sweep(PlacedCollider& collider, Vector3 motion);

    /// Before the fixed updates, which must see the bodies' true poses.
    void BeginStep();
    void Step(float seconds);
    /// Puts the transforms that far along the last step's motion.
    void ShowBodies(float progress);

private:
    void CatchUp();

    btDefaultCollisionConfiguration _configuration;
    ContactRules _rules{_configuration};
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _dynamics{&_rules, &_broadphase, &_solver, &_configuration};
    Vector3 _gravity;

    ColliderTree _colliders;
    ContactTracker _contacts;
    std::unordered_map<int, PlacedCollider*> _collidersById;
    int _lastColliderId = 0;

    /// Parents come before their descendants.
    std::vector<Body*> _bodies;
    std::vector<Body*> _rebuilds;
    std::vector<Link*> _links;
    bool _linksAreStale = false;
};

}  // namespace karvex::simulation
