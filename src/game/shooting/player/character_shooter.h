#pragma once

#include <string>
#include <vector>

#include "base/signal.h"
#include "game/shooting/weapon/weapon.h"

namespace karvex::shooting {

class CameraMovement;
class SightControl;

/// The player's rifle hand.
// TODO(shooting): firing, reloading and feedback.
class CharacterShooter : public Component {
public:
    Signal<int> CurrentAmmoChanged;
    Signal<Vector3> ShotMiss;
    Signal<const std::vector<HitInfo>&> ShotHit;
    Signal<const std::string&, const std::vector<HitInfo>&> ShotCallback;
    Signal<> StartReloading;
    Signal<> EndReloading;
    Signal<> CoolDownStart;
    Signal<> CoolDownEnd;

    Ref<shooting::CameraMovement> CameraMovement() const;
    Ref<shooting::SightControl> SightControl() const;
    Ref<shooting::Weapon> Weapon();
    const std::vector<HitInfo>& LastHits() const;
    bool IsReloading() const;
    float KillDelay() const;

    void ShootDown();
    void ShootUp();
    void ForceTouchShootDown();
    void ForceTouchShootUp();
    void ReloadFromButton();
    void ShowFeedbacks();
    void ShowKillCam();
};

}  // namespace karvex::shooting
