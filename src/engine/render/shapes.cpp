/*
 * Builds the stock meshes in code and registers each under a "Meshes/" name. Build picks one of
 * two ways for a shape: flat squares for the box, quad and plane, or an outline turned about the Y
 * axis for the round ones. Both append to the mesh they are given, so a shape can be put together
 * from several parts. The mesh is applied once, after its last part, and later requests go through
 * the resource loader by name.
 */
#include <cmath>
#include <vector>

#include "engine/content/loader.h"
#include "engine/content/resources.h"
#include "engine/math/scalar.h"
#include "engine/render/mesh.h"

namespace karvex {
namespace {

// A ring has one vertex more than this, because the seam needs u = 0 and u = 1 at the same place.
constexpr int Sides = 16;
constexpr int RingsPerQuarter = 4;

/// A point of the outline that is turned about the Y axis: x is the radius.
struct ProfilePoint {
    Vector2 position;
    Vector2 normal;
};

// Adds a one by one square. u runs along the cross product of normal and up, v along up, and both
// are shifted by half so that the square is centred.
void AddFace(Mesh& mesh, Vector3 center, Vector3 normal, Vector3 up) {
    const Vector3 right = Vector3::Cross(normal, up);
    const auto corner = [&](float u, float v) {
        return Vertex{center + right * (u - 0.5F) + up * (v - 0.5F), normal, {u, v}};
    };
    mesh.AddQuad(corner(0, 0), corner(0, 1), corner(1, 1), corner(1, 0));
}

/// The profile runs upwards.
void AddTurned(Mesh& mesh, const std::vector<ProfilePoint>& profile) {
    // Indices count from here, since the mesh may already hold other parts.
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    // The profile needs at least two points, as v divides by one less than their number. v follows
    // the ring's index, not its height.
    for (std::size_t ring = 0; ring < profile.size(); ++ring) {
        for (int side = 0; side <= Sides; ++side) {
            const Vector2 uv{static_cast<float>(side) / Sides,
                             static_cast<float>(ring) / static_cast<float>(profile.size() - 1)};
            const Vector3 outwards{std::cos(uv.x * 2 * Pi), 0, std::sin(uv.x * 2 * Pi)};
            const auto [position, normal] = profile[ring];
            mesh.vertices.push_back(
                {(outwards * position.x).WithY(position.y), (outwards * normal.x).WithY(normal.y), uv});
            // A quad reaches back to the previous ring and side, so the first of each has nothing
            // to join. With first = 0, ring 1 and side 1 give above = 18 and below = 1, hence the
            // triangles 0, 17, 18 and 0, 18, 1.
            if (ring == 0 || side == 0) continue;
            const auto above = static_cast<std::uint32_t>(first + ring * (Sides + 1) + side);
            const std::uint32_t below = above - (Sides + 1);
            mesh.indices.insert(mesh.indices.end(), {below - 1, above - 1, above, below - 1, above, below});
        }
    }
}

/// Two half spheres whose centres are `halfGap` from the middle.
void AddRounded(Mesh& mesh, float halfGap) {
    std::vector<ProfilePoint> profile;
    for (const int half : {-1, 0}) {
        // Without a gap both halves would place a ring at the equator, so the upper one skips its
        // own: 9 rings for the sphere, 10 for the capsule.
        for (int ring = half == 0 && halfGap == 0 ? 1 : 0; ring <= RingsPerQuarter; ++ring) {
            const float angle = static_cast<float>(half * RingsPerQuarter + ring) / RingsPerQuarter * Pi / 2;
            const Vector2 normal{std::cos(angle), std::sin(angle)};
            profile.push_back({normal / 2 + Vector2{0, half < 0 ? -halfGap : halfGap}, normal});
        }
    }
    AddTurned(mesh, profile);
}

void Build(Mesh& mesh, Shape shape) {
    switch (shape) {
        case Shape::Box:
            for (const Vector3 side : {Vector3::Left, Vector3::Right, Vector3::Forward, Vector3::Back})
                AddFace(mesh, side / 2, side, Vector3::Up);
            for (const Vector3 side : {Vector3::Up, Vector3::Down}) AddFace(mesh, side / 2, side, Vector3::Forward);
            return;
        case Shape::Sphere: return AddRounded(mesh, 0);
        case Shape::Capsule: return AddRounded(mesh, 0.5F);
        case Shape::Cylinder:
            // Three separate parts, so that the normals break sharply at the rims. The outline
            // goes out along the bottom, up the side and back in along the top, which keeps the
            // triangles of all three facing outwards.
            AddTurned(mesh, {{{0, -1}, Vector2::Down}, {{0.5F, -1}, Vector2::Down}});
            AddTurned(mesh, {{{0.5F, -1}, Vector2::Right}, {{0.5F, 1}, Vector2::Right}});
            return AddTurned(mesh, {{{0.5F, 1}, Vector2::Up}, {{0, 1}, Vector2::Up}});
        case Shape::Cone:
            AddTurned(mesh, {{{0, -0.5F}, Vector2::Down}, {{0.5F, -0.5F}, Vector2::Down}});
            // The side leans in by 0.5 over a height of 1, so its normal is in the ratio 2 to 1.
            return AddTurned(mesh,
                             {{{0.5F, -0.5F}, Vector2{2, 1}.Normalized()}, {{0, 0.5F}, Vector2{2, 1}.Normalized()}});
        case Shape::Quad: return AddFace(mesh, Vector3::Zero, Vector3::Back, Vector3::Up);
        case Shape::Plane: return AddFace(mesh, Vector3::Zero, Vector3::Up, Vector3::Forward);
    }
}

template <Shape Kind>
void MakeShape(LoadContext& context) {
    Mesh& mesh = context.Create<Mesh>();
    Build(mesh, Kind);
    mesh.Apply();
}

}  // namespace

KARVEX_BUILT_IN("Meshes/Box", MakeShape<Shape::Box>);
KARVEX_BUILT_IN("Meshes/Sphere", MakeShape<Shape::Sphere>);
KARVEX_BUILT_IN("Meshes/Capsule", MakeShape<Shape::Capsule>);
KARVEX_BUILT_IN("Meshes/Cylinder", MakeShape<Shape::Cylinder>);
KARVEX_BUILT_IN("Meshes/Cone", MakeShape<Shape::Cone>);
KARVEX_BUILT_IN("Meshes/Quad", MakeShape<Shape::Quad>);
KARVEX_BUILT_IN("Meshes/Plane", MakeShape<Shape::Plane>);
KARVEX_PLACEHOLDER(Mesh, []() -> Object& { return Mesh::Of(Shape::Box); });

// The enum's names must match the registered ones: Shape::Box asks for "Meshes/Box".
Mesh& Mesh::Of(Shape shape) {
    return *Resources::Load<Mesh>("Meshes/" + EnumName(shape));
}

}  // namespace karvex
