#include "framework/platform/core/platform_threading.h"

#include "engine/scene/background_work.h"
#include "engine/scene/thread_work.h"

#include <stdexcept>

#include "engine/scene/engine.h"
#include "engine/scene/global.h"
#include "engine/scene/time.h"
#include "framework/platform/core/platform_logger.h"

namespace karvex::platform {
namespace {

/// Every living threading service, so that the frame can drive them.
Global<std::vector<PlatformThreading*>> threadings;

void UpdateThreadings() {
    // A copy, as an update may create or end a service; kept between frames so that a frame allocates nothing.
    static std::vector<PlatformThreading*> living;
    living.assign(threadings->begin(), threadings->end());
    for (PlatformThreading* threading : living) threading->Update(Time::DeltaTime());
    living.clear();
}

}  // namespace

KARVEX_FRAME_HOOK(phase::Update, UpdateThreadings, -10);

PlatformThreading::PlatformThreading() {
    threadings->push_back(this);
}

PlatformThreading::~PlatformThreading() {
    {
        const std::lock_guard lock(_workersMutex);
        _workers.clear();  // joins
    }
    if (threadings.Exists()) std::erase(*threadings, this);
}

PlatformTask<bool> PlatformThreading::Dispatch(std::function<void()> action, std::optional<DispatchOptions> options,
                                               CancellationToken token) {
    return Dispatch<bool>(
        [action = std::move(action)] {
            action();
            return true;
        },
        options, std::move(token));
}

PlatformTask<bool> PlatformThreading::DispatchAfter(int milliseconds, std::function<void()> action,
                                                    std::optional<DispatchOptions> options, CancellationToken token) {
    return DispatchAfter<bool>(
        milliseconds,
        [action = std::move(action)] {
            action();
            return true;
        },
        options, std::move(token));
}

void PlatformThreading::Run(Work work, End end, DispatchOptions options, CancellationToken token,
                            std::optional<int> delayMilliseconds) {
    // The attachment belongs to the dispatch itself, so a delayed one is attached (and warned of) once its wait is
    // over, and not at all when it was cancelled during the wait.
    if (!delayMilliseconds) {
        Start(AttachFunctionInNativeThreadIfNeeded(std::move(work), options), std::move(end), options,
              std::move(token));
        return;
    }
    auto start = [this, work = std::move(work), end, options, token]() mutable {
        Start(AttachFunctionInNativeThreadIfNeeded(std::move(work), options), std::move(end), options,
              std::move(token));
    };
    Delayed delayed{_gameSeconds + *delayMilliseconds / 1000.0, token, std::move(start), std::move(end)};
    if (Engine::IsMainThread()) {
        _delayed.push_back(std::move(delayed));
    } else {
        PostToMain([this, delayed = std::move(delayed)]() mutable { _delayed.push_back(std::move(delayed)); });
    }
}

PlatformThreading::Work PlatformThreading::AttachFunctionInNativeThreadIfNeeded(Work work,
                                                                                const DispatchOptions& options) const {
    if (options.ShouldUseNativeThread && options.ThreadType == ThreadType::Main && _logger) {
        _logger->LogWarning(
            "A function dispatched to the main thread was flagged to attach to native. Function will not attach to "
            "native but will continue to run on main thread.");
    }
    return work;
}

void PlatformThreading::Start(Work work, End end, DispatchOptions options, CancellationToken token) {
    if (token.IsCancelled()) {
        end(nullptr);
        return;
    }
    switch (options.ThreadType) {
        case ThreadType::Main:
            if (Engine::IsMainThread()) {
                work()();
            } else {
                PostToMain([work = std::move(work), end = std::move(end), token]() mutable {
                    if (token.IsCancelled()) {
                        end(nullptr);
                    } else {
                        work()();
                    }
                });
            }
            return;
        case ThreadType::Background:
            // A thread of its own for each piece of work stands in for the task library's pool: the platform sends
            // little to the background (the telemetry flush), so a pool would mostly sit idle.
            // A settling driver waits for the step to be queued, so that the next frame runs it however slow the
            // thread is.
            {
                // A thread that has ended is joined at the next dispatch to the pool, so that the threads of work long
                // done do not pile up for as long as the service lives.
                const std::lock_guard lock(_workersMutex);
                std::erase_if(_workers, [](const PoolThread& worker) { return worker.finished->load(); });
                auto finished = std::make_shared<std::atomic<bool>>(false);
                _workers.push_back({std::jthread([this, work = std::move(work), awaited = background_work::Awaited(),
                                                  finished]() mutable {
                                        std::function<void()> step;
                                        {
                                            const ThreadWork counted;
                                            step = work();
                                        }
                                        PostToMain(std::move(step));
                                        awaited.End();
                                        finished->store(true);
                                    }),
                                    finished});
            }
            return;
    }
    end(std::make_exception_ptr(std::out_of_range("ThreadType " + std::to_string(static_cast<int>(options.ThreadType)) +
                                                  ": Invalid thread type.")));
}

std::size_t PlatformThreading::WorkerCount() const {
    const std::lock_guard lock(_workersMutex);
    return _workers.size();
}

void PlatformThreading::PostToMain(std::function<void()> step) {
    if (Engine::IsMainThread()) {
        step();
        return;
    }
    const std::lock_guard lock(_mutex);
    _mainQueue.push_back(std::move(step));
}

void PlatformThreading::Update(float scaledSeconds) {
    _gameSeconds += scaledSeconds;
    std::vector<std::function<void()>> queued;
    {
        const std::lock_guard lock(_mutex);
        queued.swap(_mainQueue);
    }
    for (auto& step : queued) step();

    std::vector<Delayed> due;
    for (auto it = _delayed.begin(); it != _delayed.end();) {
        if (it->token.IsCancelled() || it->dueSeconds <= _gameSeconds) {
            due.push_back(std::move(*it));
            it = _delayed.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& entry : due) {
        if (entry.token.IsCancelled()) {
            entry.end(nullptr);
        } else {
            entry.start();
        }
    }
}

}  // namespace karvex::platform
