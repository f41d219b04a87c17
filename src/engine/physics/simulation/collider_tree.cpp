#include "engine/physics/simulation/collider_tree.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "base/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/simulation/bullet_math.h"
#include "engine/scene/scene_runtime.h"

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
    const bool inFigure = collider._figure && !collider._needsRebuild;
    const bool asPart = inFigure && collider._role == PlacedCollider::Role::BodyPart;
    const bool asFixedPart = asPart && collider._isOnBody;
    if (collider._staleLayer == collider.Layer() && collider._waitsInFigure == inFigure &&
        collider._waitsAsPart == asPart && collider._waitsAsFixedPart == asFixedPart)
        return;
    ClearStale(collider);
    std::vector<PlacedCollider*>& waiting =
        inFigure ? WaitingList(*collider._figure, asPart, asFixedPart) : _stale[collider.Layer()];
    collider._staleLayer = collider.Layer();
    collider._waitsInFigure = inFigure;
    collider._waitsAsPart = asPart;
    collider._waitsAsFixedPart = asFixedPart;
    collider._staleSlot = waiting.size();
    waiting.push_back(&collider);
    if (!inFigure) {
        _staleLayers.value |= LayerMask::Of(collider.Layer());
    } else if (!std::exchange(collider._figure->isListed, true)) {
        _staleFigures.push_back(collider._figure);
    }
}

bool ColliderTree::ClearStale(PlacedCollider& collider) {
    if (collider._staleLayer < 0) return false;
    const bool asPart = std::exchange(collider._waitsAsPart, false);
    const bool asFixedPart = std::exchange(collider._waitsAsFixedPart, false);
    std::vector<PlacedCollider*>& waiting = std::exchange(collider._waitsInFigure, false)
                                                ? WaitingList(*collider._figure, asPart, asFixedPart)
                                                : _stale[collider._staleLayer];
    collider._staleLayer = -1;
    waiting[collider._staleSlot] = waiting.back();
    waiting.back()->_staleSlot = collider._staleSlot;
    waiting.pop_back();
    return true;
}

std::vector<PlacedCollider*>& ColliderTree::WaitingList(Figure& figure, bool asPart, bool asFixedPart) {
    return asFixedPart ? figure.staleFixedParts : asPart ? figure.staleParts : figure.stale;
}

void ColliderTree::Refresh(LayerMask mask) {
    ForgetEmptyFigures();
    ++_refreshDepth;
    RefreshLayers(mask);
    RefreshFigures(mask, nullptr, 0);
    --_refreshDepth;
}

void ColliderTree::RefreshSimulated(LayerMask mask) {
    // A part on its body's own transform keeps its offset in the body, and the simulation moves the body itself, so
    // only a new scale, which may rebuild the part's shape, needs it in a step. A scale read through the parents
    // changes with a local scale, and a move to other parents rebuilds every collider below.
    const std::uint32_t scales = SceneRuntime::Get().ScaleStamp();
    const bool isRescaled = std::exchange(_simulatedScaleStamp, scales) != scales;
    ForgetEmptyFigures();
    ++_refreshDepth;
    RefreshLayers(mask);
    RefreshFigures(mask, nullptr, 0, isRescaled);
    --_refreshDepth;
}

void ColliderTree::RefreshAlong(const Ray& ray, float maxDistance, LayerMask mask) {
    ForgetEmptyFigures();
    ++_refreshDepth;
    RefreshLayers(mask);
    RefreshFigures(mask, &ray, maxDistance);
    --_refreshDepth;
}

