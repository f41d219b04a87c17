/*
 * Carries out the component look-ups and messages that scene objects and components share.
 * Searches by type walk one object, its descendants, its ancestors or all scenes, and hand each
 * component to a visitor whose answer decides whether the walk goes on. Messages use the same walk
 * to collect their receivers and call them only afterwards. New components come from the scene
 * runtime, which also brings them to the state of their object.
 */
#include "engine/scene/scene_element.h"

#include "base/errors.h"
#include "engine/scene/scene_runtime.h"

namespace karvex {

namespace {

using detail::SearchScope;

/// Answers true to end the search.
using Visitor = FunctionRef<bool(Component&)>;

// The transform is held apart from the component list, so it is visited by itself, ahead of the
// others.
bool VisitOwn(const SceneObject& object, Visitor visit) {
    if (visit(object.GetTransform())) return true;
    for (const auto& component : SceneRuntime::ComponentsOf(object)) {
        if (visit(*component)) return true;
    }
    return false;
}

// The starting object is searched whatever its state. An inactive child closes off its whole
// branch, even where objects below it are active themselves, so testing ActiveSelf is enough on
// the way down.
bool VisitDownwards(const SceneObject& object, bool includeInactive, Visitor visit) {
    if (VisitOwn(object, visit)) return true;
    for (const Transform* child : object.GetTransform().ChildPointers()) {
        const SceneObject& childObject = child->GetSceneObject();
        if (!includeInactive && !childObject.ActiveSelf()) continue;
        if (VisitDownwards(childObject, includeInactive, visit)) return true;
    }
    return false;
}

void VisitUpwards(const SceneObject& object, bool includeInactive, Visitor visit) {
    if (VisitOwn(object, visit)) return;
    // Unlike the walk down, an inactive ancestor is skipped without ending the walk: from a leaf
    // below an inactive object below an active root, the leaf and the root are searched. For a
    // template the ancestors' activity does not count.
    const bool searchesAll = includeInactive || object.IsTemplate();
    for (const Transform* above = object.GetTransform().ParentPointer(); above; above = above->ParentPointer()) {
        const SceneObject& ancestor = above->GetSceneObject();
        if ((searchesAll || ancestor.ActiveInHierarchy()) && VisitOwn(ancestor, visit)) return;
    }
}

void Visit(const SceneObject& object, SearchScope scope, bool includeInactive, Visitor visit) {
    switch (scope) {
        // Here includeInactive has no effect.
        case SearchScope::Self: VisitOwn(object, visit); break;
        case SearchScope::Children: VisitDownwards(object, includeInactive, visit); break;
        case SearchScope::Parents: VisitUpwards(object, includeInactive, visit); break;
    }
}

void VisitScenes(bool includeInactive, Visitor visit) {
    for (const SceneObject* root : SceneRuntime::Get().AllRoots()) {
        // The root is tested here because VisitDownwards does not test its starting object. Its
        // answer has to end this loop too, or the search would go on into the next root.
        if ((includeInactive || root->ActiveInHierarchy()) && VisitDownwards(*root, includeInactive, visit)) return;
    }
}

// The visitor writes through a reference to the caller's variable, which must outlive the walk.
// Answering true at the first match keeps later ones from replacing it.
auto KeepFirst(detail::ComponentTest test, Component*& found) {
    return [test, &found](Component& component) {
        if (test(component)) found = &component;
        return found != nullptr;
    };
}

auto KeepAll(detail::ComponentTest test, std::vector<Component*>& found) {
    // Answers false even on a match, so that the walk reaches everything.
    return [test, &found](Component& component) {
        if (test(component)) found.push_back(&component);
        return false;
    };
}

bool Deliver(const SceneObject& object, SearchScope scope, std::string_view method, const MethodArgument& argument) {
    // Gathered before any call, because a method may add, move or destroy components. One
    // destroyed meanwhile reads as empty and is skipped below; one added meanwhile does not get
    // the message.
    std::vector<Ref<Component>> receivers;
    Visit(object, scope, false, [&receivers](Component& component) {
        // The walk lets the starting object through even when it is inactive, so activity is
        // tested again here.
        if (component.IsCreated() && component.GetSceneObject().ActiveInHierarchy()) receivers.emplace_back(&component);
        return false;
    });

    bool received = false;
    for (const Ref<Component>& receiver : receivers) {
        if (!receiver) continue;
        CallGuarded(*receiver, [&](Component& component) {
            const std::optional<MethodInfo> info = component.FindMethod(method);
            if (!info) return;
            received = true;
            info->Invoke(component, argument);
        });
    }
    return received;
}

}  // namespace

const std::string& SceneElement::Name() const {
    return _sceneObject->Name();
}
void SceneElement::SetName(std::string name) {
    _sceneObject->SetName(std::move(name));
}
bool SceneElement::CompareTag(std::string_view tag) const {
    return _sceneObject->Tag() == tag;
}

Component& SceneElement::AddComponent(std::string_view typeName) const {
    const std::type_info* type = ComponentTypes().FindType(typeName);
    // Thrown before anything is attached, so an unknown name leaves the object unchanged.
    if (!type) throw KeyNotFoundError("There is no component named " + std::string(typeName));
    return Attach(ComponentTypes().Find(*type)->factory);
}

Ref<Component> SceneElement::GetComponent(std::string_view typeName) const {
    // Answered directly, since the loop below covers only the component list, which does not hold
    // the transform.
    if (typeName == "Transform") return _sceneTransform;
    const std::type_info* type = ComponentTypes().FindType(typeName);
    for (const auto& owned : SceneRuntime::ComponentsOf(*_sceneObject)) {
        Component& component = *owned;
        // Matches the exact class: the name of a base class does not find a derived component,
        // whereas the look-up by template argument does. An unknown name gives an empty reference.
        if (type && typeid(component) == *type) return &component;
    }
    return nullptr;
}

bool SceneElement::SendMessage(std::string_view method, const MethodArgument& argument) const {
    return Deliver(*_sceneObject, SearchScope::Self, method, argument);
}

bool SceneElement::SendMessageUpwards(std::string_view method, const MethodArgument& argument) const {
    return Deliver(*_sceneObject, SearchScope::Parents, method, argument);
}

bool SceneElement::BroadcastMessage(std::string_view method, const MethodArgument& argument) const {
    return Deliver(*_sceneObject, SearchScope::Children, method, argument);
}

Component* SceneElement::FindFirst(detail::ComponentTest test, SearchScope scope, bool includeInactive) const {
    Component* found = nullptr;
    Visit(*_sceneObject, scope, includeInactive, KeepFirst(test, found));
    return found;
}

// The pointers are plain; the templates in the header turn them into references before they reach
// the caller.
std::vector<Component*> SceneElement::FindAll(detail::ComponentTest test, SearchScope scope,
                                              bool includeInactive) const {
    std::vector<Component*> found;
    Visit(*_sceneObject, scope, includeInactive, KeepAll(test, found));
    return found;
}

Component& SceneElement::Attach(detail::ComponentFactory factory) const {
    Component& component = SceneRuntime::Get().NewComponent(*_sceneObject, factory);
    // Cloning calls NewComponent without this step and refreshes the whole copy once it is linked
    // and placed; a single component is brought up to date at once.
    SceneRuntime::Get().Refresh(component);
    return component;
}

Component* detail::FindInScenes(ComponentTest test, bool includeInactive) {
    Component* found = nullptr;
    VisitScenes(includeInactive, KeepFirst(test, found));
    return found;
}

std::vector<Component*> detail::FindAllInScenes(ComponentTest test, bool includeInactive) {
    std::vector<Component*> found;
    VisitScenes(includeInactive, KeepAll(test, found));
    return found;
}

}  // namespace karvex
