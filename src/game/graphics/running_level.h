#pragma once

#include <string>

#include "base/ref.h"

namespace karvex {
class Camera;
class SceneObject;
class Transform;
}  // namespace karvex

namespace karvex::graphics {

/// What scenery asks of the level in play. The level's controller is one, and announces itself when it is created.
class RunningLevel {
public:
    /// Empty outside a level.
    static const Ref<RunningLevel>& Get();
    static void Set(Ref<RunningLevel> level);

    virtual float Wind() const = 0;
    virtual std::string SceneName() const = 0;
    virtual Ref<Camera> ViewCamera() const = 0;
    virtual Ref<Transform> PlayerTransform() const = 0;
    /// An object that ends with the level.
    virtual SceneObject& LevelObject() const = 0;

protected:
    ~RunningLevel() = default;
};

}  // namespace karvex::graphics
