#pragma once

#include <string>

#include "game/world/movement/runner.h"

namespace karvex::world {

/// Runs to where each of the player's missed shots ended, and looks around there.
class FollowShot : public PathRunner {
public:
    FollowShot();

    void Describe(Fields& fields) override;

    /// Only stops the other movements: a shot starts the run.
    void Enable() override { Movement::Enable(); }
    void HandleShotHit(Vector3 hitPoint);
    bool CheckPathEnd() const;

private:
    void OnStart() override;
    void OnDisable() override;
    bool SetNewWaypoint() override;
    void OnPathEnd() override;

    float _stopDistance = 0.4F;
    float _randomFollowOffset = 1.5F;
    Vector3 _shotPoint;
};

/// Runs to the reachable point that is nearest to the player.
class GoToClosestPointToPlayer : public PathRunner {
public:
    void Describe(Fields& fields) override;
    void Disable() override;

private:
    bool SetNewWaypoint() override;
    void WidenSearch(int& tries) override;

    bool _hasRun = false;
};

/// Runs to the guarded person of a generated mission, following as it moves.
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
    Vector3 _target;
};

/// Runs to a given object, or to one of the mission's people or destructible objects that has a tag.
class SeekTarget : public PathRunner {
public:
    void Describe(Fields& fields) override;

    /// Once chosen it stays.
    Ref<SceneObject> GetTarget();

private:
    bool SetNewWaypoint() override;
    void BeginWait() override { Hesitate(); }

    Ref<SceneObject> _targetForSeeking;
    std::string _tagForSeeking;
    bool _seeksPerson = false;
    bool _seeksHitable = false;
};

}  // namespace karvex::world
