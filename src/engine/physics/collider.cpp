/*
 * Holds the colliders' settings and turns them into scaled shapes for the simulation. While a
 * collider is enabled it owns a placed counterpart, which answers raycasts and bounds. Setters
 * that affect the shape invalidate that counterpart, which is refreshed before it is queried here.
 * Each kind supplies its shape for a given scale and, for the simple ones, how far it reaches.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_assets.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/simulation/placed_collider.h"
#include "engine/physics/simulation/world.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/transform.h"

namespace karvex {

using simulation::ScaledShape;

KARVEX_COMPONENT(BoxCollider);
KARVEX_COMPONENT(SphereCollider);
KARVEX_COMPONENT(CapsuleCollider);
KARVEX_COMPONENT(MeshCollider);

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::Describe(Fields& fields) {
    fields("center", _center);
    fields("isTrigger", _isTrigger);
    fields("material", _material);
    fields.Method("SetTrigger", &Collider::SetTrigger);
}

void Collider::SetCenter(Vector3 center) {
    _center = center;
    Invalidate();
}

void Collider::SetTrigger(bool isTrigger) {
    // Setting the same value again costs nothing. A real change matters to the shape as well,
    // since a mesh used as a trigger is made convex.
    if (std::exchange(_isTrigger, isTrigger) != isTrigger) Invalidate();
}

void Collider::SetSharedMaterial(const Ref<PhysicsMaterial>& material) {
    _material = material;
}

// Gives this collider a private copy on first use, so that edits do not reach others sharing the
// material. If another shared material has been set since, a fresh copy of that one is made;
// without any, the copy has default values.
PhysicsMaterial& Collider::OwnMaterial() {
    if (!_ownMaterial || _material != _ownMaterial.get()) {
        auto copy = std::make_unique<PhysicsMaterial>();
        if (_material) CopyFields(*copy, *_material);
        _ownMaterial = std::move(copy);
        _material = _ownMaterial.get();
    }
    return *_ownMaterial;
}

Ref<Rigidbody> Collider::AttachedRigidbody() const {
    for (const Ref<Rigidbody>& body : GetComponentsInParent<Rigidbody>(true)) {
        // Bodies that are inactive or disabled are passed over, and the search goes on up the
        // parents.
        if (body->IsActiveAndEnabled()) return body;
    }
    return {};
}

Bounds Collider::WorldBounds() const {
    if (_placed) _placed->Refresh();
    // A disabled collider, or one without a valid shape, gives a box of no size at its centre.
    return _placed && _placed->IsValid() ? _placed->WorldBounds() : Bounds{GetTransform().TransformPoint(_center), {}};
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) const {
    // A disabled collider has no placed counterpart and so is never hit.
    if (!_placed || !simulation::IsUsable(ray, maxDistance)) return std::nullopt;
    _placed->Refresh();
    const std::optional<simulation::ShapeHit> hit = _placed->Raycast(ray, maxDistance);
    return hit ? std::optional(_placed->Report(ray, *hit)) : std::nullopt;
}

void Collider::OnEnable() {
    _placed = std::make_unique<simulation::PlacedCollider>(*this);
}

void Collider::OnDisable() {
    _placed.reset();
}

void Collider::OnTransformParentChanged() {
    // A new parent can change which body the collider belongs to, and with it whether a mesh must
    // be convex.
    Invalidate();
}

void Collider::Invalidate() {
    if (_placed) _placed->Invalidate();
}

void BoxCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields("size", _size);
}

void BoxCollider::SetSize(Vector3 size) {
    _size = size;
    Invalidate();
}

ScaledShape BoxCollider::MakeShape(Vector3 scale) const {
    // Halved because the shape takes half extents: size (2, 4, 6) at scale 1 gives (1, 2, 3).
    return ScaledShape::Box(Vector3::Scale(_size, scale) / 2);
}

float BoxCollider::ShapeReach() const {
    // An upper bound on the distance from the object's origin, before scaling: size (2, 2, 1) has
    // a diagonal of 3, so with the centre 2 away it is 2 + 1.5 = 3.5.
    return Center().Length() + _size.Abs().Length() / 2;
}

void SphereCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields("radius", _radius);
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    Invalidate();
}

ScaledShape SphereCollider::MakeShape(Vector3 scale) const {
    // A sphere cannot be stretched, so the largest scale wins: radius 0.5 at scale (1, 2, 3)
    // becomes 1.5.
    return ScaledShape::Sphere(_radius * std::max({scale.x, scale.y, scale.z}));
}

float SphereCollider::ShapeReach() const {
    return Center().Length() + std::abs(_radius);
}

void CapsuleCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields("radius", _radius);
    fields("height", _height);
    fields("axis", _axis);
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    Invalidate();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    Invalidate();
}

ScaledShape CapsuleCollider::MakeShape(Vector3 scale) const {
    const int axis = static_cast<int>(_axis);
    // `% 3` finds the two axes across the capsule: for axis 1 they are 2 and 0. The larger of
    // their scales widens the radius, while the height follows its own axis.
    return ScaledShape::Capsule(_radius * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]), _height * scale[axis],
                                axis);
}

float CapsuleCollider::ShapeReach() const {
    // The height includes the round ends, so half of it is the reach, unless the radius is larger
    // and the capsule is really a sphere.
    return Center().Length() + std::max(std::abs(_radius), std::abs(_height) / 2);
}

void MeshCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields("mesh", _mesh);
    fields("convex", _convex);
}

void MeshCollider::SetSharedMesh(const Ref<Mesh>& mesh) {
    _mesh = mesh;
    Invalidate();
}

ScaledShape MeshCollider::MakeShape(Vector3 scale) const {
    Ref<Mesh> mesh = _mesh;
    // Without a mesh of its own the collider takes the one its object's renderer shows.
    if (const Ref<MeshRenderer> renderer = GetComponent<MeshRenderer>(); renderer && !mesh) mesh = renderer->GetMesh();

    std::vector<Vector3> triangles;
    if (mesh) {
        // Unrolls the indices into plain triples of vertices. `at` throws on an index beyond the
        // vertices.
        for (const auto index : mesh->indices)
            triangles.push_back(Vector3::Scale(mesh->vertices.at(index).position, scale));
    }
    // Triggers and meshes that belong to a body are made convex whatever the setting says. Without
    // a mesh the triangle list is empty.
    return ScaledShape::Triangles(std::move(triangles), _convex || IsTrigger() || AttachedRigidbody());
}

}  // namespace karvex
