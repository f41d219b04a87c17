#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/field_type.h"
#include "base/method_info.h"

namespace karvex {

class Component;
class ContentReport;

/// Described methods that content wants called when something happens: one text or a list of them.
/// "OnPlay" is looked for on the sender's object and then on each ancestor; "Tabs.Select(2)" on the nearest object of
/// that name. Every object also answers to "SetActive(true)".
struct Handlers {
    std::vector<std::string> calls;

    /// `argument` goes to the calls that name none. A method that is not found is logged. `raisedBy` names the
    /// sender's own method that raises these handlers, if any: a call of that name is meant for a component around
    /// the sender (a button's "Click" for whatever handles clicks), since the sender's own would raise them again,
    /// without end.
    void Invoke(Component& sender, const MethodArgument& argument = {}, std::string_view raisedBy = {}) const;
    void Check(Component& sender, ContentReport& report, std::string_view raisedBy = {}) const;
};

KARVEX_FIELD_TYPE(Handlers);

}  // namespace karvex
