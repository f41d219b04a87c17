#pragma once

#include <memory>
#include <set>

#include "engine/routines/waits.h"

namespace karvex::core {

/// Mutual exclusion between routines: `auto turn = lock.GetWaitTask(); co_await turn;`.
class Lock {
public:
    /// Takes the lock when awaited, and holds it until it is disposed of or goes out of scope. It shares the lock's
    /// flag rather than pointing at its owner, so that a wait that outlives its Lock touches no freed memory.
    class Task final : public Waitable {
    public:
        explicit Task(std::shared_ptr<bool> isLocked) : _isLocked(std::move(isLocked)) {}
        Task(const Task&) = delete;
        Task& operator=(const Task&) = delete;
        ~Task() { Dispose(); }

        bool KeepWaiting() override;
        void Dispose();

    private:
        std::shared_ptr<bool> _isLocked;
        bool _holds = false;
    };

    bool IsLocked() const { return *_isLocked; }
    Task GetWaitTask() { return Task(_isLocked); }
    /// Releases the lock, whoever holds it.
    void Dispose() { *_isLocked = false; }

private:
    std::shared_ptr<bool> _isLocked = std::make_shared<bool>(false);
};

/// A set of outstanding tokens.
class SimpleBarrier {
public:
    /// A token: an empty object, told apart from every other by its identity. Copies are the same token.
    class LockTask {
    public:
        auto operator<=>(const LockTask&) const = default;

    private:
        friend class SimpleBarrier;

        std::shared_ptr<const char> _identity;
    };

    LockTask Create();
    /// Answers whether no token is left.
    bool Finish(const LockTask& token);

private:
    std::set<LockTask> _lockers;
};

}  // namespace karvex::core
