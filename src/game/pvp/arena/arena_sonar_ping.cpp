/*
 * Picks the sonar's target by its angle from the local player's camera and reports each ping to
 * the running match. Both steps look up the match and the camera afresh and do nothing when either
 * is absent. The angle decides who is pinged, while the distance is measured just for the report.
 */
#include "game/pvp/arena/arena_sonar_ping.h"

#include <limits>

#include "engine/scene/scene_object.h"
#include "game/pvp/arena/arena_level_controller.h"
#include "game/pvp/arena/arena_opponent.h"
#include "game/pvp/arena/enemy_indicator.h"
#include "game/shooting/camera/camera_movement.h"

namespace karvex::pvp {

KARVEX_COMPONENT(ArenaSonarPing);

Ref<Transform> ArenaSonarPing::GetClosestTarget() {
    const Ref<ArenaLevelController> match = ArenaLevelController::ArenaInstance();
    // No ping runs while the scene is destroyed; whether one can run before the match's level is up, or without the
    // local player's camera, has not been traced.
    const Ref<shooting::CameraMovement> camera = LocalPlayerCamera();
    if (!match || !camera) return nullptr;
    Ref<Transform> best;
    float bestAngle = std::numeric_limits<float>::infinity();
    for (const auto& player : match->Players()) {
        // The angle is measured from the figure's transform, so a player without a figure cannot
        // be a target.
        if (player->isLocal || !player->alive || !player->exposed || !player->figure) continue;
        const float angle = AngleFromPlayer(camera->GetTransform(), player->figure->GetTransform());
        // Strictly less, so of two equal angles the earlier player in the list is kept; with
        // nobody eligible the result stays null.
        if (angle < bestAngle) {
            bestAngle = angle;
            best = &player->figure->GetTransform();
        }
    }
    return best;
}

void ArenaSonarPing::OnPinged(const Transform& target, float proximity) {
    const Ref<ArenaLevelController> match = ArenaLevelController::ArenaInstance();
    // As above.
    const Ref<shooting::CameraMovement> camera = LocalPlayerCamera();
    if (!match || !camera) return;
    const float distance = Vector3::Distance(target.Position(), camera->GetTransform().Position());
    // The band follows the aim and not the distance: a proximity of 0.65 gives Near even for an
    // opponent far away, and exactly 0.9 is already Close.
    const SensorPingDistance band = proximity >= 0.9F   ? SensorPingDistance::Close
                                    : proximity >= 0.6F ? SensorPingDistance::Near
                                    : proximity >= 0.3F ? SensorPingDistance::Far
                                                        : SensorPingDistance::VeryFar;
    match->OnSensorPing({band, distance, proximity, camera->IsAiming()});
}

void ArenaSonarPing::OnNoTarget() {
    _enemyIndicator->ClearDistance();
}

}  // namespace karvex::pvp
