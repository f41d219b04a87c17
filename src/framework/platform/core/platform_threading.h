#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "framework/platform/core/platform_options.h"

namespace karvex::platform {

class IPlatformLogger;

/// Lets a caller give up on dispatched work that has not run yet.
class CancellationToken {
public:
    void Cancel() { _cancelled->store(true); }
    bool IsCancelled() const { return _cancelled->load(); }

private:
    std::shared_ptr<std::atomic<bool>> _cancelled = std::make_shared<std::atomic<bool>>(false);
};

/// The end of dispatched work, heard on the main thread.
template <class T>
class PlatformTask {
public:
    struct State {
        std::optional<T> value;
        std::exception_ptr error;
        bool cancelled = false;
        std::function<void(const State&)> continuation;

        bool IsDone() const { return value || error || cancelled; }
        void Finish() {
            if (continuation) continuation(*this);
        }
    };

    PlatformTask() : _state(std::make_shared<State>()) {}

    bool IsCompleted() const { return _state->IsDone(); }
    bool IsCancelled() const { return _state->cancelled; }
    const std::optional<T>& Value() const { return _state->value; }
    const std::exception_ptr& Error() const { return _state->error; }
    /// Runs at once when the work is over, else on the main thread when it ends.
    void Then(std::function<void(const State&)> continuation) {
        if (_state->IsDone()) {
            continuation(*_state);
        } else {
            _state->continuation = std::move(continuation);
        }
    }

    const std::shared_ptr<State>& Shared() const { return _state; }

private:
    std::shared_ptr<State> _state;
};

/// Decides where platform work runs: the main thread (the default) or a pool thread, now or after a wait in game time.
/// C++ has no virtual member templates, so the two generic forms are written once here, over the one virtual step that
/// runs the work as a function of no type (`Run`), and a service supplies that step and the two forms for actions.
class IPlatformThreading {
public:
    virtual ~IPlatformThreading() = default;

    /// On the main thread with the default options, the function has run before this returns.
    template <class T>
    PlatformTask<T> Dispatch(std::function<T()> function, std::optional<DispatchOptions> options = {},
                             CancellationToken token = {}) {
        return Schedule(std::move(function), options, token, std::nullopt);
    }

    /// Waits that long in scaled game time, so not while the game's time stands still.
    template <class T>
    PlatformTask<T> DispatchAfter(int milliseconds, std::function<T()> function,
                                  std::optional<DispatchOptions> options = {}, CancellationToken token = {}) {
        return Schedule(std::move(function), options, token, milliseconds);
    }

    virtual PlatformTask<bool> Dispatch(std::function<void()> action, std::optional<DispatchOptions> options = {},
                                        CancellationToken token = {}) = 0;
    virtual PlatformTask<bool> DispatchAfter(int milliseconds, std::function<void()> action,
                                             std::optional<DispatchOptions> options = {},
                                             CancellationToken token = {}) = 0;

protected:
    /// `work` runs where the options say and hands back what finishes the task on the main thread.
    using Work = std::function<std::function<void()>()>;
    /// Ends the task without running it: with the error, or as cancelled when there is none.
    using End = std::function<void(std::exception_ptr)>;
    virtual void Run(Work work, End end, DispatchOptions options, CancellationToken token,
                     std::optional<int> delayMilliseconds) = 0;

private:
    /// Runs the function as the options say and hands its value, its exception or its cancellation to the task.
    template <class T>
    PlatformTask<T> Schedule(std::function<T()> function, std::optional<DispatchOptions> options,
                             CancellationToken token, std::optional<int> delayMilliseconds) {
        PlatformTask<T> task;
        auto state = task.Shared();
        Run(
            [state, function = std::move(function)]() mutable -> std::function<void()> {
                try {
                    auto value = function();
                    return [state, value = std::move(value)]() mutable {
                        state->value = std::move(value);
                        state->Finish();
                    };
                } catch (...) {
                    return [state, error = std::current_exception()] {
                        state->error = error;
                        state->Finish();
                    };
                }
            },
            [state](std::exception_ptr error) {
                state->error = error;
                state->cancelled = !error;
                state->Finish();
            },
            options.value_or(DispatchOptions{}), token, delayMilliseconds);
        return task;
    }
};

/// The platform's threading service, driven by the frame's update hook.
class PlatformThreading final : public IPlatformThreading {
public:
    PlatformThreading();
    ~PlatformThreading() override;
    PlatformThreading(const PlatformThreading&) = delete;
    PlatformThreading& operator=(const PlatformThreading&) = delete;

    void SetLogger(IPlatformLogger* logger) { _logger = logger; }

    using IPlatformThreading::Dispatch;
    using IPlatformThreading::DispatchAfter;
    PlatformTask<bool> Dispatch(std::function<void()> action, std::optional<DispatchOptions> options = {},
                                CancellationToken token = {}) override;
    PlatformTask<bool> DispatchAfter(int milliseconds, std::function<void()> action,
                                     std::optional<DispatchOptions> options = {},
                                     CancellationToken token = {}) override;

    /// Runs what is due on the main thread; each frame does it.
    void Update(float scaledSeconds);
    /// The pool threads started and not yet joined: those still working and those ended since the last dispatch to the
    /// pool. Asked by the tests that check that ended threads do not pile up.
    std::size_t WorkerCount() const;

private:
    void Run(Work work, End end, DispatchOptions options, CancellationToken token,
             std::optional<int> delayMilliseconds) override;
    void Start(Work work, End end, DispatchOptions options, CancellationToken token);
    /// The work to run for a native flag: unchanged, as the desktop build has no virtual machine to attach a pool
    /// thread to; on the main thread the flag is only warned of.
    Work AttachFunctionInNativeThreadIfNeeded(Work work, const DispatchOptions& options) const;
    void PostToMain(std::function<void()> step);

    /// A dispatch waiting out its delay. A token cancelled during the wait ends the task at the next frame, as the
    /// delay itself is cancelled, rather than only once the wait would have been over.
    struct Delayed {
        double dueSeconds;
        CancellationToken token;
        std::function<void()> start;
        End end;
    };

    IPlatformLogger* _logger = nullptr;
    // The engine has no task library with main-thread continuations and game-time delays, so the service keeps its
    // own: the delayed starts, counted in scaled game seconds, and the steps posted to the main thread, run by the
    // frame's update hook.
    double _gameSeconds = 0;
    std::vector<Delayed> _delayed;
    std::mutex _mutex;
    std::vector<std::function<void()>> _mainQueue;
    struct PoolThread {
        std::jthread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    mutable std::mutex _workersMutex;
    std::vector<PoolThread> _workers;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace karvex::platform
