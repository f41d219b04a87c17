#include "drive/object_names.h"

#include <span>
#include <string>

#include "base/strings.h"
#include "engine/scene/scene_object.h"

namespace karvex::drive {
namespace {

bool HasName(const Transform& transform, std::string_view wanted) {
    constexpr std::string_view CloneMark = "(Clone)";
    std::string_view name = transform.Name();
    // "Rifleman*" is any name that starts so: the spawned "Rifleman3" as well as "Rifleman".
    if (wanted.size() > 1 && wanted.ends_with('*')) return name.starts_with(wanted.substr(0, wanted.size() - 1));
    while (name != wanted && name.ends_with(CloneMark)) name.remove_suffix(CloneMark.size());
    return name == wanted;
}

bool HasAncestors(const Transform& transform, std::span<const std::string> names, bool maySkip) {
    for (const Transform* above = transform.ParentPointer(); above && !names.empty(); above = above->ParentPointer()) {
        if (HasName(*above, names.back())) {
            names = names.first(names.size() - 1);
        } else if (!maySkip) {
            return false;
        }
    }
    return names.empty();
}

}  // namespace

std::vector<Ref<SceneObject>> ObjectsNamed(std::string_view name) {
    std::vector<std::string> ancestors = Split(name, '/');
    const std::string own = ancestors.back();
    ancestors.pop_back();

    std::vector<Ref<SceneObject>> direct, skipping;
    for (const Ref<SceneObject>& object : SceneObject::All()) {
        const Transform& transform = object->GetTransform();
        if (!HasName(transform, own) || !HasAncestors(transform, ancestors, true)) continue;
        (HasAncestors(transform, ancestors, false) ? direct : skipping).push_back(object);
    }
    return direct.empty() ? skipping : direct;
}

}  // namespace karvex::drive
