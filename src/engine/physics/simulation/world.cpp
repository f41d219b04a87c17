/*
 * Four frame hooks drive one shared simulation: each fixed update begins with the bodies at their
 * true poses, the physics phase steps them, the contacts phase reports what that step collected,
 * and each update shows the bodies part of the way along their last motion. Before a step or a
 * sweep, CatchUp takes in what changed in the scene. Bodies, links and colliders are kept as plain
 * pointers, so whoever adds one must take it out again before it goes.
 */
#include "engine/physics/simulation/world.h"

#include <algorithm>
#include <utility>

#include "engine/content/resources.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_assets.h"
#include "engine/physics/simulation/body.h"
#include "engine/physics/simulation/link.h"
#include "engine/scene/engine.h"
#include "engine/scene/global.h"
#include "engine/scene/time.h"

namespace karvex::simulation {
namespace {

// The hooks ask Exists first, so they do nothing while there is no world.
Global<std::shared_ptr<World>> current{[] { return std::make_shared<World>(); }};

constexpr int BeforeScripts = -100;

void BeginFixedStep() {
    if (current.Exists()) World::Current().BeginStep();
}

void Simulate() {
    if (current.Exists()) World::Current().Step(Time::FixedDeltaTime());
}

void ReportContacts() {
    if (current.Exists()) World::Current().Contacts().Report();
}

void InterpolateBodies() {
    // With a fixed step of 0.02 s, an update 0.005 s after the last fixed time shows the bodies at
    // 0.25 of their motion.
    if (current.Exists()) World::Current().ShowBodies((Time::Now() - Time::FixedTime()) / Time::FixedDeltaTime());
}

struct OverlapProbe : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet also reports points a small gap apart, with a positive distance; those do not
        // count as overlap.
        overlaps |= point.getDistance() <= 0;
        return 0;
    }

    bool overlaps = false;
};

struct SweepProbe : btCollisionWorld::ClosestConvexResultCallback {
    SweepProbe(const ContactRules& contactRules, const PlacedCollider& collider, const btVector3& from,
               const btVector3& to)
        : ClosestConvexResultCallback(from, to), rules(contactRules), swept(collider) {}

    // Replaces Bullet's group and mask test: objects without a collider, the swept collider itself
    // and pairs that the rules keep apart are passed through.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PlacedCollider* other = ContactRules::ColliderOf(*static_cast<btCollisionObject*>(proxy->m_clientObject));
        return other && other != &swept && rules.Touch(swept, *other);
    }

    const ContactRules& rules;
    const PlacedCollider& swept;
};

struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        // Without its force argument, activate leaves static and kinematic objects as they are.
        if (proxy != source) static_cast<btCollisionObject*>(proxy->m_clientObject)->activate();
        return true;
    }

    const btBroadphaseProxy* source = nullptr;
};

}  // namespace

KARVEX_FRAME_HOOK(phase::FixedUpdate, BeginFixedStep, BeforeScripts);
KARVEX_FRAME_HOOK(phase::Physics, Simulate);
KARVEX_FRAME_HOOK(phase::Contacts, ReportContacts);
KARVEX_FRAME_HOOK(phase::Update, InterpolateBodies, BeforeScripts);

World::World() {
    // Bullet then recomputes the boxes of active objects only, so whatever moves a static object
    // must update its box too.
    _dynamics.setForceUpdateAllAabbs(false);

    const PhysicsSettings defaults;
    const Ref<PhysicsSettings> shipped = Resources::Load<PhysicsSettings>();
    const PhysicsSettings& settings = shipped ? *shipped : defaults;
    _gravity = settings.gravity;
    _rules.SetQueryOnlyLayers(settings.queryOnlyLayers);
    for (const PhysicsSettings::LayerPair& pair : settings.ignoredPairs)
        _rules.IgnoreLayers(pair.layers, pair.ignore, true);
}

const std::shared_ptr<World>& World::Shared() {
    return *current;
}

void World::SetGravity(Vector3 gravity) {
    _gravity = gravity;
    for (Body* body : _bodies) body->ApplySettings();
}

int World::Register(PlacedCollider& collider) {
    // Ids start at 1 and count up, so a late lookup by the id of an unregistered collider finds
    // null, not a newer collider.
    _collidersById[++_lastColliderId] = &collider;
    return _lastColliderId;
}

