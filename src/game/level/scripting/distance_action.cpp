/*
 * Lets scene objects react to where the VIP or the player is. DistanceAction picks a target and a
 * threshold at its start, then measures in each frame and runs its actions from the result.
 * ClosestChooser compares its children once and destroys all but one. DistanceBlocker copies the
 * rotation of the player's camera, and keeps looking for that camera until a level with a player
 * exists.
 */
#include "game/level/scripting/distance_action.h"

#include <limits>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/campaign/random/random_level_controller.h"
#include "game/level/controller/level_controller.h"
#include "game/level/scripting/vip.h"
#include "game/shooting/camera/camera_movement.h"
#include "game/shooting/player/character_shooter.h"
#include "game/world/current_mission.h"

namespace karvex::level {

namespace CurrentMission = world::CurrentMission;

KARVEX_COMPONENT(DistanceAction);
KARVEX_COMPONENT(ClosestChooser);
KARVEX_COMPONENT(DistanceBlocker);

void DistanceAction::Describe(Fields& fields) {
    fields("_target", _target);
    fields("_distance", _distance);
    fields("_planar", _planar);
    fields("_againstCubedVip", _againstCubedVip);
    fields("_action", _action);
    fields("_onLeftRangeAction", _onLeftRangeAction);
    fields("_executeWhen", _executeWhen);
    fields.Method("ResetActionExecution", &DistanceAction::ResetActionExecution);
}

// Both comparisons are strict: with a threshold of 10, a distance of exactly 10 is in range for
// neither Less nor Greater.
bool DistanceAction::CompareDistance(float currentDistance) const {
    return _executeWhen == DistanceCompare::Less ? currentDistance < _chosenDistance
                                                 : currentDistance > _chosenDistance;
}

Ref<VIP> DistanceAction::CurrentVip() {
    const Ref<campaign::RandomLevelController> generated = campaign::RandomLevelController::Instance();
    return generated ? generated->CurrentVIP() : nullptr;
}

// The threshold is drawn once and kept, so the range does not jitter from frame to frame. A target
// set in the scene wins over the VIP, and the VIP over the player.
void DistanceAction::OnStart() {
    _chosenDistance = _distance.RandomValue();
    if (_target) return;
    if (const Ref<VIP> vip = CurrentVip()) {
        _target = &vip->GetSceneObject();
    } else if (const Ref<Transform> player = CurrentMission::Player()) {
        // The shooter's object; a rig laid out without a shooter is still the object tagged "Player".
        _target = &player->GetSceneObject();
    }
}

// Leaving the range does not clear `_executed`. For frames that are out, in, in, out, in, the
// calls are none, `_action`, none, `_onLeftRangeAction`, none. Only ResetActionExecution lets
// `_action` run again.
void DistanceAction::OnUpdate() {
    // A scene with neither a VIP nor a player (a scene shown by itself) has nothing to measure against.
    if (!_target) return;
    if (CompareDistance(MeasureDistance())) {
        // The flag is set before the action runs, so a reset made by the action itself is not
        // overwritten.
        if (!std::exchange(_executed, true)) _action.PerformAction(GetSceneObject());
    } else if (_executed) {
        _onLeftRangeAction.PerformAction(GetSceneObject());
    }
}

float DistanceAction::MeasureDistance() const {
    const std::optional<Vector3> point = _againstCubedVip ? PointOnVipBox() : _target->GetTransform().Position();
    // Infinity is out of range for Less but in range for Greater, so a missing box or a missed ray
    // triggers an action that waits for Greater.
    if (!point) return std::numeric_limits<float>::infinity();
    Vector3 offset = GetTransform().Position() - *point;
    // Drops the height difference: an offset of (3, 10, 4) measures 5.
    if (_planar) offset.y = 0;
    return offset.Length();
}

// Casts a ray from this object towards the box's centre and returns where it meets the surface. It
// relies on OnUpdate having checked `_target`.
std::optional<Vector3> DistanceAction::PointOnVipBox() const {
    const Ref<VIP> vip = CurrentVip();
    const Ref<BoxCollider> box = vip ? vip->GetComponent<BoxCollider>() : nullptr;
    // A mission whose VIP is gone, or was built without its box, measures as a missed ray: infinitely far.
    if (!box) return std::nullopt;
    const Vector3 position = GetTransform().Position();
    const std::optional<RaycastHit> hit =
        box->Raycast(Ray(position, _target->GetTransform().TransformPoint(box->Center()) - position));
    return hit ? std::optional(hit->point) : std::nullopt;
}

void ClosestChooser::Describe(Fields& fields) {
    fields("_inverse", _inverse);
}

void ClosestChooser::OnStart() {
    // The shooter's object, as the distance action measures it.
    const Ref<Transform> playerObject = CurrentMission::Player();
    // Without a player there is nothing to be nearest to, and every child stays.
    if (!playerObject) return;
    const Vector3 player = playerObject->Position();

    const std::vector<Ref<Transform>> children = GetTransform().Children();
    Ref<Transform> chosen;
    float best = 0;
    for (const Ref<Transform>& child : children) {
        const float distance = Vector3::Distance(child->Position(), player);
        // The condition reads as (best == 0 || _inverse) ? farther : nearer, where a best of 0
        // means that nothing is chosen yet. Distances 5, 3, 8 choose 5 and then 3; with `_inverse`
        // they choose 5 and then 8.
        if (best == 0 || _inverse ? distance > best : distance < best) {
            chosen = child;
            best = distance;
        }
    }
    for (const Ref<Transform>& child : children) {
        if (child != chosen) Destroy(child->GetSceneObject());
    }
}

void DistanceBlocker::SetPlayerCamera() {
    const Ref<LevelController> level = LevelController::Instance();
    if (level && level->Player()) _playerCamera = &level->Player()->CameraMovement()->GetSceneObject();
}

void DistanceBlocker::OnUpdate() {
    // The frame that finds the camera does not turn the object yet; copying starts with the next
    // one.
    if (!_playerCamera) return SetPlayerCamera();
    GetTransform().SetRotation(_playerCamera->GetTransform().Rotation());
}

}  // namespace karvex::level
