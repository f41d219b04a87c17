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
    fields("ManOutfitsutfits", manOutfits);
    fields("WomanOutfitsutfits", womanOutfits);
}

void LodFactor::Describe(Fields& fields) {
    fields("factor", factor);
}

void NpcRevampData::NPCData::Describe(Fields& fields) {
    fields("TemplatePaths", templatePaths);
    fields("WomanVisualData", womanVisualData);
    fields("ManVisualData", manVisualData);
}

void NpcRevampData::SceneAttachmentData::Describe(Fields& fields) {
    fields("Current", current);
    fields("Desired", desired);
}

void NpcRevampData::SceneGroupData::Describe(Fields& fields) {
    fields("ScenePaths", scenePaths);
    fields("SceneType", sceneType);
    fields("SceneAttachmentDatas", sceneAttachmentDatas);
    fields("NpcDatas", npcDatas);
}

void NpcRevampData::Describe(Fields& fields) {
    fields("SceneGroupDatas", sceneGroupDatas);
    fields("AssetsSavePath", assetsSavePath);
    fields("NpcVisualDescriptionDatasheet", datasheet);
    fields("currentSceneIndex", currentSceneIndex);
}

}  // namespace karvex::world
