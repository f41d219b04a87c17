#include "framework/core/tasks/coordination.h"

namespace karvex::core {

bool Lock::Task::KeepWaiting() {
    if (!_holds) _holds = !std::exchange(*_isLocked, true);
    return !_holds;
}

// Only the wait that holds the lock frees it: a routine stopped while still waiting would otherwise let a third one in
// beside the holder.
void Lock::Task::Dispose() {
    if (std::exchange(_holds, false)) *_isLocked = false;
}

SimpleBarrier::LockTask SimpleBarrier::Create() {
    LockTask token;
    token._identity = std::make_shared<const char>();
    return *_lockers.insert(token).first;
}

bool SimpleBarrier::Finish(const LockTask& token) {
    _lockers.erase(token);
    return _lockers.empty();
}

}  // namespace karvex::core
