#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene_object.h"

namespace karvex {
class SkinnedMeshRenderer;
}

namespace karvex::world {

using BoneMapping = std::map<std::string, Ref<Transform>, std::less<>>;

/// Dresses a skeleton in meshes that were skinned to their own copy of its bones, matching the bones by name. The
/// lists that each call works through are its own locals, so no shared scratch lists are kept here or in
/// `SkinnedMeshUtils`.
namespace CharacterUtils {

/// The root and everything below it, inactive or not. The first of a name wins.
BoneMapping GetNameToBoneMapping(const SceneElement& root);
/// Moves the template's skinned meshes to a new object of the same name under `parent`, and answers that object.
SceneObject& AttachSkinnedMeshToSkeleton(const SceneObject& templateWithBones, const BoneMapping& transformsCache,
                                         Transform& parent);
/// A bone that the skeleton lacks is logged, and stands in as the root bone so that the others keep their places.
SceneObject& AttachSkinnedMeshToSkeleton(SkinnedMeshRenderer& skinnedMeshRenderer, const BoneMapping& transformsCache);
void ChangeSkinnedMeshParent(SkinnedMeshRenderer& skinnedMeshRenderer, Transform& newSkinnedMeshRoot,
                             const BoneMapping& transformsCache, int skinnedMeshLayer);

}  // namespace CharacterUtils

/// A skeleton's bones, searched by name.
class CharacterSockets : public Component {
public:
    /// Replaces what it held by the object and everything below it, inactive or not.
    void Populate(const SceneObject& go);
    /// Whether it holds a bone of exactly that name, the first in the skeleton's order; false, with none, when it has
    /// none or was never filled.
    bool TryGetTransform(std::string_view n, Ref<Transform>& resultTransform) const;

private:
    std::vector<Ref<Transform>> cachedTransforms;
};

namespace SkinnedMeshUtils {

/// Moves the template's skinned meshes directly under `parent`, and destroys what is left of the template.
void AttachSkinnedMeshesToSkeleton(SceneObject& templateWithBones, const CharacterSockets& sockets, Transform& parent);
/// Binds each of the renderer's bones to the skeleton's bone of its name.
void AttachSkinnedMeshToSkeleton(SkinnedMeshRenderer& skinnedMeshRenderer, const CharacterSockets& sockets);
void ZeroOutBlendshapes(SkinnedMeshRenderer& renderer);

}  // namespace SkinnedMeshUtils

/// Puts attachments on its own object's skeleton. No scene of ours places it: our people wear whole models, and the
/// gear screens' figures call `CharacterUtils` themselves.
class SkinnedMeshCombiner : public Component {
public:
    void AddAttachments(const std::vector<Ref<SceneObject>>& attachmentTemplates);
    /// As `CharacterUtils::GetNameToBoneMapping`.
    static BoneMapping GetNameToBoneMapping(const SceneElement& root);
};

}  // namespace karvex::world
