/*
 * Switches components on and off, starts their routines and reaches their methods and fields by
 * name. A name is looked up in the object's `FieldLayout` if it has one, and otherwise in a
 * `Fields` list built for that single question. Timed calls go to `DelayedCalls`, which comes back
 * through `CallMethod` when they are due. The default contact and phase handlers report that they
 * were reached, which is how the engine learns that a class does not override them.
 */
#include "engine/scene/component.h"

#include "base/log.h"
#include "engine/routines/routine_scheduler.h"
#include "engine/scene/delayed_calls.h"
#include "engine/scene/scene_runtime.h"

namespace karvex {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    // The new value is stored before the comparison, so `Refresh` already sees it, and setting the
    // same value twice goes no further than this line.
    if (std::exchange(_enabledFlag, enabled) == enabled) return;
    // Before its creation there is nothing to tell: a constructor may choose to start disabled.
    if (_createCalled) SceneRuntime::Get().Refresh(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // The component's own switch is not asked: a disabled component on an active object may still
    // start routines.
    if (!GetSceneObject().ActiveInHierarchy() || _destroyBegun) {
        Log::Error("{} cannot start a routine while {} is inactive", ClassName(), GetTransform().Path());
        return {};
    }
    // Set before the start, because the first step runs inside that call and may itself call
    // `StopAllRoutines`, which does nothing while the flag is false.
    _hasRoutines = true;
    return RoutineScheduler::Get().Start(*this, std::move(routine));
}

void Component::StopAllRoutines() {
    if (std::exchange(_hasRoutines, false)) RoutineScheduler::Get().StopAll(*this);
}

std::optional<MethodInfo> Component::FindMethod(std::string_view method) {
    if (const FieldLayout* layout = FieldLayout::OfObject(*this)) {
        const MethodInfo* info = layout->FindMethod(this, method);
        return info ? std::optional(*info) : std::nullopt;
    }
    // This list lives only as long as the call, so the method found in it is returned as a copy,
    // not as a pointer.
    const Fields fields = Fields::Of(*this);
    const MethodInfo* info = fields.FindMethod(method);
    return info ? std::optional(*info) : std::nullopt;
}

bool Component::CallMethod(std::string_view method, const MethodArgument& argument) {
    const std::optional<MethodInfo> info = FindMethod(method);
    if (info) info->Invoke(*this, argument);
    return info.has_value();
}

bool Component::HasMethod(std::string_view method) {
    return FindMethod(method).has_value();
}

void Component::Invoke(std::string_view method, float delay) {
    DelayedCalls::Get().Add(*this, method, delay, 0);
}

void Component::InvokeRepeating(std::string_view method, float delay, float interval) {
    // With an interval of 0 or less this does the same as `Invoke`: one call after the delay.
    DelayedCalls::Get().Add(*this, method, delay, interval);
}

void Component::CancelInvoke(std::string_view method) {
    DelayedCalls::Get().Cancel(*this, method);
}

bool Component::IsInvoking(std::string_view method) const {
    return DelayedCalls::Get().Has(*this, method);
}

bool Component::SetField(std::string_view name, const JsonValue& value) {
    FieldContext context;
    if (const FieldLayout* layout = FieldLayout::OfObject(*this)) return layout->ReadField(this, name, value, context);
    const Fields fields = Fields::Of(*this);
    const Field* field = fields.Find(name);
    return field && field->type->ReadOrReport(field->address, value, context);
}

void Component::RestartOnNextUpdate() {
    SceneRuntime::Get().Restart(*this);
}

void Component::OnCollisionEnter(const Collision&) {
    // Bits add up: after this and `OnTriggerEnter` the mask is 1 | 8 = 9, so
    // `IgnoresContact(CollisionStay)` tests 9 & 2 and is still false.
    _ignoredContacts |= static_cast<std::uint8_t>(ContactMessage::CollisionEnter);
}
void Component::OnCollisionStay(const Collision&) {
    _ignoredContacts |= static_cast<std::uint8_t>(ContactMessage::CollisionStay);
}
void Component::OnCollisionExit(const Collision&) {
    _ignoredContacts |= static_cast<std::uint8_t>(ContactMessage::CollisionExit);
}
void Component::OnTriggerEnter(Collider&) {
    _ignoredContacts |= static_cast<std::uint8_t>(ContactMessage::TriggerEnter);
}
void Component::OnTriggerStay(Collider&) {
    _ignoredContacts |= static_cast<std::uint8_t>(ContactMessage::TriggerStay);
}
void Component::OnTriggerExit(Collider&) {
    _ignoredContacts |= static_cast<std::uint8_t>(ContactMessage::TriggerExit);
}

void Component::OnFixedUpdate() {
    SceneRuntime::Get().LeavePhase(*this, SceneRuntime::FixedUpdate);
}
void Component::OnUpdate() {
    SceneRuntime::Get().LeavePhase(*this, SceneRuntime::Update);
}
void Component::OnLateUpdate() {
    SceneRuntime::Get().LeavePhase(*this, SceneRuntime::LateUpdate);
}

bool detail::RegisterComponent(const std::type_info& type, ComponentFactory factory, int priority) {
    ComponentTypes().Add(type, {factory, priority});
    return true;
}

bool detail::RegisterComponentAlias(const std::type_info& type, std::string_view alias) {
    // Adds only a name for the type; its factory and priority still come from `RegisterComponent`.
    ComponentTypes().AddName(type, std::string(alias));
    return true;
}

}  // namespace karvex
