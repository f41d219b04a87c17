#pragma once

#include <vector>

#include "engine/scene/scene_object.h"

namespace karvex::world {

/// Stretches a rope from its own position to a climber.
class AbsseillingRope : public Component {
public:
    void Describe(Fields& fields) override;
    void SetRopeFollow(bool follow) { _follow = follow; }

private:
    void OnStart() override { _follow = true; }
    void OnUpdate() override;

    Ref<Transform> _target;
    bool _follow = false;
};

/// Hangs straight below its anchor, and never swings or turns.
class Hook : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnUpdate() override;

    Ref<Transform> _anchor;
    float _yDiff = 0;
};

// Mark the two arms of a scene's crane.
class Arm1Body : public Component {};
class Arm2Body : public Component {};

/// Sets the scene's crane swinging with its driver and a container, and drops the container after a time.
class CraneController : public Component {
public:
    void Describe(Fields& fields) override;

    void StartCrane();
    /// A later start goes on from where the countdown stopped.
    void StopTimer() { _startTimer = false; }

private:
    void OnUpdate() override;

    Ref<Transform> _container;
    Ref<Transform> _person;
    float _dropTime = 0;
    bool _startTimer = false;
    float _timer = 0;
};

/// Stacks copies of its parent's "<parent>Body" child, at even steps of height and angle.
class ObjectOffseter : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;
    void Place(Transform& entry, const Ref<Transform>& body, float step);

    float posOffset = 0.18F;
    /// Degrees per item.
    float rotOffset = 0;
    Ref<Transform> posSlot;
    std::vector<Ref<Transform>> updates;
    /// The body copy of the entry placed last.
    Ref<SceneObject> bodyInst;
};

}  // namespace karvex::world
