/*
 * Turns pointer events into clicks, presses and releases, each told first to the handlers set in
 * content and then to code through a signal. A tap and a call of Click take the same path, so both
 * stop at a button that is not usable.
 */
#include "engine/widgets/controls/button.h"

#include "engine/scene/global.h"
#include "engine/widgets/label.h"

namespace karvex {
namespace {

Global<Signal<Button&>> anyClicked;

/// The described method that clicks a button, and so raises its "onClick".
constexpr std::string_view ClickMethod = "Click";

}  // namespace

KARVEX_COMPONENT(Button);

Signal<Button&>& Button::AnyClicked() {
    return *anyClicked;
}

void Button::Describe(Fields& fields) {
    Selectable::Describe(fields);
    fields("onClick", _onClick);
    fields("onPress", _onPress);
    fields("onRelease", _onRelease);
    fields("silent", _silent);
    fields.Method(ClickMethod, &Button::Click);
}

void Button::CheckContent(ContentReport& report) {
    _onClick.Check(*this, report, ClickMethod);
    for (const Handlers* handlers : {&_onPress, &_onRelease}) handlers->Check(*this, report);
}

void Button::Click() {
    if (!IsUsable()) return;
    AnyClicked()(*this);
    OnClick();
    _onClick.Invoke(*this, this, ClickMethod);
    Clicked();
}

Ref<Label> Button::GetLabel() const {
    return GetComponentInChildren<Label>(true);
}

void Button::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    if (!IsUsable()) return;
    ++_reportedPresses;
    _onPress.Invoke(*this, this);
    Pressed();
}

void Button::OnPointerUp(const PointerEvent& event) {
    Selectable::OnPointerUp(event);
    // A release is reported only for a press that was, even if the button has become unusable
    // since. A press refused while unusable is not counted, so its release finds 0 and ends here.
    if (_reportedPresses == 0) return;
    --_reportedPresses;
    _onRelease.Invoke(*this, this);
    Released();
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

}  // namespace karvex
