/*
 * Keeps the state that controls share and turns it into a look. The state is worked out on demand
 * from the control's own switch, whether it is enabled, and a count of presses. Changes go through
 * Assign, marked as changes of look, while ShowStateParts switches the child objects when the
 * control turns on or off.
 */
#include "engine/widgets/controls/selectable.h"

#include <algorithm>

#include "engine/widgets/canvas.h"
#include "engine/widgets/rect_transform.h"

namespace karvex {
namespace {

constexpr Color UsualDisabledColor{0.58F, 0.61F, 0.66F};

}  // namespace

void Selectable::Describe(Fields& fields) {
    fields("interactable", _interactable);
    fields("normalColor", _normalColor);
    fields("pressedColor", _pressedColor);
    fields("disabledColor", _disabledColor);
    fields("pressedScale", _pressedScale);
    fields("highlightTarget", _highlightTarget);
    fields.Method("SetInteractable", &Selectable::SetInteractable);
}

void Selectable::SetInteractable(bool interactable) {
    if (Assign(_interactable, interactable, WidgetChange::Look)) ShowStateParts();
}

bool Selectable::IsUsable() const {
    if (!_interactable || !IsActiveAndEnabled()) return false;
    // A disabled group has no say at all. One that ignores its parents is still asked itself, but
    // ends the search there.
    for (const Ref<CanvasGroup>& group : GetComponentsInParent<CanvasGroup>()) {
        if (!group->Enabled()) continue;
        if (!group->Interactable()) return false;
        if (group->IgnoresParentGroups()) break;
    }
    return true;
}

ControlState Selectable::State() const {
    // Groups are left out here: a control that a group forbids is not usable, yet keeps its normal
    // look.
    if (!_interactable || !Enabled()) return ControlState::Disabled;
    return _presses > 0 ? ControlState::Pressed : ControlState::Normal;
}

Color Selectable::StateColor(ControlState state) const {
    if (state == ControlState::Disabled) return _disabledColor.value_or(UsualDisabledColor);
    return state == ControlState::Pressed ? _pressedColor : _normalColor;
}

void Selectable::SetStateColor(ControlState state, Color color) {
    if (state == ControlState::Disabled) {
        Assign(_disabledColor, std::optional(color), WidgetChange::Look);
    } else {
        Assign(state == ControlState::Pressed ? _pressedColor : _normalColor, color, WidgetChange::Look);
    }
}

void Selectable::SetHighlightTarget(Ref<RectTransform> target) {
    Assign(_highlightTarget, target, WidgetChange::Look);
}

ControlLook Selectable::Look() const {
    const ControlState state = State();
    return {.tint = StateColor(state),
            .saturation = state == ControlState::Disabled && !_disabledColor ? 0.0F : 1.0F,
            .scale = state == ControlState::Pressed ? _pressedScale : 1};
}

void Selectable::OnPointerDown(const PointerEvent&) {
    if (IsUsable()) Assign(_presses, _presses + 1, WidgetChange::Look);
}

void Selectable::OnPointerUp(const PointerEvent&) {
    // A press on an unusable control was not counted, but its release still arrives, so the count
    // must stop at 0.
    Assign(_presses, std::max(_presses - 1, 0), WidgetChange::Look);
}

void Selectable::OnCreate() {
    ShowStateParts();
}

void Selectable::OnEnable() {
    WidgetComponent::OnEnable();
    ShowStateParts();
}

void Selectable::OnDisable() {
    WidgetComponent::OnDisable();
    _presses = 0;
    // When only the object was deactivated, the state has not become Disabled and the parts stay
    // as they are.
    if (!Enabled()) ShowStateParts();
}

void Selectable::ShowStateParts() {
    ShowPart("Enabled", State() != ControlState::Disabled);
    ShowPart("Disabled", State() == ControlState::Disabled);
}

}  // namespace karvex
