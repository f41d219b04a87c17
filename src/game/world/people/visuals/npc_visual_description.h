#pragma once

#include <array>
#include <vector>

#include "engine/scene/scene_object.h"
#include "game/world/people/visuals/blendshape_data.h"

namespace karvex {
class Renderer;
}

namespace karvex::world {

class PersonModel;

inline constexpr std::size_t NpcDetailLevels = 3;
using RenderersByLevel = std::array<std::vector<Ref<Renderer>>, NpcDetailLevels>;

/// On a skeleton or an outfit: its mesh for each level of detail, and on a skeleton the hands' attachment points.
class NpcLodGroupData : public Component {
public:
    void Describe(Fields& fields) override;

    /// Reshapes each level's mesh by the setups that have a weight.
    void Morph(const std::vector<BlendshapeSetup>& setups) const;
    void ListRenderers(RenderersByLevel& renderers) const;

    std::array<Ref<SkinnedMeshRenderer>, NpcDetailLevels> levels;
    Ref<Transform> rightHandAttachment;
    Ref<Transform> leftHandAttachment;
};

/// Clothes for a built figure.
class NpcOutfit : public Asset {
public:
    void Describe(Fields& fields) override;

    /// Dresses the skeleton in a copy with a random tint, and lists the copy's renderers.
    void Equip(SceneObject& skeleton, RenderersByLevel& renderers) const;

private:
    Ref<SceneObject> _template;
    std::vector<BlendshapeSetup> _body;
};

/// A recipe for a figure that is put together at run time, in place of a finished model.
class NpcVisualDescription : public Asset {
public:
    /// The shares of the view's height below which each level is no longer shown.
    struct NpcLodDescription {
        void Describe(Fields& fields);

        std::array<float, NpcDetailLevels> factors{};
    };

    void Describe(Fields& fields) override;

    /// Empty when the skeleton has no meshes.
    Ref<PersonModel> Spawn() const;
    const Ref<SceneObject>& Template() const { return _template; }

private:
    void AddExpressions(SkinnedMeshRenderer& face) const;
    void AddLodGroup(const SceneObject& skeleton, const RenderersByLevel& renderers) const;

    Ref<PersonModel> _npcBase;
    Ref<SceneObject> _template;
    NpcLodDescription _npcLodDescription;
    std::vector<BlendshapeSetup> _body;
    std::vector<BlendshapeSetup> _ethnicity;
    std::vector<BlendshapeSetup> _expressions;
    Ref<NpcOutfit> _outfit;
};

namespace PersonLoader {

/// Those in the resource folder "NPCs", loaded on first use.
const std::vector<Ref<NpcVisualDescription>>& NpcVisualDescriptions();

}  // namespace PersonLoader

/// A tool: builds one description beside its plain skeleton, and logs how long each took.
class NpcBuilder : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;

    Ref<NpcVisualDescription> _description;
};

}  // namespace karvex::world
