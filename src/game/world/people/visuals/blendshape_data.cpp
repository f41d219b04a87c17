/*
 * Makes per-vertex offsets from pairs of meshes and puts them on a renderer in one of two ways.
 * `MeshData` bakes them into copied positions, which `ApplyMeshDataToSkinnedMesh` then writes back
 * in one go; `BlendshapeFrame` adds them as a blend shape, whose weight can still be changed on
 * the renderer. Both ways change the mesh that `MeshCopy::Of` hands out and then call `Apply` on
 * it. Offsets pair with vertices by index alone, so the counts are compared first.
 */
#include "game/world/people/visuals/blendshape_data.h"

#include "engine/render/mesh_renderer.h"
#include "game/world/people/visuals/mesh_copy.h"

namespace karvex::world {
namespace {

std::size_t VertexCount(const SkinnedMeshRenderer& renderer) {
    return renderer.GetMesh() ? renderer.GetMesh()->vertices.size() : 0;
}

}  // namespace

KARVEX_ASSET(BlendshapeData);

void BlendshapeFrame::Describe(Fields& fields) {
    fields("name", name);
    fields("deltaVertices", deltaVertices);
}

void BlendshapeFrame::ApplyToSkinnedMesh(SkinnedMeshRenderer& renderer, float weight, const BlendshapeFrame& frame) {
    if (frame.deltaVertices.size() != VertexCount(renderer)) return;
    Mesh& mesh = MeshCopy::Of(renderer);
    mesh.blendShapes.push_back({frame.name, frame.deltaVertices, {}});
    mesh.Apply();
    // The shape just added is the last, so its index is the new count less one: a mesh that had
    // two shapes now has three, and the weight goes to index 2.
    renderer.SetBlendShapeWeight(static_cast<int>(mesh.blendShapes.size()) - 1, weight);
}

void BlendshapeFrame::ApplyToSkinnedMesh(SkinnedMeshRenderer& renderer, float weight,
                                         const std::vector<BlendshapeFrame>& frames) {
    for (const BlendshapeFrame& frame : frames) {
        // The call below would only skip a frame that does not fit; checking here as well leaves
        // out the frames after it too.
        if (frame.deltaVertices.size() != VertexCount(renderer)) return;
        ApplyToSkinnedMesh(renderer, weight, frame);
    }
}

void MeshLodSetup::Describe(Fields& fields) {
    fields("lodLevel", lodLevel);
    fields("referenceMesh", referenceMesh);
    fields("blendshapeMesh", blendshapeMesh);
}

void MeshLod::Describe(Fields& fields) {
    fields("lodLevel", lodLevel);
    fields("blendshapeFrame", blendshapeFrame);
}

void BlendshapeData::Describe(Fields& fields) {
    fields("meshLodSetup", meshLodSetup);
    fields("meshLod", meshLod);
}

// The offsets of each level are the blend-shape mesh's vertices less the reference mesh's; a level whose meshes are
// missing or differ in size gets an empty frame, which no morph applies.
void BlendshapeData::CalculateBlendShapeData() {
    meshLod.clear();
    for (const MeshLodSetup& setup : meshLodSetup) {
        // Added before the checks below so that entry and setup share an index: of three setups
        // whose second lacks a mesh, three entries result, the second without offsets, and the
        // third is still found at index 2.
        MeshLod& level = meshLod.emplace_back(MeshLod{.lodLevel = setup.lodLevel, .blendshapeFrame = {}});
        level.blendshapeFrame.name = Name();
        if (!setup.referenceMesh || !setup.blendshapeMesh) continue;
        const std::vector<Vertex>& plain = setup.referenceMesh->vertices;
        const std::vector<Vertex>& shaped = setup.blendshapeMesh->vertices;
        if (plain.size() != shaped.size()) continue;
        for (std::size_t index = 0; index < plain.size(); ++index)
            level.blendshapeFrame.deltaVertices.push_back(shaped[index].position - plain[index].position);
    }
}

void BlendshapeSetup::Describe(Fields& fields) {
    fields("weight", weight);
    fields.Required("blendshapeData", blendshapeData);
}

MeshData::MeshData(const Mesh& mesh) : name(mesh.Name()) {
    vertices.reserve(mesh.vertices.size());
    normals.reserve(mesh.vertices.size());
    for (const Vertex& vertex : mesh.vertices) {
        vertices.push_back(vertex.position);
        normals.push_back(vertex.normal);
    }
}

// Only positions move; the normals stay as they were copied. The weight is a plain factor, not a
// percentage: at 0.5 an offset of 0.02 moves a vertex by 0.01. A second call adds to the first.
void MeshData::ApplyBlendshapeDataToMeshData(const BlendshapeFrame& frame, float weight) {
    if (frame.deltaVertices.size() != vertices.size()) return;
    for (std::size_t index = 0; index < vertices.size(); ++index)
        vertices[index] += frame.deltaVertices[index] * weight;
}

void MeshData::ApplyBlendshapeDataToMeshData(const std::vector<BlendshapeFrame>& frames, float weight) {
    for (const BlendshapeFrame& frame : frames) ApplyBlendshapeDataToMeshData(frame, weight);
}

void MeshData::ApplyMeshDataToSkinnedMesh(SkinnedMeshRenderer& renderer) const {
    // Data taken from another mesh would write past this one's vertices.
    if (!renderer.GetMesh() || renderer.GetMesh()->vertices.size() != vertices.size()) return;
    // Asked for after the check, so a renderer that is turned away gets no copy made for it.
    Mesh& mesh = MeshCopy::Of(renderer);
    for (std::size_t index = 0; index < vertices.size(); ++index) {
        mesh.vertices[index].position = vertices[index];
        mesh.vertices[index].normal = normals[index];
    }
    mesh.Apply();
}

}  // namespace karvex::world
