#include "game/world/people/visuals/npc_visual_description.h"

#include "base/log.h"
#include "engine/animation/animator.h"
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

std::array<MeshData, NpcDetailLevels> MeshDataOf(const NpcLodGroupData& group) {
    std::array<MeshData, NpcDetailLevels> meshData;
    for (std::size_t level = 0; level < NpcDetailLevels; ++level) {
        if (group.Level(level) && group.Level(level)->GetMesh())
            meshData[level] = MeshData(*group.Level(level)->GetMesh());
    }
    return meshData;
}

void ApplyMeshData(const NpcLodGroupData& group, const std::array<MeshData, NpcDetailLevels>& meshData) {
    for (std::size_t level = 0; level < NpcDetailLevels; ++level) {
        if (group.Level(level)) meshData[level].ApplyMeshDataToSkinnedMesh(*group.Level(level));
    }
}

void MorphLevels(const NpcLodGroupData& group, const std::vector<BlendshapeSetup>& setups, RenderersByLevel& renderers,
                 std::array<MeshData, NpcDetailLevels>& meshData) {
    for (std::size_t level = 0; level < NpcDetailLevels; ++level)
        NpcVisualDescription::Morph(group.Level(level), level, setups, renderers, meshData[level]);
}

/// The bones that the skeleton's meshes follow: after binding, those of the figure.
const SceneObject& BonesOf(const SceneObject& skeleton) {
    const Ref<SkinnedMeshRenderer> skin = skeleton.GetComponentInChildren<SkinnedMeshRenderer>(true);
    const Ref<Transform> root = skin ? skin->RootBone() : nullptr;
    return root ? root->GetSceneObject() : skeleton;
}

/// The skeleton comes with bones of its own, named like the figure's. Its meshes and hand points are bound by name to
/// the figure's bones, the ones that the animator drives and that carry the hit colliders and the ragdoll, and its own
/// bones go. Put in as it is, the skeleton would be a second set of bones that nothing animates: the figure drawn would
/// stand still, apart from the colliders that take the shots, and its weapon would hang from hands that never move. A
/// skeleton that brings the figure's only bones, as the base model's own child, is left as it is.
void BindToFigure(const PersonModel& model, SceneObject& skeleton, NpcLodGroupData& group) {
    const Ref<Animator> animator = model.GetComponent<Animator>();
    const Ref<Transform> hips = animator ? animator->GetBoneTransform(HumanBone::Hips) : nullptr;
    // A skeleton without a namesake of the figure's hips keeps its bones.
    const Ref<Transform> own = hips ? skeleton.GetTransform().Find(hips->Name()) : nullptr;
    if (!own || hips->IsChildOf(skeleton.GetTransform())) return;
    CharacterSockets& sockets = skeleton.GetOrAddComponent<CharacterSockets>();
    sockets.Populate(hips->GetSceneObject());
    for (const Ref<SkinnedMeshRenderer>& renderer : skeleton.GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
        Ref<Transform> root;
        if (renderer->RootBone() && sockets.TryGetTransform(renderer->RootBone()->Name(), root))
            renderer->SetRootBone(root);
        SkinnedMeshUtils::AttachSkinnedMeshToSkeleton(*renderer, sockets);
    }
    for (Ref<Transform>* hand : {&group.leftHandAttachment, &group.rightHandAttachment}) {
        if (*hand) sockets.TryGetTransform((*hand)->Name(), *hand);
    }
    Destroy(own->GetSceneObject());
}

}  // namespace

KARVEX_COMPONENT(NpcLodGroupData);
KARVEX_COMPONENT(NpcBuilder);
KARVEX_ASSET(NpcOutfit);
KARVEX_ASSET(NpcVisualDescription);

void NpcLodDescription::Describe(Fields& fields) {
    fields("lod0Factor", lod0Factor);
    fields("lod1Factor", lod1Factor);
    fields("lod2Factor", lod2Factor);
}

void NpcLodGroupData::Describe(Fields& fields) {
    fields("lod0", lod0);
    fields("lod1", lod1);
    fields("lod2", lod2);
    fields("rightHandAttachment", rightHandAttachment);
    fields("leftHandAttachment", leftHandAttachment);
}

const Ref<SkinnedMeshRenderer>& NpcLodGroupData::Level(std::size_t level) const {
    return level == 0 ? lod0 : level == 1 ? lod1 : lod2;
}

void NpcOutfit::Describe(Fields& fields) {
    fields.Required("template", _template);
    fields("body", body);
}

const PropertyId NpcOutfit::characterOutfitTint("_CharacterOutfitTint");

void NpcOutfit::Equip(SceneObject& skeleton, RenderersByLevel& skinnedMeshRenderers) {
    const Ref<SceneObject> clothes = Instantiate(_template);
    // The clothes' meshes join the figure's, and are shown, left out or iced with them by layer.
    clothes->SetLayerRecursively(skeleton.Layer());
    const NpcLodGroupData& group = *clothes->GetComponent<NpcLodGroupData>();
    CharacterSockets& sockets = skeleton.GetOrAddComponent<CharacterSockets>();
    sockets.Populate(BonesOf(skeleton));

    const Vector4 tint{Random::Value(), Random::Value(), Random::Value(), Random::Value()};
    if (!_block) _block.emplace();
    _block->Clear();
    _block->SetVector(characterOutfitTint, tint);
    for (std::size_t level = 0; level < NpcDetailLevels; ++level) {
        if (group.Level(level)) group.Level(level)->SetPropertyBlock(*_block);
    }

    std::array<MeshData, NpcDetailLevels> meshData = MeshDataOf(group);
    MorphLevels(group, body, skinnedMeshRenderers, meshData);
    ApplyMeshData(group, meshData);
    SkinnedMeshUtils::AttachSkinnedMeshesToSkeleton(*clothes, sockets, skeleton.GetTransform());
}

