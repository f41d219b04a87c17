/*
 * Lists the members of a figure's choice by key; a mask left at 0 makes `IsValid` false.
 */
#include "game/world/people/visuals/npc_visual_data.h"

namespace karvex::world {

void NPCVisualData::Describe(Fields& fields) {
    fields("NpcEthnicityMask", NpcEthnicityMask);
    fields("NpcClothsMask", NpcClothsMask);
    fields("NpcGenre", NpcGenre);
    fields("NpcHairs", NpcHairs);
}

}  // namespace karvex::world
