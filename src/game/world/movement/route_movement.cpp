/*
 * Builds a curve through the waypoints and keeps the one speed at which a derived movement follows
 * it. Enabling makes sure of a path, refuses a route with nothing left to run, and then releases
 * the bodies. From then on each fixed step calls the derived step, which reports its leader's
 * position back so that waypoints can act, start a wait or change the speed.
 */
#include "game/world/movement/route_movement.h"

#include <utility>

#include "engine/physics/rigidbody.h"
#include "engine/scene/time.h"
#include "game/world/movement/spline_utils.h"

namespace karvex::world {
namespace {

/// A point counts as reached when it is less than this many seconds away.
constexpr float ReachSeconds = 0.1F;
constexpr float FinalWaitSeconds = 10;

}  // namespace

void RouteMovement::Waypoint::Describe(Fields& fields) {
    fields("Point", Point);
    fields("SpeedMultiplier", SpeedMultiplier);
    fields("WaitTime", WaitTime);
    fields("_OnArrive", OnArrive);
}

void RouteMovement::Describe(Fields& fields) {
    Movement::Describe(fields);
    fields("_moveSpeed", _moveSpeed);
    fields("_effectRange", _effectRange);
    fields("_acceleration", _acceleration);
    fields("_rotationSpeed", _rotationSpeed);
    fields("_playMode", _playMode);
    fields("_precalculatePath", _precalculatePath);
    fields("_uniformPath", _uniformPath);
    fields("_waypoints", _waypoints);
    fields("_onEndPath", _onEndPath);
    fields.Method("SetSpeed", &RouteMovement::SetSpeed);
    fields.Method("GeneratePath", &RouteMovement::GeneratePath);
}

void RouteMovement::OnStart() {
    PrecalculatePath();
}

void RouteMovement::PrecalculatePath() {
    if (_precalculatePath && !_hasPath) GeneratePath();
}

void RouteMovement::GeneratePath() {
    _hasPath = true;
    // A route that designers left without waypoints has nowhere to go, and no curve.
    if (_waypoints.empty()) return;
    // The curve begins where the movement stands now, so a path rebuilt at a later enabling starts
    // from the new place.
    _waypoints.front().Point = StartingPoint();

    std::vector<Vector3> controlPoints;
    for (const Waypoint& waypoint : _waypoints) controlPoints.push_back(waypoint.Point);
    const float step = core::KarvexUtils::LinearTranfer(_moveSpeed, 1, 15, 0.05F, 0.1F);
    _splinePoints = SplineUtils::GenerateSplinePoints(controlPoints, step, _uniformPath);
    _currentSpeed = _moveSpeed;
    if (_playMode == PlayMode::Once) _waypoints.back().WaitTime = FinalWaitSeconds;
}

void RouteMovement::Enable() {
    // A scene action may start it before it has first become active, when the route would otherwise be built.
    if (!_precalculatePath || !_hasPath) GeneratePath();
    // Fewer than two waypoints give no curve: the last point is then -1, and the run never starts.
    if (LeadingPoint() >= LastPoint()) return;
    _enabled = true;
    Movement::Enable();
    ReleaseBodies();
    _running = true;
}

// Steps go on after the run itself has ended, until the movement is disabled.
void RouteMovement::OnFixedUpdate() {
    if (_enabled && !_splinePoints.empty()) Step();
}

bool RouteMovement::IsWithinReach(Vector3 a, Vector3 b) const {
    // Measured by the set speed, not the current one, which is 0 during a wait and would put
    // everything out of reach. At speed 5 the reach is 0.5.
    return Vector3::Distance(a, b) < _moveSpeed * ReachSeconds;
}

void RouteMovement::PassWaypoints(Vector3 leader) {
    if (_waitedPoint && !IsWithinReach(_waypoints[*_waitedPoint].Point, leader)) _waitedPoint.reset();
    for (std::size_t index = 0; index < _waypoints.size(); ++index) {
        Waypoint& waypoint = _waypoints[index];
        // The waypoint reached last is passed over, so staying within its reach does not repeat
        // its action in every step.
        if (index == _effectWaypoint || !IsWithinReach(waypoint.Point, leader)) continue;
        if (waypoint.WaitTime > 0 && !_waiting && index != _waitedPoint) {
            _waiting = true;
            _waitingPoint = index;
            _timer = 0;
        }
        waypoint.OnArrive.PerformAction(GetSceneObject());
        _effectWaypoint = index;
    }

    if (_waiting) {
        HoldAtWaitingPoint(leader);
        _timer += Time::FixedDeltaTime();
        if (_timer > _waypoints[*_waitingPoint].WaitTime) {
            _waitedPoint = std::exchange(_waitingPoint, std::nullopt);
            _waiting = false;
        }
    } else if (_effectWaypoint) {
        // Also brings the speed back after a wait, one step after the wait has ended.
        _currentSpeed = _waypoints[*_effectWaypoint].SpeedMultiplier * _moveSpeed;
    }
}

void RouteMovement::HoldAtWaitingPoint(Vector3 position) {
    if (_waiting && IsWithinReach(_waypoints[*_waitingPoint].Point, position)) _currentSpeed = 0;
}

void RouteMovement::Pull(Rigidbody& body, Vector3 offset) const {
    // Only the horizontal velocity is replaced; the vertical one stays with physics. An offset of
    // 0.1 with acceleration 2 and a step of 0.02 gives a speed of 0.4, and a zero offset stops the
    // body.
    body.SetVelocity((offset * _acceleration * Time::FixedDeltaTime() * 100).WithY(body.Velocity().y));
}

}  // namespace karvex::world
