#pragma once

#include <string>
#include <vector>

#include "base/enum.h"
#include "game/level/controller/event_manager.h"

namespace karvex::world {

// A mission's scripts: the designers' mission actions, kept in `world` beside the people and props that run them.

/// One step of a mission's script.
struct ActionElement {
    KARVEX_ENUM(ActionType, ThrowEvent, SendMessage, CallMethod, Activate, Deactivate, AnimatorParam, Reparent,
                ActivateComponent, DeactivateComponent, BroadcastMessage, AddComponent, SendMessageUpwards);
    KARVEX_ENUM(ParamType, None, Bool, Int, Float, String, GenericObject);

    void Describe(Fields& fields);
    /// Without a target it takes `self`, and keeps it for later runs.
    void PerformAction(const Ref<SceneObject>& self);
    /// The parameter as its declared type. Throws FormatError.
    MethodArgument Parse() const;
    /// Calls `messageName` on the target's component named `componentName`, with the parsed parameter.
    void CallMethod(const Ref<SceneObject>& self) const;

    ActionType Type = ActionType::ThrowEvent;
    Ref<SceneObject> Target;
    level::Event Event;
    std::string messageName;
    std::string param;
    Ref<Object> genericObjectParam;
    std::string componentName;
    /// Saved as "_paramType"; a member keeps a leading underscore only when it is private.
    ParamType paramType = ParamType::None;
};

/// How a script's faults are reported.
namespace ActionUtils {

/// The field whose scripts are being checked, named in each report; empty while a mission runs.
const std::string& FieldName();
void SetFieldName(std::string name);
/// One error entry: the message, then the object's path and the field's name, and the component's type when given.
void LogError(const Ref<SceneObject>& object, std::string_view message, const Component* component = nullptr);

}  // namespace ActionUtils

/// What a component does at one of its moments. In content, the list of its elements.
struct Action {
    /// A faulty element is logged and skipped.
    void PerformAction(const Ref<SceneObject>& self);
    void PerformAction(SceneObject& self) { PerformAction(Ref<SceneObject>(&self)); }
    bool IsEmpty() const { return Actions.empty(); }

    std::vector<ActionElement> Actions;
};

}  // namespace karvex::world

namespace karvex {
KARVEX_FIELD_TYPE(world::Action);
}
