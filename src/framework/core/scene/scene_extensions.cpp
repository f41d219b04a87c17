/*
 * Helpers that search, sort and filter scene objects, pick the nearest of several targets, and
 * make a transform wander. Most do their work within one call and keep nothing. The wandering is
 * the exception: its state is shared between a chain of tweens, where the end of each leg starts
 * the next, and the action handed to the caller, which breaks the chain.
 */
#include "framework/core/scene/scene_extensions.h"

#include <algorithm>

#include "base/strings.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/scene/layers.h"
#include "engine/tween/transform_tweens.h"
#include "framework/core/utils/scene_utils.h"

namespace karvex::core {

namespace {

struct Wiggle {
    Ref<Transform> transform;
    Vector3 origin;
    float legSeconds;
    float range;
    Tween leg = {};
};

void StartLeg(const std::shared_ptr<Wiggle>& wiggle) {
    const float x = Random::Range(-wiggle->range, wiggle->range);
    const float y = Random::Range(-wiggle->range, wiggle->range);
    // Each target is taken from the origin, not from where the last leg ended, so the wandering
    // cannot drift away: x and y stay within range of the start.
    wiggle->leg =
        tween::LocalMove(*wiggle->transform, {wiggle->origin.x + x, wiggle->origin.y + y, 0}, wiggle->legSeconds);
    // The callback holds the shared state, so it outlives the call that began the wandering even
    // if the caller drops the returned action.
    wiggle->leg.OnComplete([wiggle] { StartLeg(wiggle); });
}

}  // namespace

std::vector<Ref<SceneObject>> SceneObjectExtensions::FindSceneObjectsWithLayer(const SceneObject&, int layer) {
    return SceneObject::FindAllOnLayer(layer);
}

std::vector<Ref<SceneObject>> SceneObjectExtensions::FindSceneObjectsWithLayer(const SceneObject& object,
                                                                               std::string_view layerName) {
    return FindSceneObjectsWithLayer(object, Layers::NameToLayer(layerName));
}

void SceneObjectExtensions::SortChildrenByName(SceneObject& object) {
    std::vector<Ref<Transform>> children = object.GetTransform().Children();
    // The list is a copy, so moving the children below does not disturb the loop. The sort is
    // stable, so children with equal names keep their order; the order of the others depends on
    // the current culture.
    std::ranges::stable_sort(children, [](const Ref<Transform>& left, const Ref<Transform>& right) {
        return CompareText(left->Name(), right->Name(), Culture::Current()) < 0;
    });
    for (const Ref<Transform>& child : children) child->SetAsLastSibling();
}

void TransformExtensions::ResetTransform(Transform& transform) {
    KarvexUtils::ResetLocal(transform);
}

int TransformExtensions::ClosestIndex(const Transform& transform, const std::vector<Vector3>& positions) {
    const auto distance = [own = transform.Position()](Vector3 position) { return Vector3::Distance(own, position); };
    // For no positions the smallest element is the end, which is also the beginning, hence the 0.
    // A caller must therefore rule out an empty list before it uses the result as an index.
    return static_cast<int>(std::ranges::min_element(positions, {}, distance) - positions.begin());
}

Ref<Transform> TransformExtensions::Closest(const Transform& transform, const std::vector<Ref<Transform>>& targets) {
    if (targets.empty()) throw OutOfRangeError("There is no target to choose from");
    std::vector<Vector3> positions;
    // One position for each target in the same order, so that the index found also fits the
    // targets.
    for (const Ref<Transform>& target : targets) positions.push_back(target->Position());
    return targets[ClosestIndex(transform, positions)];
}

std::vector<Ref<Transform>> TransformExtensions::GetSelfActiveChildren(const Transform& transform) {
    std::vector<Ref<Transform>> children = transform.Children();
    // Looks at the child's own flag, so an inactive parent does not rule its children out.
    std::erase_if(children, [](const Ref<Transform>& child) { return !child->GetSceneObject().ActiveSelf(); });
    return children;
}

std::function<void()> TransformExtensions::WiggleLocalPosition(Transform& transform, float frequency, float range) {
    // The origin is read before the first leg moves anything. A frequency of 4 gives legs of 0.25
    // seconds; it must not be zero.
    const auto wiggle = std::make_shared<Wiggle>(Wiggle{&transform, transform.LocalPosition(), 1 / frequency, range});
    StartLeg(wiggle);
    return [wiggle] {
        // The leg is ended first, or it would go on moving the transform after it is put back. The
        // transform may be gone by then, hence the check.
        wiggle->leg.Kill();
        if (wiggle->transform) wiggle->transform->SetLocalPosition(wiggle->origin);
    };
}

Vector3 ColliderExtensions::Closest(const std::vector<Ref<Collider>>& colliders, Vector3 targetPosition) {
    const auto closest = std::ranges::min_element(colliders, {}, [targetPosition](const Ref<Collider>& collider) {
        return Vector3::Distance(collider->ClosestPointOnBounds(targetPosition), targetPosition);
    });
    // Bounds decide the choice, but the result is the chosen collider's own position: from x = 0,
    // a box spanning 1 to 19 and placed at 10 beats one spanning 3 to 5, and x = 10 is returned.
    return closest == colliders.end() ? Vector3::Zero : (*closest)->GetTransform().Position();
}

Bounds ColliderExtensions::Bound(const std::vector<Ref<Collider>>& colliders) {
    Bounds bounds;
    for (const Ref<Collider>& collider : colliders) bounds.Encapsulate(collider->WorldBounds());
    return bounds;
}

}  // namespace karvex::core
