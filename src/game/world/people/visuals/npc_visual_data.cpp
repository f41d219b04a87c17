#include "game/world/people/visuals/npc_visual_data.h"

namespace karvex::world {

void NPCVisualData::Describe(Fields& fields) {
    fields("NpcEthnicityMask", npcEthnicityMask);
    fields("NpcClothsMask", npcClothsMask);
    fields("NpcGenre", npcGenre);
    fields("NpcHairs", npcHairs);
}

}  // namespace karvex::world
