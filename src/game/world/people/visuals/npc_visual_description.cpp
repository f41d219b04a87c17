#include "game/world/people/visuals/npc_visual_description.h"

#include <algorithm>

#include "base/log.h"
#include "engine/content/resources.h"
#include "engine/math/random.h"
#include "engine/render/lod_group.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/global.h"
#include "engine/scene/time.h"
#include "game/world/people/person_model.h"
#include "game/world/people/visuals/character_utils.h"

namespace karvex::world {
namespace {

Global<std::vector<Ref<NpcVisualDescription>>> descriptions{
    [] { return Resources::LoadAll<NpcVisualDescription>("NPCs"); }};

long MillisecondsOf(FunctionRef<void()> work) {
    const double start = Time::RealtimeSinceStartupAsDouble();
    work();
    return static_cast<long>((Time::RealtimeSinceStartupAsDouble() - start) * 1000);
}

}  // namespace

KARVEX_COMPONENT(NpcLodGroupData);
KARVEX_COMPONENT(NpcBuilder);
KARVEX_ASSET(NpcOutfit);
KARVEX_ASSET(NpcVisualDescription);

void NpcLodGroupData::Describe(Fields& fields) {
    fields("lod0", levels[0]);
    fields("lod1", levels[1]);
    fields("lod2", levels[2]);
    fields("rightHandAttachment", rightHandAttachment);
    fields("leftHandAttachment", leftHandAttachment);
}

void NpcLodGroupData::Morph(const std::vector<BlendshapeSetup>& setups) const {
    for (const BlendshapeSetup& setup : setups) {
        if (setup.weight <= 0) continue;
        const std::vector<BlendshapeData::MeshLod>& frames = setup.blendshapeData->meshLod;
        for (std::size_t level = 0; level < std::min(levels.size(), frames.size()); ++level) {
            if (levels[level]) frames[level].blendshapeFrame.Morph(*levels[level], setup.weight);
        }
    }
}

void NpcLodGroupData::ListRenderers(RenderersByLevel& renderers) const {
    for (std::size_t level = 0; level < levels.size(); ++level) {
        if (levels[level]) renderers[level].emplace_back(levels[level]);
    }
}

void NpcOutfit::Describe(Fields& fields) {
    fields.Required("template", _template);
    fields("body", _body);
}

void NpcOutfit::Equip(SceneObject& skeleton, RenderersByLevel& renderers) const {
    const Ref<SceneObject> clothes = Instantiate(_template);
    const NpcLodGroupData& group = *clothes->GetComponent<NpcLodGroupData>();
    CharacterSockets& sockets = skeleton.GetOrAddComponent<CharacterSockets>();
    sockets.Populate(skeleton);

    const Vector4 tint{Random::Value(), Random::Value(), Random::Value(), Random::Value()};
    for (const Ref<SkinnedMeshRenderer>& renderer : group.levels) {
        if (renderer) renderer->Properties().SetVector("_CharacterOutfitTint", tint);
    }
    group.Morph(_body);
    group.ListRenderers(renderers);
    SkinnedMeshUtils::AttachSkinnedMeshesToSkeleton(*clothes, sockets, skeleton.GetTransform());
}

void NpcVisualDescription::NpcLodDescription::Describe(Fields& fields) {
    fields("lod0Factor", factors[0]);
    fields("lod1Factor", factors[1]);
    fields("lod2Factor", factors[2]);
}

void NpcVisualDescription::Describe(Fields& fields) {
    fields.Required("npcBase", _npcBase);
    fields.Required("template", _template);
    fields("npcLodDescription", _npcLodDescription);
    fields("body", _body);
    fields("ethnicity", _ethnicity);
    fields("expressions", _expressions);
    fields("outfit", _outfit);
}

Ref<PersonModel> NpcVisualDescription::Spawn() const {
    const Ref<PersonModel> model = Instantiate(_npcBase);
    SceneObject& skeleton = *Instantiate(_template, model->GetTransform());
    skeleton.GetTransform().SetLocalPose(Vector3::Zero, Quaternion::Identity, skeleton.GetTransform().LocalScale());
    skeleton.SetName(Name());
    if (!skeleton.GetComponentInChildren<SkinnedMeshRenderer>()) {
        Log::Warning("Did not found any skin meshes.");
        Destroy(model->GetSceneObject());
        return {};
    }

    const NpcLodGroupData& group = *skeleton.GetComponent<NpcLodGroupData>();
    model->SetHandAttachments(group.leftHandAttachment, group.rightHandAttachment);
    group.Morph(_body);
    group.Morph(_ethnicity);
    if (group.levels[0]) AddExpressions(*group.levels[0]);

    RenderersByLevel renderers;
    group.ListRenderers(renderers);
    if (_outfit) _outfit->Equip(skeleton, renderers);
    AddLodGroup(skeleton, renderers);
    return model;
}

void NpcVisualDescription::AddExpressions(SkinnedMeshRenderer& face) const {
    for (const BlendshapeSetup& expression : _expressions) {
        for (const BlendshapeData::MeshLod& level : expression.blendshapeData->meshLod) {
            level.blendshapeFrame.ApplyToSkinnedMesh(face, expression.weight);
        }
    }
}

void NpcVisualDescription::AddLodGroup(const SceneObject& skeleton, const RenderersByLevel& renderers) const {
    std::vector<LodLevel> levels;
    for (std::size_t level = 0; level < renderers.size(); ++level)
        levels.push_back({_npcLodDescription.factors[level], renderers[level]});
    LodGroup& group = skeleton.AddComponent<LodGroup>();
    group.SetLevels(std::move(levels));
    group.RecalculateBounds();
}

const std::vector<Ref<NpcVisualDescription>>& PersonLoader::NpcVisualDescriptions() {
    return *descriptions;
}

void NpcBuilder::Describe(Fields& fields) {
    fields.Required("npcVisualDescription", _description);
}

void NpcBuilder::OnStart() {
    Log::Info(" Reference Model: {}ms", MillisecondsOf([this] {
                  Instantiate(_description->Template(), {0, 0.5F, 0}, Quaternion::Identity)->SetName("Reference");
              }));
    Log::Info(" Model with blendShapes: {}ms", MillisecondsOf([this] { _description->Spawn(); }));
}

}  // namespace karvex::world
