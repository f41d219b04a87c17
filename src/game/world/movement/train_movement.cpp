/*
 * Drives a row of rigid bodies along the shared route's curve, each heading for a curve point of
 * its own but all at one common speed. In each fixed step a car is turned, moved on to its next
 * curve point when close enough, and pulled. The first car leads: it sets off the waypoints and
 * ends the run. A separate handler reports collisions with people to the train, which then
 * performs its collision action and halts the cars.
 */
#include "game/world/movement/train_movement.h"

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/time.h"

namespace karvex::world {
namespace {

void IgnoreEachOther(const Rigidbody& first, const Rigidbody& second) {
    for (const Ref<Collider>& a : first.GetComponentsInChildren<Collider>()) {
        for (const Ref<Collider>& b : second.GetComponentsInChildren<Collider>()) Physics::IgnoreCollision(*a, *b);
    }
}

}  // namespace

KARVEX_COMPONENT(TrainMovement);
KARVEX_COMPONENT(TrainCollisionHandler);

void TrainMovement::Describe(Fields& fields) {
    RouteMovement::Describe(fields);
    fields("_bodiesToMove", _bodiesToMove);
    fields("_collisionAction", _collisionAction);
}

// The cars' curve points are reset after the shared route has set the final wait rather than before it; nothing reads
// either in between.
void TrainMovement::GeneratePath() {
    RouteMovement::GeneratePath();
    // One entry for each car, since the step indexes both lists alike; building the path again
    // sends every car back to the first curve point.
    _currentPoints.assign(_bodiesToMove.size(), 0);
}

Vector3 TrainMovement::StartingPoint() const {
    return _bodiesToMove.empty() || !_bodiesToMove.front() ? Vector3::Zero : _bodiesToMove.front()->Position();
}

void TrainMovement::OnCollisionHappened() {
    // Without a collision action the train drives on through the hit.
    if (_collisionAction.IsEmpty()) return;
    _collisionAction.PerformAction(GetSceneObject());
    StopCars(true);
}

void TrainMovement::OnEnable() {
    // Neighbouring cars may touch or overlap on the curve, and would otherwise push each other off
    // it.
    for (const Ref<Rigidbody>& first : _bodiesToMove) {
        for (const Ref<Rigidbody>& second : _bodiesToMove) {
            if (first && second && first != second) IgnoreEachOther(*first, *second);
        }
    }
}

int TrainMovement::LeadingPoint() const {
    // With no cars the leader counts as having arrived, so enabling starts nothing.
    return _currentPoints.empty() ? LastPoint() : _currentPoints.front();
}

void TrainMovement::ReleaseBodies() {
    for (const Ref<Rigidbody>& car : _bodiesToMove) {
        car->SetKinematic(false);
    }
}

void TrainMovement::Step() {
    for (std::size_t index = 0; index < _bodiesToMove.size(); ++index) {
        const Ref<Rigidbody>& car = _bodiesToMove[index];
        // A trailing car that has run past the end of the curve, while the first still runs, is held where it is.
        const bool hasTrack = _running && _currentPoints[index] >= 0 && _currentPoints[index] <= LastPoint();
        // Cars without track are still pulled, by zero, which takes away their horizontal speed in
        // every step.
        Pull(*car, hasTrack ? Drive(index, car->GetTransform()) : Vector3::Zero);
    }
}

Vector3 TrainMovement::Drive(std::size_t index, Transform& car) {
    const float step = Time::FixedDeltaTime();
    // Taken before the waypoints are passed, so a speed changed below reaches the first car one
    // step later, but the cars behind it in this same step.
    const Vector3 velocity = (_splinePoints[_currentPoints[index]] - car.Position()).Normalized() * _currentSpeed;
    // Standing still, a car still rights itself about its own heading.
    Vector3 look = car.Forward();
    if (!Vector3::Approximately(velocity.WithY(0), Vector3::Zero))
        look = Vector3::Cross(velocity.WithY(0), Vector3::Up);
    // The car's forward axis lies across its travel: moving along +z, it is turned to face -x.
    car.SetRotation(Quaternion::Lerp(car.Rotation(), Quaternion::LookRotation(look), _rotationSpeed * step));

    const Vector3 target = car.Position() + velocity * step;
    if (index == 0) {
        PassWaypoints(target);
    } else {
        // A trailing car within reach of the waiting point also sets the common speed to 0, and so
        // holds the whole train.
        HoldAtWaitingPoint(target);
    }
    CheckEnding(index, target);
    return velocity * step;
}

void TrainMovement::CheckEnding(std::size_t index, Vector3 targetPosition) {
    if (!IsWithinReach(_splinePoints[_currentPoints[index]], targetPosition)) return;
    // At most one curve point is passed in a step. With a last point of 9, going forward from it
    // gives 10, which is off the curve.
    _currentPoints[index] += _forward ? 1 : -1;
    const bool onCurve = _currentPoints[index] >= 0 && _currentPoints[index] <= LastPoint();
    // A trailing car that leaves the curve only loses its track; the run lasts until the first car
    // leaves it.
    if (onCurve || index != 0) return;
    _onEndPath.PerformAction(GetSceneObject());
    _running = false;
    StopCars(false);
}

void TrainMovement::StopCars(bool sleep) const {
    for (const Ref<Rigidbody>& car : _bodiesToMove) {
        car->SetVelocity(Vector3::Zero);
        if (sleep) car->Sleep();
    }
}

void TrainCollisionHandler::Describe(Fields& fields) {
    // Required, because a collision uses the train without checking for it.
    fields.Required("_train", _train);
}

void TrainCollisionHandler::OnCollisionEnter(const Collision& collision) {
    const Ref<SceneObject> person = &collision.GetSceneObject();
    if (!person->CompareTag("Person")) return;
    // The person falls below whether or not the train has an action for the hit.
    _train->OnCollisionHappened();
    if (const Ref<Animator> animator = person->GetComponentInChildren<Animator>()) animator->SetTrigger("KillBody");
    // Put to sleep, a body also loses its velocity.
    if (collision.rigidbody) collision.rigidbody->Sleep();
}

}  // namespace karvex::world
