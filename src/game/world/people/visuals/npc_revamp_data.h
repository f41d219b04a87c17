#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/world/people/visuals/npc_visual_data.h"
#include "game/world/people/visuals/npc_visual_description.h"

// Records of how figures are authored. The game reads none of them.

namespace karvex::world {

/// The stock that visual descriptions are put together from.
class NpcVisualDescriptionDatasheet : public Asset {
public:
    void Describe(Fields& fields) override;

    Ref<PersonModel> manBase;
    Ref<PersonModel> womanBase;
    Ref<SceneObject> manTemplate;
    Ref<SceneObject> womanTemplate;
    NpcLodDescription npcLodDescription;
    std::vector<BlendshapeSetup> body;
    std::vector<BlendshapeSetup> ethnicities;
    std::vector<BlendshapeSetup> expressions;
    // Under the names the authoring data gives them.
    std::vector<Ref<NpcOutfit>> ManOutfitsutfits;
    std::vector<Ref<NpcOutfit>> WomanOutfitsutfits;
};

/// The usual thresholds of the three levels of detail.
class LodFactor : public Asset {
public:
    void Describe(Fields& fields) override;

    std::vector<float> factor{0.7F, 0.3F, 0.03F};
};

/// Which built figures and attachments are to replace the finished models of which scenes.
class NpcRevampData : public Asset {
public:
    KARVEX_ENUM(SceneType, SinglePlayerMissions, HalloweenMissions, ChristmasMissions, RandomLevelController,
                ArenaChallenge);

    struct NPCData {
        void Describe(Fields& fields);

        std::vector<std::string> TemplatePaths;
        NPCVisualData WomanVisualData;
        NPCVisualData ManVisualData;
    };

    struct SceneAttachmentData {
        void Describe(Fields& fields);

        Ref<SceneObject> Current;
        Ref<SceneObject> Desired;
    };

    struct SceneGroupData {
        void Describe(Fields& fields);

        std::vector<std::string> ScenePaths;
        NpcRevampData::SceneType SceneType = NpcRevampData::SceneType::SinglePlayerMissions;
        std::vector<SceneAttachmentData> SceneAttachmentDatas;
        std::vector<NPCData> NpcDatas;
    };

    static constexpr std::array<std::string_view, 9> ManCloths{"Beach",  "Beggar", "Gangster", "Inmate", "Jacket",
                                                               "Police", "Shirt",  "Suit",     "TShirt"};
    static constexpr std::array<std::string_view, 7> WomanCloths{"Beach", "Hoodie",  "Jacket",       "Skirt",
                                                                 "Suit",  "TankTop", "TankTopRunner"};
    static constexpr std::array<std::string_view, 4> Ethnicities{"Asian", "Black", "Caucasian", "Arabian"};

    void Describe(Fields& fields) override;

    std::vector<SceneGroupData> SceneGroupDatas;
    std::string AssetsSavePath;
    Ref<world::NpcVisualDescriptionDatasheet> NpcVisualDescriptionDatasheet;
    int currentSceneIndex = 0;
};

}  // namespace karvex::world
