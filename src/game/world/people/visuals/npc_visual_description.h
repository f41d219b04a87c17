#pragma once

#include <array>
#include <vector>

#include "engine/render/property_block.h"
#include "engine/scene/scene_object.h"
#include "game/world/people/visuals/blendshape_data.h"
#include "game/world/people/visuals/npc_visual_data.h"

namespace karvex {
class Renderer;
}

namespace karvex::world {

class PersonModel;

inline constexpr std::size_t NpcDetailLevels = 3;
/// The renderers of each level of detail, the most detailed first. A renderer reshaped twice is listed twice.
using RenderersByLevel = std::array<std::vector<Ref<Renderer>>, NpcDetailLevels>;

/// The shares of the view's height below which level 0, 1 and 2 are no longer shown.
struct NpcLodDescription {
    void Describe(Fields& fields);

    float lod0Factor = 0;
    float lod1Factor = 0;
    float lod2Factor = 0;
};

/// On a skeleton or an outfit: its mesh for each level of detail, and on a skeleton the hands' attachment points.
class NpcLodGroupData : public Component {
public:
    void Describe(Fields& fields) override;

    const Ref<SkinnedMeshRenderer>& Level(std::size_t level) const;

    Ref<SkinnedMeshRenderer> lod0;
    Ref<SkinnedMeshRenderer> lod1;
    Ref<SkinnedMeshRenderer> lod2;
    Ref<Transform> rightHandAttachment;
    Ref<Transform> leftHandAttachment;
};

/// Clothes for a built figure, tinted anew at each dressing.
class NpcOutfit : public Asset {
public:
    void Describe(Fields& fields) override;

    /// Dresses the skeleton in a copy of the clothes, and lists the copy's renderers.
    void Equip(SceneObject& skeleton, RenderersByLevel& skinnedMeshRenderers);
    /// Prepares the offsets of every body setup that has data.
    void CalculateBlendShapeData();

    /// The identifier of "_CharacterOutfitTint", looked up once.
    static const PropertyId characterOutfitTint;

private:
    /// Saved as "template", a word that the language keeps for itself.
    Ref<SceneObject> _template;
    std::vector<BlendshapeSetup> body;
    /// Shared by every dressing, which clears and refills it before giving each renderer a copy.
    std::optional<PropertyBlock> _block;
};

/// A recipe for a figure that is put together at run time, in place of a finished model.
class NpcVisualDescription : public Asset {
public:
    void Describe(Fields& fields) override;

    /// The new figure, or none when the skeleton has no meshes. The visual data are not read.
    Ref<PersonModel> Spawn(const std::vector<NPCVisualData>& npcVisualDatas) const;
    /// Reshapes `meshData` by the offsets of `lodLevel` of each setup that has a weight, and lists `sm` for the level.
    static void Morph(const Ref<SkinnedMeshRenderer>& sm, std::size_t lodLevel,
                      const std::vector<BlendshapeSetup>& blendshapeSetups, RenderersByLevel& skinnedMeshRenderers,
                      MeshData& meshData);
    /// The body and ethnicity shapes of the group's three levels, put on its renderers.
    void ApplyBlendshapeSetup(const NpcLodGroupData& lodGroupData, RenderersByLevel& skinnedMeshRenderers) const;
    /// Nothing to prepare here: the setups' data are prepared on their own.
    void CalculateBlendShapeData() {}

    const Ref<SceneObject>& Template() const { return _template; }

private:
    void AddExpressions(SkinnedMeshRenderer& face) const;
    void AddLodGroup(SceneObject& skeleton, const RenderersByLevel& renderers) const;

    Ref<PersonModel> npcBase;
    /// Saved as "template", a word that the language keeps for itself.
    Ref<SceneObject> _template;
    NpcLodDescription npcLodDescription;
    std::vector<BlendshapeSetup> body;
    std::vector<BlendshapeSetup> ethnicity;
    std::vector<BlendshapeSetup> expressions;
    /// The clothes, or none for a description dressed by its skeleton alone.
    Ref<NpcOutfit> outfit;
};

namespace PersonLoader {

/// Those in the resource folder "NPCs", loaded on first use.
const std::vector<Ref<NpcVisualDescription>>& NpcVisualDescriptions();

}  // namespace PersonLoader

/// A tool: builds one description beside its plain skeleton, and logs how long each took. No scene of the game
/// places it; it is a bench for timing a figure's build.
class NpcBuilder : public Component {
public:
    void Describe(Fields& fields) override;

    void Spawn();
    void Calculate();

private:
    void OnStart() override { Spawn(); }

    Ref<NpcVisualDescription> _npcVisualDescription;
};

}  // namespace karvex::world
