/*
 * While game time runs and a weapon is set, poses the player's hands each frame: aiming brings the
 * scope to the parent's origin, otherwise the hands sway as the view turns. A reload runs
 * alongside either, moving a separate pivot that carries the weapon. Starting one only records its
 * times and flags; the updates that follow take the poses, move the pivot and end it.
 */
#include "game/shooting/weapon/weapon_bob.h"
#include "game/app/holdings.h"
#include "game/mods/effects/level_mods.h"
#include "game/mods/model/mod_manager.h"

#include <algorithm>
#include <utility>

#include "engine/math/scalar.h"
#include "engine/scene/time.h"
#include "game/level/controller/game_time.h"
#include "game/shooting/weapon/weapon.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::shooting {

KARVEX_COMPONENT(WeaponBob);

void WeaponBob::Describe(Fields& fields) {
    fields("_bobSensivity", _bobSensivity);
    fields("_bobSmoothness", _bobSmoothness);
    fields("_positionBobSensivity", _positionBobSensivity);
    fields("_positionBobSmoothness", _positionBobSmoothness);
    fields("_aimSpeed", _aimSpeed);
    fields("_reloadCurve", _reloadCurve);
    fields("_reloadMovingTime", _reloadMovingTime);
    fields.Required("_reloadObject", _reloadObject);
    fields("_reloadBobMultiplier", _reloadBobMultiplier);
}

void WeaponBob::OnStart() {
    _startPosition = GetTransform().LocalPosition();
    _followTarget = GetTransform().Parent();
    // Taken now rather than left at zero: from zero, the first frame would read the whole view direction as a turn and
    // throw the hands aside.
    _lastForward = _followTarget->Forward();
}

void WeaponBob::SetWeapon(const Ref<shooting::Weapon>& weapon) {
    _weapon = weapon;
    weapon->GetTransform().SetParent(_reloadObject, false);
    // Reset after parenting, so that the pivot alone places the weapon, whatever offset or scale
    // the model came with.
    weapon->GetTransform().SetLocalPose(Vector3::Zero, Quaternion::Identity, Vector3::One);
}

void WeaponBob::OnUpdate() {
    if (!_weapon || level::GameTime::Paused()) return;
    const float deltaTime = Time::DeltaTime();
    // A frame of no game time would move nothing in either view; skipping it keeps the hip view from dividing by it.
    if (deltaTime > 0) {
        _aiming ? AlignScope(deltaTime) : Sway(deltaTime);
    }
    if (_reloading) UpdateReload();
}

void WeaponBob::AlignScope(float deltaTime) {
    Transform& hands = GetTransform();
    const Ref<Transform>& scope = _weapon->Scope();
    // The scope's place in the parent's frame is the error to remove: a scope at (0, 0.1, 0.3)
    // shifts the hands' target by (0, -0.1, -0.3). Without a scope the target is where the hands
    // already are.
    const Vector3 offEye = scope ? _followTarget->InverseTransformPoint(scope->Position()) : Vector3::Zero;
    const Vector3 position = hands.LocalPosition();
    hands.SetLocalPosition(
        Vector3::SmoothDamp(position, position - offEye, _aimVelocity, 1 / _aimSpeed, Infinity, deltaTime));
    hands.SetLocalRotation(Quaternion::Lerp(hands.LocalRotation(), Quaternion::Identity, _bobSmoothness * deltaTime));
}

