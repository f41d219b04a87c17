#include "framework/core/singleton.h"

namespace karvex::core {

namespace {
Global<bool> quitting;
}

bool& BaseSingleton::SingletonsQuitting() {
    return *quitting;
}

void BaseSingleton::BecomeManager(const Component* registered) {
    // One made by Create, or found by a search, is registered before its creation callback runs, and is no duplicate
    // of itself.
    if (registered && registered != this) throw InvalidOperationError("Duplicated manager");
    GetSceneObject().KeepAcrossScenes();
}

}  // namespace karvex::core
