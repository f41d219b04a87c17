#include "game/world/people/visuals/character_utils.h"

#include "base/log.h"
#include "engine/render/mesh_renderer.h"

namespace karvex::world {
namespace {

Ref<Transform> Namesake(const Ref<Transform>& bone, const BoneMapping& bones) {
    const auto found = bone ? bones.find(bone->Name()) : bones.end();
    return found == bones.end() ? nullptr : found->second;
}

}  // namespace

KARVEX_COMPONENT(CharacterSockets);
KARVEX_COMPONENT(SkinnedMeshCombiner);

BoneMapping CharacterUtils::GetNameToBoneMapping(const SceneElement& root) {
    BoneMapping bones;
    for (const Ref<Transform>& bone : root.GetComponentsInChildren<Transform>(true)) bones.emplace(bone->Name(), bone);
    return bones;
}

SceneObject& CharacterUtils::AttachSkinnedMeshToSkeleton(const SceneObject& templateWithBones,
                                                         const BoneMapping& transformsCache, Transform& parent) {
    const std::vector<Ref<SkinnedMeshRenderer>> renderers =
        templateWithBones.GetComponentsInChildren<SkinnedMeshRenderer>(true);
    SceneObject& root = SceneObject::Create(templateWithBones.Name(), parent);
    const int layer = parent.GetSceneObject().Layer();
    root.SetLayer(layer);
    for (const Ref<SkinnedMeshRenderer>& renderer : renderers) {
        ChangeSkinnedMeshParent(*renderer, root.GetTransform(), transformsCache, layer);
        AttachSkinnedMeshToSkeleton(*renderer, transformsCache);
    }
    return root;
}

SceneObject& CharacterUtils::AttachSkinnedMeshToSkeleton(SkinnedMeshRenderer& skinnedMeshRenderer,
                                                         const BoneMapping& transformsCache) {
    std::vector<Ref<Transform>> bound;
    for (const Ref<Transform>& bone : skinnedMeshRenderer.Bones()) {
        const Ref<Transform> match = Namesake(bone, transformsCache);
        // Nothing here can throw, so no bone fails part-way to be named; the one that the skeleton lacks is named.
        if (!match) Log::Error("bone:{} is not in the skeleton", bone ? bone->Name() : "");
        bound.push_back(match ? match : skinnedMeshRenderer.RootBone());
    }
    skinnedMeshRenderer.SetBones(std::move(bound));
    return skinnedMeshRenderer.GetSceneObject();
}

void CharacterUtils::ChangeSkinnedMeshParent(SkinnedMeshRenderer& skinnedMeshRenderer, Transform& newSkinnedMeshRoot,
                                             const BoneMapping& transformsCache, int skinnedMeshLayer) {
    skinnedMeshRenderer.GetTransform().SetParent(newSkinnedMeshRoot, false);
    skinnedMeshRenderer.GetSceneObject().SetLayer(skinnedMeshLayer);
    if (const Ref<Transform> rootBone = Namesake(skinnedMeshRenderer.RootBone(), transformsCache))
        skinnedMeshRenderer.SetRootBone(rootBone);
}

Ref<Transform> CharacterSockets::TryGetTransform(std::string_view name) const {
    const auto found = _cachedTransforms.find(name);
    return found == _cachedTransforms.end() ? nullptr : found->second;
}

void SkinnedMeshUtils::AttachSkinnedMeshesToSkeleton(SceneObject& templateWithBones, const CharacterSockets& sockets,
                                                     Transform& parent) {
    for (const Ref<SkinnedMeshRenderer>& renderer :
         templateWithBones.GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
        if (const Ref<Transform> rootBone =
                renderer->RootBone() ? sockets.TryGetTransform(renderer->RootBone()->Name()) : nullptr) {
            renderer->SetRootBone(rootBone);
        }
        AttachSkinnedMeshToSkeleton(*renderer, sockets);
        renderer->GetTransform().SetParent(parent, false);
    }
    Destroy(templateWithBones);
}

void SkinnedMeshUtils::AttachSkinnedMeshToSkeleton(SkinnedMeshRenderer& skinnedMeshRenderer,
                                                   const CharacterSockets& sockets) {
    CharacterUtils::AttachSkinnedMeshToSkeleton(skinnedMeshRenderer, sockets.Bones());
}

void SkinnedMeshUtils::ZeroOutBlendshapes(SkinnedMeshRenderer& renderer) {
    const int count = renderer.GetMesh() ? static_cast<int>(renderer.GetMesh()->blendShapes.size()) : 0;
    for (int index = 0; index < count; ++index) renderer.SetBlendShapeWeight(index, 0);
}

BoneMapping SkinnedMeshCombiner::GetNameToBoneMapping(const SceneElement& root) {
    return CharacterUtils::GetNameToBoneMapping(root);
}

void SkinnedMeshCombiner::AddAttachments(const std::vector<Ref<SceneObject>>& attachmentTemplates) {
    const BoneMapping bones = GetNameToBoneMapping(*this);
    for (const Ref<SceneObject>& attachment : attachmentTemplates) {
        CharacterUtils::AttachSkinnedMeshToSkeleton(*attachment, bones, GetTransform());
    }
}

}  // namespace karvex::world
