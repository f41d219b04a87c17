/*
 * Loads, unloads and switches scenes, and offers this to game code through Scenes, which mostly
 * forwards to SceneRuntime. A load copies a content hierarchy, turns the children of the copy's
 * root into roots of a new scene, wakes them and then signals. Unloading empties a scene, takes it
 * off the list and expires its references. The three signals are global, and an exception from
 * their handlers is logged, so it cannot cut a load or unload short.
 */
#include "engine/scene/scenes.h"

#include <algorithm>

#include "base/errors.h"
#include "base/log.h"
#include "engine/content/content_cache.h"
#include "engine/scene/frame_clock.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_runtime.h"

namespace karvex {

namespace {

Global<Signal<Scene&, LoadSceneMode>> sceneLoaded;
Global<Signal<Scene&>> sceneUnloaded;
Global<Signal<Scene&>> activeSceneChanged;

SceneObject& SceneContent(std::string_view name) {
    SceneObject* content = ContentCache::Get().LoadScene(name);
    if (!content) throw KeyNotFoundError("There is no scene named " + std::string(name));
    return *content;
}

/// Reads a scene in one frame and brings it to life in a later one.
class SceneLoad : public AsyncOperation {
public:
    SceneLoad(std::string_view name, LoadSceneMode mode) : _name(name), _mode(mode) {}

private:
    static constexpr float ReadyProgress = 0.9F;

    // The first call reads the content and stops at 0.9. A later call, once activation is allowed,
    // loads the scene by name and completes; until then progress stays at 0.9.
    void Advance() override {
        if (Progress() < ReadyProgress) {
            SceneContent(_name);
            SetProgress(ReadyProgress);
        } else if (AllowSceneActivation()) {
            Scenes::Load(_name, _mode);
            Complete();
        }
    }

