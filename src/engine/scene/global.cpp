#include "engine/scene/global.h"

#include <mutex>
#include <vector>

namespace karvex {

namespace {

struct MadeValue {
    std::atomic<void*>* slot;
    void (*free)(void*);
};

struct MadeValues {
    // Recursive, because making one value may use another.
    std::recursive_mutex mutex;
    std::vector<MadeValue> values;
};

MadeValues& Made() {
    static auto* made = new MadeValues;
    return *made;
}

}  // namespace

void* GlobalSlot::Create(Make make, Free free) const {
    const std::lock_guard lock(Made().mutex);
    if (!Exists()) {
        _value.store(make(*this), std::memory_order_release);
        Made().values.push_back({&_value, free});
    }
    return _value.load(std::memory_order_relaxed);
}

void GlobalSlot::ResetAll() {
    while (true) {
        std::unique_lock lock(Made().mutex);
        if (Made().values.empty()) return;
        const MadeValue newest = Made().values.back();
        Made().values.pop_back();
        // A destructor may wait for a thread that needs the lock, and may still reach its own value through the slot.
        lock.unlock();
        newest.free(newest.slot->load());
        newest.slot->store(nullptr);
    }
}

}  // namespace karvex