void ColliderTree::RefreshLayers(LayerMask mask) {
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

void ColliderTree::RefreshFigures(LayerMask mask, const Ray* ray, float maxDistance, bool withFixedParts) {
    // By index, and each figure's list from its end: a refresh takes the collider out of the list, and may add a
    // figure to the end of this one.
    for (std::size_t index = 0; index < _staleFigures.size();) {
        // The figures lie far apart in memory: the nodes of the next one are asked for while this one is measured,
        // and the figures after it as far as their own lists; without a ray, the next one's first waiting part.
        const std::size_t count = _staleFigures.size();
        if (ray && index + 1 < count) _staleFigures[index + 1]->PrefetchTransforms();
        if (ray && index + 2 < count) __builtin_prefetch(_staleFigures[index + 2]->nodes.data());
        if (!ray && index + 1 < count && !_staleFigures[index + 1]->staleParts.empty())
            _staleFigures[index + 1]->staleParts.back()->PrefetchSelf();
        if (!ray && index + 2 < count) __builtin_prefetch(_staleFigures[index + 2]->staleParts.data());
        if (index + 3 < count) __builtin_prefetch(_staleFigures[index + 3]);
        Figure& figure = *_staleFigures[index];
        if ((figure.layers & mask) && (!ray || figure.MayMeet(*ray, maxDistance, _spans))) {
            RefreshMembers(figure.staleParts, mask);
            if (withFixedParts) RefreshMembers(figure.staleFixedParts, mask);
            // A step asks only for the parts.
            if (figure.questionLayers & mask) RefreshMembers(figure.stale, mask);
        }
        if (figure.stale.empty() && figure.staleParts.empty() && figure.staleFixedParts.empty()) {
            figure.isListed = false;
            _staleFigures[index] = _staleFigures.back();
            _staleFigures.pop_back();
        } else {
            ++index;
        }
    }
}

void ColliderTree::RefreshMembers(std::vector<PlacedCollider*>& waiting, LayerMask mask) {
    // From the end: a refresh takes the collider out of the list.
    for (std::size_t member = waiting.size(); member-- > 0;) {
        if (member < waiting.size() && mask.Contains(waiting[member]->Layer())) waiting[member]->Refresh();
    }
}

void ColliderTree::JoinFigure(PlacedCollider& collider, bool isReshaped) {
    std::unique_ptr<Figure>& figure = _figures[collider._owner.GetLifeline().Identity()];
    if (!figure) {
        figure = std::make_unique<Figure>();
        figure->owner = collider._owner;
    }
    // A scale read back a little differently rebuilds the shape, and leaves the figure as it was; the layers may
    // only grow until a member leaves.
    const std::int32_t layer = LayerMask::Of(collider.Layer());
    const bool isPart = collider._role == PlacedCollider::Role::BodyPart;
    if (collider._figure == figure.get() && !isReshaped) {
        figure->layers.value |= layer;
        if (!isPart) figure->questionLayers.value |= layer;
        return;
    }
    LeaveFigure(collider);
    figure->members.push_back(&collider);
    figure->layers.value |= layer;
    if (!isPart) figure->questionLayers.value |= layer;
    figure->isLinked = false;
    collider._figure = figure.get();
}

void ColliderTree::LeaveFigure(PlacedCollider& collider) {
    Figure* figure = collider._figure;
    if (!figure) return;
    // Whatever still has to catch up waits by its layer again.
    const bool wasWaiting = ClearStale(collider);
    collider._figure = nullptr;
    if (wasWaiting) MarkStale(collider);
    std::erase(figure->members, &collider);
    figure->layers = {};
    figure->questionLayers = {};
    for (const PlacedCollider* member : figure->members) {
        figure->layers.value |= LayerMask::Of(member->Layer());
        if (member->_role != PlacedCollider::Role::BodyPart)
            figure->questionLayers.value |= LayerMask::Of(member->Layer());
    }
    figure->isLinked = false;
    _hasEmptyFigures |= figure->members.empty();
}

void ColliderTree::ForgetEmptyFigures() {
    // Never while a refresh walks the figures.
    if (!_hasEmptyFigures || _refreshDepth > 0) return;
    _hasEmptyFigures = false;
    std::erase_if(_staleFigures, [](const Figure* figure) { return figure->members.empty(); });
    std::erase_if(_figures, [](const auto& entry) { return entry.second->members.empty(); });
}

bool Figure::MayMeet(const Ray& ray, float maxDistance, std::vector<Span>& spans) {
    // While the hierarchy stays as it was, the nodes lead to live transforms, with or without the body.
    if (!isLinked || linkedStamp != Transform::HierarchyStamp()) {
        if (!owner) return true;
        Relink();
    }
    if (!isLinked) return true;

    const auto stretchOf = [](const Transform& transform) {
        const Vector3& scale = transform.LocalScale();
        return std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    };
    const TransformNode& body = *nodes.front().pose;
    const std::uint32_t scales = SceneRuntime::Get().ScaleStamp();
    const bool isRescaled = scales != scaledStamp;
    scaledStamp = scales;
    if (isRescaled) {
        bodyScale = 1;
        for (const Transform* above = &body.Owner(); above; above = above->ParentPointer())
            bodyScale *= stretchOf(*above);
        for (std::size_t index = 1; index < nodes.size(); ++index)
            nodes[index].scale = stretchOf(nodes[index].pose->Owner());
        reach.reset();
    }
    // Only the positions that changed are read again: a walk moves the hips, and seldom anything else. A length that
    // drifts from the one the reach was worked out with moves every member below it by no more than the drift,
    // stretched by the scales above it, so the reach grows by the drift of the lengths that changed rather than
    // being worked out again from all of them; it is, once they have drifted by a tenth of it.
    const auto measure = [this](std::size_t index) {
        Node& node = nodes[index];
        const float length = std::sqrt(node.pose->LocalPosition().LengthSquared());
        drift +=
            node.stretchAbove * (std::abs(length - node.measuredLength) - std::abs(node.length - node.measuredLength));
        node.length = length;
    };
    if (manyMoved) {
        for (std::size_t index = 1; index < nodes.size(); ++index) measure(index);
        reach.reset();
    } else {
        for (std::uint64_t moved = movedNodes; moved; moved &= moved - 1) measure(std::countr_zero(moved));
    }
    manyMoved = false;
    movedNodes = 0;
    if (reach && drift * bodyScale > 0.1F * *reach) reach.reset();

    if (!reach) {
        // A member's points lie within its reach of its transform's origin, which lies within the local positions'
        // lengths of the body's, each stretched by the scales above it.
        spans.resize(nodes.size());
        spans.front() = {.distance = 0, .stretch = 1};
        float farthest = std::max(nodes.front().reach, 0.0F);
        for (std::size_t index = 1; index < nodes.size(); ++index) {
            const Node& node = nodes[index];
            const Span& parent = spans[node.parent];
            Span& span = spans[index];
            span.distance = parent.distance + parent.stretch * node.length;
            span.stretch = parent.stretch * node.scale;
            if (node.reach >= 0) farthest = std::max(farthest, span.distance + span.stretch * node.reach);
        }
        for (std::size_t index = 1; index < nodes.size(); ++index) {
            Node& node = nodes[index];
            node.measuredLength = node.length;
            node.stretchAbove = spans[node.parent].stretch;
        }
        reach = farthest * bodyScale;
        drift = 0;
    }
    const float bound = *reach + std::max(drift, 0.0F) * bodyScale;

    // A root's world position is its local one, which lies in the node the pass reads anyway.
    const Vector3 toCenter = (bodyIsRoot ? body.LocalPosition() : body.Owner().Position()) - ray.origin;
    const float along = std::clamp(Vector3::Dot(toCenter, ray.direction), 0.0F, maxDistance);
    const float apart = std::sqrt((toCenter - ray.direction * along).LengthSquared());
    // Rounding: the transforms' own sums are in single precision too.
    const float slack = 0.01F + 1e-4F * (bound + std::sqrt(toCenter.LengthSquared()));
    return !(apart > bound + slack);
}

void Figure::PrefetchTransforms() const {
    // Only while the list is known to lead to live transforms, and only what the pass will read.
    if (!isLinked || linkedStamp != Transform::HierarchyStamp()) return;
    if (!nodes.empty()) __builtin_prefetch(nodes.front().pose);
    if (manyMoved) {
        for (const Node& node : nodes) __builtin_prefetch(node.pose);
    } else {
        for (std::uint64_t moved = movedNodes; moved; moved &= moved - 1)
            __builtin_prefetch(nodes[std::countr_zero(moved)].pose);
    }
}

void Figure::Relink() {
    watches.reset();
    nodes.clear();
    isLinked = false;
    scaledStamp = 0;
    manyMoved = true;
    reach.reset();
    linkedStamp = Transform::HierarchyStamp();
    const Transform* body = &owner->GetTransform();
    bodyIsRoot = body->ParentPointer() == nullptr;
    nodes.push_back({.pose = &body->Node(),
                     .parent = -1,
                     .reach = -1,
                     .scale = 1,
                     .length = 0,
                     .measuredLength = 0,
                     .stretchAbove = 1});
    std::vector<const Transform*> path;
    for (const PlacedCollider* member : members) {
        path.clear();
        const Transform* above = &member->_transform;
        for (; above && above != body; above = above->ParentPointer()) path.push_back(above);
        // Moved out from under its body: its next refresh finds the new one.
        if (!above) return;
        int parent = 0;
        for (auto step = path.rbegin(); step != path.rend(); ++step) {
            const TransformNode* pose = &(*step)->Node();
            const auto found = std::ranges::find(nodes, pose, &Node::pose);
            if (found == nodes.end()) {
                nodes.push_back({.pose = pose,
                                 .parent = parent,
                                 .reach = -1,
                                 .scale = 1,
                                 .length = 0,
                                 .measuredLength = 0,
                                 .stretchAbove = 1});
                parent = static_cast<int>(nodes.size() - 1);
            } else {
                parent = static_cast<int>(found - nodes.begin());
            }
        }
        nodes[parent].reach = std::max(nodes[parent].reach, member->_reach);
    }
    watches = std::make_unique<PositionWatch[]>(nodes.size());
    for (std::size_t index = 1; index < nodes.size(); ++index) {
        watches[index].figure = this;
        watches[index].index = static_cast<std::uint32_t>(index);
        watches[index].WatchPosition(nodes[index].pose->Owner());
    }
    isLinked = true;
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
    RefreshAlong(ray, reach, mask);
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
        } else if (const PlacedCollider& collider = ColliderOf(node);
                   mask.Contains(collider.Layer()) && collider._staleLayer < 0) {
            // What is still stale waits in a figure that the ray keeps clear of.
            visit(collider);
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
