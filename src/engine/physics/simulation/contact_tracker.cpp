#include "engine/physics/simulation/contact_tracker.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/simulation/body.h"
#include "engine/physics/simulation/world.h"
#include "engine/scene/scene_object.h"

namespace karvex::simulation {
namespace {

/// Resting bodies hover by a hair, which must not read as leaving and touching again.
constexpr btScalar TouchDistance = 0.01;

Vector3 VelocityBeforeStep(const PlacedCollider& collider) {
    const Body* body = collider.Owner() ? Body::Of(*collider.Owner()) : nullptr;
    return body ? body->VelocityBeforeStep() : Vector3::Zero;
}

bool IsAtRest(const PlacedCollider& collider) {
    return !collider.Owner() || collider.Owner()->IsSleeping();
}

}  // namespace

void ContactTracker::Collect(World& world) {
    std::swap(_touches, _earlierTouches);
    _touches.clear();
    CollectCollisions(world);
    CollectOverlaps(world);
    // The library keeps its contacts mostly in the order they began, often that of the ids already.
    if (!std::ranges::is_sorted(_touches, {}, &Touch::Key)) std::ranges::stable_sort(_touches, {}, &Touch::Key);
    const auto repeats = std::ranges::unique(_touches, {}, &Touch::Key);
    _touches.erase(repeats.begin(), repeats.end());
}

void ContactTracker::CollectCollisions(World& world) {
    for (int index = 0; index < world.Rules().getNumManifolds(); ++index) {
        const btPersistentManifold& manifold = *world.Rules().getManifoldByIndexInternal(index);
        for (int contact = 0; contact < manifold.getNumContacts(); ++contact) {
            const btManifoldPoint& point = manifold.getContactPoint(contact);
            if (point.getDistance() > TouchDistance && point.getAppliedImpulse() <= 0) continue;
            const PlacedCollider* first = world.FindCollider(point.m_index0);
            const PlacedCollider* second = world.FindCollider(point.m_index1);
            if (!first || !second) continue;
            Add(*first, *second, false, FromBullet(point.getPositionWorldOnB()), FromBullet(point.m_normalWorldOnB));
            break;
        }
    }
}

void ContactTracker::CollectOverlaps(World& world) {
    if (_triggers.empty()) return;
    world.RefreshColliders();
    for (PlacedCollider* trigger : _triggers) {
        const LayerMask layers = world.Rules().LayersTouchedBy(trigger->Layer());
        for (PlacedCollider* other : world.Colliders().Within(trigger->WorldBounds(), layers)) {
            const bool haveDifferentBodies = trigger->Owner().Get() != other->Owner().Get();
            if (haveDifferentBodies && world.Rules().Touch(*trigger, *other) &&
                world.Overlap(trigger->Object(), other->Object())) {
                Add(*trigger, *other, true, {}, {});
            }
        }
    }
}

void ContactTracker::Add(const PlacedCollider& first, const PlacedCollider& second, bool isTrigger, Vector3 point,
                         Vector3 normal) {
    if (first.Id() > second.Id()) return Add(second, first, isTrigger, point, -normal);
    _touches.push_back({first.Id(), second.Id(), isTrigger, !isTrigger && IsAtRest(first) && IsAtRest(second),
                        &first.GetCollider(), &second.GetCollider(), first.Owner(), second.Owner(), point, normal,
                        VelocityBeforeStep(second) - VelocityBeforeStep(first)});
}

void ContactTracker::Report() {
    const auto isAmong = [](const std::vector<Touch>& touches, const Touch& touch) {
        return std::ranges::binary_search(touches, touch.Key(), {}, &Touch::Key);
    };
    for (const Touch& touch : _earlierTouches) {
        if (!isAmong(_touches, touch)) Tell(touch, Stage::Exit);
    }
    for (const Touch& touch : _touches) {
        if (!isAmong(_earlierTouches, touch)) {
            Tell(touch, Stage::Enter);
        } else if (!touch.isAsleep) {
            Tell(touch, Stage::Stay);
        }
    }
}

void ContactTracker::Tell(const Touch& touch, Stage stage) {
    TellSide(touch.first, touch.firstBody,
             {touch.second, touch.secondBody, touch.point, touch.normal, touch.relativeVelocity}, touch.isTrigger,
             stage);
    TellSide(touch.second, touch.secondBody,
             {touch.first, touch.firstBody, touch.point, -touch.normal, -touch.relativeVelocity}, touch.isTrigger,
             stage);
}

void ContactTracker::TellSide(const Ref<Collider>& collider, const Ref<Rigidbody>& body, const Collision& other,
                              bool isTrigger, Stage stage) {
    const auto tell = [&](Component& component) {
        if (!other.collider) return;
        switch (stage) {
            case Stage::Enter:
                return isTrigger ? component.OnTriggerEnter(*other.collider) : component.OnCollisionEnter(other);
            case Stage::Stay:
                return isTrigger ? component.OnTriggerStay(*other.collider) : component.OnCollisionStay(other);
            case Stage::Exit:
                return isTrigger ? component.OnTriggerExit(*other.collider) : component.OnCollisionExit(other);
        }
    };
    const auto tellObject = [&](SceneObject& object) {
        if (object.ActiveInHierarchy()) object.ForEachComponent(std::ref(tell));
    };

    if (!collider) return;
    SceneObject& own = collider->GetSceneObject();
    tellObject(own);
    if (body && &body->GetSceneObject() != &own) tellObject(body->GetSceneObject());
}

}  // namespace karvex::simulation
