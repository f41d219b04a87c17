#pragma once

#include <optional>
#include <vector>

#include "engine/math/geometry.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_object.h"
#include "framework/core/audio/audio_clip_info.h"
#include "game/shooting/weapon/hit_info.h"

namespace karvex {
struct RaycastHit;
}

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::shooting {

/// The weapon in the player's hands: decides what a shot hits and what that does, and owns its parts, sounds and flash.
class Weapon : public Component {
public:
    // The virtual operations come first, in the order that the weapon variants know them by.
    /// Whether `CustomShoot` shows the shot in place of the tracer.
    virtual bool CustomShootFeedback() const { return false; }
    virtual void CustomShoot(const Ray&) {}
    virtual float KillDelayMultiplier() const { return 1; }

protected:
    /// Sets up the muzzle flash and chooses the reload; a variant runs it first in its own.
    virtual void StartUp();

public:
    /// The people that the shot passes through, nearest first, and then what stops it. Never empty.
    virtual std::vector<HitInfo> ShootTest(const Ray& shootRay, LayerMask shootMask);
    virtual void PerformDamages(std::vector<HitInfo>& hitInfos);
    /// Halfway through each reload.
    virtual void ReloadFinished() {}

protected:
    virtual Routine FireInternal();

public:
    /// The record is declared beside the weapon rather than inside it, so that the many headers that pass hits around
    /// can name it without the weapon's own; this name reaches it as the weapon's.
    using HitInfo = shooting::HitInfo;
    using Sounds = std::vector<core::AudioClipInfo>;

    /// The length of a shot.
    static constexpr float TestDistance = 6000;

    void Describe(Fields& fields) override;

    const Ref<weapons::WeaponData>& Data() const { return _data; }
    /// Also mounts the parts that its upgrades call for.
    void SetData(const Ref<weapons::WeaponData>& data);
    void SetParts(const Ref<SceneObject>& scope, const Ref<SceneObject>& muzzle, const Ref<SceneObject>& clip);
    /// Takes over the settings and parts of another weapon component of the same model.
    void Clone(const Weapon& orig);

    double WeaponDamage(bool headshot) const;

    /// A random offset across the shot's direction.
    Vector3 GetSpreadDirection(const Ray& shootRay) const;
    float SpreadAmount() const { return _spreadAmount; }
    void IncreaseSpread();
    void RecoverSpread();

    /// Shows the muzzle flash, if the weapon can be seen.
    void FireFeedback();
    /// Lets the flash grow for as long as the kill cam plays. The growing runs on the weapon rather than on its
    /// caller, so that it ends with the model.
    void FireKillCam();
    void KillCamOnFinished();

    /// Where the flash sits and the kill cam's bullet starts.
    const Ref<Transform>& Muzzle() const { return _muzzleTarget; }
    void SetMuzzle(const Ref<Transform>& muzzle) { _muzzleTarget = muzzle; }
    // Where the parts are mounted.
    const Ref<Transform>& MuzzleSlot() const { return _muzzleSlot; }
    void SetMuzzleSlot(const Ref<Transform>& slot) { _muzzleSlot = slot; }
    const Ref<Transform>& ScopeSlot() const { return _scopeSlot; }
    void SetScopeSlot(const Ref<Transform>& slot) { _scopeSlot = slot; }
    const Ref<Transform>& ClipSlot() const { return _clipSlot; }
    void SetClipSlot(const Ref<Transform>& slot) { _clipSlot = slot; }
    /// Where the eye goes when aiming; empty without a scope.
    const Ref<Transform>& Scope() const { return _scopeTarget; }
    const Ref<SceneObject>& KillCamBullet() const { return _killCamBullet; }
    float BarrelOffset() const { return _barrelOffset; }
    const Sounds& ShootingSounds() const { return _shootingSounds; }
    const Sounds& SilencedShootingSounds() const { return _silencedShootingSounds; }
    const Sounds& ReloadingSounds() const { return _reloadingSounds; }
    const Sounds& AnimatedReloadingSounds() const { return _animatedReloadingSounds; }
    Vector3 ReloadingPos() const { return _reloadingPosition; }
    Vector3 ReloadingRot() const { return _reloadingRotation; }
    /// The model has no arms of its own to play a reload with.
    bool UseProceduralReload() const { return _useProceduralReload; }
    /// In place of the weapon's own damage. The one for headshots counts only together with the other.
    const std::optional<int>& WeaponDamageOverride() const { return _weaponDamageOverride; }
    void SetWeaponDamageOverride(std::optional<int> damage) { _weaponDamageOverride = damage; }
    const std::optional<int>& HeadshotWeaponDamageOverride() const { return _headshotWeaponDamageOverride; }
    void SetHeadshotWeaponDamageOverride(std::optional<int> damage) { _headshotWeaponDamageOverride = damage; }

protected:
    /// Whether the list already has an entry for that person.
    static bool CheckDuplicatedHit(const std::vector<HitInfo>& hitList, const Ref<world::Person>& person);
    /// The record of one hit; `miss` marks the made-up hit at the end of a ray that met nothing.
    static HitInfo ComputeHit(const Ref<world::Person>& person, const Ref<Hitable>& hitable, const RaycastHit& hit,
                              Vector3 direction, Vector3 origin, bool miss);
    /// The miss entry: a made-up hit `TestDistance` along the ray, facing back along it.
    static HitInfo ComputeMiss(const Ray& ray);
    /// For a victim that was picked rather than met by a ray. The collider may be empty.
    static HitInfo ComputePickedHit(const Ref<Collider>& collider, Vector3 point, Vector3 direction);

private:
    void OnStart() final { StartUp(); }
    void OnDisable() override;
    void Mount(Ref<SceneObject>& mounted, const Ref<SceneObject>& part, const Ref<Transform>& slot) const;
    void Hurt(HitInfo& hit) const;
    void ShowFlash() const;
    Routine GrowFlash();

    Ref<Transform> _muzzleTarget;
    Ref<Transform> _muzzleSlot;
    Ref<Transform> _scopeSlot;
    Ref<Transform> _clipSlot;
    Ref<SceneObject> _muzzleFireFx;
    float _fireDuration = 0;
    Ref<SceneObject> _killCamBullet;
    /// How far behind the muzzle the kill cam's bullet starts.
    float _barrelOffset = 0.4F;
    Sounds _shootingSounds;
    Sounds _silencedShootingSounds;
    Sounds _reloadingSounds;
    Sounds _animatedReloadingSounds;
    Vector3 _reloadingPosition{0.0091F, -0.035F, -0.13F};
    Vector3 _reloadingRotation{10, -34, 35};

    Ref<SceneObject> _scope;
    Ref<SceneObject> _muzzle;
    Ref<SceneObject> _clip;
    Ref<Transform> _scopeTarget;
    Ref<weapons::WeaponData> _data;
    Ref<SceneObject> _muzzleFire;
    std::optional<int> _weaponDamageOverride;
    std::optional<int> _headshotWeaponDamageOverride;
    float _spreadAmount = 0;
    bool _useProceduralReload = false;
};

}  // namespace karvex::shooting
