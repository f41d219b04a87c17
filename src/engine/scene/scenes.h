#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "engine/routines/async_operation.h"

namespace karvex {

class SceneObject;

enum class LoadSceneMode { Single, Additive };

/// A loaded scene: it owns its root objects.
class Scene : public Tracked {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    std::vector<Ref<SceneObject>> RootObjects() const;

private:
    friend class SceneRuntime;

    std::string _name;
    std::vector<SceneObject*> _roots;
};

/// Loads and unloads scenes, named by their file under content/scenes or in a mounted bundle.
class Scenes {
public:
    /// After the scene's creates and before its starts.
    static Signal<Scene&, LoadSceneMode>& SceneLoaded();
    /// After the scene's objects were destroyed.
    static Signal<Scene&>& SceneUnloaded();
    static Signal<Scene&>& ActiveSceneChanged();

    /// Where new root objects go. There always is one.
    static Scene& Active();
    static void SetActive(Scene& scene);
    static std::vector<Ref<Scene>> Loaded();
    static Ref<Scene> Find(std::string_view name);
    /// Holds the objects that are kept across loads. It is not among `Loaded`.
    static Scene& Persistent();

    static bool CanLoad(std::string_view name);
    /// The name at that place in content/scene_order.json; throws when there is none.
    static std::string NameAt(int index);

    /// Loads inside the call. The caller may be among the destroyed: its memory lasts until the end of the frame.
    /// Throws, leaving everything as it was, when there is no such scene.
    static Scene& Load(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Loads at the start of a later frame; progress holds at 0.9 while activation is not allowed. A missing scene is
    /// logged, and the operation ends without having changed anything.
    static std::shared_ptr<AsyncOperation> LoadAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);

    static Scene& CreateEmpty(std::string name);
    static void Unload(Scene& scene);
    static std::shared_ptr<AsyncOperation> UnloadAsync(std::string_view name);
    /// Makes the object a root of that scene.
    static void MoveToScene(SceneObject& object, Scene& scene);
};

}  // namespace karvex
