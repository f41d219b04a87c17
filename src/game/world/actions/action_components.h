#pragma once

#include <string>
#include <vector>

#include "game/world/actions/action.h"

namespace karvex {
class Material;
}

namespace karvex::world {

/// Moves its object in the hierarchy, for action lists to call.
class Reparent : public Component {
public:
    void Describe(Fields& fields) override;

    /// Keeps its local placement, and so jumps to the new parent.
    void ChangeParent(SceneElement& parent) { GetTransform().SetParent(parent.GetTransform(), false); }
    void ReParent(SceneElement& parent) { GetTransform().SetParent(parent.GetTransform()); }
    void UnParent() { GetTransform().SetParent(Ref<Transform>()); }
};

/// Gives its renderer another material on a level event.
class ChangeMaterialOnAction : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void HandleNotifEvent(const level::Event& event);

    level::Event _triggerEvent;
    Ref<Material> _material;
};

/// Replaces each material of a model by a random one whose name contains that material's.
class RandomMaterialChooser : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;

    std::vector<Ref<Material>> _materialList;
    // The slots to change and their new materials are worked out once, at creation, as locals.
};

/// Runs actions when a collider with a certain tag enters its trigger.
class ActionOnTriggerEnter : public Component {
public:
    void Describe(Fields& fields) override;
    void OnTriggerEnter(Collider& other) override;

private:
    std::string _otherObjectTag;
    Action _action;
    bool _once = false;
    bool _triggered = false;
};

/// A marker without behaviour.
class DecelerateOnRetry : public Component {};

}  // namespace karvex::world
