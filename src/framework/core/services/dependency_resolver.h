#pragma once

#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"

namespace karvex::core {

/// The base of a component on a scene's root object, through which outsiders reach what that scene holds.
template <class T>
class DependencyResolver : public Component {
public:
    /// The first T on a root object of the active scene.
    static Ref<T> Find() {
        for (const Ref<SceneObject>& root : Scenes::Active().RootObjects()) {
            if (Ref<T> resolver = root->GetComponent<T>()) return resolver;
        }
        return {};
    }
};

}  // namespace karvex::core
