#include "framework/ui/controls/two_state_ui.h"

#include <utility>

#include "engine/widgets/controls/button.h"
#include "engine/widgets/widget.h"

namespace karvex::ui {

KARVEX_COMPONENT(TwoStateUI);
KARVEX_COMPONENT(TwoStateWidgetButton);
KARVEX_COMPONENT(UIElementGroupStateManager);
KARVEX_COMPONENT(CenteredSelector);

namespace {

// The sets are designer lists; an entry the template leaves empty is passed over rather than stopping the switch.
void SetAllActive(const std::vector<Ref<SceneObject>>& objects, bool active) {
    for (const Ref<SceneObject>& object : objects) {
        if (object) object->SetActive(active);
    }
}

}  // namespace

void TwoStateUI::Describe(Fields& fields) {
    fields("activesOnState1", _activesOnState1);
    fields("activesOnState2", _activesOnState2);
    fields("twoStateImages", _twoStateImages);
    fields("twoStateLabels", _twoStateLabels);
    fields.Method("SetState1", &TwoStateUI::SetState1);
    fields.Method("SetState2", &TwoStateUI::SetState2);
}

// A switch set to the second state before it starts stays there.
void TwoStateUI::OnStart() {
    if (_currentState == UIStates::One) SetState1();
}

void TwoStateUI::SetState(UIStates state) {
    RaiseOnStateWillChange(state);
    _currentState = state;
    const bool isFirst = state == UIStates::One;
    SetAllActive(isFirst ? _activesOnState2 : _activesOnState1, false);
    SetAllActive(isFirst ? _activesOnState1 : _activesOnState2, true);
    for (TwoStateImage& image : _twoStateImages) image.Apply(state);
    for (TwoStateLabel& label : _twoStateLabels) label.Apply(state);
}

void TwoStateWidgetButton::OnStart() {
    _button = GetComponent<Button>();
    TwoStateUI::OnStart();
}

void TwoStateWidgetButton::OnCreate() {
    OnStateWillChange.Subscribe(this, &TwoStateWidgetButton::OnStateComing);
}

// A control's state colour follows its state at once. A state set before it starts finds the button here.
void TwoStateWidgetButton::OnStateComing(UIStates state) {
    if (!_button) _button = GetComponent<Button>();
    _button->SetInteractable(state == UIStates::One);
}

void UIElementGroupStateManager::Describe(Fields& fields) {
    fields("state", _state);
    fields("enabledWhenOn", _enabledWhenOn);
    fields("enabledWhenOff", _enabledWhenOff);
    fields.Method("SetState", &UIElementGroupStateManager::SetState);
}

void UIElementGroupStateManager::SetState(bool state) {
    if (state == _state) return;
    SetAllActive(_enabledWhenOn, state);
    SetAllActive(_enabledWhenOff, !state);
    OnStateChanged(state);
    _state = state;
}

void UIElementGroupStateManager::SetUp() {
    _state = !_state;
    SetState(!_state);
}

void UIElementGroupStateManager::OnDisable() {
    SetAllActive(_enabledWhenOn, false);
    SetAllActive(_enabledWhenOff, false);
}

void CenteredSelector::Describe(Fields& fields) {
    fields.Required("_mainObject", _mainObject);
    fields.Required("_centeredObject", _centeredObject);
}

// The value is stored last: what the two objects' own enabling asks of the selector still finds the former look.
void CenteredSelector::SetCenter(bool centered) {
    _mainObject->SetActive(!centered);
    _centeredObject->SetActive(centered);
    _isCentered = centered;
}

}  // namespace karvex::ui
