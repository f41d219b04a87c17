/*
 * Edits triangle lists on the CPU and marks when they have changed. The lists are public, and the
 * revision is the signal that they differ, so AddQuad and Append must be followed by Apply once a
 * batch of additions is done. Cloning, Clear and RecalculateNormals raise the revision themselves.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <span>

namespace karvex {
namespace {

// Adding 127 rounds to the nearest step, so a full tint changes nothing: 128 * 255 + 127 is 32767,
// and a 255th of that is 128.
Color32 Tinted(Color32 color, Color32 tint) {
    const auto multiply = [](int a, int b) { return static_cast<std::uint8_t>((a * b + 127) / 255); };
    return {multiply(color.r, tint.r), multiply(color.g, tint.g), multiply(color.b, tint.b), multiply(color.a, tint.a)};
}

}  // namespace

KARVEX_ASSET(Mesh);

void Mesh::OnCloned(const Asset& original) {
    const auto& source = static_cast<const Mesh&>(original);
    vertices = source.vertices;
    indices = source.indices;
    subMeshes = source.subMeshes;
    extras = source.extras;
    boneWeights = source.boneWeights;
    bindPoses = source.bindPoses;
    blendShapes = source.blendShapes;
    // Takes over the source's bounds instead of fitting new ones, since they may have been set by
    // hand.
    Apply(source._bounds);
}

void Mesh::Clear() {
    vertices.clear();
    indices.clear();
    subMeshes.clear();
    extras.clear();
    boneWeights.clear();
    bindPoses.clear();
    blendShapes.clear();
    Apply({});
}

void Mesh::Apply() {
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    // Without vertices the box is a point at the origin.
    Vector3 min = vertices.empty() ? Vector3::Zero : vertices.front().position;
    Vector3 max = min;
    for (const Vertex& vertex : vertices) {
        min = Vector3::Min(min, vertex.position);
        max = Vector3::Max(max, vertex.position);
    }
    Apply(Bounds::FromMinMax(min, max));
}

void Mesh::Apply(const Bounds& bounds) {
    _bounds = bounds;
    ++_revision;
}

// Sums the face normals at each vertex, then normalizes. Vertices shared by index come out smooth,
// while separate vertices at one position keep a hard edge. An index beyond the vertices throws
// from `at`, with the normals already zeroed.
void Mesh::RecalculateNormals() {
    for (Vertex& vertex : vertices) vertex.normal = Vector3::Zero;
    for (std::size_t first = 0; first + 2 < indices.size(); first += 3) {
        Vertex& a = vertices.at(indices[first]);
        Vertex& b = vertices.at(indices[first + 1]);
        Vertex& c = vertices.at(indices[first + 2]);
        const Vector3 normal =
            Vector3::Cross((b.position - a.position).Normalized(), (c.position - a.position).Normalized());
        for (Vertex* corner : {&a, &b, &c}) corner->normal += normal;
    }
    for (Vertex& vertex : vertices) vertex.normal = vertex.normal.Normalized();
    ++_revision;
}

void Mesh::AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c, d});
    indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

// Copies just the span of vertices that the part uses. The part must lie within the source's
// indices, as a result of GetSubMesh does. A part with an index beyond the source's vertices adds
// nothing.
void Mesh::Append(const Mesh& source, SubMesh part, const Matrix4& placement, Color tint) {
    if (part.indexCount < 3) return;
    const auto used = std::span(source.indices).subspan(part.firstIndex, part.indexCount);
    const auto [lowest, highest] = std::ranges::minmax(used);
    if (highest >= source.vertices.size()) return;

    // May wrap below zero, which unsigned arithmetic undoes: with 10 vertices here and a lowest
    // index of 40, index 42 becomes 12.
    const auto shift = static_cast<std::uint32_t>(vertices.size()) - lowest;
    const Matrix4 forNormals = placement.ForNormals();
    const Color32 tintBytes = Color32::From(tint);
    for (const Vertex& vertex : std::span(source.vertices).subspan(lowest, highest - lowest + 1)) {
        vertices.push_back({placement.TransformPoint(vertex.position),
                            forNormals.TransformVector(vertex.normal).Normalized(), vertex.uv,
                            Tinted(vertex.color, tintBytes)});
    }
    // Mirroring turns triangles inside out, so the second and third corners trade places to keep
    // the front facing outwards.
    const std::size_t second = placement.Mirrors() ? 2 : 1;
    for (std::size_t first = 0; first + 2 < used.size(); first += 3) {
        indices.insert(indices.end(),
                       {used[first] + shift, used[first + second] + shift, used[first + 3 - second] + shift});
    }
}

SubMesh Mesh::GetSubMesh(int index) const {
    if (index < 0 || index >= SubMeshCount()) return {};
    if (subMeshes.empty()) return {0, static_cast<std::uint32_t>(indices.size())};
    const SubMesh part = subMeshes[index];
    // The sum is taken as size_t because two large 32-bit numbers could wrap and pass the test.
    return std::size_t{part.firstIndex} + part.indexCount <= indices.size() ? part : SubMesh{};
}

int Mesh::BlendShapeIndex(std::string_view name) const {
    const auto found = std::ranges::find(blendShapes, name, &BlendShape::name);
    return found == blendShapes.end() ? -1 : static_cast<int>(found - blendShapes.begin());
}

}  // namespace karvex
