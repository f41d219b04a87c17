/*
 * Runs queued functions on two worker threads that share one deque, guarded by one mutex. Queue
 * appends and wakes a worker; the worker takes the front entry and runs it outside the lock, so
 * two pieces may overlap and finish out of order. Destroying the pool drops what is still waiting
 * and joins the workers once their current piece returns.
 */
#include "engine/scene/thread_pool.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "base/log.h"
#include "engine/scene/global.h"

namespace karvex::thread_pool {
namespace {

class Pool {
public:
    Pool() {
        for (int index = 0; index < ThreadCount; ++index) _threads.emplace_back([this] { Work(); });
    }

    ~Pool() {
        {
            const std::lock_guard lock(_mutex);
            // Set under the lock, so that no worker can miss it between testing the condition and
            // going to sleep.
            _stopping = true;
            _queue.clear();
        }
        _woken.notify_all();
        _threads.clear();
    }

    void Queue(std::function<void()> work) {
        {
            const std::lock_guard lock(_mutex);
            if (_stopping) return;
            _queue.push_back(std::move(work));
        }
        _woken.notify_one();
    }

private:
    static constexpr int ThreadCount = 2;

    void Work() {
        while (true) {
            // Made anew each round, so that what the work captured is released before the thread
            // waits again.
            std::function<void()> work;
            {
                std::unique_lock lock(_mutex);
                _woken.wait(lock, [this] { return _stopping || !_queue.empty(); });
                if (_stopping) return;
                work = std::move(_queue.front());
                _queue.pop_front();
            }
            try {
                work();
            } catch (const std::exception& error) {
                Log::Exception(error, "pool work");
            } catch (...) {
                Log::Error("Pool work failed with an unknown error");
            }
        }
    }

    std::mutex _mutex;
    std::condition_variable _woken;
    std::deque<std::function<void()>> _queue;
    bool _stopping = false;
    // Last, so that the threads are joined before what they read goes.
    std::vector<std::jthread> _threads;
};

Global<Pool> pool;

}  // namespace

void Queue(std::function<void()> work) {
    if (work) pool->Queue(std::move(work));
}

}  // namespace karvex::thread_pool
