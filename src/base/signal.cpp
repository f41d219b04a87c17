/*
 * Keeps a signal's handlers in a shared, copy-on-write list and calls them with type-erased
 * arguments. Subscribing goes through Add and removal through EditHandlers, which first copies the
 * list if a raise or another signal still holds it. Raise walks the list it started with, so edits
 * made by a handler show from the next raise on. Handlers of destroyed owners are passed over at
 * once but erased later, when Add finds the list full.
 */
#include "base/signal.h"

#include <algorithm>
#include <atomic>

namespace karvex {

// One subscription, with its types erased: invoke knows how to cast target back. For a lambda,
// closure owns the object that target points at; for a method it stays empty, which is how the two
// kinds are told apart.
struct SignalBase::Handler {
    Lifeline owner;
    void* target = nullptr;
    MethodPointer method;
    Invoker invoke = nullptr;
    std::shared_ptr<void> closure;
    Subscription subscription = Subscription::None;
};

SignalBase::SignalBase() = default;
// A copied signal shares the handler list until either one edits it, and the copied handlers keep
// their subscription numbers.
SignalBase::SignalBase(const SignalBase&) = default;
SignalBase::SignalBase(SignalBase&&) noexcept = default;
SignalBase& SignalBase::operator=(const SignalBase&) = default;
SignalBase& SignalBase::operator=(SignalBase&&) noexcept = default;
SignalBase::~SignalBase() = default;

namespace {

// A lambda's captures may touch the signal as they are destroyed, so closures outlive the edit that removes them.
template <class Handlers, class Predicate>
void RemoveHandlers(Handlers& handlers, Predicate matches) {
    // The predicate runs twice for a handler with a closure, so it must give the same answer both
    // times. The collected closures are released on return, after the erase is complete.
    std::vector<std::shared_ptr<void>> closures;
    for (const auto& handler : handlers) {
        if (handler.closure && matches(handler)) closures.push_back(handler.closure);
    }
    std::erase_if(handlers, matches);
}

}  // namespace

void SignalBase::Unsubscribe(Subscription subscription) {
    if (!_handlers) return;
    RemoveHandlers(EditHandlers(), [&](const Handler& handler) { return handler.subscription == subscription; });
}

void SignalBase::UnsubscribeAll(const Tracked* owner) {
    // A null owner must not match handlers that were subscribed without one.
    if (!_handlers || !owner) return;
    RemoveHandlers(EditHandlers(), [&](const Handler& handler) { return handler.owner.Target() == owner; });
}

void SignalBase::Clear() {
    // A raise in progress holds its own reference and still runs the handlers it began with.
    _handlers.reset();
}

std::size_t SignalBase::SubscriberCount() const {
    if (!_handlers) return 0;
    // Testing for expiry rather than for a living owner also counts lambdas that never had an
    // owner.
    return std::ranges::count_if(*_handlers, [](const Handler& handler) { return !handler.owner.HasExpired(); });
}

Subscription SignalBase::AddMethod(const Tracked* owner, void* target, MethodPointer method, Invoker invoke) {
    if (!owner) return Subscription::None;
    return Add({.owner = Lifeline(owner), .target = target, .method = method, .invoke = invoke});
}

Subscription SignalBase::AddClosure(const Tracked* owner, void* closure, Deleter destroy, Invoker invoke) {
    // The shared_ptr takes ownership of the closure, so copies of the list share one lambda object
    // and its state.
    return Add({.owner = Lifeline(owner), .target = closure, .invoke = invoke, .closure = {closure, destroy}});
}

void SignalBase::RemoveMethod(const Tracked* owner, MethodPointer method) {
    if (!_handlers) return;
    Handlers& handlers = EditHandlers();
    // Searching from the back finds the latest match, so a method subscribed twice needs two
    // removals.
    const auto latest = std::find_if(handlers.rbegin(), handlers.rend(), [&](const Handler& handler) {
        return !handler.closure && handler.owner.Target() == owner && handler.method == method;
    });
    // A reverse iterator's base lies one element further on, hence the step: for a match at index
    // 1, base() is index 2 and next(latest).base() is index 1.
    if (latest != handlers.rend()) handlers.erase(std::next(latest).base());
}

void SignalBase::Raise(void* const* arguments) const {
    // Holding the list makes any edit during the raise work on a copy.
    const std::shared_ptr<const Handlers> snapshot = _handlers;
    if (!snapshot) return;
    for (const Handler& handler : *snapshot) {
        // Expiry is checked right before each call, because an earlier handler may have destroyed
        // this one's owner.
        if (!handler.owner.HasExpired()) handler.invoke(handler.target, handler.method, arguments);
    }
}

// Gives a list that only this signal holds. Call it before any change, and use the reference only
// for that edit, as a later call may replace the list.
SignalBase::Handlers& SignalBase::EditHandlers() {
    if (!_handlers) {
        _handlers = std::make_shared<Handlers>();
    } else if (_handlers.use_count() > 1) {
        _handlers = std::make_shared<Handlers>(*_handlers);
    }
    return *_handlers;
}

Subscription SignalBase::Add(Handler handler) {
    static std::atomic<std::uint64_t> lastSubscription;
    // Numbers start at 1 and are shared by all signals, so None, which is 0, never names a
    // handler.
    const auto subscription = static_cast<Subscription>(++lastSubscription);
    handler.subscription = subscription;

    Handlers& handlers = EditHandlers();
    const bool isFull = handlers.size() == handlers.capacity();
    handlers.push_back(std::move(handler));
    // Sweeping only when the list was full, as when a fifth handler joins four in a capacity of
    // four, spares most additions a pass over the list.
    if (isFull) RemoveHandlers(handlers, [](const Handler& other) { return other.owner.HasExpired(); });
    return subscription;
}

}  // namespace karvex
