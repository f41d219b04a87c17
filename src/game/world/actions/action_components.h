#pragma once

#include <string>
#include <vector>

#include "game/world/actions/action.h"

namespace karvex {
class Material;
}

namespace karvex::world {

/// Moves its object in the hierarchy, for action lists to call. No mission of ours moves an object so yet, by it or
/// by the action list's own reparent step.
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
    void OnDestroy() override;
    void HandleNotifEvent(const level::Event& event);

    level::Event _triggerEvent;
    Ref<Material> _material;
};

/// Replaces each material of a model by a random one whose name contains that material's. Our scenes' materials are
/// not named assets, so none of them places it yet.
class RandomMaterialChooser : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;

    std::vector<Ref<Material>> _materialList;
    /// The first renderer's materials, slot by slot, and what each slot gets. Working lists, private, so spelled with
    /// the leading underscore of every private field.
    std::vector<Ref<Material>> _materialToChange;
    std::vector<Ref<Material>> _newMaterialList;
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

/// A marker without behaviour; nothing looks for it, and no scene of ours places it.
class DecelerateOnRetry : public Component {};

}  // namespace karvex::world
