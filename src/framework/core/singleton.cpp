#include "framework/core/singleton.h"

namespace karvex::core {

namespace {
Global<bool> quitting;
}

bool& BaseSingleton::SingletonsQuitting() {
    return *quitting;
}

void BaseSingleton::BecomeManager(const Component* registered) {
    if (registered && registered != this) throw InvalidOperationError("Duplicated manager");
    GetSceneObject().KeepAcrossScenes();
}

}  // namespace karvex::core
