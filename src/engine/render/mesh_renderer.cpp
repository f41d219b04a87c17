/*
 * Supplies the mesh, the placement and, for skinned meshes, the bone matrices that a camera draws.
 * The rigid renderer hands over its mesh with the object's matrix. The skinned one first bakes
 * blend shapes into a private copy of the mesh, then gathers bone rows into a buffer that the next
 * call refills. Its bounds are estimated from the root bone, without posing any vertices.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>

#include "engine/scene/scene_object.h"

namespace karvex {

KARVEX_COMPONENT(MeshRenderer);
KARVEX_COMPONENT(SkinnedMeshRenderer);

MeshRenderer& MeshRenderer::Create(Shape shape, const Ref<Transform>& parent) {
    auto& renderer = SceneObject::Create(EnumName(shape), parent).AddComponent<MeshRenderer>();
    renderer.SetMesh(&Mesh::Of(shape));
    return renderer;
}

void MeshRenderer::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields("mesh", _mesh);
}

// Later calls return the same mesh with its contents, and make it the drawn one again if SetMesh
// had chosen another.
Mesh& MeshRenderer::OwnMesh() {
    if (!_ownMesh) _ownMesh = std::make_unique<Mesh>();
    _mesh = _ownMesh.get();
    return *_ownMesh;
}

void MeshRenderer::OnCloned(const Component& original) {
    Renderer::OnCloned(original);
    const Mesh* theirs = static_cast<const MeshRenderer&>(original)._ownMesh.get();
    // The clone's mesh reference still points at the original's private mesh, which ends with the
    // original. The clone therefore gets a copy of its own. A shared mesh stays shared.
    if (theirs && _mesh == theirs) OwnMesh().OnCloned(*theirs);
}

Bounds MeshRenderer::WorldBounds() const {
    return (_mesh ? _mesh->GetBounds() : Bounds{}).Transformed(GetTransform().LocalToWorldMatrix());
}

Geometry MeshRenderer::GetGeometry(const Camera&) {
    return {_mesh.Get(), GetTransform().LocalToWorldMatrix()};
}

void SkinnedMeshRenderer::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields("mesh", _mesh);
    fields("bones", _bones);
    fields("rootBone", _rootBone);
    fields("blendShapeWeights", _blendShapeWeights);
}

void SkinnedMeshRenderer::SetMesh(Ref<Mesh> mesh) {
    _mesh = mesh;
    // ShapedMesh compares weights alone to see whether its copy is current, so a new mesh has to
    // discard it.
    _shapedMesh.reset();
}

Ref<Transform> SkinnedMeshRenderer::RootBone() const {
    // Null when no root is set and there are no bones.
    return _rootBone || _bones.empty() ? _rootBone : _bones.front();
}

float SkinnedMeshRenderer::BlendShapeWeight(int index) const {
    return index >= 0 && index < std::ssize(_blendShapeWeights) ? _blendShapeWeights[index] : 0;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (!_mesh || index < 0 || index >= std::ssize(_mesh->blendShapes)) return;
    // Fits the list to the mesh's shapes; weights that were not there before start at 0.
    _blendShapeWeights.resize(_mesh->blendShapes.size());
    _blendShapeWeights[index] = weight;
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
    if (_localBounds) return _localBounds->Transformed(GetTransform().LocalToWorldMatrix());
    const Bounds atRest = (_mesh ? _mesh->GetBounds() : Bounds{}).Transformed(GetTransform().LocalToWorldMatrix());
    const Ref<Transform> root = RootBone();
    if (!root) return atRest;
    // The longest reach from the root in the rest pose, with room for raised arms.
    constexpr float Slack = 1.3F;
    // Equals the number of bones when the root is not among them, and the diagonal of the rest box
    // then serves as the reach.
    const auto rootIndex = static_cast<std::size_t>(std::ranges::find(_bones, root) - _bones.begin());
    float reach = atRest.Size().Length();
    if (_mesh && rootIndex < _bones.size() && rootIndex < _mesh->bindPoses.size()) {
        const Bounds posed = _mesh->GetBounds().Transformed(root->LocalToWorldMatrix() * _mesh->bindPoses[rootIndex]);
        // The farthest corner's distance from the root: an offset of (0, 1, 0) with extents (0.5,
        // 1, 0.5) gives the length of (0.5, 2, 0.5), about 2.12, and 2.76 with the slack.
        reach = ((posed.center - root->Position()).Abs() + posed.extents).Length() * Slack;
    }
    return {root->Position(), Vector3::One * reach};
}

Geometry SkinnedMeshRenderer::GetGeometry(const Camera&) {
    if (!_mesh) return {};
    const Matrix4& toWorld = GetTransform().LocalToWorldMatrix();
    // Without weights or bones the mesh moves rigidly with the object, though its blend shapes
    // still apply.
    if (_mesh->boneWeights.empty() || _bones.empty()) return {&ShapedMesh(), toWorld};

    _boneRows.clear();
    for (std::size_t index = 0; index < std::min<std::size_t>(_mesh->bindPoses.size(), MaxBones); ++index) {
        const Transform* bone = index < _bones.size() ? _bones[index].Get() : nullptr;
        // The bind pose takes a vertex into the bone's space and the bone takes it to the world. A
        // missing bone falls back to the object's matrix, so its entry still holds its place in
        // the order.
        const Matrix4 matrix = bone ? bone->LocalToWorldMatrix() * _mesh->bindPoses[index] : toWorld;
        // Three rows suffice, as the fourth of an affine matrix is fixed; 72 bones make 216 rows.
        _boneRows.insert(_boneRows.end(), {matrix.Row(0), matrix.Row(1), matrix.Row(2)});
    }
    return {&ShapedMesh(), toWorld, _boneRows};
}

const Mesh& SkinnedMeshRenderer::ShapedMesh() {
    // Also true for an empty list, so a mesh without active shapes is drawn directly and needs no
    // copy.
    if (std::ranges::all_of(_blendShapeWeights, [](float weight) { return weight == 0; })) return *_mesh;
    if (_shapedMesh && _shapedWeights == _blendShapeWeights) return *_shapedMesh;
    if (!_shapedMesh) {
        _shapedMesh = std::make_unique<Mesh>();
        _shapedMesh->OnCloned(*_mesh);
        _shapedMesh->blendShapes = {};
    }
    _shapedWeights = _blendShapeWeights;
    // Starts again from the unshaped vertices, or the offsets would pile up with each change of
    // weight.
    std::vector<Vertex>& vertices = _shapedMesh->vertices = _mesh->vertices;
    for (std::size_t index = 0; index < std::min(_shapedWeights.size(), _mesh->blendShapes.size()); ++index) {
        const BlendShape& shape = _mesh->blendShapes[index];
        // A weight of 50 gives 0.5, so an offset of 0.2 moves the vertex by 0.1.
        const float share = _shapedWeights[index] / 100;
        for (std::size_t vertex = 0; share != 0 && vertex < vertices.size(); ++vertex) {
            if (vertex < shape.positions.size()) vertices[vertex].position += shape.positions[vertex] * share;
            if (vertex < shape.normals.size()) vertices[vertex].normal += shape.normals[vertex] * share;
        }
    }
    // Refits the bounds and raises the revision, which marks the reused mesh as changed.
    _shapedMesh->Apply();
    return *_shapedMesh;
}

}  // namespace karvex
