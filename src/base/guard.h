#pragma once

#include <type_traits>
#include <utility>

#include "base/ref.h"

namespace karvex {

/// A callable that runs only while its owner exists; afterwards it answers a default value. Made by Guard.
template <class Callable>
class Guarded {
public:
    Guarded(Lifeline owner, Callable callable) : _owner(std::move(owner)), _callable(std::move(callable)) {}

    template <class... Args>
    auto operator()(Args&&... args) const -> decltype(std::declval<Callable&>()(std::forward<Args>(args)...)) {
        using Result = decltype(_callable(std::forward<Args>(args)...));
        if (!_owner.IsAlive()) return Result();
        return _callable(std::forward<Args>(args)...);
    }

private:
    Lifeline _owner;
    mutable Callable _callable;
};

/// Ties a callback to its owner's life: `Guard(this, [this] { ... })` or `Guard(this, &Shop::OnAnswer)`.
template <class Owner, class Callable>
auto Guard(Owner* owner, Callable callable) {
    Lifeline lifeline(TrackedOf(owner));
    if constexpr (std::is_member_function_pointer_v<Callable>) {
        auto bound = [owner, callable]<class... Args>(
                         Args&&... args) -> decltype((owner->*callable)(std::forward<Args>(args)...)) {
            return (owner->*callable)(std::forward<Args>(args)...);
        };
        return Guarded<decltype(bound)>(std::move(lifeline), bound);
    } else {
        return Guarded<Callable>(std::move(lifeline), std::move(callable));
    }
}

template <class Owner, class Callable>
auto Guard(const Ref<Owner>& owner, Callable callable) {
    return Guard(owner.Get(), std::move(callable));
}

}  // namespace karvex
