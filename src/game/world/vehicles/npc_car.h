#pragma once

#include <vector>

#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/scene/scene_object.h"

namespace karvex {
class Renderer;
class Rigidbody;
}  // namespace karvex

namespace karvex::world {

/// Replaces a car's placeholder by one of its models, which are built facing +X. Nothing happens without any.
void PutOnRandomModel(SceneObject& car, const std::vector<Ref<SceneObject>>& models, float forwardOffset = 0);

/// Background traffic on a straight street: drives to its end, brakes behind others, and starts over.
class NPCar : public Component {
public:
    Signal<bool> IsBreaking;

    void Describe(Fields& fields) override;

    void Move();
    void Break();
    void OnCollisionEnter(const Collision& collision) override;

private:
    void OnCreate() override;
    void OnStart() override;

    void SetBraking(bool isBraking);
    void StartOver();
    Routine CheckMovingToTarget();
    Routine BreakTo(float newSpeed);
    Routine MoveAfter(float seconds);

    Ref<Transform> _target;
    Ref<Transform> _start;
    float _moveSpeed = 5;
    std::vector<Ref<SceneObject>> _models;
    /// Active while it brakes. Content cannot wire listeners to `IsBreaking`, so the brake lights that a scene would
    /// hang on it are named here.
    Ref<SceneObject> _brakeLights;

    float _preferedSpeed = 0;
    Vector3 _endPos;
    Vector3 _startPos;
    Vector3 _direction;
    Ref<Rigidbody> _rigidBody;
};

/// Paints the children "Body" and "BodyLow" in one of its colours.
class NPCarColor : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;

    std::vector<Color> _colors;
};

/// One wheel, turned only while a camera sees it.
struct CarWheel {
    void Update(float delta) const;

    Ref<Transform> transform;
    Ref<Renderer> renderer;
    /// Degrees a metre.
    float speed = 0;
    Vector3 rotationAxis;
};

/// Turns a vehicle's wheels by the distance that it moves.
class CarWheels : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    std::vector<Ref<Transform>> _wheels;
    /// Degrees a metre.
    float _speed = 0;
    Vector3 _rotationAxis = Vector3::Forward;
    Vector3 _lastPosition;
    std::vector<CarWheel> _carWheels;
};

}  // namespace karvex::world
