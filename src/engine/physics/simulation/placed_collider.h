#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <memory>
#include <optional>

#include "engine/physics/physics.h"
#include "engine/physics/simulation/scaled_shape.h"
#include "engine/scene/transform.h"

struct btDbvtNode;

namespace karvex {
struct StaticGeometry;
}

namespace karvex::simulation {

class Body;
class World;

/// An enabled collider's shape in the world. It catches up with the transform only when somebody needs it to.
class PlacedCollider final : public TransformWatcher {
public:
    explicit PlacedCollider(Collider& collider);
    PlacedCollider(const PlacedCollider&) = delete;
    ~PlacedCollider();

    /// The collider that one of the library's shapes stands for.
    static PlacedCollider& Of(const btCollisionShape& shape) {
        return *static_cast<PlacedCollider*>(shape.getUserPointer());
    }

    void Invalidate();
    void Refresh();
    /// Takes it out of its body or the static world until the next refresh.
    void LeaveSimulation();

    /// Grows in order of enabling, which gives contacts and overlaps a repeatable order.
    int Id() const { return _id; }
    int Layer() const { return _layer; }
    Collider& GetCollider() const { return _collider; }
    const Ref<Rigidbody>& Owner() const { return _owner; }
    const ScaledShape& GetShape() const { return _shape; }
    /// The shape at its world pose.
    btCollisionObject& Object() { return _object; }
    bool IsValid() const { return _leaf != nullptr; }
    bool IsStaticObstacle() const { return _role == Role::Static; }
    Bounds WorldBounds() const;

    std::optional<ShapeHit> Raycast(const Ray& ray, float maxDistance) const;
    RaycastHit Report(const Ray& ray, const ShapeHit& hit) const;
    void AppendTo(StaticGeometry& geometry) const;

private:
    friend class ColliderTree;

    enum class Role { None, Static, BodyPart, Trigger };

    void OnTransformMoved() override;
    void Rebuild(Vector3 scale);
    void JoinSimulation();
    void FollowInSimulation();

    std::shared_ptr<World> _world;
    Collider& _collider;
    int _id;
    int _layer = 0;
    Ref<Rigidbody> _owner;
    Body* _body = nullptr;
    Role _role = Role::None;
    ScaledShape _shape;
    Vector3 _scale;
    btCollisionObject _object;
    bool _needsRebuild = true;
    bool _faultReported = false;

    // The tree's own book-keeping.
    btDbvtNode* _leaf = nullptr;
    int _staleLayer = -1;
    std::size_t _staleSlot = 0;
};

}  // namespace karvex::simulation
