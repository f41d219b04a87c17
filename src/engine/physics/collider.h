#pragma once

#include <memory>
#include <optional>

#include "base/enum.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"

namespace karvex {

class Mesh;
class PhysicsMaterial;

namespace simulation {
class PlacedCollider;
struct ScaledShape;
}  // namespace simulation

/// A shape that follows its transform. It is part of the nearest body at or above its object, and static without one.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    void Describe(Fields& fields) override;

    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);
    /// A trigger stops nothing. It reports the colliders it overlaps, when one of the two has a body.
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool isTrigger);

    const Ref<PhysicsMaterial>& SharedMaterial() const { return _material; }
    void SetSharedMaterial(const Ref<PhysicsMaterial>& material);
    /// This collider's own copy of its material, made on first use.
    PhysicsMaterial& OwnMaterial();

    Ref<Rigidbody> AttachedRigidbody() const;
    /// In world space; only a point while the collider is disabled.
    Bounds WorldBounds() const;
    Vector3 ClosestPointOnBounds(Vector3 point) const { return WorldBounds().ClosestPoint(point); }
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Infinity) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

    /// Has the shape and its owner looked at again before they are next used.
    void Invalidate();
    virtual simulation::ScaledShape MakeShape(Vector3 scale) const = 0;
    /// How far the shape reaches from its object's origin at a scale of one; infinite where that is not known.
    virtual float ShapeReach() const { return Infinity; }

    std::unique_ptr<simulation::PlacedCollider> _placed;

private:
    friend class Rigidbody;
    friend class simulation::PlacedCollider;

    Vector3 _center;
    bool _isTrigger = false;
    Ref<PhysicsMaterial> _material;
    std::unique_ptr<PhysicsMaterial> _ownMaterial;
};

class BoxCollider : public Collider {
public:
    void Describe(Fields& fields) override;

    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size);

private:
    simulation::ScaledShape MakeShape(Vector3 scale) const override;
    float ShapeReach() const override;

    Vector3 _size = Vector3::One;
};

class SphereCollider : public Collider {
public:
    void Describe(Fields& fields) override;

    float Radius() const { return _radius; }
    void SetRadius(float radius);

private:
    simulation::ScaledShape MakeShape(Vector3 scale) const override;
    float ShapeReach() const override;

    float _radius = 0.5F;
};

class CapsuleCollider : public Collider {
public:
    KARVEX_ENUM(Axis, X, Y, Z);

    void Describe(Fields& fields) override;

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    /// From tip to tip.
    float Height() const { return _height; }
    void SetHeight(float height);

private:
    simulation::ScaledShape MakeShape(Vector3 scale) const override;
    float ShapeReach() const override;

    float _radius = 0.5F;
    float _height = 2;
    Axis _axis = Axis::Y;
};

/// A mesh's own triangles; their convex hull when `convex` is set, when it is a trigger or when it belongs to a body.
class MeshCollider : public Collider {
public:
    void Describe(Fields& fields) override;

    const Ref<Mesh>& SharedMesh() const { return _mesh; }
    void SetSharedMesh(const Ref<Mesh>& mesh);

private:
    simulation::ScaledShape MakeShape(Vector3 scale) const override;

    /// The mesh drawn on the same object when empty.
    Ref<Mesh> _mesh;
    bool _convex = false;
};

}  // namespace karvex
