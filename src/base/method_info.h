#pragma once

#include <string_view>
#include <type_traits>
#include <utility>

#include "base/field_type.h"
#include "base/method_pointer.h"
#include "base/ref.h"

namespace karvex {

/// What a method that is called by name receives: nothing, a simple value, or an object.
struct MethodArgument {
    MethodArgument() = default;
    template <class T>
        requires std::is_convertible_v<const T&, JsonValue>
    MethodArgument(const T& simpleValue) : value(simpleValue) {}
    template <class E>
        requires std::is_enum_v<E>
    MethodArgument(E enumerator) : value(static_cast<int>(enumerator)) {}
    MethodArgument(Tracked* target) : object(target) {}
    template <class T>
    MethodArgument(const Ref<T>& target) : object(target.GetLifeline().Target()) {}

    JsonValue value;
    Ref<Tracked> object;
};

/// A method that a Describe lists. It belongs to the type, not to one object, and so can be kept.
struct MethodInfo {
    /// A method without a parameter ignores the argument. Throws ArgumentError when target or argument do not fit.
    void Invoke(Tracked& target, const MethodArgument& argument = {}) const { invoker(*this, target, argument); }

    std::string_view name;
    bool takesArgument = false;
    MethodPointer pointer;
    void (*invoker)(const MethodInfo& method, Tracked& target, const MethodArgument& argument) = nullptr;
};

namespace detail {

[[noreturn]] void ThrowMethodMismatch(const MethodInfo& method);
void ReadMethodArgument(const MethodInfo& method, const FieldType& type, void* value, const JsonValue& json);

template <class T>
T& MethodObject(const MethodInfo& method, Tracked* object) {
    auto* typed = dynamic_cast<T*>(object);
    if (!typed) ThrowMethodMismatch(method);
    return *typed;
}

template <class Parameter>
decltype(auto) MethodParameter(const MethodInfo& method, const MethodArgument& argument) {
    using Plain = std::remove_cvref_t<Parameter>;
    Tracked* object = argument.object;
    if constexpr (std::is_pointer_v<Plain>) {
        return object ? &MethodObject<std::remove_pointer_t<Plain>>(method, object) : nullptr;
    } else if constexpr (IsRef<Plain>) {
        return object ? &MethodObject<typename Plain::Target>(method, object) : nullptr;
    } else if constexpr (std::is_polymorphic_v<Plain>) {
        return MethodObject<Plain>(method, object);
    } else {
        std::conditional_t<std::is_same_v<Plain, std::string_view>, std::string, Plain> value{};
        ReadMethodArgument(method, FieldTypeOf<decltype(value)>(), &value, argument.value);
        return value;
    }
}

template <class Pointer, class Class, class... Parameter>
void InvokeMethod(const MethodInfo& method, Tracked& target, [[maybe_unused]] const MethodArgument& argument) {
    static_assert(sizeof...(Parameter) <= 1, "A method that is called by name takes at most one argument");
    (void)(MethodObject<Class>(method, &target).*
           method.pointer.As<Pointer>())(MethodParameter<Parameter>(method, argument)...);
}

}  // namespace detail

}  // namespace karvex
