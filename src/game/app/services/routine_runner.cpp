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
    _sceneObject = &object;
    _stubComponent = &object.AddComponent<StubComponent>();
}

RoutineRunner::~RoutineRunner() {
    Destroy();
}

RoutineHandle RoutineRunner::StartRoutine(Routine routine) {
    return _stubComponent ? _stubComponent->StartRoutine(std::move(routine)) : RoutineHandle();
}

void RoutineRunner::Dispose() {
    if (_sceneObject && _stubComponent) _stubComponent->StopAllRoutines();
}

// The object is kept across scenes, and a restart or the game's shutdown may have destroyed it first.
void RoutineRunner::Destroy() {
    if (!_sceneObject || !_stubComponent) return;
    Dispose();
    karvex::Destroy(*_sceneObject);
    // Its destruction waits for the end of the frame; until then nothing more starts on it.
    _stubComponent = nullptr;
    _sceneObject = nullptr;
}

}  // namespace karvex::app
