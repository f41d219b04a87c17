/*
 * Turns Bullet's contacts and the overlaps of triggers into enter, stay and exit messages. Collect
 * moves the last step's touches aside and gathers the new ones into a list sorted by key without
 * repeats. Report then searches each list for the touches of the other and tells both sides of
 * every difference. The two belong together once per step: a second Report without a new Collect
 * would tell the same enters and exits again.
 */
#include "engine/physics/simulation/contact_tracker.h"

#include <algorithm>
#include <optional>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/simulation/body.h"
#include "engine/physics/simulation/world.h"
#include "engine/scene/scene_object.h"

namespace karvex::simulation {
namespace {

/// Resting bodies hover by a hair, which must not read as leaving and touching again.
constexpr btScalar TouchDistance = 0.01;

// A collider without a body counts as standing still.
Vector3 VelocityBeforeStep(const PlacedCollider& collider) {
    const Body* body = collider.Owner() ? Body::Of(*collider.Owner()) : nullptr;
    return body ? body->VelocityBeforeStep() : Vector3::Zero;
}

// Without a body there is nothing to wake, so only a body that is awake makes this false.
bool IsAtRest(const PlacedCollider& collider) {
    return !collider.Owner() || collider.Owner()->IsSleeping();
}

/// The collider of that id, found first among the two whose objects the manifold joins (mostly one of them is it),
/// so that a step's contacts look up only the parts of bodies that have several.
const PlacedCollider* FindCollider(World& world, int id, const PlacedCollider* first, const PlacedCollider* second) {
    if (first && first->Id() == id) return first;
    if (second && second->Id() == id) return second;
    return world.FindCollider(id);
}

ContactMessage MessageOf(ContactTracker::Stage stage, bool isTrigger) {
    switch (stage) {
        case ContactTracker::Stage::Enter:
            return isTrigger ? ContactMessage::TriggerEnter : ContactMessage::CollisionEnter;
        case ContactTracker::Stage::Stay:
            return isTrigger ? ContactMessage::TriggerStay : ContactMessage::CollisionStay;
        case ContactTracker::Stage::Exit: break;
    }
    return isTrigger ? ContactMessage::TriggerExit : ContactMessage::CollisionExit;
}

}  // namespace

void ContactTracker::Collect(World& world) {
    // Swapping keeps the memory of both lists in use from step to step.
    std::swap(_touches, _earlierTouches);
    _touches.clear();
    CollectCollisions(world);
    CollectOverlaps(world);
    // The library keeps its contacts mostly in the order they began, often that of the ids already.
    if (!std::ranges::is_sorted(_touches, {}, &Touch::Key)) std::ranges::stable_sort(_touches, {}, &Touch::Key);
    // The stable sort leaves equal keys in the order they were collected, so the first one found
    // survives. Repeats arise, for example, when two triggers of different bodies each find the
    // other.
    const auto repeats = std::ranges::unique(_touches, {}, &Touch::Key);
    _touches.erase(repeats.begin(), repeats.end());
}

void ContactTracker::CollectCollisions(World& world) {
    for (int index = 0; index < world.Rules().getNumManifolds(); ++index) {
        const btPersistentManifold& manifold = *world.Rules().getManifoldByIndexInternal(index);
        const PlacedCollider* one = nullptr;
        const PlacedCollider* other = nullptr;
        for (int contact = 0; contact < manifold.getNumContacts(); ++contact) {
            const btManifoldPoint& point = manifold.getContactPoint(contact);
            // Bullet also keeps points that are merely close. A gap of 0.02 without impulse is
            // passed over, while the same gap counts if the solver pushed there.
            if (point.getDistance() > TouchDistance && point.getAppliedImpulse() <= 0) continue;
            // Looked up only once a point counts, which spares manifolds that have none.
            if (!one && !other) {
                one = ContactRules::ColliderOf(*manifold.getBody0());
                other = ContactRules::ColliderOf(*manifold.getBody1());
            }
            const PlacedCollider* first = FindCollider(world, point.m_index0, one, other);
            const PlacedCollider* second = FindCollider(world, point.m_index1, one, other);
            if (!first || !second) continue;
            Add(*first, *second, false, FromBullet(point.getPositionWorldOnB()), FromBullet(point.m_normalWorldOnB));
            // The first point that counts speaks for the whole manifold.
            break;
        }
    }
}

void ContactTracker::CollectOverlaps(World& world) {
    if (_triggers.empty()) return;
    // Must come before the loop: a refresh can add or remove triggers, which would upset the
    // iteration over that list, and the bounds read below have to follow the latest transforms.
    world.RefreshColliders();
    for (PlacedCollider* trigger : _triggers) {
        const LayerMask layers = world.Rules().LayersTouchedBy(trigger->Layer());
        for (PlacedCollider* other : world.Colliders().Within(trigger->WorldBounds(), layers)) {
            // Two colliders without a body both have a null owner and so count as the same body: a
            // trigger without a body notices only colliders that have one.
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
    // The lower id goes first, so a pair has the same key whichever side was found first. Ids 7
    // and 3 come back in as 3 and 7, with the normal turned round to match.
    if (first.Id() > second.Id()) return Add(second, first, isTrigger, point, -normal);
    // A trigger touch is not marked asleep, so its stay messages go on while the bodies sleep.
    _touches.push_back({first.Id(), second.Id(), isTrigger, !isTrigger && IsAtRest(first) && IsAtRest(second),
                        &first.GetCollider(), &second.GetCollider(), first.Owner(), second.Owner(), point, normal,
                        VelocityBeforeStep(second) - VelocityBeforeStep(first)});
}

void ContactTracker::Report() {
    // The binary search relies on both lists being sorted by key, as Collect leaves them.
    const auto isAmong = [](const std::vector<Touch>& touches, const Touch& touch) {
        return std::ranges::binary_search(touches, touch.Key(), {}, &Touch::Key);
    };
    // Exits are told before enters and stays. They come from the earlier list, so their point and
    // velocity are those of the last step in which the two touched.
    for (const Touch& touch : _earlierTouches) {
        if (!isAmong(_touches, touch)) Tell(touch, Stage::Exit);
    }
    for (const Touch& touch : _touches) {
        if (!isAmong(_earlierTouches, touch)) {
            // A collision between two sides at rest stays silent until one wakes, but it remains
            // in the list, so no exit is told.
            Tell(touch, Stage::Enter);
        } else if (!touch.isAsleep) {
            Tell(touch, Stage::Stay);
        }
    }
}

void ContactTracker::Tell(const Touch& touch, Stage stage) {
    TellSide(
        touch.first, touch.firstBody,
        [&] { return Collision{touch.second, touch.secondBody, touch.point, touch.normal, touch.relativeVelocity}; },
        touch.isTrigger, stage);
    // The second side sees the same touch mirrored, hence the negated normal and velocity.
    TellSide(
        touch.second, touch.secondBody,
        [&] { return Collision{touch.first, touch.firstBody, touch.point, -touch.normal, -touch.relativeVelocity}; },
        touch.isTrigger, stage);
}

void ContactTracker::TellSide(const Ref<Collider>& collider, const Ref<Rigidbody>& body,
                              FunctionRef<Collision()> otherSide, bool isTrigger, Stage stage) {
    // Made once a component may hear it: most objects have no use for most messages.
    std::optional<Collision> other;
    const auto tell = [&](Component& component) {
        // Built for the first listener and then shared by the collider's object and the body's.
        if (!other) other = otherSide();
        // Once the other collider is gone there is nothing to hand over, so the listener is passed
        // by.
        if (!other->collider) return;
        switch (stage) {
            case Stage::Enter:
                return isTrigger ? component.OnTriggerEnter(*other->collider) : component.OnCollisionEnter(*other);
            case Stage::Stay:
                return isTrigger ? component.OnTriggerStay(*other->collider) : component.OnCollisionStay(*other);
            case Stage::Exit:
                return isTrigger ? component.OnTriggerExit(*other->collider) : component.OnCollisionExit(*other);
        }
    };
    const ContactMessage message = MessageOf(stage, isTrigger);
    const auto tellObject = [&](SceneObject& object) {
        if (object.ActiveInHierarchy()) object.ForEachContactListener(message, std::ref(tell));
    };

    if (!collider) return;
    SceneObject& own = collider->GetSceneObject();
    tellObject(own);
    // The body is checked only after the collider's own listeners have run, since they may have
    // destroyed it. When both sit on one object, that object hears the message once.
    if (body && &body->GetSceneObject() != &own) tellObject(body->GetSceneObject());
}

}  // namespace karvex::simulation
