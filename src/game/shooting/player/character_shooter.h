#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/signal.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/shooting/camera/camera_movement.h"
#include "game/shooting/camera/sight_control.h"
#include "game/shooting/impacts/fake_bullet.h"
#include "game/shooting/weapon/weapon.h"
#include "game/weapons/model/params.h"

namespace karvex {
class Animator;
}

namespace karvex::core {
class HapticShooter;
}

namespace karvex::level {
struct Event;
}

namespace karvex::shooting {

class FakeBullet;
class KillCam;
class WeaponBob;

/// The player's rifle hand: holds the weapon and its clip, fires and reloads, and reports and shows each shot.
/// A shot hurts at once; what the player and the mission notice of it follows when the bullet would arrive.
class CharacterShooter : public Component {
protected:
    // The virtual operations come first, in the order that derived shooters know them by.
    virtual void SetUp();
    virtual Routine StartUp();
    virtual void HandleEvent(const level::Event& event);

public:
    virtual void Shoot();

protected:
    virtual Routine PerformShoot();

public:
    virtual float GetCoolDownDelay() const;
    virtual void Reload();

    Signal<int> CurrentAmmoChanged;
    /// Where a shot ended that hit nobody and nothing that breaks.
    Signal<Vector3> ShotMiss;
    Signal<const std::vector<HitInfo>&> ShotHit;
    /// After either of those, with the weapon's unique id. Raised for every shot: a signal with no handler does
    /// nothing when raised, so it needs no empty handler to keep it from being passed over.
    Signal<const std::string&, const std::vector<HitInfo>&> ShotCallback;
    Signal<> StartReloading;
    Signal<> EndReloading;
    // Not for automatic weapons.
    Signal<> CoolDownStart;
    Signal<> CoolDownEnd;
    /// A frame after the shot, before its round is counted.
    Signal<> AfterShot;
    /// The trigger was pulled with the view unzoomed, which the weapon does not fire from.
    Signal<> ShotRefusedUnzoomed;

    void Describe(Fields& fields) override;

    const Ref<shooting::CameraMovement>& CameraMovement() const { return _cameraMovement; }
    /// The effects of the special bullet that the next shots fire; an empty record for the ordinary ammunition.
    mods::SpecialBulletsArenaVFX& CustomBulletVFX() { return _customBulletVFX; }
    /// 0 for the ordinary ammunition, whose tracers fly at their own speed.
    float GetFakeBulletSpeed() const { return _customBulletVFX.FakeBulletSpeed(); }
    const Ref<shooting::SightControl>& SightControl() const { return _sightControl; }

    // The weapon.
    Ref<shooting::Weapon> Weapon();
    /// Goes over to the first enabled weapon component of the model.
    void ChangeWeaponBehavior();
    bool ShowWeapon() const;
    void SetShowWeapon(bool show);
    const std::vector<Ref<Animator>>& WeaponAnimation() const { return _weaponAnimation; }
    Ref<Animator> HandAnimator() const;

    // The fire controls. A weapon that is not automatic fires on the button's release, or at once on a forced touch.
    void ShootDown() { TryStartAutoShooting(); }
    void ShootUp();
    void ForceTouchShootDown();
    void ForceTouchShootUp() { TryStopAutoShooting(); }
    bool TryStartAutoShooting();
    bool TryStopAutoShooting();
    void TryNormalShoot();
    void ReloadFromButton();
    /// Lets a weapon that fires only through its scope fire unzoomed too, where the level offers no zoom.
    void SetHipShotsAllowed(bool allowed) { _hipShotsAllowed = allowed; }

    bool CanUpdate() const;
    bool IsReloading() const { return _reloading; }
    bool CoolingDown() const { return _coolingDown; }
    int CurrentAmmo() const { return _currentAmmo; }
    void SetCurrentAmmo(int ammo) { _currentAmmo = ammo; }
    bool NormalizeHitPoints() const { return _normalizeHitPoints; }
    void SetNormalizeHitPoints(bool normalize) { _normalizeHitPoints = normalize; }
    bool PrioritizeTargets() const { return _prioritizeTargets; }
    void SetPrioritizeTargets(bool prioritize) { _prioritizeTargets = prioritize; }

    std::vector<HitInfo> ShootTest();
    /// The living person or standing object that a shot would hit. One ray a frame answers every call.
    const std::optional<HitInfo>& CheckHitTarget();
    /// The last ray through the reticle.
    const Ray& OffsetRay() const { return _offsetRay; }

    // The last shot.
    const std::vector<HitInfo>& LastHits() const { return _hits; }
    /// Seconds until its bullet arrives.
    float KillDelay() const;
    void ShowFeedbacks();
    void ShowKillCam();
    void ChangeKillCamBullet(const Ref<SceneObject>& newBulletTemplate);

