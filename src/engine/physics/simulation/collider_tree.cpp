#include "engine/physics/simulation/collider_tree.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "base/log.h"
#include "engine/physics/simulation/bullet_math.h"

namespace karvex::simulation {
namespace {

/// A moving collider's leaf is this much larger than it, so that it need not be moved in the tree every frame.
constexpr btScalar LeafSlack = 0.25;

PlacedCollider& ColliderOf(const btDbvtNode& leaf) {
    return *static_cast<PlacedCollider*>(leaf.data);
}

}  // namespace

bool IsUsable(const Ray& ray, float maxDistance) {
    if (!IsFinite(ray.origin) || !IsFinite(ray.direction)) {
        Log::Error("A ray's origin or direction is not finite");
        return false;
    }
    return maxDistance > 0 && ray.direction != Vector3::Zero;
}

void ColliderTree::MarkStale(PlacedCollider& collider) {
    if (collider._staleLayer == collider.Layer()) return;
    ClearStale(collider);
    std::vector<PlacedCollider*>& waiting = _stale[collider.Layer()];
    collider._staleLayer = collider.Layer();
    collider._staleSlot = waiting.size();
    waiting.push_back(&collider);
    _staleLayers.value |= LayerMask::Of(collider.Layer());
}

bool ColliderTree::ClearStale(PlacedCollider& collider) {
    if (collider._staleLayer < 0) return false;
    std::vector<PlacedCollider*>& waiting = _stale[std::exchange(collider._staleLayer, -1)];
    waiting[collider._staleSlot] = waiting.back();
    waiting.back()->_staleSlot = collider._staleSlot;
    waiting.pop_back();
    return true;
}

void ColliderTree::Refresh(LayerMask mask) {
    // Moved colliders lie far apart in memory, so the memory of those next in line is asked for ahead: first the
    // collider, then what it leads to.
    constexpr std::size_t ColliderAhead = 8;
    constexpr std::size_t PoseAhead = 4;
    while (const auto due = static_cast<unsigned>(_staleLayers & mask)) {
        const int layer = std::countr_zero(due);
        std::vector<PlacedCollider*>& waiting = _stale[layer];
        while (!waiting.empty()) {
            const std::size_t count = waiting.size();
            if (count > ColliderAhead) waiting[count - 1 - ColliderAhead]->PrefetchSelf();
            if (count > PoseAhead) waiting[count - 1 - PoseAhead]->PrefetchPose();
            waiting.back()->Refresh();
        }
        _staleLayers.value &= ~LayerMask::Of(layer);
    }
}

void ColliderTree::Place(PlacedCollider& collider) {
    btVector3 min;
    btVector3 max;
    collider._shape.bullet->getAabb(collider._object.getWorldTransform(), min, max);
    btDbvtVolume volume = btDbvtVolume::FromMM(min, max);
    if (collider._leaf) {
        _tree.update(collider._leaf, volume, LeafSlack);
    } else {
        collider._leaf = _tree.insert(volume, &collider);
    }
}

void ColliderTree::Remove(PlacedCollider& collider) {
    if (collider._leaf) _tree.remove(std::exchange(collider._leaf, nullptr));
}

template <class Visitor>
void ColliderTree::Walk(const Ray& ray, const float& reach, LayerMask mask, Visitor visit) {
    Refresh(mask);
    if (_tree.empty()) return;

    const btVector3 origin = ToBullet(ray.origin);
    btVector3 inverse(0, 0, 0);
    unsigned signs[3];
    for (int axis = 0; axis < 3; ++axis) {
        inverse[axis] = ray.direction[axis] == 0 ? BT_LARGE_FLOAT : 1.0 / ray.direction[axis];
        signs[axis] = inverse[axis] < 0;
    }

    _pending.assign(1, _tree.m_root);
    while (!_pending.empty()) {
        const btDbvtNode& node = *_pending.back();
        _pending.pop_back();
        const btVector3 corners[] = {node.volume.Mins(), node.volume.Maxs()};
        btScalar entry = 0;
        if (!btRayAabb2(origin, inverse, signs, corners, entry, 0, reach + 0.001)) continue;
        if (node.isinternal()) {
            _pending.push_back(node.childs[0]);
            _pending.push_back(node.childs[1]);
        } else if (mask.Contains(ColliderOf(node).Layer())) {
            visit(ColliderOf(node));
        }
    }
}

std::optional<RaycastHit> ColliderTree::Raycast(const Ray& ray, float maxDistance, LayerMask mask) {
    const PlacedCollider* nearest = nullptr;
    ShapeHit nearestHit{};
    Walk(ray, maxDistance, mask, [&](const PlacedCollider& collider) {
        if (const std::optional<ShapeHit> hit = collider.Raycast(ray, maxDistance)) {
            nearest = &collider;
            nearestHit = *hit;
            maxDistance = static_cast<float>(hit->distance);
        }
    });
    return nearest ? std::optional(nearest->Report(ray, nearestHit)) : std::nullopt;
}

std::vector<RaycastHit> ColliderTree::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask) {
    std::vector<RaycastHit> hits;
    Walk(ray, maxDistance, mask, [&](const PlacedCollider& collider) {
        if (const std::optional<ShapeHit> hit = collider.Raycast(ray, maxDistance))
            hits.push_back(collider.Report(ray, *hit));
    });
    std::ranges::stable_sort(hits, {}, &RaycastHit::distance);
    return hits;
}

std::vector<PlacedCollider*> ColliderTree::Within(const Bounds& area, LayerMask mask) {
    struct Collector : btDbvt::ICollide {
        using btDbvt::ICollide::Process;
        void Process(const btDbvtNode* leaf) override { found.push_back(&ColliderOf(*leaf)); }

        std::vector<PlacedCollider*> found;
    };

    Refresh(mask);
    Collector collector;
    _tree.collideTV(_tree.m_root, btDbvtVolume::FromCE(ToBullet(area.center), ToBullet(area.extents)), collector);
    std::erase_if(collector.found,
                  [mask](const PlacedCollider* collider) { return !mask.Contains(collider->Layer()); });
    std::ranges::sort(collector.found, {}, &PlacedCollider::Id);
    return std::move(collector.found);
}

}  // namespace karvex::simulation
