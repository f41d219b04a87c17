#pragma once

#include "engine/navigation/navigation.h"
#include "game/world/movement/movement.h"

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

    /// On the ground: kept as a world direction with no height rather than as a pair of x and z.
    Vector3 _moveDirection;
    bool _enabled = false;
    RoutineHandle _changes;
};

/// Strolls along the network of linked waypoints, with a new pace for each leg and pauses in between.
/// A pause under way is told by its routine's handle rather than by a flag of its own, and the animator is not kept:
/// looking around goes to the first animator below the object when a delayed start begins.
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

    bool _running = false;
    RoutineHandle _pause;
    Ref<LinkedWaypoint> _currentWaypoint;
    /// The point on the current waypoint's ring that the path leads to.
    Vector3 _currentWaypointPosition;
    /// Where the waypoint stood when the path was found.
    Vector3 _destination;
    NavPath _path;
    int _currentPoint = NoCorner;
    /// The corner walked to.
    Vector3 _targetPosition;
    bool _recalculatePath = false;
    float _timer = 0;
    float _currentWalkSpeed = 0;
    float _currentInjuryMultiplier = 1;
    Vector3 _targetVelocity;
};

}  // namespace karvex::world
