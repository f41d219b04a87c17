#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <typeinfo>

#include "base/fields.h"
#include "base/ref.h"
#include "engine/routines/routine.h"
#include "engine/scene/registration.h"
#include "engine/scene/scene_element.h"

namespace karvex {

class Camera;
class Collider;
class ContentReport;
struct Collision;
struct ControllerColliderHit;

/// Physics' messages to components, as bits.
enum class ContactMessage : std::uint8_t {
    CollisionEnter = 1,
    CollisionStay = 2,
    CollisionExit = 4,
    TriggerEnter = 8,
    TriggerStay = 16,
    TriggerExit = 32,
};

/// A piece of behaviour or data on a scene object. Its constructor must not touch the scene: use `OnCreate`.
class Component : public SceneElement {
public:
    ~Component() override;

    /// The component's own switch; `"enabled"` in content.
    bool Enabled() const { return _enabledFlag; }
    void SetEnabled(bool enabled);
    /// True between `OnEnable` and `OnDisable`.
    bool IsActiveAndEnabled() const { return _awake; }
    /// Whether `OnCreate` has been called. It never is on a template.
    bool IsCreated() const { return _createCalled; }

    /// Runs the first step inside the call. On an inactive object it logs an error and gives an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle) { handle.Stop(); }
    void StopAllRoutines();

    /// Calls a method that `Describe` lists, at once. Returns whether there is one of that name.
    bool CallMethod(std::string_view method, const MethodArgument& argument = {});
    bool HasMethod(std::string_view method);
    /// The method that `Describe` lists under that name, the last one if several (a derived class's).
    std::optional<MethodInfo> FindMethod(std::string_view method);

    /// Calls a described method after `delay` seconds of game time, even while disabled or inactive.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float interval);
    /// An empty name stands for every method.
    void CancelInvoke(std::string_view method = {});
    bool IsInvoking(std::string_view method = {}) const;

    /// Lays JSON over one described field, without references. Returns whether it has the field and the value fits.
    bool SetField(std::string_view name, const JsonValue& value);

    /// Has `OnStart` run again before the next update; for objects that are reused.
    void RestartOnNextUpdate();

    // Sent by physics to every component of the object, enabled or not. Reaching one of these tells the engine that
    // the class has no use for that message, after which the object is spared it while it gains no component: an
    // override must not call them.
    virtual void OnCollisionEnter(const Collision&);
    virtual void OnCollisionStay(const Collision&);
    virtual void OnCollisionExit(const Collision&);
    virtual void OnTriggerEnter(Collider&);
    virtual void OnTriggerStay(Collider&);
    virtual void OnTriggerExit(Collider&);
    /// Whether the component has shown that it has no use for the message.
    bool IgnoresContact(ContactMessage message) const {
        return (_ignoredContacts & static_cast<std::uint8_t>(message)) != 0;
    }
    virtual void OnControllerColliderHit(const ControllerColliderHit&) {}

    // Sent by drawing: the first three to the components beside a camera, the others to those beside a renderer.
    virtual void OnPreCull() {}
    virtual void OnPreRender() {}
    virtual void OnPostRender() {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

    /// Sent by widgets when the object's rectangle has changed size.
    virtual void OnRectChanged() {}

    /// The content check calls this on each component of each template: report what `Describe` cannot express.
    virtual void CheckContent(ContentReport&) {}

protected:
    Component() = default;

    /// Once, when the object first is active, with every field filled; also when the component is disabled.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    /// Once, before the first update.
    virtual void OnStart() {}
    virtual void OnDisable() {}
    /// Only if `OnCreate` was called.
    virtual void OnDestroy() {}

    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnLowMemory() {}

    /// This object or one of its ancestors has a new parent.
    virtual void OnTransformParentChanged() {}
    /// A direct child came, went or changed place.
    virtual void OnTransformChildrenChanged() {}

    /// On a clone, after its described fields were copied and before `OnCreate`: copy what `Describe` leaves out.
    virtual void OnCloned(const Component& /*original*/) {}

private:
    friend class SceneRuntime;

    // Override these freely. They are private because reaching one tells the engine that the class has no use for
    // the phase, after which the component costs nothing in it.
    virtual void OnFixedUpdate();
    virtual void OnUpdate();
    virtual void OnLateUpdate();

    detail::ComponentFactory _componentFactory = nullptr;
    std::array<std::int32_t, 3> _phaseSlots{-1, -1, -1};
    int _creationPriority = 0;
    std::uint8_t _unusedPhases = 0;
    std::uint8_t _ignoredContacts = 0;
    bool _enabledFlag = true;
    bool _awake = false;
    bool _createCalled = false;
    bool _startCalled = false;
    bool _startQueued = false;
    bool _destroyBegun = false;
    bool _hasRoutines = false;
};

namespace detail {

bool RegisterComponent(const std::type_info& type, ComponentFactory factory, int priority);
bool RegisterComponentAlias(const std::type_info& type, std::string_view alias);

template <class T>
bool RegisterComponent(int priority = 0) {
    return RegisterComponent(typeid(T), &MakeComponent<T>, priority);
}

}  // namespace detail

}  // namespace karvex

/// In the component's source file, lets content name it: `KARVEX_COMPONENT(AlarmGate);`. Among components that become
/// active together, those of a higher priority (0 unless given) are created first: `KARVEX_COMPONENT(Level, 100);`.
#define KARVEX_COMPONENT(Type, ...) KARVEX_REGISTER(::karvex::detail::RegisterComponent<Type>(__VA_ARGS__))

/// A second, shorter name for content: `KARVEX_COMPONENT_ALIAS(RectTransform, "Rect");`.
#define KARVEX_COMPONENT_ALIAS(Type, alias) \
    KARVEX_REGISTER(::karvex::detail::RegisterComponentAlias(typeid(Type), alias))
