#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

#include "base/signal.h"

namespace karvex {

/// An event whose subscriptions may change on any thread. Each change copies the list of handlers, changes the copy and
/// swaps it in with a compare-and-swap, tried again until no other change came between; a raise calls the list it
/// finds, on the raising thread. Nothing is locked. Otherwise it is a `Signal`.
template <class... Args>
class AtomicSignal {
public:
    AtomicSignal() = default;
    AtomicSignal(const AtomicSignal&) = delete;
    AtomicSignal& operator=(const AtomicSignal&) = delete;

    /// As `Signal::Subscribe`. The handler is copied for each try.
    template <class Owner, class Callable>
    Subscription Subscribe(Owner* owner, Callable handler) {
        return Change([&](Signal<Args...>& next) { return next.Subscribe(owner, handler); });
    }
    template <class Callable>
    Subscription Subscribe(Callable handler) {
        return Change([&](Signal<Args...>& next) { return next.Subscribe(handler); });
    }
    void Unsubscribe(Subscription subscription) {
        Change([&](Signal<Args...>& next) {
            next.Unsubscribe(subscription);
            return Subscription::None;
        });
    }
    template <class Owner, class Function, class Class>
    void Unsubscribe(const Owner* owner, Function Class::* method) {
        Change([&](Signal<Args...>& next) {
            next.Unsubscribe(owner, method);
            return Subscription::None;
        });
    }
    void UnsubscribeAll(const Tracked* owner) {
        Change([&](Signal<Args...>& next) {
            next.UnsubscribeAll(owner);
            return Subscription::None;
        });
    }
    void Clear() { _signal.store(nullptr); }

    std::size_t SubscriberCount() const {
        const std::shared_ptr<const Signal<Args...>> current = _signal.load();
        return current ? current->SubscriberCount() : 0;
    }
    bool HasSubscribers() const { return SubscriberCount() > 0; }

    void operator()(Args... args) const {
        if (const std::shared_ptr<const Signal<Args...>> current = _signal.load()) (*current)(args...);
    }

private:
    template <class Edit>
    Subscription Change(Edit edit) {
        std::shared_ptr<const Signal<Args...>> current = _signal.load();
        while (true) {
            // A copy of a signal shares its list until it is changed, and then changes a copy of its own.
            auto next = current ? std::make_shared<Signal<Args...>>(*current) : std::make_shared<Signal<Args...>>();
            const Subscription made = edit(*next);
            if (_signal.compare_exchange_weak(current, std::shared_ptr<const Signal<Args...>>(std::move(next))))
                return made;
        }
    }

    std::atomic<std::shared_ptr<const Signal<Args...>>> _signal;
};

}  // namespace karvex
