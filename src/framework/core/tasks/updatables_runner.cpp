#include "framework/core/tasks/updatables_runner.h"

#include <algorithm>

#include "base/guid.h"
#include "base/log.h"
#include "engine/scene/scene_object.h"

namespace karvex::core {

KARVEX_COMPONENT(UpdatablesRunner);

namespace {

template <class T>
void AddOnce(std::vector<Ref<T>>& entries, const Ref<T>& entry) {
    if (std::find(entries.begin(), entries.end(), entry) == entries.end()) entries.push_back(entry);
}

/// Leaves a gap, so that a pass that is under way skips nobody.
template <class T>
void Remove(std::vector<Ref<T>>& entries, const Ref<T>& entry) {
    std::replace(entries.begin(), entries.end(), entry, Ref<T>());
}

template <class T>
void CallEach(std::vector<Ref<T>>& entries, void (T::*method)()) {
    // By index: an entry that is added during the pass is called in it. A failure is logged for that entry alone, so
    // that one object that throws does not keep the ones after it from being called every frame.
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (T* entry = entries[index]) Log::Catching([&] { (entry->*method)(); });
    }
    std::erase_if(entries, [](const Ref<T>& entry) { return !entry; });
}

}  // namespace

void UpdatablesRunner::Register(const Ref<IUpdatable>& updatable) {
    AddOnce(_updatables, updatable);
}
void UpdatablesRunner::Deregister(const Ref<IUpdatable>& updatable) {
    Remove(_updatables, updatable);
}
void UpdatablesRunner::Register(const Ref<ILateUpdatable>& updatable) {
    AddOnce(_lateUpdatables, updatable);
}
void UpdatablesRunner::Deregister(const Ref<ILateUpdatable>& updatable) {
    Remove(_lateUpdatables, updatable);
}

void UpdatablesRunner::OnUpdate() {
    CallEach(_updatables, &IUpdatable::DoUpdate);
}
void UpdatablesRunner::OnLateUpdate() {
    CallEach(_lateUpdatables, &ILateUpdatable::DoLateUpdate);
}

UpdatableRunnerObject::UpdatableRunnerObject()
    : _updatablesRunnerHolder(&SceneObject::Create("UpdatableRunnerObject_" + Guid::New().ToString())
                                   .AddComponent<core::UpdatablesRunner>()) {}

void UpdatableRunnerObject::Dispose() {
    if (_updatablesRunnerHolder) Destroy(_updatablesRunnerHolder->GetSceneObject());
}

}  // namespace karvex::core
