#include "game/world/actions/action.h"

#include <fmt/core.h>

#include "base/errors.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "engine/animation/animator.h"
#include "engine/scene/global.h"
#include "game/world/actions/action_check.h"
#include "game/world/behaviour.h"

namespace karvex::world {
namespace {

using ActionType = ActionElement::ActionType;
using ParamType = ActionElement::ParamType;

Global<std::string> fieldName;

using ActionUtils::LogError;

void SetAnimatorParam(const ActionElement& element) {
    const Ref<Animator> animator = element.Target->GetComponentInChildren<Animator>();
    if (!animator) return;
    switch (element.paramType) {
        case ParamType::None: return animator->SetTrigger(element.messageName);
        case ParamType::Bool: return animator->SetBool(element.messageName, ParseBool(element.param));
        case ParamType::Int: return animator->SetInteger(element.messageName, ParseInt(element.param));
        case ParamType::Float: return animator->SetFloat(element.messageName, ParseFloat(element.param));
        default: return;
    }
}

void ChangeParent(const ActionElement& element) {
    const auto* parent = element.genericObjectParam.As<SceneElement>();
    if (element.genericObjectParam && !parent) throw ArgumentError("The new parent is not a scene object");
    element.Target->GetTransform().SetParent(Ref<Transform>(parent ? &parent->GetTransform() : nullptr));
}

// Every component of ours has its switch, so there is no kind without one to pass over.
void SwitchComponent(const ActionElement& element, bool enabled) {
    if (const Ref<Component> component = element.Target->GetComponent(element.componentName))
        component->SetEnabled(enabled);
}

// A message carries its parameter as text, whatever type the element declares, and none when it is empty.
MethodArgument MessageArgument(const ActionElement& element) {
    return element.param.empty() ? MethodArgument() : MethodArgument(element.param);
}

void ActOnTarget(const ActionElement& element, const Ref<SceneObject>& self) {
    SceneObject& target = *element.Target;
    switch (element.Type) {
        case ActionType::ThrowEvent: break;
        case ActionType::SendMessage: target.SendMessage(element.messageName, MessageArgument(element)); break;
        case ActionType::BroadcastMessage:
            target.BroadcastMessage(element.messageName, MessageArgument(element));
            break;
        case ActionType::SendMessageUpwards:
            target.SendMessageUpwards(element.messageName, MessageArgument(element));
            break;
        case ActionType::CallMethod: element.CallMethod(self); break;
        case ActionType::Activate: target.SetActive(true); break;
        case ActionType::Deactivate: target.SetActive(false); break;
        case ActionType::AnimatorParam: SetAnimatorParam(element); break;
        case ActionType::Reparent: ChangeParent(element); break;
        case ActionType::ActivateComponent: SwitchComponent(element, true); break;
        case ActionType::DeactivateComponent: SwitchComponent(element, false); break;
        // The catalogue of component types holds the engine's and the game's alike, so one look-up serves both; an
        // unknown name throws, and the element is reported and skipped.
        case ActionType::AddComponent: target.AddComponent(element.componentName); break;
    }
}

class ActionFieldType final : public FieldType {
public:
    bool Read(void* value, const JsonValue& json, FieldContext& context) const override {
        const JsonValue list = json.IsObject() ? json["Actions"] : json;
        return list.IsArray() && Elements().Read(&static_cast<Action*>(value)->Actions, list, context);
    }

    JsonValue Write(const void* value, FieldContext& context) const override {
        const Action& action = *static_cast<const Action*>(value);
        if (auto* check = dynamic_cast<ActionCheck*>(&context)) {
            check->Validate(action);
            return {};
        }
        return Elements().Write(&action.Actions, context);
    }

    void Copy(void* target, const void* source, FieldContext& context) const override {
        Elements().Copy(&static_cast<Action*>(target)->Actions, &static_cast<const Action*>(source)->Actions, context);
    }

private:
    static const FieldType& Elements() { return FieldTypeOf<std::vector<ActionElement>>(); }
};

}  // namespace

const std::string& ActionUtils::FieldName() {
    return *fieldName;
}

void ActionUtils::SetFieldName(std::string name) {
    *fieldName = std::move(name);
}

void ActionUtils::LogError(const Ref<SceneObject>& object, std::string_view message, const Component* component) {
    const std::string path = object ? object->GetTransform().Path() : "";
    if (component) {
        Log::Error("{}\nGame object: {}\nField name: {}, component {}", message, path, *fieldName,
                   component->ClassName());
    } else {
        Log::Error("{}\nGame object: {}\nField name: {}", message, path, *fieldName);
    }
}

MethodArgument ActionElement::Parse() const {
    switch (paramType) {
        case ParamType::Bool: return ParseBool(param);
        case ParamType::Int: return ParseInt(param);
        case ParamType::Float: return ParseFloat(param);
        case ParamType::String: return param;
        case ParamType::GenericObject: return genericObjectParam;
        default: return {};
    }
}

// A component's table of described methods finds and calls a method in one step, so there is no separate look-up of
// the method to return: the table matches it by name and by the parsed argument's kind (a GenericObject argument by
// name alone). Every parameter type parses to a kind the table knows, so none is left unhandled.
void ActionElement::CallMethod(const Ref<SceneObject>& self) const {
    const Ref<Component> component = Target->GetComponent(componentName);
    if (!component) {
        LogError(Target, fmt::format("Component null on target {}, componentName {}, messageName {}", Target->Name(),
                                     componentName, messageName));
        std::vector<std::string> names;
        for (const Ref<Component>& present : Target->GetComponents<Component>()) {
            if (IsBehaviour(present)) names.push_back(present->ClassName());
        }
        Log::Info("All components: {}", Join(names, ", "));
    } else if (!component->CallMethod(messageName, Parse())) {
        LogError(self, "Method not found: " + messageName + " on Component: " + componentName);
    }
}

void ActionElement::Describe(Fields& fields) {
    fields("Type", Type);
    fields("Target", Target);
    fields("Event", Event);
    fields("messageName", messageName);
    fields("param", param);
    fields("genericObjectParam", genericObjectParam);
    fields("componentName", componentName);
    fields("_paramType", paramType);
}

void ActionElement::PerformAction(const Ref<SceneObject>& self) {
    if (!Target) Target = self;
    if (Type == ActionType::ThrowEvent) return level::EventManager::ThrowEvent(Event);
    // Run with no object of its own (by a list whose owner is gone) and no target set, there is nothing to act on.
    if (!Target) return;
    // A mission's element that its content gets wrong (a parameter that does not read as its type, a parent that is
    // no scene object) is reported and skipped, and the rest of the list still runs.
    try {
        ActOnTarget(*this, self);
    } catch (const Error& error) {
        LogError(Target, error.what());
    }
}

void Action::PerformAction(const Ref<SceneObject>& self) {
    for (ActionElement& element : Actions) element.PerformAction(self);
}

}  // namespace karvex::world

const karvex::FieldType& karvex::FieldTraits<karvex::world::Action>::Type() {
    static constexpr world::ActionFieldType type;
    return type;
}
