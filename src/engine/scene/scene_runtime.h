#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/function_ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/type_registry.h"

namespace karvex {

struct ComponentType {
    detail::ComponentFactory factory;
    int priority;
};

TypeRegistry<ComponentType>& ComponentTypes();

/// A copied hierarchy whose components still wait for their fields.
struct TreeCopy {
    SceneObject* root = nullptr;
    std::unordered_map<const Tracked*, Ref<Object>> copyOf;
    std::vector<std::pair<Ref<Component>, Ref<Component>>> originalsAndCopies;
};

/// The engine's side of scenes: owns every object and runs the components' callbacks. Not for game code.
/// Destroyed objects keep their memory until the end of the frame, so plain pointers stay safe across a callback.
class SceneRuntime {
public:
    enum UpdatePhase { FixedUpdate, Update, LateUpdate, UpdatePhaseCount };

    static SceneRuntime& Get();

    SceneRuntime();

    // Building. These send no callbacks.
    /// Its transform comes from `block` when given, else from a block of its own.
    SceneObject& NewObject(std::string name, TransformBlock* block = nullptr);
    Component& NewComponent(SceneObject& object, detail::ComponentFactory factory);
    /// Puts an object that has no place under a parent, or else among a scene's roots, or else leaves it a template.
    void Link(SceneObject& object, Transform* parent, Scene* scene);
    void Unlink(SceneObject& object);
    static const std::vector<std::unique_ptr<Component>>& ComponentsOf(const SceneObject& object);
    static std::vector<SceneObject*> Subtree(SceneObject& root);

    // Cloning (scene_cloning.cpp).
    TreeCopy CopyStructure(const SceneObject& original);
    static void CopyFields(const TreeCopy& copy);
    Object& Instantiate(const SceneElement& original, const detail::Placement& placement);

    // The hierarchy.
    void Reparent(SceneObject& object, Transform* parent, Scene* scene, bool keepWorldPose);
    void Reorder(Transform& transform, int index);
    void NotifyChildrenChanged(Transform* parent);
    static int SiblingIndex(const Transform& transform);
    std::uint32_t HierarchyStamp() const { return _hierarchyStamp; }
    /// Differs from its last reading whenever the local scale of any transform has changed.
    std::uint32_t ScaleStamp() const { return _scaleStamp; }
    void NoteScaleChange() {
        if (++_scaleStamp == 0) _scaleStamp = 1;
    }

    // Life cycle.
    /// Brings the inherited active flags of these hierarchies up to date, creating, enabling and disabling.
    void RefreshActivity(const std::vector<SceneObject*>& roots);
    /// Creates, enables or disables one component, as its flags ask.
    void Refresh(Component& component);
    void Restart(Component& component);
    void LeavePhase(Component& component, UpdatePhase phase);
    static void ForEachCreated(SceneObject& object, FunctionRef<void(Component&)> action);

    // Destruction (scene_destruction.cpp).
    void DestroyLater(Object& object, float delay);
    void DestroyNow(Object& object);
    void DestroyEverything();
    /// Expires the object's references and frees it at the end of the frame.
    void Bury(std::unique_ptr<Object> object);
    void FreeDestroyed();

    // The frame.
    void RunFixedUpdates();
    void RunUpdates();
    void RunLateUpdates();
    void RunDestruction();

    void SendPause(bool paused);
    void SendFocus(bool focused);
    void SendLowMemory();
    void SendQuit();

    // Scenes (scenes.cpp).
    Scene& ActiveScene() { return *_activeScene; }
    Scene& PersistentScene() { return _persistentScene; }
    const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return _scenes; }
    void SetActiveScene(Scene& scene);
    Scene& AddScene(std::string name);
    Scene& LoadScene(const SceneObject& content, LoadSceneMode mode);
    void UnloadScene(Scene& scene);
    /// Of the loaded scenes in their order, then the kept ones.
    std::vector<SceneObject*> AllRoots() const;
    static const std::vector<SceneObject*>& RootsOf(const Scene& scene) { return scene._roots; }

private:
    struct PhaseList {
        std::vector<Component*> components;
        bool hasGaps = false;
    };

    struct PendingDestruction {
        Ref<Object> object;
        double due;
    };

    SceneObject& CopyObject(const SceneObject& original, TreeCopy& copy, TransformBlock& block);
    void UpdateActiveFlags(SceneObject& object, std::vector<Component*>& woken, std::vector<Component*>& stilled);
    static void Create(Component& component);
    void QueueStart(Component& component);
    void RunStarts();
    void JoinPhases(Component& component);
    void RemoveFromPhase(Component& component, int phase);
    void RemoveFromPhases(Component& component);
    template <class Callback>
    void RunPhase(UpdatePhase phase, Callback callback);
    void SendToAll(FunctionRef<void(Component&)> action);

    void DestroyObjects(std::vector<SceneObject*> roots);
    void DestroyComponent(Component& component);
    void SendDestroy(Component& component);
    void Release(SceneObject& root);
    void EmptyScene(Scene& scene);
    void RemoveScene(Scene& scene);

    std::unordered_map<SceneObject*, std::unique_ptr<SceneObject>> _objects;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene _persistentScene{"Persistent"};
    Scene* _activeScene = nullptr;
    std::array<PhaseList, UpdatePhaseCount> _phaseLists;
    std::vector<Ref<Component>> _awaitingStart;
    std::vector<PendingDestruction> _awaitingDestruction;
    std::vector<std::unique_ptr<Tracked>> _destroyed;
    std::uint32_t _hierarchyStamp = 1;
    std::uint32_t _scaleStamp = 1;
};

/// Logs the exception that is being handled, naming the component whose callback threw it.
void LogCallbackFailure(const Component& component);

template <class Callback>
void CallGuarded(Component& component, Callback&& callback) {
    try {
        callback(component);
    } catch (...) {
        LogCallbackFailure(component);
    }
}

}  // namespace karvex
