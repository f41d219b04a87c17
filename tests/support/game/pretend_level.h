#pragma once

#include <string>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "game/graphics/running_level.h"

namespace karvex::graphics {

/// Stands for the running level as far as scenery can tell, for as long as it exists.
class PretendLevel : public Tracked, public RunningLevel {
public:
    PretendLevel() { Set(this); }

    float Wind() const override { return wind; }
    std::string SceneName() const override { return "Harbour Night"; }
    Ref<Camera> ViewCamera() const override { return Camera::Main(); }
    Ref<Transform> PlayerTransform() const override {
        return &(Camera::Main() ? Camera::Main()->GetSceneObject() : *_object).GetTransform();
    }
    SceneObject& LevelObject() const override { return *_object; }

    float wind = 0;

private:
    Ref<SceneObject> _object = &SceneObject::Create("Level");
};

}  // namespace karvex::graphics
