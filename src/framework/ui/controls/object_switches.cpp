#include "framework/ui/controls/object_switches.h"

#include <algorithm>
#include <utility>

#include "engine/scene/application.h"
#include "framework/core/app/runtime_info.h"

namespace karvex::ui {

KARVEX_COMPONENT(ForceObjectState);
KARVEX_COMPONENT(OnEnableOnDisable);
KARVEX_COMPONENT(ObserveObjectsEnableDisable);
KARVEX_COMPONENT(ABTestDynamicYEnabler);
KARVEX_COMPONENT(ShowOnlyInIos);

void ForceObjectState::Describe(Fields& fields) {
    fields("state", _state);
    fields.Method("ForceState", &ForceObjectState::ForceState);
}

void ForceObjectState::ForceState(bool active) {
    _state = active ? State::ForceActive : State::ForceInactive;
    Activate(active);
}

void ForceObjectState::Activate(bool active) {
    SetEnabled(true);
    if (GetSceneObject().ActiveSelf() != active) GetSceneObject().SetActive(active);
}

void ForceObjectState::OnEnable() {
    if (_state == State::ForceInactive) Activate(false);
}

// Disabling the component alone leaves its object active, and a parent switched off leaves its own flag set: only
// the object itself switched off is put back.
void ForceObjectState::OnDisable() {
    if (_state == State::ForceActive && !GetSceneObject().ActiveSelf()) Activate(true);
}

void OnEnableOnDisable::Describe(Fields& fields) {
    fields("onEnable", _onEnable);
    fields("onDisable", _onDisable);
    fields("activateAsMyself", _activateAsMyself);
    fields("neverAsMyself", _neverAsMyself);
}

void OnEnableOnDisable::OnEnable() {
    _neverAsMyself.Invoke(*this, false);
    _activateAsMyself.Invoke(*this, true);
    _onEnable.Invoke(*this);
}

void OnEnableOnDisable::OnDisable() {
    // While the game quits, the objects that the handlers reach are going too.
    if (Application::IsQuitting()) return;
    _onDisable.Invoke(*this);
    _activateAsMyself.Invoke(*this, false);
    _neverAsMyself.Invoke(*this, true);
}

void ObserveObjectsEnableDisable::Describe(Fields& fields) {
    fields("objectsToObserve", _objectsToObserve);
    fields("anyEnabled", _anyEnabled);
    fields("allDisabled", _allDisabled);
}

int ObserveObjectsEnableDisable::CountEnabled() const {
    const auto isActive = [](const Ref<SceneObject>& object) { return object && object->ActiveSelf(); };
    return static_cast<int>(std::ranges::count_if(_objectsToObserve, isActive));
}

void ObserveObjectsEnableDisable::OnUpdate() {
    const int count = CountEnabled();
    if (std::exchange(_lastState, count) != count) (count > 0 ? _anyEnabled : _allDisabled).Invoke(*this);
}

void ShowOnlyInIos::OnCreate() {
    // Anywhere but on iOS it is gone from the start.
    if (!core::RuntimeInfo::IsIos()) GetSceneObject().SetActive(false);
}

}  // namespace karvex::ui
