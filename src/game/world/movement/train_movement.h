#pragma once

#include <vector>

#include "game/world/movement/route_movement.h"

namespace karvex::world {

/// Drives a chain of cars along a route. The first leads; each travels along its own right axis. The route's fields,
/// its waypoints and its play mode are RouteMovement's, shared with the path that people follow.
class TrainMovement : public RouteMovement {
public:
    void Describe(Fields& fields) override;

    void GeneratePath() override;
    Vector3 StartingPoint() const override;
    void CheckEnding(std::size_t index, Vector3 targetPosition);
    /// Without collision actions it changes nothing.
    void OnCollisionHappened();

private:
    void OnEnable() override;
    int LeadingPoint() const override;
    void ReleaseBodies() override;
    void Step() override;

    /// Answers the way that the car should go in this step.
    Vector3 Drive(std::size_t index, Transform& car);
    void StopCars(bool sleep) const;

    std::vector<Ref<Rigidbody>> _bodiesToMove;
    Action _collisionAction;
    std::vector<int> _currentPoints;
    /// The way along the curve points; set as the train is made, and no play mode turns it.
    bool _forward = true;
};

/// Knocks down the people that a train runs into, and tells the train.
class TrainCollisionHandler : public Component {
public:
    void Describe(Fields& fields) override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    Ref<TrainMovement> _train;
};

}  // namespace karvex::world
