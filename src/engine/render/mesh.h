#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/asset.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/math/matrix.h"
#include "engine/render/gpu_resource.h"

namespace karvex {

struct Vertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    Color32 color;
};

/// What few meshes need: the z and w of the first set of texture coordinates, and a second set.
struct VertexExtras {
    Vector2 uvZw;
    Vector4 uv2;
};

struct BoneWeights {
    std::array<std::uint8_t, 4> bones{};
    Vector4 weights{1, 0, 0, 0};
};

/// A run of a mesh's indices that is drawn with one material.
struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

/// One offset for each vertex, applied in full at weight 100.
struct BlendShape {
    std::string name;
    std::vector<Vector3> positions;
    /// May be empty.
    std::vector<Vector3> normals;
};

/// The shapes that need no file, also loaded as "Meshes/Box" and so on. All are centred and one unit across; the
/// capsule and the cylinder are two units high; the quad faces -Z and the plane faces up.
KARVEX_ENUM(Shape, Box, Sphere, Capsule, Cylinder, Cone, Quad, Plane);

/// Triangles, clockwise seen from their front. Change the lists freely, then call `Apply`.
class Mesh : public Asset {
public:
    static Mesh& Of(Shape shape);

    void OnCloned(const Asset& original) override;

    /// Empties every list and keeps its memory.
    void Clear();
    /// Announces changed lists, and fits the bounds to the vertices.
    void Apply();
    void Apply(const Bounds& bounds);
    void RecalculateNormals();

    /// Adds two triangles; the corners go clockwise.
    void AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);
    /// Adds a placed and tinted copy of a part of another mesh.
    void Append(const Mesh& source, SubMesh part, const Matrix4& placement, Color tint = Color::White);

    const Bounds& GetBounds() const { return _bounds; }
    /// A mesh that lists no parts is one part.
    int SubMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    /// Empty for an index out of range.
    SubMesh GetSubMesh(int index) const;
    /// -1 when there is none of that name.
    int BlendShapeIndex(std::string_view name) const;

    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subMeshes;
    /// These two are empty, or as long as `vertices`.
    std::vector<VertexExtras> extras;
    std::vector<BoneWeights> boneWeights;
    /// For each bone, from the mesh's space to the bone's.
    std::vector<Matrix4> bindPoses;
    std::vector<BlendShape> blendShapes;

    unsigned Revision() const { return _revision; }
    GpuSlot& Gpu() const { return _gpu; }

private:
    Bounds _bounds;
    unsigned _revision = 1;
    mutable GpuSlot _gpu;
};

}  // namespace karvex
