#pragma once

#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/math/vector.h"

namespace karvex {
class Mesh;
class SkinnedMeshRenderer;
}  // namespace karvex

namespace karvex::world {

KARVEX_ENUM(LODLevel, LOD0, LOD1, LOD2, LOD3, LOD4);

/// An offset for each vertex of one mesh. A mesh with another number of vertices is left alone.
struct BlendshapeFrame {
    void Describe(Fields& fields);

    /// Adds the frame to the renderer's own copy of its mesh as a blend shape, at `weight` (0 to 100, in full at 100).
    static void ApplyToSkinnedMesh(SkinnedMeshRenderer& renderer, float weight, const BlendshapeFrame& frame);
    /// Each in order, up to the first whose count does not match.
    static void ApplyToSkinnedMesh(SkinnedMeshRenderer& renderer, float weight,
                                   const std::vector<BlendshapeFrame>& frames);

    std::string name;
    std::vector<Vector3> deltaVertices;
};

/// The meshes that one level's offsets are made from: the plain mesh and the same mesh reshaped.
struct MeshLodSetup {
    void Describe(Fields& fields);

    LODLevel lodLevel = LODLevel::LOD0;
    Ref<Mesh> referenceMesh;
    Ref<Mesh> blendshapeMesh;
};

struct MeshLod {
    void Describe(Fields& fields);

    LODLevel lodLevel = LODLevel::LOD0;
    BlendshapeFrame blendshapeFrame;
};

/// One change of shape, as offsets for each level of detail: entry L of `meshLod` is for level L.
class BlendshapeData : public Asset {
public:
    void Describe(Fields& fields) override;

    /// Makes `meshLod` anew from `meshLodSetup`: a level's offsets are its reshaped mesh's vertices less its plain
    /// mesh's, and a level whose two meshes differ in vertex count gets none.
    void CalculateBlendShapeData();

    std::vector<MeshLodSetup> meshLodSetup;
    std::vector<MeshLod> meshLod;
};

struct BlendshapeSetup {
    void Describe(Fields& fields);

    float weight = 0;
    Ref<BlendshapeData> blendshapeData;
};

/// Copies of a mesh's vertices and normals, to be reshaped and then given to a renderer as a mesh of its own.
struct MeshData {
    MeshData() = default;
    explicit MeshData(const Mesh& mesh);

    /// Adds the offsets times `weight`, only when there is one for every vertex.
    void ApplyBlendshapeDataToMeshData(const BlendshapeFrame& frame, float weight);
    /// Each in turn, passing over those whose count differs.
    void ApplyBlendshapeDataToMeshData(const std::vector<BlendshapeFrame>& frames, float weight);
    /// The renderer draws a new copy of its mesh with these vertices and normals.
    void ApplyMeshDataToSkinnedMesh(SkinnedMeshRenderer& renderer) const;

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
};

}  // namespace karvex::world
