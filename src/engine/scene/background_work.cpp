#include "engine/scene/background_work.h"

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/log.h"
#include "engine/http/network_io.h"
#include "engine/scene/global.h"
#include "engine/scene/thread_work.h"

namespace karvex::background_work {
namespace {

/// The jobs whose end has not been delivered; the network only watches them. They end with the engine.
Global<std::vector<std::shared_ptr<Job>>> jobs;

}  // namespace

/// One piece of work, served with the network so that its end is delivered, and waited for, like an answer.
class Job final : public IoSource {
public:
    /// Takes in the end once the thread has reached it: only an end so taken is delivered, so that one reached while
    /// a frame runs waits for the next taking in rather than reach this frame or the next as the thread's pace has it.
    bool Transfer() override {
        const std::lock_guard lock(_mutex);
        if (_ended) _taken = true;
        return std::exchange(_stirred, false);
    }

    void Deliver() override {
        std::function<void()> finish;
        {
            const std::lock_guard lock(_mutex);
            if (!_taken || _delivered) return;
            _delivered = true;
            finish = std::move(_finish);
        }
        // Kept alive by the network's pump while it delivers.
        std::erase_if(*jobs, [this](const std::shared_ptr<Job>& job) { return job.get() == this; });
        if (finish) Log::Catching(finish, "background work");
    }

    bool AwaitsLoopback() const override {
        const std::lock_guard lock(_mutex);
        return !_taken;
    }

    bool EndsByItself() const override { return true; }

    void End(std::function<void()> finish) {
        const std::lock_guard lock(_mutex);
        if (_ended) return;
        _finish = std::move(finish);
        _ended = true;
        _stirred = true;
    }

private:
    mutable std::mutex _mutex;
    std::function<void()> _finish;
    bool _ended = false;
    bool _stirred = false;
    bool _taken = false;
    bool _delivered = false;
};

namespace {

std::shared_ptr<Job> Begin() {
    auto job = std::make_shared<Job>();
    jobs->push_back(job);
    network_io::Add(job);
    return job;
}

}  // namespace

Awaited::Awaited() : _job(Begin()) {}

Awaited::Awaited(Awaited&&) noexcept = default;

Awaited& Awaited::operator=(Awaited&& other) noexcept {
    if (this != &other) {
        End();
        _job = std::move(other._job);
    }
    return *this;
}

Awaited::~Awaited() {
    End();
}

void Awaited::End() {
    if (_job) _job->End({});
}

void Run(std::function<std::function<void()>()> work) {
    const std::shared_ptr<Job> job = Begin();
    std::thread([job = std::weak_ptr<Job>(job), work = std::move(work)] {
        std::function<void()> finish;
        {
            // Counted while it works only, so that once a settling driver has seen its end nothing of it runs.
            const ThreadWork counted;
            Log::Catching([&] { finish = work(); }, "background work");
        }
        if (const auto alive = job.lock()) alive->End(std::move(finish));
    }).detach();
}

}  // namespace karvex::background_work
