#pragma once

#include "game/world/movement/route_movement.h"

namespace karvex::world {

/// Walks or drives along a route: a guide point travels the curve, and the body is pulled after it. The fields it
/// shares with a train's route are RouteMovement's.
class FollowPath : public RouteMovement {
public:
    void Describe(Fields& fields) override;

    void GeneratePath() override;
    void CheckEnding();
    void Stop();

private:
    void OnCreate() override;
    Vector3 StartingPoint() const override { return GetTransform().Position(); }
    int LeadingPoint() const override { return _currentPoint; }
    void ReleaseBodies() override;
    void Step() override;

    void MoveGuide();

    /// The guide point, which the body is pulled after.
    Vector3 _targetPosition;
    Vector3 _startPosition;
    /// Read by no step of the walk.
    [[maybe_unused]] float _instantSpeed = 0;
    Vector3 _lookDirection;
    int _currentPoint = 0;
    bool _forward = true;
};

}  // namespace karvex::world
