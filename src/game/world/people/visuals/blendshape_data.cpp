#include "game/world/people/visuals/blendshape_data.h"

#include "game/world/people/visuals/mesh_copy.h"

namespace karvex::world {

KARVEX_ASSET(BlendshapeData);

void BlendshapeFrame::Describe(Fields& fields) {
    fields("name", name);
    fields("deltaVertices", deltaVertices);
}

void BlendshapeFrame::Morph(SkinnedMeshRenderer& renderer, float weight) const {
    if (renderer.GetMesh()->vertices.size() != deltaVertices.size()) return;
    Mesh& mesh = MeshCopy::Of(renderer);
    for (std::size_t index = 0; index < deltaVertices.size(); ++index)
        mesh.vertices[index].position += deltaVertices[index] * weight;
    mesh.Apply();
}

void BlendshapeFrame::ApplyToSkinnedMesh(SkinnedMeshRenderer& renderer, float weight) const {
    if (renderer.GetMesh()->vertices.size() != deltaVertices.size()) return;
    Mesh& mesh = MeshCopy::Of(renderer);
    mesh.blendShapes.push_back({name, deltaVertices, {}});
    mesh.Apply();
    renderer.SetBlendShapeWeight(static_cast<int>(mesh.blendShapes.size()) - 1, weight * 100);
}

void BlendshapeData::MeshLod::Describe(Fields& fields) {
    fields("blendshapeFrame", blendshapeFrame);
}

void BlendshapeData::Describe(Fields& fields) {
    fields("meshLod", meshLod);
}

void BlendshapeSetup::Describe(Fields& fields) {
    fields("weight", weight);
    fields.Required("blendshapeData", blendshapeData);
}

}  // namespace karvex::world
