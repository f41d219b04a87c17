#include "game/shooting/weapon/weapon_bob.h"
#include "game/app/holdings.h"
#include "game/mods/effects/level_mods.h"
#include "game/mods/model/mod_manager.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/math/scalar.h"
#include "engine/scene/time.h"
#include "game/level/controller/game_time.h"
#include "game/shooting/weapon/play_sfx.h"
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
    _lastForward = _followTarget->Forward();
    _pivotRestPosition = _reloadObject->LocalPosition();
    _pivotRestRotation = _reloadObject->LocalRotation();
}

void WeaponBob::SetWeapon(const Ref<shooting::Weapon>& weapon) {
    _weapon = weapon;
    weapon->GetTransform().SetParent(_reloadObject, false);
    weapon->GetTransform().SetLocalPose(Vector3::Zero, Quaternion::Identity, Vector3::One);
}

void WeaponBob::OnUpdate() {
    if (!_weapon || level::GameTime::Paused()) return;
    const float deltaTime = Time::DeltaTime();
    if (deltaTime > 0) {
        _aiming ? AlignScope(deltaTime) : Sway(deltaTime);
    }
    if (_reloading) UpdateReload();
}

void WeaponBob::AlignScope(float deltaTime) {
    Transform& hands = GetTransform();
    const Ref<Transform>& scope = _weapon->Scope();
    const Vector3 offEye = scope ? _followTarget->InverseTransformPoint(scope->Position()) : Vector3::Zero;
    const Vector3 position = hands.LocalPosition();
    hands.SetLocalPosition(
        Vector3::SmoothDamp(position, position - offEye, _aimVelocity, 1 / _aimSpeed, Infinity, deltaTime));
    hands.SetLocalRotation(Quaternion::Lerp(hands.LocalRotation(), Quaternion::Identity, _bobSmoothness * deltaTime));
}

void WeaponBob::Sway(float deltaTime) {
    Transform& hands = GetTransform();
    const Vector3 forward = _followTarget->Forward();
    const Vector3 turnPerSixtieth = (forward - std::exchange(_lastForward, forward)) / (deltaTime * 60);
    const Vector2 turn = hands.InverseTransformDirection(turnPerSixtieth).XY();

    const float rate = _positionBobSmoothness * (_reloading ? _reloadBobMultiplier : 1);
    const Vector3 position = _startPosition + Vector3::From(Vector2::Scale(turn, _positionBobSensivity));
    hands.SetLocalPosition(Vector3::Lerp(hands.LocalPosition(), position, rate * deltaTime));

    const Quaternion rotation = Quaternion::Euler(turn.y * _bobSensivity.y, turn.x * _bobSensivity.x, 0);
    hands.SetLocalRotation(Quaternion::Lerp(hands.LocalRotation(), rotation, _bobSmoothness * deltaTime));
}

float WeaponBob::ReloadTime() const {
    if (mods::ModManager* manager = app::Holdings::Find<mods::ModManager>()) {
        mods::InstantReloadMod* reload = nullptr;
        if (manager->CheckEquippedMod(&reload) && reload && reload->MustInstaReload()) return reload->InstaReloadTime();
    }
    return _customReloadTime.value_or(_weapon->Data()->UpgradedParams().ReloadTime());
}

void WeaponBob::StartReloadAnimation(std::optional<float> customReloadTime, bool forceProceduralReload) {
    _reloading = true;
    _customReloadTime = customReloadTime;
    _forceProceduralReload = forceProceduralReload;
    _reloadStartTime = Time::Now();
    _reloadSoundsCued = 0;
}

void WeaponBob::UpdateReload() {
    const float elapsed = Time::Now() - _reloadStartTime;
    const float duration = ReloadTime();
    const float move = std::min(_reloadMovingTime, duration / 2);
    const bool procedural = _forceProceduralReload || _weapon->UseProceduralReload();
    if (move > 0 && procedural) {
        const float rising = elapsed - (duration - move);
        const auto eased = [this, move](float seconds) { return _reloadCurve.Evaluate(Clamp01(seconds / move)); };
        PosePivot(rising < 0 ? eased(elapsed) : 1 - eased(rising));
    }
    // An arms animation plays its own sounds from its events.
    if (procedural) CueReloadSounds(elapsed, duration, move);
    if (elapsed < duration) return;
    _reloading = false;
    _customReloadTime.reset();
}

void WeaponBob::CueReloadSounds(float elapsed, float duration, float move) {
    // The fresh clip goes in halfway, when the weapon counts as loaded; the bolt closes as the weapon comes back up.
    const std::array moments{duration / 2, duration - move};
    const Ref<PlaySFX> sounds = _weapon->GetComponent<PlaySFX>();
    while (_reloadSoundsCued < moments.size() && elapsed >= moments[_reloadSoundsCued]) {
        const auto index = static_cast<int>(_reloadSoundsCued++);
        if (sounds) sounds->Play(index);
    }
}

void WeaponBob::PosePivot(float lowered) const {
    const Quaternion reloading = Quaternion::Euler(_pivotRestRotation.EulerAngles() + _weapon->ReloadingRot());
    _reloadObject->SetLocalPosition(Vector3::LerpUnclamped(_pivotRestPosition, _weapon->ReloadingPos(), lowered));
    _reloadObject->SetLocalRotation(Quaternion::Lerp(_pivotRestRotation, reloading, lowered));
}

}  // namespace karvex::shooting
