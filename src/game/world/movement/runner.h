#pragma once

#include "engine/navigation/navigation.h"
#include "game/world/actions/action.h"
#include "game/world/movement/movement.h"

namespace karvex {
class Animator;
}

namespace karvex::world {

/// What becomes of a person who gets where it was going. The scenes set it as `_OnEscaped`, `_deactivateOnEscaped` and
/// `_destroyOnEscaped` of a flee, or as the arrival fields of an approach.
struct Arrival {
    /// Answers whether the object is still there to be stopped.
    bool Happen(SceneObject& object);

    Action actions;
    bool deactivate = true;
    bool destroy = false;
};

/// The frame of the movements that run somewhere: a speed drawn at each start, a hesitation, injuries and the alarm.
class Runner : public Movement {
public:
    void Describe(Fields& fields) override;

    void Enable() override;
    void Disable() override { _running = false; }
    void DamageHit() override;
    virtual void SetSpeed(float speed);
    /// The range from which each run draws its speed.
    void SetRunSpeed(Range speed) { _runSpeed = speed; }
    virtual void Stop();
    bool IsRunning() const { return _running; }

protected:
    /// Chooses the goal as the run begins. Answers false when there is none.
    virtual bool SetNewWaypoint() = 0;
    /// One fixed step of the run.
    virtual void Run() = 0;
    virtual void BeginWait() { LookAround(true); }
    /// Whether there is somewhere to run, asked before the crowd hears the run begin: an approach whose target has gone
    /// does not run, and must not set the crowd shouting as if it did.
    virtual bool HasGoal() { return true; }

    void DescribeInjury(Fields& fields);
    void DescribeArrival(Fields& fields);
    /// Draws a speed and starts, after the wait if there is one.
    void Launch();
    void RaiseAlarm();
    /// Steers along a direction of length 1, and answers the speed it wants.
    float RunAlong(Vector3 direction);
    void Arrive();
    /// Sets the looking-around flag of the animator found at the last enabling.
    void LookAround(bool lookingAround) const;

    float _runAcceleration = 3;
    float _waypointThreshold = 0.5F;
    float _rotationSpeed = 5;
    float _injurySpeedMultiplier = 0.6F;
    /// A target that runs this fast becomes more aware.
    float _cautionSpeedThreshold = 3;
    /// Off for a run after a missed shot, which neither raises a target's awareness nor sets the crowd shouting.
    bool _isAlarming = true;
    Arrival _arrival;
    bool _running = false;

    /// Other movements off, the alarm, and the run towards `SetNewWaypoint`'s goal.
    void StartRunning();

    Range _runSpeed{3, 5};
    float _waitTime = 0;
    float _currentRunSpeed = 0;
    bool _delaying = false;
    /// The first animator below the object, found at each enabling.
    Ref<Animator> _animator;

private:
    void OnFixedUpdate() override;

    Routine DelayedEnable(float waitTime);

    float _currentInjuryMultiplier = 1;
    bool _cautionThrowed = false;
};

/// A runner that finds its way over the navigation mesh, and asks again when its goal moves or it is stuck.
class PathRunner : public Runner {
public:
    void Describe(Fields& fields) override;

protected:
    void Run() override;

    virtual void OnPathEnd() { Arrive(); }
    virtual bool GetPath();
    /// Moves the goal after a failed request; `tries` begins at 0.
    virtual void WidenSearch(int& tries);
    virtual void CheckAndRecalculatePath();
    virtual void Face() { FaceVelocity(_rotationSpeed); }
    /// One fixed step while the path to a new goal is awaited: it slows to a stand, turning with its motion.
    virtual void AwaitPath();

    /// Whether a path has come since the goal last changed.
    bool HasPath() const { return _currentPoint != AwaitingPath; }
    /// Stands until there is a path to the new goal.
    void HeadFor(Vector3 goal);
    void RequestPath();

    float _lockedSpeedThreshold = 0.5F;
    float _recalculateTime = 0.5F;
    float _timer = 0;
    Vector3 _target;
    /// The corner being approached.
    Vector3 _targetPosition;

private:
    static constexpr int AwaitingPath = -1;

    Routine TryGetPath();

    Vector3 _destination;
    NavPath _path;
    int _currentPoint = AwaitingPath;
    RoutineHandle _request;
};

}  // namespace karvex::world
