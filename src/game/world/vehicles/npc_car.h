#pragma once

#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/scene/scene_object.h"

namespace karvex {
class MeshRenderer;
class Renderer;
class Rigidbody;
}  // namespace karvex

namespace karvex::world {

/// Replaces a car's placeholder body by one of its models, which are built facing +X, and answers the copy. Nothing
/// happens without any. The placeholder is the car's own renderer, looked up on it: a car without one only gains the
/// model.
Ref<SceneObject> PutOnRandomModel(SceneObject& car, const Ref<Renderer>& placeholder,
                                  const std::vector<Ref<SceneObject>>& models, float forwardOffset = 0);

/// An event with a flag whose listeners a scene names: each is a method of one of an object's components, called with
/// the flag.
class SceneEventBool {
public:
    struct Listener {
        void Describe(Fields& fields);

        Ref<SceneObject> target;
        std::string componentName;
        std::string methodName;
    };

    void Describe(Fields& fields);
    /// A listener whose object, component or method is missing is logged and passed over.
    void operator()(bool value) const;

private:
    std::vector<Listener> _listeners;
};

/// Background traffic on a straight street: drives to its end, brakes behind others, and starts over.
class NPCar : public Component {
public:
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

public:
    /// True as it brakes, false as it drives on: for the brake lights and sounds that a scene hangs on it.
    SceneEventBool IsBreaking;

private:
    float _preferedSpeed = 0;
    /// The car's own logic never reads it: `IsBreaking` tells the scene.
    bool isBreaking = false;
    Vector3 _endPos;
    Vector3 _startPos;
    Vector3 _direction;
    Ref<Rigidbody> _rigidBody;
    /// The placeholder body, drawn while no model is chosen.
    Ref<MeshRenderer> _meshRenderer;
    Ref<SceneObject> _modelInstance;
};

/// Paints the children "Body" and "BodyLow" in one of its colours.
class NPCarColor : public Component {
public:
    void Describe(Fields& fields) override;

    /// Through a block of the renderer's own, which holds that colour alone; the shared material stays as it is.
    static void SetColor(const Ref<Renderer>& renderer, Color color);

private:
    void OnStart() override;

    std::vector<Color> _colors;
};

/// One wheel, turned only while a camera sees it.
struct CarWheel {
    void Update(float delta) const;

    Ref<karvex::Transform> Transform;
    Ref<karvex::Renderer> Renderer;
    /// Degrees a metre.
    float Speed = 0;
    Vector3 RotationAxis;
};

/// Turns a vehicle's wheels by the distance that it moves.
class CarWheels : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnUpdate() override;

    std::vector<Ref<Transform>> _wheels;
    /// Degrees a metre.
    float _speed = 0;
    Vector3 _rotationAxis = Vector3::Forward;
    /// The scene's origin until the first frame, so the wheels first turn by the vehicle's distance from it.
    Vector3 _lastPosition;
    std::vector<CarWheel> _carWheels;
};

}  // namespace karvex::world
