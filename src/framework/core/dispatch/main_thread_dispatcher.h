#pragma once

#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "framework/core/dispatch/action_queue.h"

namespace karvex::core {

/// Takes actions from any thread to the main thread. Delays are in game time.
class IThreadDispatcher {
public:
    virtual ~IThreadDispatcher() = default;

    virtual void Dispatch(std::function<void()> action) = 0;
    virtual void DispatchAfter(float seconds, std::function<void()> action) = 0;
};

/// Keeps what is posted while there is no real dispatcher, and hands it over once there is.
class LazyDispatcher : public IThreadDispatcher {
public:
    void Dispatch(std::function<void()> action) override;
    void DispatchAfter(float seconds, std::function<void()> action) override;

    /// The dispatcher detaches itself, with null, before it ends.
    void SetDispatcher(IThreadDispatcher* dispatcher);

private:
    // Other threads post while the host may be attached or detached (it goes with a restart that destroys every
    // object, and comes back after it), so posting and attaching share one lock rather than trusting that attachment
    // is over before any other thread runs.
    std::recursive_mutex _mutex;
    IThreadDispatcher* _dispatcher = nullptr;
    std::vector<std::function<void()>> _actions;
    std::vector<std::pair<float, std::function<void()>>> _delayedActions;
};

class ThreadDispatcher {
public:
    /// A lazy dispatcher for the whole run, made on first use.
    static IThreadDispatcher& DefaultDispatcher();
};

/// Shorthand for the default dispatcher.
class MainThreadDispatcher {
public:
    static IThreadDispatcher& DefaultDispatcher() { return ThreadDispatcher::DefaultDispatcher(); }
    /// Superseded by the same operations on DefaultDispatcher(); kept for the callers that post through these.
    static void Dispatch(std::function<void()> action);
    static void DispatchAfter(float seconds, std::function<void()> action);
};

/// The component behind the default dispatcher. It ignores empty actions.
class EngineMainThreadDispatcher : public Component, public IThreadDispatcher {
public:
    /// Done when the engine starts; a restart that destroys every object calls it again, and while the host lives a
    /// second call makes no second one.
    static void Initialize();
    /// The host made at start-up; superseded by ThreadDispatcher::DefaultDispatcher().
    static Ref<EngineMainThreadDispatcher> Instance();

    void Dispatch(std::function<void()> action) override;
    /// The delay starts at the next pass.
    void DispatchAfter(float seconds, std::function<void()> action) override;

    /// The future is not valid for an empty function, and is broken when the function throws. A template of the
    /// result type, so not virtual: a derived host could not override it in any case.
    template <class T>
    std::future<T> Dispatch(std::type_identity_t<std::function<T()>> function) {
        if (!function) return {};
        auto result = std::make_shared<std::promise<T>>();
        std::future<T> future = result->get_future();
        Dispatch([result, function = std::move(function)] { result->set_value(function()); });
        return future;
    }

    bool ShouldThrow() const { return _shouldThrow; }
    /// Lets a failing action end the pass and reach the engine.
    void SetShouldThrow(bool shouldThrow) { _shouldThrow = shouldThrow; }

    EngineMainThreadDispatcher();

private:
    static EngineMainThreadDispatcher& Create();
    void OnUpdate() override;
    void OnDestroy() override;

    ActionQueue _queue;
    bool _shouldThrow = false;
};

}  // namespace karvex::core
