#pragma once

#include "game/shooting/weapon/weapon.h"

namespace karvex::shooting {

/// Fires a cone of pellets. It picks its victims from those in sight; the other pellets only leave marks.
class WeaponSpread : public Weapon {
public:
    /// Metres within which the cone widens for people, up to this many times at the muzzle.
    static constexpr float spreadDistance = 16;
    static constexpr float spreadMaxSizeMultiplier = 8;

    void Describe(Fields& fields) override;

    /// The cone widens for people who are close.
    static float MultiplySpreadByTargetDistanceFromPlayer(float spread, float distance);

    void Clone(const Weapon& orig, float headshotChance, LayerMask visibilityMask);
    std::vector<HitInfo> ShootTest(const Ray& shootRay, LayerMask shootMask) override;
    void PerformDamages(std::vector<HitInfo>& hits) override;

private:
    std::optional<HitInfo> Pick(world::Person& person, const Ray& ray, float spread) const;
    std::optional<HitInfo> Pick(Hitable& hitable, const Ray& ray, float spread) const;
    /// Empty when the point cannot be seen from the ray's origin.
    std::optional<HitInfo> Reach(const Ref<Collider>& collider, Vector3 point, const Ray& ray) const;
    HitInfo FirePellet(const Ray& ray, float spread) const;

    float _headShotChance = 0;
    LayerMask _visibilityMask;
};

/// Fires a projectile that hits everybody and everything around where it lands.
class WeaponAreaDamage : public Weapon {
public:
    void Describe(Fields& fields) override;

    std::vector<HitInfo> ShootTest(const Ray& shootRay, LayerMask shootMask) override;
    bool CustomShootFeedback() const override { return true; }
    void CustomShoot(const Ray& shootRay) override;
    float KillDelayMultiplier() const override { return _delayMultiplier; }
    void ReloadFinished() override { _weaponProjectile->SetActive(true); }
    /// Where the last shot that met anything landed. A scene editor would draw the blast's reach around it; our
    /// scenes have none, so nothing in play reads it.
    Vector3 LastHitPos() const { return _lastHitPos; }

private:
    void StartUp() override;
    Routine FireInternal() override;
    std::vector<HitInfo> HitsAround(Vector3 impact, Vector3 origin) const;

    float _radius = 0;
    Ref<SceneObject> _projectileTemplate;
    float _delayMultiplier = 1;
    /// The one that is loaded.
    Ref<SceneObject> _weaponProjectile;
    Vector3 _lastHitPos;
};

/// Shows its bow slack and without a bolt from the shot until the reload.
class WeaponCrossbow : public Weapon {
public:
    void Describe(Fields& fields) override;
    void ReloadFinished() override;

private:
    void StartUp() override;
    Routine FireInternal() override;
    void ShowLoaded(bool loaded) const;

    Ref<SceneObject> _bowLoaded;
    Ref<SceneObject> _bowUnloaded;
    Ref<SceneObject> _bolt;
};

/// Keeps a magazine's cartridges, its children, on the animated slots of the weapon's model.
class ClipgroundBulletConstrain : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;

    Ref<Transform> _clipGround;
    /// One empty slot where the model sets none, which drives no cartridge.
    std::vector<Ref<Transform>> _bulletSlots = std::vector<Ref<Transform>>(1);
};

}  // namespace karvex::shooting
