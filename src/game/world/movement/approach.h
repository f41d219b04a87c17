#pragma once

#include <string>

#include "game/world/movement/runner.h"

// With no scene editor, none of these draws its goal or the corners of its path while a scene is edited.

namespace karvex::world {

/// Runs to where each of the player's missed shots ended, and looks around there.
class FollowShot : public PathRunner {
public:
    FollowShot();

    void Describe(Fields& fields) override;

    /// Only stops the other movements: a shot starts the run.
    void Enable() override { Movement::Enable(); }
    void HandleShotHit(Vector3 hitPoint);
    /// Whether it stands within `_stopDistance` of its goal. The run itself does not ask: it ends at the path's last
    /// corner.
    bool CheckPathEnd() const;

private:
    void OnCreate() override;
    void OnDisable() override;
    /// Looks around for `waitTime`, then runs to `hitPoint`. Each miss waits with its own point.
    Routine DelayedEnable(float waitTime, Vector3 hitPoint);
    void StartRunning(Vector3 destiny);
    bool SetNewWaypoint() override;
    /// Chooses a goal round the point and asks for a path to it.
    void SetNewWaypoint(Vector3 target);
    void OnPathEnd() override;

    float _stopDistance = 0.4F;
    float _randomFollowOffset = 1.5F;
    /// The miss of the run being started, for the goal the shared start asks for.
    Vector3 _shotPoint;
    /// The goal as first chosen; failed searches move `_target` away from it.
    Vector3 _finalTarget;
};

/// Runs to the reachable point that is nearest to the player.
class GoToClosestPointToPlayer : public PathRunner {
public:
    void Describe(Fields& fields) override;
    void Disable() override;

private:
    bool SetNewWaypoint() override;
    void WidenSearch(int& tries) override;
    /// Nothing is checked until its first path comes: a failed search moves the goal, and only the search asks again.
    void CheckAndRecalculatePath() override {
        if (HasPath()) PathRunner::CheckAndRecalculatePath();
    }
    /// It leaves the body alone until it has its path.
    void AwaitPath() override {}

    // Kept as a scene sets them, as on a flee; no step of this run reads them.
    bool _reversePath = false;
    bool _forceForwardFacing = false;
    bool _hasRun = false;
};

/// Runs to the guarded person of a generated mission, following as it moves. It renews its path by the clock, so a
/// designer's `_lockedSpeedThreshold` on it is passed over: the stuck test would renew the path a second time.
class GoToVip : public PathRunner {
public:
    GoToVip();

    void Describe(Fields& fields) override;
    void Disable() override;

private:
    bool SetNewWaypoint() override;
    bool GetPath() override;
    void WidenSearch(int&) override {}
    void CheckAndRecalculatePath() override;
    /// It leaves the body alone until it has its first path; a renewal keeps the path it follows.
    void AwaitPath() override {}

    // Kept as a scene sets them, as on a flee; no step of this run reads them.
    bool _reversePath = false;
    bool _forceForwardFacing = false;
};

/// Flies in a straight line to a point above the player.
class GoStraightToPlayer : public Runner {
public:
    GoStraightToPlayer();

    void Describe(Fields& fields) override;

private:
    bool SetNewWaypoint() override;
    void Run() override;

    Range _yOffset{3, 5};
    // Kept as a scene sets them, as on a flee; a straight flight has no path for them to act on.
    float _lockedSpeedThreshold = 0.5F;
    bool _reversePath = false;
    Vector3 _target;
};

/// Runs to a given object, or to one of the mission's people or destructible objects that has a tag. The aim point is
/// fixed when the run begins, so a target that is gone meanwhile still has its seeker run there and arrive, rather than
/// stop steering and coast in mid-run with its arrival never coming.
class SeekTarget : public PathRunner {
public:
    void Describe(Fields& fields) override;

    /// Once chosen it stays.
    Ref<SceneObject> GetTarget();

private:
    bool SetNewWaypoint() override;
    void BeginWait() override { Hesitate(); }
    /// The target is chosen before the crowd would shout: a seeker with nothing to seek neither runs nor alarms it.
    /// The crowd shouts only for a seeker that is a person, as for every runner; seekers are people.
    bool HasGoal() override { return static_cast<bool>(GetTarget()); }

    Ref<SceneObject> _targetForSeeking;
    std::string _tagForSeeking;
    bool _seeksPerson = false;
    bool _seeksHitable = false;
};

}  // namespace karvex::world
