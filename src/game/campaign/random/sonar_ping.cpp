#include "game/campaign/random/sonar_ping.h"

#include <cmath>
#include <limits>

#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "game/level/controller/level_controller.h"
#include "game/pvp/arena/enemy_indicator.h"
#include "game/pvp/screens/arena_screens.h"
#include "game/shooting/camera/camera_movement.h"
#include "game/shooting/impacts/hitable.h"
#include "game/shooting/player/character_shooter.h"
#include "game/world/people/person.h"

namespace karvex::campaign {

KARVEX_COMPONENT(SonarPingNearestTarget);

void SonarPingNearestTarget::Describe(Fields& fields) {
    fields("_pingTimeInitialCooldown", _pingTimeInitialCooldown);
    fields("_pingTimeInitial", _pingTimeInitial);
    fields("_enemyIndicator", _enemyIndicator);
    fields("_triggerEvent", _triggerEvent);
}

void SonarPingNearestTarget::OnCreate() {
    level::EventManager::InstanceReady(
        this, [this] { level::EventManager::Listen(this, &SonarPingNearestTarget::HandleNotifEvent); });
}

void SonarPingNearestTarget::OnDestroy() {
    level::EventManager::RemoveInstanceReady(this);
    if (const Ref<level::EventManager> bus = level::EventManager::Instance()) bus->NotifEvent.UnsubscribeAll(this);
    if (_localPlayerCamera) _localPlayerCamera->OnSwitchAiming.UnsubscribeAll(this);
}

void SonarPingNearestTarget::OnStart() {
    if (Indicator() && !_enemyIndicator->ShowNewProximitySensor()) _enemyIndicator->SetProximityValue(0, 0);
}

Ref<pvp::EnemyIndicator> SonarPingNearestTarget::Indicator() {
    if (!_enemyIndicator) _enemyIndicator = FindObjectOfType<pvp::EnemyIndicator>();
    return _enemyIndicator;
}

Ref<shooting::CameraMovement> SonarPingNearestTarget::LocalPlayerCamera() {
    if (!_localPlayerCamera) {
        const Ref<level::LevelController> level = level::LevelController::Instance();
        if (level && level->Player()) _localPlayerCamera = level->Player()->CameraMovement();
    }
    return _localPlayerCamera;
}

void SonarPingNearestTarget::HandleNotifEvent(const level::Event& event) {
    if (!Enabled() || !GetSceneObject().ActiveInHierarchy() || !_triggerEvent.VerifyTo(event)) return;
    OnLeveStarted();
}

void SonarPingNearestTarget::OnLeveStarted() {
    const Ref<pvp::ArenaHudPanel> hud = FindObjectOfType<pvp::ArenaHudPanel>();
    if (hud && Indicator()) {
        _enemyIndicator->SetIndicators(hud->ShootIndicator(), hud->DistanceLabel());
        _enemyIndicator->SetShootIndicatorVisible(false);
    }
    // A later matching event subscribes the handler once more, as the first one did; it only sets the bar again.
    if (const Ref<shooting::CameraMovement> camera = LocalPlayerCamera()) {
        _subscribedToCamera = true;
        camera->OnSwitchAiming.Subscribe(this, [this](const shooting::CameraMovement::AimingInfo& info) {
            LocalPlayerCameraOnOnSwitchAiming(info);
        });
    }
}

void SonarPingNearestTarget::LocalPlayerCameraOnOnSwitchAiming(const shooting::CameraMovement::AimingInfo& info) {
    // A scene without a HUD indicator (one whose HUD failed to load) has no bar to show or hide.
    if (!Indicator()) return;
    const bool visible = info.IsZooming && !_enemyIndicator->ShowNewProximitySensor();
    _enemyIndicator->SetProximityBarVisible(visible);
    if (!visible) _enemyIndicator->SetProximityValue(0, 0);
}

void SonarPingNearestTarget::OnUpdate() {
    // Until its event switches it on it pings nothing and leaves the bar as the start left it, as the sonar is meant
    // to; without an indicator (a HUD that failed to load) it has nothing to drive.
    if (!_subscribedToCamera || !Indicator() || _enemyIndicator->ShowNewProximitySensor()) return;
    if (level::LevelController::IsInState(level::LevelController::LevelState::Sniping)) {
        if (Time::Now() <= _nextDistancePingUpdate) return;
        const Ref<shooting::CameraMovement> camera = LocalPlayerCamera();
        if (camera && camera->IsAiming()) {
            _enemyIndicator->SetProximityBarVisible(true);
            _enemyIndicator->SetShootIndicatorVisible(true);
            _nextDistancePingUpdate = Time::Now() + _pingTimeInitialCooldown;
            const Ref<Transform> target = GetClosestTarget();

            if (target) {
                _enemyIndicator->PingDistanceIndicator(*target, camera->GetTransform(), _pingTimeInitial);
                OnPinged(*target, _enemyIndicator->ProximityValue());
            } else {
                OnNoTarget();
            }
            return;
        }
    }
    _enemyIndicator->SetProximityBarVisible(false);
    _enemyIndicator->SetShootIndicatorVisible(false);
}

void SonarPingNearestTarget::OnNoTarget() {
    _enemyIndicator->SetNoTargetsLefts();
}

float SonarPingNearestTarget::AngleFromPlayer(const Transform& player, const Transform& target) {
    const Vector3 toTarget = target.Position() - player.Position();
    const Vector3 forward = player.Forward();
    const float lengths = toTarget.Length() * forward.Length();
    if (lengths < 1e-15F) return 0;
    return std::acos(std::clamp(Vector3::Dot(toTarget, forward) / lengths, -1.0F, 1.0F)) * 180 / 3.14159265F;
}

Ref<Transform> SonarPingNearestTarget::GetClosestTarget() {
    const Ref<level::LevelController> level = level::LevelController::Instance();
    const Ref<shooting::CameraMovement> camera = LocalPlayerCamera();
    // Without a level or a player there is no aim to measure from, so nothing is closest.
    if (!level || !camera) return nullptr;
    const Transform& eye = camera->GetTransform();
    Ref<Transform> best;
    float bestAngle = std::numeric_limits<float>::infinity();
    for (const Ref<shooting::Hitable>& hitable : level->HitableList()) {
        // An entry whose object was removed from the scene mid-level is as gone as a destroyed one.
        if (!hitable || hitable->Destroyed()) continue;
        const float angle = AngleFromPlayer(eye, hitable->GetTransform());
        if (angle < bestAngle) {
            bestAngle = angle;
            best = &hitable->GetTransform();
        }
    }
    for (const Ref<SceneObject>& target : level->TargetList()) {
        if (!target) continue;  // removed from the scene mid-level
        const Ref<world::Person> person = target->GetComponent<world::Person>();
        if (person && !person->IsAlive()) continue;
        const float angle = AngleFromPlayer(eye, target->GetTransform());
        if (angle < bestAngle) {
            bestAngle = angle;
            best = &target->GetTransform();
        }
    }
    return best;
}

}  // namespace karvex::campaign
