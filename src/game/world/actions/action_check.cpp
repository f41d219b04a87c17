#include "game/world/actions/action_check.h"

#include <fmt/core.h>

#include "base/errors.h"
#include "engine/content/content_check.h"
#include "engine/scene/component_catalog.h"

namespace karvex::world {

using ActionType = ActionElement::ActionType;

KARVEX_COMPONENT_CHECK(ActionCheck::ValidateAllActionProperties);

void ActionCheck::ValidateAllActionProperties(Component& component, ContentReport& report) {
    ActionCheck check(report);
    Fields::Of(component).Write(check);
    ActionUtils::SetFieldName({});
}

void ActionCheck::Validate(const Action& action) {
    ActionUtils::SetFieldName(std::string(Path()));
    // Each element that fails is reported, and the check goes on with the next, so that one run lists them all.
    for (const ActionElement& element : action.Actions) {
        try {
            Validate(element);
        } catch (const Error& error) {
            Fail(error.what());
        }
    }
}

void ActionCheck::Validate(const ActionElement& element) {
    switch (element.Type) {
        case ActionType::SendMessage:
        case ActionType::BroadcastMessage:
        case ActionType::SendMessageUpwards: return ValidateMessage(element);
        case ActionType::CallMethod:
        case ActionType::ActivateComponent:
        case ActionType::DeactivateComponent:
        case ActionType::AddComponent: return ValidateComponent(element);
        case ActionType::AnimatorParam: element.Parse(); return;
        default: return;
    }
}

void ActionCheck::ValidateComponent(const ActionElement& element) {
    if (!ComponentCatalog::HasType(element.componentName)) {
        return Fail(fmt::format("there is no component \"{}\"", element.componentName));
    }
    if (element.Type != ActionType::CallMethod) return;
    element.Parse();
    if (!ComponentCatalog::HasMethod(element.componentName, element.messageName)) {
        Fail("Method not found: " + element.messageName + " on Component: " + element.componentName);
    }
}

// What the target will have by then cannot be known: models are built, and components added, as the mission runs.
void ActionCheck::ValidateMessage(const ActionElement& element) {
    if (!ComponentCatalog::AnyHasMethod(element.messageName)) Fail("Method not found: " + element.messageName);
}

void ActionCheck::Fail(std::string_view problem) {
    _report.Error(fmt::format("{}: {}", Path(), problem));
}

}  // namespace karvex::world