PlacedCollider* World::FindCollider(int id) const {
    const auto found = _collidersById.find(id);
    return found == _collidersById.end() ? nullptr : found->second;
}

// A body without parts gets mask 0, which pairs it with nothing though it still moves. Inserting
// after equal depths keeps parents first: a body of depth 1 joins depths 0, 1, 1, 2 at index 3.
void World::AddBody(Body& body) {
    _dynamics.addRigidBody(&body.Bullet(), btBroadphaseProxy::DefaultFilter,
                           body.HasParts() ? btBroadphaseProxy::AllFilter : 0);
    _bodies.insert(std::ranges::upper_bound(_bodies, body.Depth(), {}, &Body::Depth), &body);
    InvalidateLinks();
}

void World::RemoveBody(Body& body) {
    _dynamics.removeRigidBody(&body.Bullet());
    std::erase(_bodies, &body);
}

// Searches with the object's broadphase box, so call it while the object is still in the world.
void World::WakeBodiesAround(const btCollisionObject& object) {
    Waker waker;
    waker.source = object.getBroadphaseHandle();
    _broadphase.aabbTest(waker.source->m_aabbMin, waker.source->m_aabbMax, waker);
}

void World::AddLink(Link& link) {
    _links.push_back(&link);
    InvalidateLinks();
}

bool World::Overlap(btCollisionObject& first, btCollisionObject& second) {
    OverlapProbe probe;
    _dynamics.contactPairTest(&first, &second, probe);
    return probe.overlaps;
}

std::vector<Ref<Collider>> World::OverlapSphere(Vector3 center, float radius, LayerMask mask) {
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBullet(Pose{center, {}}));

    std::vector<Ref<Collider>> found;
    // The search area is a box, so a candidate near its corner may miss the sphere; Overlap
    // decides.
    for (PlacedCollider* candidate : _colliders.Within({center, Vector3::One * radius}, mask)) {
        if (Overlap(probe, candidate->Object())) found.emplace_back(&candidate->GetCollider());
    }
    return found;
}

std::optional<RaycastHit> World::Sweep(PlacedCollider& collider, Vector3 motion) {
    collider.Refresh();
    CatchUp();
    // The cast to btConvexShape below is unchecked, so other shapes must be turned away here.
    if (!collider.IsValid() || !collider.GetShape().bullet->isConvex() || !IsFinite(motion)) return std::nullopt;

    const btTransform from = collider.Object().getWorldTransform();
    const btTransform to(from.getBasis(), from.getOrigin() + ToBullet(motion));
    SweepProbe probe(_rules, collider, from.getOrigin(), to.getOrigin());
    _dynamics.convexSweepTest(static_cast<const btConvexShape*>(collider.GetShape().bullet.get()), from, to, probe);
    if (!probe.hasHit()) return std::nullopt;

    const PlacedCollider& other = *ContactRules::ColliderOf(*probe.m_hitCollisionObject);
    return RaycastHit{&other.GetCollider(), other.Owner(), FromBullet(probe.m_hitPointWorld),
                      FromBullet(probe.m_hitNormalWorld),
                      static_cast<float>(probe.m_closestHitFraction) * motion.Length()};
}

// The order matters: bodies are rebuilt from refreshed colliders, and links attach to rebuilt
// bodies. Queue and flag are emptied before use, so a request made meanwhile waits for the next
// call.
void World::CatchUp() {
    RefreshColliders();
    for (Body* body : std::exchange(_rebuilds, {})) body->Rebuild();
    for (Body* body : _bodies) body->AdoptTransform();
    if (std::exchange(_linksAreStale, false)) {
        for (Link* link : _links) link->AttachIfPossible();
    }
}

void World::BeginStep() {
    ShowBodies(1);
    for (Body* body : _bodies) body->RememberPose();
}

void World::Step(float seconds) {
    CatchUp();
    for (Body* body : _bodies) body->BeforeStep();
    // Zero substeps makes Bullet advance once by exactly this time, without its own clock.
    _dynamics.stepSimulation(seconds, 0);
    for (Body* body : _bodies) body->AfterStep();
    for (Body* body : _bodies) body->Show(1);
    _contacts.Collect(*this);
}

void World::ShowBodies(float progress) {
    // Scene moves are taken in for all bodies before Show writes over any transform.
    for (Body* body : _bodies) body->AdoptTransform();
    for (Body* body : _bodies) body->Show(progress);
}

}  // namespace karvex::simulation
