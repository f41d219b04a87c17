#pragma once

#include <vector>

#include "base/signal.h"
#include "game/world/movement/runner.h"

namespace karvex {
class Animator;
}

namespace karvex::world {

class RunawayPoint;

/// Runs from runaway point to runaway point round whatever is in the way, and escapes at the last one.
/// Its frame (the waiting start, the path requests, the stuck timer, the injuries and the alarm) is shared with the
/// approach behaviours, so it lives in Runner and PathRunner, under the field names the scenes use.
/// Neither flee draws its goal: the engine's debug lines are drawn in the game itself, where players would see them,
/// and there is no scene editor to show a selected person's goal in.
class FleeAuto : public PathRunner {
public:
    Signal<> Stopped;

    void Describe(Fields& fields) override;
    void Stop() override;

    /// Where the chain starts; the closest point when empty.
    const Ref<RunawayPoint>& FixedTarget() const { return _fixedRunawayPoint; }
    void SetFixedTarget(const Ref<RunawayPoint>& point) { _fixedRunawayPoint = point; }

private:
    bool SetNewWaypoint() override;
    void BeginWait() override { Hesitate(); }
    void OnPathEnd() override;
    void Face() override;

    bool RunTo(const Ref<RunawayPoint>& point);
    /// The mission's runaway point whose rim is nearest.
    Ref<RunawayPoint> GetClosestPoint() const;
    /// Whether the chain goes on past the point reached, the way it is followed.
    bool CheckPathEnd() const;

    bool _reversePath = false;
    bool _forceForwardFacing = false;
    Ref<RunawayPoint> _fixedRunawayPoint;
    Ref<RunawayPoint> _currentRunawayPoint;
};

/// Runs from runaway point to runaway point in straight lines.
/// In a mission without runaway points it starts running with nowhere to go, and stands.
class Flee : public Movement {
public:
    void Describe(Fields& fields) override;

    void Enable() override;
    void Disable() override { _running = false; }
    void DamageHit() override;
    /// It will never start again.
    void DisableFlee() { _disabled = true; }

private:
    void OnFixedUpdate() override;

    Routine DelayedEnable(float waitTime);
    void StartRunning();
    /// Skips the points that it has already passed in the chain's direction.
    Ref<RunawayPoint> GetClosestPoint() const;
    void RunTo(const Ref<RunawayPoint>& point);

    float _runSpeed = 4;
    float _runAcceleration = 3;
    float _waypointThreshold = 2;
    Action _onEscaped;
    float _rotationSpeed = 5;
    float _injurySpeedMultiplier = 0.6F;
    float _waitTime = 0;

    /// The mission's runaway points, taken as the run starts.
    std::vector<Ref<RunawayPoint>> _runawayPoints;
    bool _running = false;
    Ref<RunawayPoint> _current;
    Vector3 _targetPosition;
    float _currentInjuryMultiplier = 1;
    /// The first animator below the object, found at each enabling: it carries the looking-around flag.
    Ref<Animator> _animator;
    bool _disabled = false;
};

}  // namespace karvex::world
