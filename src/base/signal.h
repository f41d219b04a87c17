#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/method_pointer.h"
#include "base/tracked.h"

namespace karvex {

/// Names one subscription, so that a lambda can be unsubscribed. Dropping it changes nothing.
enum class Subscription : std::uint64_t { None };

/// The part of Signal that does not depend on its arguments.
class SignalBase {
public:
    SignalBase();
    SignalBase(const SignalBase&);
    SignalBase(SignalBase&&) noexcept;
    SignalBase& operator=(const SignalBase&);
    SignalBase& operator=(SignalBase&&) noexcept;
    ~SignalBase();

    void Unsubscribe(Subscription subscription);
    /// Removes the owner's latest subscription of that method, if there is one.
    template <class Owner, class Function, class Class>
    void Unsubscribe(const Owner* owner, Function Class::* method) {
        RemoveMethod(TrackedOf(owner), MethodPointer(method));
    }
    /// Removes every method and lambda of that owner.
    void UnsubscribeAll(const Tracked* owner);
    void Clear();

    std::size_t SubscriberCount() const;
    bool HasSubscribers() const { return SubscriberCount() > 0; }

protected:
    using Invoker = void (*)(void* target, const MethodPointer& method, void* const* arguments);
    using Deleter = void (*)(void* closure);

    Subscription AddMethod(const Tracked* owner, void* target, MethodPointer method, Invoker invoke);
    Subscription AddClosure(const Tracked* owner, void* closure, Deleter destroy, Invoker invoke);
    void RemoveMethod(const Tracked* owner, MethodPointer method);
    void Raise(void* const* arguments) const;

private:
    struct Handler;
    using Handlers = std::vector<Handler>;

    Handlers& EditHandlers();
    Subscription Add(Handler handler);

    std::shared_ptr<Handlers> _handlers;
};

/// An event. Handlers run in subscription order over a snapshot, so they may subscribe, unsubscribe, raise again or
/// destroy the sender; those of a dead owner are dropped. A handler takes all of the arguments or none.
template <class... Args>
class Signal : public SignalBase {
public:
    /// Subscribes `&Owner::Method` or a lambda for as long as the owner lives.
    template <class Owner, class Callable>
    Subscription Subscribe(Owner* owner, Callable handler) {
        if constexpr (std::is_member_function_pointer_v<Callable>) {
            return AddMethod(TrackedOf(owner), const_cast<std::remove_const_t<Owner>*>(owner), MethodPointer(handler),
                             &Invokers<Indices>::template Method<Owner, Callable>);
        } else {
            return AddCallable(TrackedOf(owner), std::move(handler));
        }
    }

    /// Subscribes a callable without an owner: it must capture nothing that the signal can outlive.
    template <class Callable>
    Subscription Subscribe(Callable handler) {
        return AddCallable(nullptr, std::move(handler));
    }

    void operator()(Args... args) const {
        void* const arguments[] = {const_cast<void*>(static_cast<const void*>(&args))..., nullptr};
        Raise(arguments);
    }

private:
    using Indices = std::index_sequence_for<Args...>;

    template <class Sequence>
    struct Invokers;

    template <std::size_t... Index>
    struct Invokers<std::index_sequence<Index...>> {
        template <class Owner, class Pointer>
        static void Method(void* target, const MethodPointer& method, [[maybe_unused]] void* const* arguments) {
            auto* owner = static_cast<Owner*>(target);
            const auto pointer = method.As<Pointer>();
            if constexpr (requires(Args&... args) { (owner->*pointer)(args...); }) {
                (void)(owner->*pointer)(*static_cast<std::remove_reference_t<Args>*>(arguments[Index])...);
            } else {
                (void)(owner->*pointer)();
            }
        }

        template <class Callable>
        static void Closure(void* target, const MethodPointer&, [[maybe_unused]] void* const* arguments) {
            auto& callable = *static_cast<Callable*>(target);
            if constexpr (requires(Args&... args) { callable(args...); }) {
                (void)callable(*static_cast<std::remove_reference_t<Args>*>(arguments[Index])...);
            } else {
                (void)callable();
            }
        }
    };

    template <class Callable>
    Subscription AddCallable(const Tracked* owner, Callable handler) {
        return AddClosure(
            owner, new Callable(std::move(handler)), [](void* closure) { delete static_cast<Callable*>(closure); },
            &Invokers<Indices>::template Closure<Callable>);
    }
};

}  // namespace karvex
