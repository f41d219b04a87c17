#pragma once

#include "engine/math/curve.h"
#include "engine/scene/scene_object.h"

namespace karvex::shooting {

class Weapon;

/// The player's hands: they lag behind the view, bring the scope to the eye, and lower the weapon to reload it.
class WeaponBob : public Component {
public:
    void Describe(Fields& fields) override;

    const Ref<shooting::Weapon>& Weapon() const { return _weapon; }
    void SetWeapon(const Ref<shooting::Weapon>& weapon);
    bool Aiming() const { return _aiming; }
    void SetAiming(bool aiming) { _aiming = aiming; }

    float ReloadTime() const;
    /// A custom time below 0 takes the weapon's own. The motion can be forced on a weapon that has arms of its own.
    void StartReloadAnimation(float customReloadTime = -1, bool forceProceduralReload = false);

private:
    void OnStart() override;
    void OnUpdate() override;
    void AlignScope(float deltaTime);
    void Sway(float deltaTime);
    void UpdateReload();
    /// From 0 where the reload began to 1 in the reloading pose.
    void PosePivot(float lowered) const;

    Vector2 _bobSensivity;
    float _bobSmoothness = 0;
    Vector2 _positionBobSensivity;
    float _positionBobSmoothness = 0;
    /// 1 where a scene sets none, so that the scope still comes to the eye (in about a second).
    float _aimSpeed = 1;
    Curve _reloadCurve;
    float _reloadMovingTime = 0;
    Ref<Transform> _reloadObject;
    /// 1 where a scene sets none: the hands sway as they do outside a reload.
    float _reloadBobMultiplier = 1;

    bool _aiming = false;
    Vector3 _lastForward;
    Vector3 _startPosition;
    Vector3 _aimVelocity;
    Ref<Transform> _followTarget;
    Ref<shooting::Weapon> _weapon;
    bool _reloading = false;
    /// The poses below are taken at the first step of each reload.
    bool _reloadVarsCalculated = false;
    float _reloadStartTime = 0;
    Vector3 _reloadStartPosition;
    Vector3 _reloadEndPosition;
    Quaternion _reloadStartRotation;
    Quaternion _reloadEndRotation;
    /// Each of the two moves; at most half the reload.
    float _currentReloadMovingTime = 0;
    /// Overrides the weapon's reload time when above 0.
    float _customReloadTime = -1;
    bool _forceProceduralReload = false;
};

}  // namespace karvex::shooting