void WeaponBob::Sway(float deltaTime) {
    Transform& hands = GetTransform();
    const Vector3 forward = _followTarget->Forward();
    // Divided by the frame's length in sixtieths of a second, so that the frame rate does not
    // scale the sway: a change of 0.1 over 1/30 s counts as 0.05.
    const Vector3 turnPerSixtieth = (forward - std::exchange(_lastForward, forward)) / (deltaTime * 60);
    const Vector2 turn = hands.InverseTransformDirection(turnPerSixtieth).XY();

    const float rate = _positionBobSmoothness * (_reloading ? _reloadBobMultiplier : 1);
    const Vector3 position = _startPosition + Vector3::From(Vector2::Scale(turn, _positionBobSensivity));
    hands.SetLocalPosition(Vector3::Lerp(hands.LocalPosition(), position, rate * deltaTime));

    // The axes cross over: a sideways turn rotates the hands about y, a vertical one about x.
    const Quaternion rotation = Quaternion::Euler(turn.y * _bobSensivity.y, turn.x * _bobSensivity.x, 0);
    hands.SetLocalRotation(Quaternion::Lerp(hands.LocalRotation(), rotation, _bobSmoothness * deltaTime));
}

// The first source that applies wins: a custom time above 0, then an equipped instant reload, then
// the weapon's upgraded data.
float WeaponBob::ReloadTime() const {
    if (_customReloadTime > 0) return _customReloadTime;
    if (mods::ModManager* manager = app::Holdings::Find<mods::ModManager>()) {
        mods::InstantReloadMod* reload = nullptr;
        if (manager->CheckEquippedMod(&reload) && reload && reload->MustInstaReload()) return reload->InstaReloadTime();
    }
    return _weapon->Data()->UpgradedParams().ReloadTime();
}

void WeaponBob::StartReloadAnimation(float customReloadTime, bool forceProceduralReload) {
    _reloading = true;
    _reloadVarsCalculated = false;
    _forceProceduralReload = forceProceduralReload;
    // Stored before `ReloadTime` is called below, which could otherwise return the custom time of
    // a reload that this one interrupts.
    _customReloadTime = customReloadTime;
    _reloadStartTime = Time::Now();
    const float reload = customReloadTime >= 0 ? customReloadTime : ReloadTime();
    // Capped at half so that the two moves cannot overlap: 0.5 s of moving in a 0.6 s reload
    // becomes 0.3 s each way.
    _currentReloadMovingTime = std::min(_reloadMovingTime, reload / 2);
}

void WeaponBob::UpdateReload() {
    const float elapsed = Time::Now() - _reloadStartTime;
    const float duration = ReloadTime();
    const float move = _currentReloadMovingTime;
    const bool procedural = _forceProceduralReload || _weapon->UseProceduralReload();
    if (procedural && !std::exchange(_reloadVarsCalculated, true)) {
        _reloadStartPosition = _reloadObject->LocalPosition();
        _reloadEndPosition = _weapon->ReloadingPos();
        _reloadStartRotation = _reloadObject->LocalRotation();
        // Added to the starting angles, whereas the reloading position replaces the starting one.
        _reloadEndRotation = Quaternion::Euler(_reloadStartRotation.EulerAngles() + _weapon->ReloadingRot());
    }
    // Without a time for the moves the pivot stays put rather than dividing by it. Between the moves it rests where
    // the move down left it.
    if (procedural && move > 0) {
        const auto eased = [this, move](float seconds) {
            return _reloadCurve.Evaluate(std::min(seconds / move, 1.0F));
        };
        // With a 2 s reload and 0.5 s moves, the pivot goes down until 0.5 s and starts back at
        // 1.5 s.
        if (elapsed <= move) PosePivot(eased(elapsed));
        // Comes before the end check, so that a last frame past the duration still poses the
        // pivot, at the curve's value for 1.
        if (elapsed >= duration - move) PosePivot(1 - eased(elapsed - (duration - move)));
    }
    if (elapsed < duration) return;
    _reloading = false;
    // The custom time ends with the arms' reload too, not only with the motion's, so that `ReloadTime` read after any
    // reload is the weapon's own again.
    _customReloadTime = -1;
    _forceProceduralReload = false;
}

void WeaponBob::PosePivot(float lowered) const {
    _reloadObject->SetLocalPosition(Vector3::LerpUnclamped(_reloadStartPosition, _reloadEndPosition, lowered));
    _reloadObject->SetLocalRotation(Quaternion::Lerp(_reloadStartRotation, _reloadEndRotation, lowered));
}

}  // namespace karvex::shooting