    std::string _name;
    LoadSceneMode _mode;
};

}  // namespace

std::vector<Ref<SceneObject>> Scene::RootObjects() const {
    return {_roots.begin(), _roots.end()};
}

Scene& SceneRuntime::AddScene(std::string name) {
    return *_scenes.emplace_back(std::make_unique<Scene>(std::move(name)));
}

void SceneRuntime::SetActiveScene(Scene& scene) {
    // The pointer is changed before the signal, so handlers already find the new scene active.
    // Setting the same scene again signals nothing.
    if (std::exchange(_activeScene, &scene) != &scene) Log::Catching([&scene] { (*activeSceneChanged)(scene); });
}

Scene& SceneRuntime::LoadScene(const SceneObject& content, LoadSceneMode mode) {
    // The copy is finished before any loaded scene is emptied, so a failure here leaves those
    // scenes as they were.
    const TreeCopy copy = CopyStructure(content);
    CopyFields(copy);

    // The persistent scene is not in this list, so its objects outlive a single load. References
    // are used because callbacks during the emptying may unload one of the others.
    const std::vector<Ref<Scene>> replaced =
        mode == LoadSceneMode::Single ? Scenes::Loaded() : std::vector<Ref<Scene>>();
    for (const Ref<Scene>& old : replaced) {
        if (old) EmptyScene(*old);
    }
    Scene& scene = AddScene(content.Name());
    if (mode == LoadSceneMode::Single) {
        FrameClock::Get().levelLoadTime = FrameClock::Get().time;
        // The new scene takes over before the old ones are removed, so the active pointer does not
        // stay on a removed scene.
        SetActiveScene(scene);
    }
    for (const Ref<Scene>& old : replaced) {
        if (old) RemoveScene(*old);
    }

    // The copy's root is a mere container: with children A and B, the scene gets A and B as roots.
    // The child list is taken out whole and the parent and sibling links are cut, because Link
    // expects objects without a place.
    for (Transform* child : std::exchange(copy.root->_transform._children, {})) {
        child->_parent = nullptr;
        child->_node._nextSibling = nullptr;
        Link(*child->_sceneObject, nullptr, &scene);
    }
    copy.root->_transform._node._firstChild = nullptr;
    Release(*copy.root);
    // All roots are linked before the first OnCreate. The loaded signal follows OnCreate and
    // OnEnable, while OnStart waits for the next RunStarts.
    RefreshActivity(std::vector(scene._roots));
    Log::Catching([&] { (*sceneLoaded)(scene, mode); });
    return scene;
}

void SceneRuntime::UnloadScene(Scene& scene) {
    EmptyScene(scene);
    if (&scene == _activeScene) {
        // The first other loaded scene becomes active, or a new empty one if this was the last, so
        // an active scene remains.
        const auto other = std::ranges::find_if(_scenes, [&scene](const auto& next) { return next.get() != &scene; });
        SetActiveScene(other != _scenes.end() ? **other : AddScene("Untitled"));
    }
    RemoveScene(scene);
}

void SceneRuntime::RemoveScene(Scene& scene) {
    const auto place = std::ranges::find(_scenes, &scene, &std::unique_ptr<Scene>::get);
    if (place == _scenes.end()) return;
    // The scene leaves the list but is kept in memory, so the reference still serves the handlers
    // and the steps below.
    _destroyed.push_back(std::move(*place));
    _scenes.erase(place);
    Log::Catching([&scene] { (*sceneUnloaded)(scene); });
    // A handler may have put objects into the scene, so it is emptied again before its references
    // expire.
    EmptyScene(scene);
    scene.ExpireReferences();
}

std::vector<SceneObject*> SceneRuntime::AllRoots() const {
    std::vector<SceneObject*> roots;
    for (const auto& scene : _scenes) roots.insert(roots.end(), scene->_roots.begin(), scene->_roots.end());
    roots.insert(roots.end(), _persistentScene._roots.begin(), _persistentScene._roots.end());
    return roots;
}

Signal<Scene&, LoadSceneMode>& Scenes::SceneLoaded() {
    return *sceneLoaded;
}
Signal<Scene&>& Scenes::SceneUnloaded() {
    return *sceneUnloaded;
}
Signal<Scene&>& Scenes::ActiveSceneChanged() {
    return *activeSceneChanged;
}

Scene& Scenes::Active() {
    return SceneRuntime::Get().ActiveScene();
}
void Scenes::SetActive(Scene& scene) {
    SceneRuntime::Get().SetActiveScene(scene);
}
Scene& Scenes::Persistent() {
    return SceneRuntime::Get().PersistentScene();
}

std::vector<Ref<Scene>> Scenes::Loaded() {
    std::vector<Ref<Scene>> scenes;
    for (const auto& scene : SceneRuntime::Get().LoadedScenes()) scenes.emplace_back(scene.get());
    return scenes;
}

Ref<Scene> Scenes::Find(std::string_view name) {
    // Names need not be unique; the scene that comes first in the list wins. The persistent scene
    // is not searched.
    for (const auto& scene : SceneRuntime::Get().LoadedScenes()) {
        if (scene->Name() == name) return scene.get();
    }
    return nullptr;
}

bool Scenes::CanLoad(std::string_view name) {
    return ContentCache::Get().HasScene(name);
}

std::string Scenes::NameAt(int index) {
    // The file is read on each call. Numbers start at 0, so in an order of two scenes 1 is the
    // last and 2 throws.
    const JsonValue order = ContentCache::ReadProjectFile("scene_order.json");
    if (index < 0 || static_cast<std::size_t>(index) >= order.Size()) {
        throw OutOfRangeError("There is no scene number " + std::to_string(index));
    }
    return order.At(index).AsString();
}

Scene& Scenes::Load(std::string_view name, LoadSceneMode mode) {
    return SceneRuntime::Get().LoadScene(SceneContent(name), mode);
}

std::shared_ptr<AsyncOperation> Scenes::LoadAsync(std::string_view name, LoadSceneMode mode) {
    auto operation = std::make_shared<SceneLoad>(name, mode);
    AsyncOperation::Schedule(operation);
    return operation;
}

Scene& Scenes::CreateEmpty(std::string name) {
    return SceneRuntime::Get().AddScene(std::move(name));
}

void Scenes::Unload(Scene& scene) {
    SceneRuntime::Get().UnloadScene(scene);
}

std::shared_ptr<AsyncOperation> Scenes::UnloadAsync(std::string_view name) {
    // The name is looked up now, not when the operation runs. If nothing matches, or the scene is
    // gone by then, the operation does nothing.
    return AsyncOperation::Run([scene = Find(name)] {
        if (scene) Unload(*scene);
    });
}

void Scenes::MoveToScene(SceneObject& object, Scene& scene) {
    if (object.IsTemplate()) throw ArgumentError("The template " + object.Name() + " cannot join a scene");
    // The object becomes a root of the scene even if it had a parent, and keeps its world pose.
    SceneRuntime::Get().Reparent(object, nullptr, &scene, true);
}

}  // namespace karvex
