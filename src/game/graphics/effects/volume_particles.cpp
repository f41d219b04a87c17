/*
 * Scatters sprites through a box and packs them into one mesh, in which all corners of a sprite
 * lie on the same point and carry random values for the shader. UpdateMesh limits the settings,
 * then picks a point and appends a sprite in turn, and finally hands the mesh and the box to the
 * renderer and its material. The picking reads the vertices appended so far, so every sprite must
 * take the same number of consecutive vertices.
 */
#include "game/graphics/effects/volume_particles.h"

#include <algorithm>
#include <span>

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"

namespace karvex::graphics {
namespace {

constexpr int MostVertices = 65536;
constexpr int MostSamples = 32;

struct SpriteShape {
    std::span<const Vector2> uvs;
    std::span<const std::uint32_t> indices;
};

constexpr Vector2 TriangleUvs[] = {{0, 0}, {1, 0}, {0.5F, 1}};
constexpr std::uint32_t TriangleIndices[] = {0, 1, 2};
constexpr Vector2 QuadUvs[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
constexpr std::uint32_t QuadIndices[] = {3, 0, 2, 3, 1, 0};
// The middle points appear twice, as 4 and 5 for one wing and 6 and 7 for the other, so that each
// vertex belongs to a single wing and can carry its side, -1 or 1.
constexpr Vector2 ButterflyUvs[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0.5F, 0}, {0.5F, 1}, {0.5F, 0}, {0.5F, 1}};
constexpr std::uint32_t ButterflyIndices[] = {5, 0, 2, 5, 4, 0, 3, 6, 7, 3, 1, 6};
constexpr float ButterflyWings[] = {-1, 1, -1, 1, -1, -1, 1, 1};
// Three quads stacked from 0.5 to 1, which gives a blade four rows of vertices to bend at.
constexpr Vector2 GrassUvs[] = {{0, 0.5F},     {1, 0.5F},     {0, 4 / 6.0F}, {1, 4 / 6.0F},
                                {0, 5 / 6.0F}, {1, 5 / 6.0F}, {0, 1},        {1, 1}};
constexpr std::uint32_t GrassIndices[] = {0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4, 4, 5, 6, 5, 7, 6};

SpriteShape ShapeOf(VolumePartciclesGeometry geometry) {
    switch (geometry) {
        case VolumePartciclesGeometry::Triagle: return {TriangleUvs, TriangleIndices};
        case VolumePartciclesGeometry::Butterfly: return {ButterflyUvs, ButterflyIndices};
        case VolumePartciclesGeometry::Grass: return {GrassUvs, GrassIndices};
        default: return {QuadUvs, QuadIndices};
    }
}

Vector3 RandomPointIn(const Bounds& box) {
    return box.Min() + Vector3::Scale({Random::Value(), Random::Value(), Random::Value()}, box.Size());
}

}  // namespace

KARVEX_COMPONENT(VolumeParticles);

void VolumeParticles::Describe(Fields& fields) {
    fields("numSprites", _numSprites);
    fields("randomSamples", _randomSamples);
    fields("geometryType", _geometryType);
    fields("colors", _colors);
}

// Needs a box collider and a renderer with a material on the same object. It can be called again
// after a change, and each call scatters the sprites anew.
void VolumeParticles::UpdateMesh() {
    // The limit is on vertices, so it depends on the shape: 21845 triangles, 16384 quads, or 8192
    // butterflies or grass blades.
    _numSprites = std::clamp(_numSprites, 1, MostVertices / static_cast<int>(ShapeOf(_geometryType).uvs.size()));
    _randomSamples = std::clamp(_randomSamples, 1, MostSamples);
    // Each sprite draws its colour from this list, so it must not be empty.
    if (_colors.empty()) _colors.push_back(Color::White);
    BoxCollider& collider = *GetComponent<BoxCollider>();
    collider.SetTrigger(true);
    const Bounds box = Bounds::FromSize(collider.Center(), collider.Size());

    _mesh.SetName("Volume Particles Mesh");
    _mesh.Clear();
    Vector3 point;
    for (int sprite = 0; sprite < _numSprites; ++sprite) {
        point = SampleRandomPoint(box, point);
        AddSprite(point);
    }
    _mesh.Apply(box);

    MeshRenderer& renderer = *GetComponent<MeshRenderer>();
    renderer.SetMesh(&_mesh);
    Material& material = *renderer.SharedMaterial();
    // The box goes into the shared material, so volumes with different boxes need materials of
    // their own.
    material.SetVector("_BoxMin", Vector4::From(box.Min()));
    material.SetVector("_BoxMax", Vector4::From(box.Max()));
    material.SetVector("_BoxSize", Vector4::From(box.Size()));
}

void VolumeParticles::OnDisable() {
    // While its object is torn down, the renderer may go before this is disabled.
    if (const auto renderer = GetComponent<MeshRenderer>()) renderer->SetMesh(nullptr);
}

void VolumeParticles::AddSprite(Vector3 position) {
    const SpriteShape shape = ShapeOf(_geometryType);
    const bool hasWings = _geometryType == VolumePartciclesGeometry::Butterfly;
    // Rolled once for the sprite and repeated on each corner, so that the shader can treat the
    // corners as one body.
    const Vector2 chances{Random::Value(), Random::Value()};
    const Vector3 direction = Random::OnUnitSphere();
    const float thirdChance = hasWings ? 0 : Random::Value();
    const Color color = _colors[Random::Range(0, static_cast<int>(_colors.size()))];
    const Color32 tint = Color32::From(color.WithAlpha(Random::Value()));

    const auto first = static_cast<std::uint32_t>(_mesh.vertices.size());
    for (std::size_t corner = 0; corner < shape.uvs.size(); ++corner) {
        _mesh.vertices.push_back({position, Vector3::Up, shape.uvs[corner], tint});
        _mesh.extras.push_back({chances, Vector4::From(direction, hasWings ? ButterflyWings[corner] : thirdChance)});
    }
    // The shape's indices count from 0 and are shifted to this sprite's vertices: in the second
    // quad, corners 3, 0, 2 become 7, 4, 6.
    for (const std::uint32_t corner : shape.indices) _mesh.indices.push_back(first + corner);
}

// Each sample is compared with every earlier sprite, so the cost grows with the square of the
// sprite count: 1000 sprites at 32 samples take about 16 million comparisons.
Vector3 VolumeParticles::SampleRandomPoint(const Bounds& box, Vector3 previous) const {
    if (_randomSamples == 1) return RandomPointIn(box);
    const std::size_t stride = ShapeOf(_geometryType).uvs.size();
    Vector3 best = previous;
    float bestGap = 0;
    for (int sample = 0; sample < _randomSamples; ++sample) {
        const Vector3 candidate = RandomPointIn(box);
        // Starting from the distance to the origin also gives the first sprite something to
        // compare. A candidate 3 from the origin and 2 from its nearest sprite scores 4, and beats
        // one at 5 and 1, which scores 1.
        float gap = candidate.LengthSquared();
        // One vertex per sprite is enough, since its corners share a position.
        for (std::size_t index = 0; index < _mesh.vertices.size(); index += stride)
            gap = std::min(gap, (candidate - _mesh.vertices[index].position).LengthSquared());
        // If no candidate scores above zero, as in a box of no size at the origin, the previous
        // point is used again.
        if (gap > bestGap) {
            bestGap = gap;
            best = candidate;
        }
    }
    return best;
}

}  // namespace karvex::graphics
