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
struct Figure;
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
    /// Hints that `Refresh` comes soon: `PrefetchSelf` well ahead, `PrefetchPose` once that has arrived.
    void PrefetchSelf() const;
    void PrefetchPose() const;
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
    friend struct Figure;

    enum class Role : std::uint8_t { None, Static, BodyPart, Trigger };

    void OnTransformMoved() override;
    void OnLayerChanged() override;
    void Rebuild(Vector3 scale);
    void JoinSimulation();
    void FollowInSimulation();

    // What a move of the transform reads comes first, next to the base's pointers, and what a refresh reads besides
    // the transform comes next, ahead of the library's large object: bones move in every frame.
    std::shared_ptr<World> _world;
    int _id;
    int _layer;
    int _staleLayer = -1;
    bool _needsRebuild = true;
    bool _faultReported = false;
    /// Whether it waits in its figure's list of moved colliders rather than its layer's, and in which.
    bool _waitsInFigure = false;
    bool _waitsAsPart = false;
    bool _waitsAsFixedPart = false;
    /// Whether it lies on its body's own transform, as of the last rebuild: its place in the body then changes only
    /// with a new scale, which rebuilds it.
    bool _isOnBody = false;
    Role _role = Role::None;
    std::size_t _staleSlot = 0;
    /// The figure whose bounds stand for it while it has moved, when it only answers questions.
    Figure* _figure = nullptr;

    btDbvtNode* _leaf = nullptr;
    const Transform& _transform;
    /// The collider's, as of the last rebuild.
    Vector3 _center;
    Vector3 _scale;
    Collider& _collider;
    Ref<Rigidbody> _owner;
    /// The collider's `ShapeReach`, as of the last rebuild.
    float _reach = Infinity;

    Body* _body = nullptr;
    ScaledShape _shape;
    btCollisionObject _object;
};

}  // namespace karvex::simulation
