#include "framework/core/tasks/routine_helper.h"

#include "engine/scene/application.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"

namespace karvex::core {

KARVEX_COMPONENT(RoutineHelper);

namespace {

class EndedRoutineHelper : public Tracked, public IRoutineHelper {
public:
    RoutineHandle StartRoutine(Routine) override { return {}; }
    void StopRoutine(RoutineHandle& handle) override { handle.Stop(); }
};

Global<Ref<IRoutineHelper>> shared;

}  // namespace

void RoutineHelper::SetShared(const Ref<IRoutineHelper>& helper) {
    *shared = helper;
}

IRoutineHelper& RoutineHelper::Shared() {
    if (*shared) return **shared;
    if (!Application::IsPlaying() || Application::IsQuitting()) {
        static EndedRoutineHelper ended;
        return ended;
    }
    SceneObject& object = SceneObject::Create("RoutineHelper");
    object.KeepAcrossScenes();
    *shared = &object.AddComponent<RoutineHelper>();
    return **shared;
}

RoutineHandle RoutineHelper::StartRoutine(Routine routine) {
    return GetSceneObject().ActiveInHierarchy() ? Component::StartRoutine(std::move(routine)) : RoutineHandle();
}

}  // namespace karvex::core
