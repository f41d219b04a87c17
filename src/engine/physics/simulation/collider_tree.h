#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/physics/simulation/placed_collider.h"

namespace karvex::simulation {

/// False for a ray without a direction or a length; one that is not finite is also logged.
bool IsUsable(const Ray& ray, float maxDistance);

/// The colliders under one body, such as the bones' hit shapes of a walking figure and the capsule it walks with, kept
/// side by side with the nodes of the transforms between them and the body. While they move, a ray that keeps clear of
/// the figure's reach leaves them as they were: a shot refreshes only the figures that it may hit, and a step of the
/// simulation only the body's parts whose place in the body may have changed.
struct Figure {
    /// One of the transforms from the body down to the members. The figure's pass reads nothing else of it but the
    /// local position, which lies in the transform's node, beside the nodes of the same hierarchy, and only after it
    /// has changed.
    struct Node {
        const TransformNode* pose;
        /// Comes before this one; -1 for the body's own transform.
        std::int32_t parent;
        /// The farthest that a member on this transform reaches from it, unscaled; negative without one.
        float reach;
        /// The most that the local scale stretches, as of the scales' `scaledStamp`.
        float scale;
        /// The length of the local position, as of the last question after it changed.
        float length;
        /// The length, and the most that the scales above it stretch it, when the reach was last worked out.
        float measuredLength;
        float stretchAbove;
    };
    /// Takes note of a node's moves of its own, so that a question reads only the positions that have changed.
    class PositionWatch final : public TransformWatcher {
    public:
        Figure* figure = nullptr;
        std::uint32_t index = 0;

    private:
        void OnLocalPositionChanged() override { figure->NoteMoved(index); }
    };

    Figure() = default;
    Figure(const Figure&) = delete;
    Figure& operator=(const Figure&) = delete;
    /// Bounds of the distance from the body's origin, and of the stretch, in the body's frame, worked out anew from
    /// the local poses for each question.
    struct Span {
        float distance;
        float stretch;
    };

    /// Whether the ray may come within reach of a member, from the poses that the transforms have now. `spans` is
    /// room for the pass, shared by all figures.
    bool MayMeet(const Ray& ray, float maxDistance, std::vector<Span>& spans);
    /// Hints that `MayMeet` comes soon.
    void PrefetchTransforms() const;
    void Relink();
    void NoteMoved(std::uint32_t index) {
        if (index < 64) {
            movedNodes |= std::uint64_t{1} << index;
        } else {
            manyMoved = true;
        }
    }

    // What each question and each step read comes first.
    /// The members that have moved since they were last refreshed: those that only answer questions, and the parts
    /// of the body in the simulation, which each step brings up to date without looking at the others.
    std::vector<PlacedCollider*> stale;
    std::vector<PlacedCollider*> staleParts;
    /// The parts on the body's own transform, which the simulation moves with the body: only a question, or a step
    /// after a change of scale, brings them up to date.
    std::vector<PlacedCollider*> staleFixedParts;
    LayerMask layers;
    /// Of the members that only answer questions.
    LayerMask questionLayers;
    /// The transforms from the body down to the members, parents first, as of the hierarchy's `linkedStamp`.
    std::vector<Node> nodes;
    std::uint32_t linkedStamp = 0;
    /// Scales change seldom, so the nodes keep theirs, and the body's with those above it, until one does.
    std::uint32_t scaledStamp = 0;
    float bodyScale = 1;
    /// The nodes whose local positions changed since the last question, by index; beyond the 64th, all of them.
    std::uint64_t movedNodes = 0;
    bool manyMoved = true;
    /// The reach from the body's origin, scaled, as the lengths were when it was worked out, while no scale changes;
    /// and how far, unscaled, the lengths have drifted from those since, each stretched by the scales above it.
    std::optional<float> reach;
    float drift = 0;
    bool isLinked = false;
    /// Whether the body's transform is a root, whose position is its local one, as of `linkedStamp`.
    bool bodyIsRoot = false;
    bool isListed = false;

    Ref<Rigidbody> owner;
    std::vector<PlacedCollider*> members;
    /// One for each node but the body's, which the reach does not depend on.
    std::unique_ptr<PositionWatch[]> watches;
};

/// Finds colliders by place. Those that have moved wait by layer, so a question pays only for the layers it asks about.
class ColliderTree {
public:
    void MarkStale(PlacedCollider& collider);
    /// Answers whether it was stale.
    bool ClearStale(PlacedCollider& collider);
    void Refresh(LayerMask mask);
    /// Refreshes what the simulation reads of the layers, which leaves out the parts on their body's own transform
    /// while no scale has changed.
    void RefreshSimulated(LayerMask mask);
    /// Refreshes what a ray may meet; a collider left stale is out of its reach.
    void RefreshAlong(const Ray& ray, float maxDistance, LayerMask mask);

    /// Lets a rebuilt collider wait with its body's other members while it moves.
    void JoinFigure(PlacedCollider& collider, bool isReshaped);
    void LeaveFigure(PlacedCollider& collider);

    void Place(PlacedCollider& collider);
    void Remove(PlacedCollider& collider);

    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, LayerMask mask);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, LayerMask mask);
    /// Those that may touch the area, in order of their ids.
    std::vector<PlacedCollider*> Within(const Bounds& area, LayerMask mask);

private:
    /// Visits what the ray may cross. The visitor may shorten `reach`.
    template <class Visitor>
    void Walk(const Ray& ray, const float& reach, LayerMask mask, Visitor visit);
    void RefreshLayers(LayerMask mask);
    /// Refreshes the waiting members of figures, those in reach of the ray when there is one, and the parts on a body's
    /// own transform unless `withFixedParts` is false.
    void RefreshFigures(LayerMask mask, const Ray* ray, float maxDistance, bool withFixedParts = true);
    static std::vector<PlacedCollider*>& WaitingList(Figure& figure, bool asPart, bool asFixedPart);
    static void RefreshMembers(std::vector<PlacedCollider*>& waiting, LayerMask mask);
    void ForgetEmptyFigures();

    btDbvt _tree;
    std::array<std::vector<PlacedCollider*>, Layers::Count> _stale;
    LayerMask _staleLayers;
    std::vector<const btDbvtNode*> _pending;

    /// By the identity of their body, which no later body takes over.
    std::unordered_map<std::uint64_t, std::unique_ptr<Figure>> _figures;
    std::vector<Figure*> _staleFigures;
    std::vector<Figure::Span> _spans;
    /// The scene's scale stamp as of the last refresh for the simulation that brought the fixed parts up to date.
    std::uint32_t _simulatedScaleStamp = 0;
    bool _hasEmptyFigures = false;
    int _refreshDepth = 0;
};

}  // namespace karvex::simulation