    // For derived shooters, which report their own shots.
    void RaiseCurrentAmmoChanged(int ammo) { CurrentAmmoChanged(ammo); }
    void RaiseShotMiss(Vector3 point) { ShotMiss(point); }
    void RaiseShotHit(const std::vector<HitInfo>& hits) { ShotHit(hits); }

protected:
    void Tick();

    /// Moves each person's hit to the centre of the body part it hit.
    void NormalizeHitPoins();
    /// Gives the wind and distance tip when the uncorrected ray would have hit somebody.
    void TestFakeShoot(const Ray& ray) const;
    void OnAfterShot();
    void DoWeaponFeedback();
    void NotifyShot() const;

private:
    void OnCreate() override { SetUp(); }
    void OnStart() override { StartRoutine(StartUp()); }
    void OnUpdate() override { Tick(); }
    void OnDestroy() override { TearDown(); }
    void TearDown();

    void OnEventManagerInstanceReady();
    /// Flies the tracer of one hit, with a special bullet's templates where they are given.
    void ShootTracer(const HitInfo& hit, bool aiming, const Ref<SceneObject>& tracer, const Ref<SceneObject>& impact,
                     const Ref<SceneObject>& bloody) const;
    void OnWeaponChanged(Ref<weapons::WeaponData> oldWeapon, Ref<weapons::WeaponData> selectedWeapon);
    Routine SetPlayerWeapon(Ref<weapons::WeaponData> weapon);
    Routine ChangePlayerWeapon(Ref<weapons::WeaponData> weapon);
    void CarryWeapon();
    Routine AdjustWeapon();
    void TriggerAnimators(std::string_view trigger) const;
    std::vector<Ref<Animator>> ArmsRigs() const;

    bool IsAutomatic() const;
    bool MayFireFromHere() const;
    Routine WaitCoolDown();
    Routine ReloadAfterLastShot();
    Routine Reloading();
    Routine FitArmsToReload(float seconds);
    Routine ReloadFeedback(float delay);

    void AimThroughReticle();
    void ComputeDistance() const;
    void PrioritizeTargetList();
    void ReportShot(bool miss);

    float FlightTime(const HitInfo& hit) const;
    Routine Land(std::vector<HitInfo> hits, float delay);
    void PlayShootingSounds() const;
    void KillCamHit();

    Ref<shooting::CameraMovement> _cameraMovement;
    Ref<WeaponBob> _hand;
    LayerMask _distanceMask;
    LayerMask _shootMask;
    /// Seconds from the shot that empties the clip to the reload.
    float _shootDuration = 0.7F;
    /// What draws the scope and the crosshair. The scope is an overlay drawn over the player camera's view rather than
    /// a camera of its own, so this holds the overlay's object, which the kill cam hides and shows.
    Ref<SceneObject> _scopeCam;
    Ref<FakeBullet> _bulletTrail;
    /// Seconds a metre.
    float _killDelay = 0;
    Ref<shooting::SightControl> _sightControl;

protected:
    /// The upgraded parameters of the weapon in use, taken when it is put in the hands.
    weapons::Params _upgradedParams;
    Ref<weapons::WeaponData> _weaponData;

private:
    Ref<core::HapticShooter> _haptic;
    bool _hasReloadScaleAdjusted = false;
    /// The last reload was the instant-reload mod's.
    bool _instaReloadWasTriggered = false;
    mods::SpecialBulletsArenaVFX _customBulletVFX;
    Ref<Camera> _shotCamera;
    std::vector<Ref<Animator>> _weaponAnimation;
    // None until the set-up has spawned the weapon, and for good in a level started without one, where the shooter
    // never updates; everything that shows or fires it runs after the spawn.
    Ref<shooting::Weapon> _weapon;
    int _currentAmmo = 0;
    Ref<KillCam> _killCam;
    bool _autoFiring = false;
    bool _normalizeHitPoints = false;
    bool _prioritizeTargets = false;
    bool _hipShotsAllowed = false;
    bool _reloading = false;
    bool _coolingDown = false;
    std::optional<HitInfo> _checkHitOutput;
    /// The frame `_checkHitOutput` answers for: an answer from an earlier frame counts as none. The engine reaches the
    /// end of a frame only through routines, which end when their object is switched off; a stamp cannot be left
    /// behind that way, where a clearing routine would stop for good when the player's object is deactivated.
    int _checkHitFrame = -1;

protected:
    std::vector<HitInfo> _hits;

private:
    Ray _offsetRay;
    /// The audio source on the shooter's object, for the shot and reload sounds.
    Ref<AudioSource> _audioSource;
};

}  // namespace karvex::shooting
