/*
 * Lists the members of the authoring records under their keys. The records nest: `NpcRevampData`
 * holds scene groups, a group holds attachment pairs and figure entries, and an entry holds one
 * `NPCVisualData` for women and one for men. Each level names just its own members and leaves
 * those below to their own `Describe`.
 */
#include "game/world/people/visuals/npc_revamp_data.h"

#include "game/world/people/person_model.h"

namespace karvex::world {

KARVEX_ASSET(NpcVisualDescriptionDatasheet);
KARVEX_ASSET(LodFactor);
KARVEX_ASSET(NpcRevampData);

void NpcVisualDescriptionDatasheet::Describe(Fields& fields) {
    fields("manBase", manBase);
    fields("womanBase", womanBase);
    fields("manTemplate", manTemplate);
    fields("womanTemplate", womanTemplate);
    fields("npcLodDescription", npcLodDescription);
    fields("body", body);
    fields("ethnicities", ethnicities);
    fields("expressions", expressions);
    // This key and the next are spelled as in the authoring data; a tidier spelling would no
    // longer match it.
    fields("ManOutfitsutfits", ManOutfitsutfits);
    fields("WomanOutfitsutfits", WomanOutfitsutfits);
}

void LodFactor::Describe(Fields& fields) {
    fields("factor", factor);
}

void NpcRevampData::NPCData::Describe(Fields& fields) {
    fields("TemplatePaths", TemplatePaths);
    fields("WomanVisualData", WomanVisualData);
    fields("ManVisualData", ManVisualData);
}

void NpcRevampData::SceneAttachmentData::Describe(Fields& fields) {
    fields("Current", Current);
    fields("Desired", Desired);
}

void NpcRevampData::SceneGroupData::Describe(Fields& fields) {
    fields("ScenePaths", ScenePaths);
    fields("SceneType", SceneType);
    fields("SceneAttachmentDatas", SceneAttachmentDatas);
    fields("NpcDatas", NpcDatas);
}

void NpcRevampData::Describe(Fields& fields) {
    fields("SceneGroupDatas", SceneGroupDatas);
    fields("AssetsSavePath", AssetsSavePath);
    // Inside this class the name means the member, not the asset class it shares its name with,
    // which is why the header declares it with `world::` in front of the type.
    fields("NpcVisualDescriptionDatasheet", NpcVisualDescriptionDatasheet);
    fields("currentSceneIndex", currentSceneIndex);
}

}  // namespace karvex::world
