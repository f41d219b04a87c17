/*
 * Turns a script's name for an object into the active scene objects it can mean. ObjectsNamed
 * splits the name at slashes and tests each object's own name, then its ancestors from the parent
 * upwards. Matches with no level skipped win over those that skip some. The predicate that
 * SetFallen stores is shared by all look-ups and is consulted only for names with a wildcard.
 */
#include "drive/object_names.h"

#include <algorithm>
#include <span>
#include <string>

#include "base/strings.h"
#include "engine/scene/scene_object.h"

namespace karvex::drive {
namespace {

std::function<bool(const SceneObject&)>& Fallen() {
    static std::function<bool(const SceneObject&)> hasFallen;
    return hasFallen;
}

bool HasWildcard(const std::vector<std::string>& levels) {
    return std::ranges::any_of(levels, [](const std::string& level) { return level.ends_with('*'); });
}

// Marks come off one at a time and only until the name matches, so a wanted "Rifleman(Clone)"
// still finds "Rifleman(Clone)(Clone)".
bool HasName(const Transform& transform, std::string_view wanted) {
    constexpr std::string_view CloneMark = "(Clone)";
    std::string_view name = transform.Name();
    // "Rifleman*" is any name that starts so: the spawned "Rifleman3" as well as "Rifleman"; "*" is any name.
    if (wanted.ends_with('*')) return name.starts_with(wanted.substr(0, wanted.size() - 1));
    while (name != wanted && name.ends_with(CloneMark)) name.remove_suffix(CloneMark.size());
    return name == wanted;
}

// Uses up the names from the last to the first while climbing. For "Guard/Head" on a head under
// Guard/Body, Body fails the strict pass, while maySkip climbs on to Guard. With no names left to
// find, any object passes.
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

void SetFallen(std::function<bool(const SceneObject&)> hasFallen) {
    Fallen() = std::move(hasFallen);
}

std::vector<Ref<SceneObject>> ObjectsNamed(std::string_view name) {
    std::vector<std::string> ancestors = Split(name, '/');
    // Spawned targets keep their names when they fall: a name that stands for any of them means a living one.
    const bool living = HasWildcard(ancestors) && Fallen();
    // The wildcard test has to come before this level is taken off, so that a lone "Rifleman*"
    // counts too.
    const std::string own = ancestors.back();
    ancestors.pop_back();

    std::vector<Ref<SceneObject>> direct, skipping;
    for (const Ref<SceneObject>& object : SceneObject::All()) {
        const Transform& transform = object->GetTransform();
        if (!HasName(transform, own) || !HasAncestors(transform, ancestors, true)) continue;
        if (living && Fallen()(*object)) continue;
        (HasAncestors(transform, ancestors, false) ? direct : skipping).push_back(object);
    }
    // Fallen objects are already dropped here, so a fallen direct match does not hide a standing
    // one found by skipping levels.
    return direct.empty() ? skipping : direct;
}

}  // namespace karvex::drive
