#include "game/world/movement/follow_path.h"

#include "engine/math/scalar.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/time.h"

namespace karvex::world {

KARVEX_COMPONENT(FollowPath);

void FollowPath::Describe(Fields& fields) {
    RouteMovement::Describe(fields);
    fields.Method("Stop", &FollowPath::Stop);
}

// The path is built from where the body stands when it first becomes active, not at its first start as a train's.
void FollowPath::OnCreate() {
    RouteMovement::OnCreate();
    PrecalculatePath();
}

// The curve is built by the route shared with the train first, so the start, the guide point and the look direction
// are set after it rather than before: nothing reads them in between, and they take the same values.
void FollowPath::GeneratePath() {
    RouteMovement::GeneratePath();
    _targetPosition = _startPosition = StartingPoint();
    _lookDirection = GetTransform().Forward();
    _currentPoint = 0;
    // A new path starts forwards: one rebuilt on its way back would end, and run its end actions, at once.
    _forward = true;
}

void FollowPath::Stop() {
    Body().SetVelocity(Vector3::Zero);
}

void FollowPath::ReleaseBodies() {
    Body().SetKinematic(false);
}

void FollowPath::Step() {
    if (_running) {
        MoveGuide();
        PassWaypoints(_targetPosition);
        CheckEnding();
    }
    Body().SetAngularVelocity(Vector3::Zero);
    Pull(Body(), _targetPosition - GetTransform().Position());
}

void FollowPath::MoveGuide() {
    const float speed = IsReactingToDamage() ? 0 : _currentSpeed;
    const Vector3 velocity = (_splinePoints[_currentPoint] - _targetPosition).Normalized() * speed;
    // The guide stops on the point rather than passing it: at more than five times the path speed a step is longer
    // than twice the reach, and a guide that overshot would swing about the point without ever reaching it.
    _targetPosition =
        Vector3::MoveTowards(_targetPosition, _splinePoints[_currentPoint], speed * Time::FixedDeltaTime());
    if (!Vector3::Approximately(velocity.WithY(0), Vector3::Zero)) _lookDirection = velocity.WithY(0);
    TurnTowards(Quaternion::LookRotation(_lookDirection), _rotationSpeed);
}

void FollowPath::CheckEnding() {
    if (!IsWithinReach(_targetPosition, _splinePoints[_currentPoint])) return;
    const int next = _currentPoint + (_forward ? 1 : -1);
    _currentPoint = Clamp(next, 0, LastPoint());
    if (next == _currentPoint) return;

    _onEndPath.PerformAction(GetSceneObject());
    switch (_playMode) {
        case PlayMode::PingPong: _forward = !_forward; break;
        case PlayMode::Loop:
            // The guide goes too: left at the far end it would hurl the body back there.
            Body().SetPosition(_startPosition);
            _targetPosition = _startPosition;
            _currentPoint = 0;
            break;
        case PlayMode::Once:
            _running = false;
            Stop();
            break;
    }
}

}  // namespace karvex::world
