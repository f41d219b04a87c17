#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <typeinfo>

#include "base/tracked.h"

namespace karvex {

namespace detail {
[[noreturn]] void ThrowEmptyRef(const std::type_info& refType, bool destroyed);
}

/// A weak pointer that reads as empty once its target is destroyed; following an empty one throws.
/// T is a Tracked class or an interface of one, and need only be complete where a Ref is made from a pointer.
template <class T>
class Ref {
public:
    using Target = T;

    Ref() = default;
    Ref(std::nullptr_t) {}

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(U* target) : _pointer(target), _lifeline(TrackedOf(target)) {}

    template <class U>
        requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>)
    Ref(const Ref<U>& other) : _pointer(other.Get()), _lifeline(other.GetLifeline()) {}

    T* Get() const { return _lifeline.IsAlive() ? _pointer : nullptr; }
    operator T*() const { return Get(); }
    explicit operator bool() const { return _lifeline.IsAlive(); }

    T* operator->() const {
        if (!_lifeline.IsAlive()) detail::ThrowEmptyRef(typeid(Ref), _lifeline.HasExpired());
        return _pointer;
    }
    T& operator*() const { return *operator->(); }

    /// The target as another class or interface; null when it is not one.
    template <class U>
    U* As() const {
        return dynamic_cast<U*>(_lifeline.Target());
    }

    void Reset() { *this = Ref(); }
    const Lifeline& GetLifeline() const { return _lifeline; }

    /// Two Refs compare by the object they were made from, also after its end, so that they can be keys; never equal
    /// to a Ref of an object made later at the same address.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return _lifeline.Identity() == other.GetLifeline().Identity();
    }
    std::strong_ordering operator<=>(const Ref& other) const {
        return std::compare_three_way()(_lifeline.Identity(), other._lifeline.Identity());
    }
    /// True only while the target lives and is `other`: an object that took a dead target's address is not it.
    template <class U>
    bool operator==(U* other) const {
        return Get() == other;
    }
    bool operator==(std::nullptr_t) const { return !_lifeline.IsAlive(); }

private:
    T* _pointer = nullptr;
    Lifeline _lifeline;
};

template <class T>
Ref(T*) -> Ref<T>;

template <class T>
inline constexpr bool IsRef = false;
template <class T>
inline constexpr bool IsRef<Ref<T>> = true;

}  // namespace karvex

template <class T>
struct std::hash<karvex::Ref<T>> {
    std::size_t operator()(const karvex::Ref<T>& ref) const noexcept {
        return std::hash<std::uint64_t>()(ref.GetLifeline().Identity());
    }
};
