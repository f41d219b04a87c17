#pragma once

#include <vector>

#include "base/enum.h"
#include "engine/scene/scene_object.h"

namespace karvex::world {

/// The kind of figure that a person is meant to have. A person with any is built from a visual description.
/// One of the authoring records, but declared apart from `NpcRevampData` and the others: every person carries a list of
/// them, and the builder that takes them is itself named in the authoring records' header, which would then include
/// itself.
struct NPCVisualData {
    KARVEX_ENUM(Genre, Woman, Man);

    void Describe(Fields& fields);
    bool IsValid() const { return NpcEthnicityMask != 0 && NpcClothsMask != 0; }

    int NpcEthnicityMask = 0;
    int NpcClothsMask = 0;
    Genre NpcGenre = Genre::Woman;
    std::vector<Ref<SceneObject>> NpcHairs;
};

}  // namespace karvex::world
