/*
 * Makes skinned meshes follow another skeleton by swapping their bones for those of the same name.
 * The `CharacterUtils` functions look names up in a map built beforehand, the `SkinnedMeshUtils`
 * ones in a `CharacterSockets` that has to be populated first; the two `Namesake` overloads hide
 * that difference from `Rebind`, which does the swap for both. When a whole template is attached,
 * each root bone is swapped before the bone list, because `Rebind` falls back on it.
 */
#include "game/world/people/visuals/character_utils.h"

#include <algorithm>

#include "base/log.h"
#include "engine/render/mesh_renderer.h"

namespace karvex::world {
namespace {

Ref<Transform> Namesake(const Ref<Transform>& bone, const BoneMapping& bones) {
    const auto found = bone ? bones.find(bone->Name()) : bones.end();
    return found == bones.end() ? nullptr : found->second;
}

Ref<Transform> Namesake(const Ref<Transform>& bone, const CharacterSockets& sockets) {
    Ref<Transform> found;
    if (bone) sockets.TryGetTransform(bone->Name(), found);
    return found;
}

/// Binds each of the renderer's bones to the skeleton's bone of its name.
template <class Skeleton>
void Rebind(SkinnedMeshRenderer& renderer, const Skeleton& skeleton) {
    // The new list matches the old one place for place, as a mesh's vertices refer to their bones
    // by index: hips, arm and hand, with no arm in the skeleton, become hips, root bone and hand.
    // Leaving the arm out would shift the hand to the arm's index.
    std::vector<Ref<Transform>> bound;
    for (const Ref<Transform>& bone : renderer.Bones()) {
        const Ref<Transform> match = Namesake(bone, skeleton);
        // Nothing here can throw, so no bone fails part-way to be named; the one that the skeleton lacks is named.
        if (!match) Log::Error("bone:{} is not in the skeleton", bone ? bone->Name() : "");
        bound.push_back(match ? match : renderer.RootBone());
    }
    renderer.SetBones(std::move(bound));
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
    Rebind(skinnedMeshRenderer, transformsCache);
    return skinnedMeshRenderer.GetSceneObject();
}

void CharacterUtils::ChangeSkinnedMeshParent(SkinnedMeshRenderer& skinnedMeshRenderer, Transform& newSkinnedMeshRoot,
                                             const BoneMapping& transformsCache, int skinnedMeshLayer) {
    skinnedMeshRenderer.GetTransform().SetParent(newSkinnedMeshRoot, false);
    skinnedMeshRenderer.GetSceneObject().SetLayer(skinnedMeshLayer);
    // Without a namesake the renderer keeps the root bone it had, which then also stands in for
    // missing bones.
    if (const Ref<Transform> rootBone = Namesake(skinnedMeshRenderer.RootBone(), transformsCache))
        skinnedMeshRenderer.SetRootBone(rootBone);
}

// A snapshot: transforms added below the object later are not found until this is called again.
void CharacterSockets::Populate(const SceneObject& go) {
    cachedTransforms = go.GetComponentsInChildren<Transform>(true);
}

bool CharacterSockets::TryGetTransform(std::string_view n, Ref<Transform>& resultTransform) const {
    const auto found =
        std::ranges::find_if(cachedTransforms, [n](const Ref<Transform>& bone) { return bone && bone->Name() == n; });
    // Written only once the search is over, since a caller may pass the name of the very transform
    // that `resultTransform` refers to. A failed search clears it, so no earlier value remains.
    resultTransform = found == cachedTransforms.end() ? nullptr : *found;
    return static_cast<bool>(resultTransform);
}

void SkinnedMeshUtils::AttachSkinnedMeshesToSkeleton(SceneObject& templateWithBones, const CharacterSockets& sockets,
                                                     Transform& parent) {
    for (const Ref<SkinnedMeshRenderer>& renderer :
         templateWithBones.GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
        if (const Ref<Transform> rootBone = Namesake(renderer->RootBone(), sockets)) renderer->SetRootBone(rootBone);
        AttachSkinnedMeshToSkeleton(*renderer, sockets);
        renderer->GetTransform().SetParent(parent, false);
    }
    // Comes last, because meshes still below the template would be destroyed with it.
    Destroy(templateWithBones);
}

void SkinnedMeshUtils::AttachSkinnedMeshToSkeleton(SkinnedMeshRenderer& skinnedMeshRenderer,
                                                   const CharacterSockets& sockets) {
    Rebind(skinnedMeshRenderer, sockets);
}

// The shapes stay on the mesh and only their weights on this renderer go to 0; with no mesh the
// count is 0 and nothing is done.
void SkinnedMeshUtils::ZeroOutBlendshapes(SkinnedMeshRenderer& renderer) {
    const int count = renderer.GetMesh() ? static_cast<int>(renderer.GetMesh()->blendShapes.size()) : 0;
    for (int index = 0; index < count; ++index) renderer.SetBlendShapeWeight(index, 0);
}

BoneMapping SkinnedMeshCombiner::GetNameToBoneMapping(const SceneElement& root) {
    return CharacterUtils::GetNameToBoneMapping(root);
}

void SkinnedMeshCombiner::AddAttachments(const std::vector<Ref<SceneObject>>& attachmentTemplates) {
    // Built once, before the loop, so no attachment is bound to objects that an earlier one
    // brought in.
    const BoneMapping bones = GetNameToBoneMapping(*this);
    for (const Ref<SceneObject>& attachment : attachmentTemplates) {
        CharacterUtils::AttachSkinnedMeshToSkeleton(*attachment, bones, GetTransform());
    }
}

}  // namespace karvex::world
