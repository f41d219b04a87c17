#include "game/app/services/routine_runner.h"

#include "base/guid.h"
#include "engine/scene/scene_object.h"

namespace karvex::app {

namespace {

class StubComponent : public Component {};

}  // namespace

RoutineRunner::RoutineRunner(std::string_view name) {
    SceneObject& object = SceneObject::Create(fmt::format("RoutineRunner{}{}", name, Guid::New().ToString()));
    object.KeepAcrossScenes();
    _stubComponent = &object.AddComponent<StubComponent>();
}

RoutineRunner::~RoutineRunner() {
    // Its object is kept across scenes, and the engine may have destroyed it first as the game shuts down.
    if (!_stubComponent) return;
    Dispose();
    Destroy(&_stubComponent->GetSceneObject());
}

RoutineHandle RoutineRunner::StartRoutine(Routine routine) {
    return _stubComponent ? _stubComponent->StartRoutine(std::move(routine)) : RoutineHandle();
}

void RoutineRunner::Dispose() {
    if (_stubComponent) _stubComponent->StopAllRoutines();
}

}  // namespace karvex::app
