#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace karvex::world {

/// Keeps turning to look at the player.
class TurnToPlayer : public Component {
public:
    void Describe(Fields& fields) override;
    void SetSpeed(float newSpeed) { _turnSpeed = newSpeed; }

private:
    void OnUpdate() override;

    float _turnSpeed = 0;
};

/// Spins about its own axes, at a hundred degrees a second for each unit of speed.
class DirectionSpeedRotator : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;

    Vector3 direction = Vector3::Forward;
    float speed = 1;
};

/// Spins a rotor or a propeller by adding to its local Euler angles, in degrees a second.
class TurnHelices : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void OnUpdate() override;

    float _xRotation = 0;
    float _yRotation = 0;
    float _zRotation = 0;
    /// Kept here: read back from the transform, the X angle folds over at 90 degrees and the spin would stick there.
    Vector3 _angles;
};

}  // namespace karvex::world
