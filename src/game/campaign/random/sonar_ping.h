#pragma once

#include "engine/scene/component.h"
#include "game/level/controller/event_manager.h"
#include "game/shooting/camera/camera_movement.h"

namespace karvex::pvp {
class EnemyIndicator;
}

namespace karvex::campaign {

/// While the player aims, pings every few seconds the remaining target closest to the aim: the enemy indicator's
/// proximity bar fills by how close, or it says that no target is left. A configured level event switches it on.
class SonarPingNearestTarget : public Component {
public:
    void Describe(Fields& fields) override;

    Ref<shooting::CameraMovement> LocalPlayerCamera();
    void HandleNotifEvent(const level::Event& event);
    void OnLeveStarted();
    void LocalPlayerCameraOnOnSwitchAiming(const shooting::CameraMovement::AimingInfo& info);
    /// Closest to the aim direction, not in distance; hitables come before targets and the earlier wins a tie.
    virtual Ref<Transform> GetClosestTarget();
    /// Degrees, 0 to 180, between the player's forward direction and the target.
    static float AngleFromPlayer(const Transform& player, const Transform& target);

protected:
    /// The scene's, or else the HUD's: the arena's scene places its sonar without one, since its indicator comes with
    /// the HUD, which is loaded apart from the scene, and so is found on first use.
    Ref<pvp::EnemyIndicator> Indicator();
    // The arena's sonar reports each ping through these two, and reads the indicator below.
    /// After each ping at a target.
    virtual void OnPinged(const Transform& target, float proximity) {}
    /// A ping that found no target: the indicator says that none is left.
    virtual void OnNoTarget();

    float _pingTimeInitialCooldown = 3;
    float _pingTimeInitial = 0.75F;
    Ref<pvp::EnemyIndicator> _enemyIndicator;
    level::Event _triggerEvent;
    float _nextDistancePingUpdate = 0;
    /// Looked up on first use, so none before it.
    Ref<shooting::CameraMovement> _localPlayerCamera;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    bool _subscribedToCamera = false;
};

}  // namespace karvex::campaign
