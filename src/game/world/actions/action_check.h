#pragma once

#include <string_view>

#include "base/field_type.h"
#include "game/world/actions/action.h"

namespace karvex::world {

/// Finds the scripts that name an unknown method or component. Writing a component's fields with it visits every
/// action that they hold, however deeply. Scripts are checked with the content, before it ships, rather than as a
/// mission runs, so this is where their validation lives; the running game only reports what fails.
class ActionCheck final : public FieldContext {
public:
    static void ValidateAllActionProperties(Component& component, ContentReport& report);

    void Validate(const Action& action);

private:
    explicit ActionCheck(ContentReport& report) : _report(report) {}

    void Validate(const ActionElement& element);
    /// Also the method check of a call: reports a method that the named component does not have, in the running
    /// game's words.
    void ValidateComponent(const ActionElement& element);
    void ValidateMessage(const ActionElement& element);
    void Fail(std::string_view problem);

    ContentReport& _report;
};

}  // namespace karvex::world
