/*
 * Switches buttons on and off and keeps a group to one that is on. A click and both setters end in
 * `Set`, which stores the state, shows it, switches the group's other toggles off and only then
 * notifies. Groups hold no list: each call searches the toggles below them anew.
 */
#include "engine/widgets/controls/toggle.h"

namespace karvex {

KARVEX_COMPONENT(ToggleGroup);
KARVEX_COMPONENT(Toggle);

void ToggleGroup::Describe(Fields& fields) {
    fields("allowSwitchOff", _allowSwitchOff);
}

std::vector<Ref<Toggle>> ToggleGroup::Toggles() const {
    std::vector<Ref<Toggle>> toggles = GetComponentsInChildren<Toggle>(true);
    // A toggle below a nested group belongs to that nearer group, so it is left out here.
    std::erase_if(toggles, [this](const auto& toggle) {
        return toggle->template GetComponentInParent<ToggleGroup>(true) != this;
    });
    return toggles;
}

Ref<Toggle> ToggleGroup::ActiveToggle() const {
    for (const Ref<Toggle>& toggle : Toggles()) {
        if (toggle->IsOn()) return toggle;
    }
    return {};
}

void Toggle::Describe(Fields& fields) {
    Button::Describe(fields);
    fields("on", _isOn);
    fields("onChange", _onChange);
    fields.Method("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::CheckContent(ContentReport& report) {
    Button::CheckContent(report);
    _onChange.Check(*this, report);
}

void Toggle::SetIsOn(bool isOn) {
    Set(isOn, true);
}

void Toggle::SetIsOnWithoutNotify(bool isOn) {
    Set(isOn, false);
}

void Toggle::Set(bool isOn, bool notify) {
    if (isOn == _isOn) return;
    _isOn = isOn;
    ShowValue();
    if (const auto group = GetComponentInParent<ToggleGroup>(true); group && isOn) {
        for (const Ref<Toggle>& other : group->Toggles()) {
            // Switching off skips this branch, so the toggles do not call each other in circles;
            // their events come before this one's own.
            if (other && other != this) other->Set(false, notify);
        }
    }
    if (!notify) return;
    _onChange.Invoke(*this, isOn);
    ValueChanged(isOn);
}

void Toggle::ShowValue() {
    ShowPart("On", _isOn);
    ShowPart("Off", !_isOn);
}

void Toggle::OnCreate() {
    Button::OnCreate();
    ShowValue();
}

void Toggle::OnClick() {
    const auto group = GetComponentInParent<ToggleGroup>(true);
    // Where the group forbids it, a tap on the toggle that is on does nothing; `SetIsOn(false)`
    // still switches it off.
    if (!_isOn || !group || group->AllowsSwitchOff()) SetIsOn(!_isOn);
}

}  // namespace karvex
