#pragma once

#include "engine/navigation/navigation.h"
#include "game/world/movement/movement.h"

namespace karvex {
class Animator;
}

namespace karvex::world {

class LinkedWaypoint;
class Volume;

/// Drifts about in random directions, now and then standing still, inside a volume if it is given one.
class Wander : public Movement {
public:
    void Describe(Fields& fields) override;

    void Enable() override;
    void Disable() override;

private:
    void OnFixedUpdate() override;
    /// The routine that changes direction; not named `Movement`, which would hide the base class it derives from.
    Routine ChangeDirections();

    float _moveSpeed = 1.5F;
    float _acceleration = 4;
    float _changeMinTime = 1;
    float _changeMaxTime = 5;
    float _stopChance = 0.5F;
    float _rotationSpeed = 5;
    Ref<Volume> _moveSpace;

    /// On the ground: x is the world's x and y the world's z. Zero stands still.
    Vector2 _moveDirection;
    bool _enabled = false;
    RoutineHandle _changes;
};

/// Strolls along the network of linked waypoints, with a new pace for each leg and pauses in between.
class WanderWaypoint : public Movement {
public:
    void Describe(Fields& fields) override;

    void Enable() override;
    void Disable() override;
    void DamageHit() override;
    Routine DelayedEnable(float waitTime);

private:
    static constexpr int NoCorner = -1;

    void OnFixedUpdate() override;

    void StartRunning();
    Ref<LinkedWaypoint> GetClosestPoint() const;
    /// From the mission's seeded generator when a generated mission is played, else from the engine's.
    static float RandomRange(float min, float max);
    Ref<LinkedWaypoint> NextWaypoint() const;
    void ChooseNextWaypoint();
    void Pause();
    Routine Waiting();
    bool FindPath();
    void CheckAndRecalculatePath();
    void WalkToCorner();
    void OnArrived();

    Range _walkSpeed{1, 2};
    float _walkAcceleration = 2;
    float _waypointThreshold = 0.5F;
    float _rotationSpeed = 5;
    float _injurySpeedMultiplier = 0.6F;
    bool _startWaiting = false;
    float _waitChance = 0;
    Range _waitInterval{1, 4};
    float _maxWaypointDistance = 10;
    float _lockedSpeedThreshold = 0.5F;
    float _recalculateTime = 0.5F;
    bool _waypointsInViewOnly = false;
    bool _usePlayerSpotWaypointVisibility = false;

    float _timer = 0;
    bool _running = false;
    /// Where the waypoint stood when the path was found.
    Vector3 _destination;
    Ref<LinkedWaypoint> _currentWaypoint;
    /// The point on the current waypoint's ring that the path leads to.
    Vector3 _currentWaypointPosition;
    int _currentPoint = NoCorner;
    NavPath _path;
    /// The corner walked to.
    Vector3 _targetPosition;
    float _currentInjuryMultiplier = 1;
    /// The first animator below the object, found at each enabling.
    Ref<Animator> _animator;
    bool _recalculatePath = false;
    bool _waiting = false;
    Vector3 _targetVelocity;
    float _currentWalkSpeed = 0;
    /// The pause's routine, kept so that a walker stopped during a pause can end it.
    RoutineHandle _pause;
};

}  // namespace karvex::world
