#pragma once

#include <optional>
#include <vector>

#include "base/enum.h"
#include "game/world/actions/action.h"
#include "game/world/movement/movement.h"

namespace karvex {
class Rigidbody;
}

namespace karvex::world {

/// The frame of the movements that follow a smooth curve through waypoints, which change the speed, wait and act.
class RouteMovement : public Movement {
public:
    KARVEX_ENUM(PlayMode, Once, Loop, PingPong);

    struct Waypoint {
        void Describe(Fields& fields);

        /// In world space. The first waypoint's is replaced by where the movement starts.
        Vector3 Point;
        float SpeedMultiplier = 1;
        float WaitTime = 0;
        /// Saved as "_OnArrive"; a member keeps a leading underscore only when it is private.
        Action OnArrive;
    };

    void Describe(Fields& fields) override;

    void Enable() override;
    void Disable() override { _running = _enabled = false; }
    float MoveSpeed() const { return _moveSpeed; }
    void SetSpeed(float speed) { _moveSpeed = speed; }
    std::vector<Waypoint>& Waypoints() { return _waypoints; }
    virtual void GeneratePath();

protected:
    virtual Vector3 StartingPoint() const = 0;
    /// The index of the curve point that its leader is heading for.
    virtual int LeadingPoint() const = 0;
    virtual void ReleaseBodies() = 0;
    virtual void Step() = 0;

    /// Builds the path ahead of the first enabling, once, when designers asked for that.
    void PrecalculatePath();
    bool IsWithinReach(Vector3 a, Vector3 b) const;
    int LastPoint() const { return static_cast<int>(_splinePoints.size()) - 1; }
    /// Lets the waypoints round the leader act, and sets the speed by them.
    void PassWaypoints(Vector3 leader);
    void HoldAtWaitingPoint(Vector3 position);
    void Pull(Rigidbody& body, Vector3 offset) const;

    float _rotationSpeed = 5;
    PlayMode _playMode = PlayMode::Once;
    Action _onEndPath;
    std::vector<Vector3> _splinePoints;
    float _currentSpeed = 0;
    bool _running = false;

private:
    void OnStart() override;
    void OnFixedUpdate() override;

    float _moveSpeed = 1;
    /// How far round the waypoint waited at a scene editor would mark; the game has no editor, and draws nothing.
    float _effectRange = 0.5F;
    float _acceleration = 2;
    bool _precalculatePath = true;
    bool _uniformPath = false;
    std::vector<Waypoint> _waypoints;

    bool _hasPath = false;
    bool _enabled = false;
    float _timer = 0;
    /// The waypoint waited at.
    std::optional<std::size_t> _waitingPoint;
    /// Waited at, and not yet left: a waypoint that shares its reach would otherwise start the wait again for ever.
    std::optional<std::size_t> _waitedPoint;
    /// The last one reached, whose speed holds.
    std::optional<std::size_t> _effectWaypoint;
    bool _waiting = false;
};

}  // namespace karvex::world
