/*
 * Keeps one lock flag and its signal in a single shared slot; setting the value it already has
 * does nothing, so repeated unlocks raise no signal.
 */
#include "game/home/top_bar_lock.h"

#include "engine/scene/global.h"

namespace karvex::home {
namespace {

struct LockState {
    bool isLocked = false;
    Signal<> unlocked;
};

Global<LockState> state;

}  // namespace

bool TopBarLock::IsLocked() {
    return state->isLocked;
}

void TopBarLock::SetLocked(bool locked) {
    if (state->isLocked == locked) return;
    state->isLocked = locked;
    if (!locked) state->unlocked();
}

Signal<>& TopBarLock::Unlocked() {
    return state->unlocked;
}

}  // namespace karvex::home
