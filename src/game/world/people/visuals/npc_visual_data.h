#pragma once

#include <vector>

#include "base/enum.h"
#include "engine/scene/scene_object.h"

namespace karvex::world {

/// The kind of figure that a person is meant to have. A person with any is built from a visual description.
struct NPCVisualData {
    KARVEX_ENUM(Genre, Woman, Man);

    void Describe(Fields& fields);
    bool IsValid() const { return npcEthnicityMask != 0 && npcClothsMask != 0; }

    int npcEthnicityMask = 0;
    int npcClothsMask = 0;
    Genre npcGenre = Genre::Woman;
    std::vector<Ref<SceneObject>> npcHairs;
};

}  // namespace karvex::world
