/*
 * Copies a scene object with everything below it in two passes. The first builds the objects,
 * transforms and components and records which copy belongs to which original. The second copies
 * the described fields and uses that record to turn references within the hierarchy towards the
 * copies. Instantiate then names, links and places the new root before it refreshes its activity;
 * an original that is no scene element goes to the asset store.
 */
#include "engine/content/asset_store.h"
#include "engine/scene/scene_runtime.h"

namespace karvex {

namespace {

/// Points references to the copied hierarchy at their copies, and leaves the others as they are.
class CloneContext : public ReferenceContext {
public:
    explicit CloneContext(const TreeCopy& copy) : _copy(copy) {}

    Tracked* Remap(Tracked* original) override {
        const auto found = _copy.copyOf.find(original);
        return found == _copy.copyOf.end() ? original : found->second.Get();
    }

private:
    const TreeCopy& _copy;
};

}  // namespace

SceneObject& SceneRuntime::CopyObject(const SceneObject& original, TreeCopy& copy, TransformBlock& block) {
    // Parents before their children, as a walk down the copy meets them.
    SceneObject& object = NewObject(original._name, &block);
    object._tag = original._tag;
    object._layer = original._layer;
    object._activeSelf = original._activeSelf;
    object._static = original._static;
    const Transform& pose = original._transform;
    object._transform.SetLocalPose(pose.LocalPosition(), pose.LocalRotation(), pose._localScale);
    // Objects and transforms are recorded as well as components, since a field may refer to any of
    // them and Instantiate looks up its result here.
    copy.copyOf.emplace(&original, &object);
    copy.copyOf.emplace(&pose, &object._transform);

    for (const auto& source : original._components) {
        Component& component = NewComponent(object, source->_componentFactory);
        component._enabledFlag = source->_enabledFlag;
        copy.copyOf.emplace(source.get(), &component);
        copy.originalsAndCopies.emplace_back(source.get(), &component);
    }
    for (const Transform* child : pose._children) {
        Link(CopyObject(*child->_sceneObject, copy, block), &object._transform, nullptr);
    }
    return object;
}

TreeCopy SceneRuntime::CopyStructure(const SceneObject& original) {
    // Counted beforehand, because the transform block is created for a given number. Three objects
    // with two components in all reserve 2 * 3 + 2 = 8 entries in copyOf.
    std::size_t count = 0;
    std::size_t components = 0;
    const auto countFrom = [&](const Transform& transform, const auto& countBelow) -> void {
        ++count;
        components += transform._sceneObject->_components.size();
        for (const Transform* child : transform.ChildPointers()) countBelow(*child, countBelow);
    };
    countFrom(original._transform, countFrom);

    TreeCopy copy;
    // Each object, its transform and each component has its copy.
    copy.copyOf.reserve(2 * count + components);
    copy.originalsAndCopies.reserve(components);
    TransformBlock& block = TransformBlock::Create(count);
    copy.root = &CopyObject(original, copy, block);
    block.Close();
    return copy;
}

// Needs the whole structure in place, so that a reference to something further down already has a
// copy to point at. OnCloned waits for a second loop, so that each clone finds the fields of the
// others filled too.
void SceneRuntime::CopyFields(const TreeCopy& copy) {
    CloneContext context(copy);
    for (const auto& [original, component] : copy.originalsAndCopies) {
        if (original && component) CopyDescribed<Component>(*component, *original, context);
    }
    for (const auto& [original, component] : copy.originalsAndCopies) {
        if (!original || !component) continue;
        CallGuarded(*component, [&original](Component& clone) { clone.OnCloned(*original); });
    }
}

Object& SceneRuntime::Instantiate(const SceneElement& original, const detail::Placement& placement) {
    const TreeCopy copy = CopyStructure(original.GetSceneObject());
    CopyFields(copy);
    // The counterpart of what was passed in: for a component this is its own copy, not the root
    // object.
    Object& result = *copy.copyOf.at(&original);

    SceneObject& root = *copy.root;
    root._name += "(Clone)";
    Link(root, placement.parent, _activeScene);
    const Transform& source = original.GetTransform();
    if (placement.position) {
        root._transform.SetPositionAndRotation(*placement.position, *placement.rotation);
    } else if (placement.keepWorldPose || (!placement.parent && source._parent)) {
        // A child cloned without a parent would otherwise have its local pose taken as a world
        // pose: at local x 1 under a plain parent at x 10, the clone belongs at 11, not at 1.
        root._transform.SetPositionAndRotation(source.Position(), source.Rotation());
        if (placement.keepWorldPose) root._transform.SetLossyScale(source.LossyScale());
    }

    RefreshActivity({&root});
    NotifyChildrenChanged(placement.parent);
    return result;
}

Object& detail::Instantiate(const Object& original, const Placement& placement) {
    if (const auto* element = dynamic_cast<const SceneElement*>(&original)) {
        return SceneRuntime::Get().Instantiate(*element, placement);
    }
    // The cast throws std::bad_cast for an object that is neither a scene element nor an asset.
    return AssetStore::Get().Clone(dynamic_cast<const Asset&>(original));
}

}  // namespace karvex