void NpcOutfit::CalculateBlendShapeData() {
    for (const BlendshapeSetup& setup : body) {
        if (setup.blendshapeData) setup.blendshapeData->CalculateBlendShapeData();
    }
}

void NpcVisualDescription::Describe(Fields& fields) {
    fields.Required("npcBase", npcBase);
    fields.Required("template", _template);
    fields("npcLodDescription", npcLodDescription);
    fields("body", body);
    fields("ethnicity", ethnicity);
    fields("expressions", expressions);
    fields("outfit", outfit);
}

Ref<PersonModel> NpcVisualDescription::Spawn(const std::vector<NPCVisualData>&) const {
    const Ref<PersonModel> model = Instantiate(npcBase);
    SceneObject& skeleton = *Instantiate(_template, model->GetTransform());
    skeleton.GetTransform().SetLocalPose(Vector3::Zero, Quaternion::Identity, skeleton.GetTransform().LocalScale());
    skeleton.SetName(Name());
    // The meshes are the figure's: cameras that show or leave out people, and the freeze that ices them, go by layer.
    skeleton.SetLayerRecursively(model->GetSceneObject().Layer());
    NpcLodGroupData& group = *skeleton.GetComponent<NpcLodGroupData>();
    BindToFigure(*model, skeleton, group);
    model->SetHandAttachments(group.leftHandAttachment, group.rightHandAttachment);
    if (!skeleton.GetComponentInChildren<SkinnedMeshRenderer>()) {
        Log::Info("Did not found any skin meshes.");
        // Nothing is left behind half built.
        Destroy(model->GetSceneObject());
        return {};
    }

    RenderersByLevel skinnedMeshRenderers;
    ApplyBlendshapeSetup(group, skinnedMeshRenderers);
    if (group.lod0) AddExpressions(*group.lod0);
    if (outfit) outfit->Equip(skeleton, skinnedMeshRenderers);
    AddLodGroup(skeleton, skinnedMeshRenderers);
    return model;
}

void NpcVisualDescription::Morph(const Ref<SkinnedMeshRenderer>& sm, std::size_t lodLevel,
                                 const std::vector<BlendshapeSetup>& blendshapeSetups,
                                 RenderersByLevel& skinnedMeshRenderers, MeshData& meshData) {
    if (!sm) return;
    for (const BlendshapeSetup& setup : blendshapeSetups) {
        if (setup.weight <= 0) continue;
        const std::vector<MeshLod>& levels = setup.blendshapeData->meshLod;
        // Data prepared for fewer levels leave the more distant ones unshaped.
        if (lodLevel < levels.size())
            meshData.ApplyBlendshapeDataToMeshData(levels[lodLevel].blendshapeFrame, setup.weight);
    }
    skinnedMeshRenderers[lodLevel].emplace_back(sm);
}

void NpcVisualDescription::ApplyBlendshapeSetup(const NpcLodGroupData& lodGroupData,
                                                RenderersByLevel& skinnedMeshRenderers) const {
    std::array<MeshData, NpcDetailLevels> meshData = MeshDataOf(lodGroupData);
    MorphLevels(lodGroupData, body, skinnedMeshRenderers, meshData);
    MorphLevels(lodGroupData, ethnicity, skinnedMeshRenderers, meshData);
    ApplyMeshData(lodGroupData, meshData);
}

void NpcVisualDescription::AddExpressions(SkinnedMeshRenderer& face) const {
    for (const BlendshapeSetup& expression : expressions) {
        for (const MeshLod& level : expression.blendshapeData->meshLod)
            BlendshapeFrame::ApplyToSkinnedMesh(face, expression.weight, level.blendshapeFrame);
    }
}

void NpcVisualDescription::AddLodGroup(SceneObject& skeleton, const RenderersByLevel& renderers) const {
    const std::array<float, NpcDetailLevels> factors{npcLodDescription.lod0Factor, npcLodDescription.lod1Factor,
                                                     npcLodDescription.lod2Factor};
    std::vector<LodLevel> levels;
    for (std::size_t level = 0; level < NpcDetailLevels; ++level) levels.push_back({factors[level], renderers[level]});
    LodGroup& group = skeleton.AddComponent<LodGroup>();
    group.SetLevels(std::move(levels));
    group.RecalculateBounds();
}

const std::vector<Ref<NpcVisualDescription>>& PersonLoader::NpcVisualDescriptions() {
    return *descriptions;
}

void NpcBuilder::Describe(Fields& fields) {
    fields("npcVisualDescription", _npcVisualDescription);
    fields.Method("Spawn", &NpcBuilder::Spawn);
    fields.Method("Calculate", &NpcBuilder::Calculate);
}

void NpcBuilder::Spawn() {
    // The plain reference is the description's own skeleton, so without a description there is nothing to build.
    if (!_npcVisualDescription) return;
    Log::Info(
        " Reference Model: {}ms", MillisecondsOf([this] {
            Instantiate(_npcVisualDescription->Template(), {0, 0.5F, 0}, Quaternion::Identity)->SetName("Reference");
        }));
    Log::Info(" Model with blendShapes: {}ms", MillisecondsOf([this] { _npcVisualDescription->Spawn({}); }));
}

void NpcBuilder::Calculate() {
    Log::Info("{}ms   ", MillisecondsOf([] {}));
}

}  // namespace karvex::world
