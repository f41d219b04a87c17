/*
 * Runs a small state machine that eases the time scale and the camera's sensitivity and stability
 * while the player focuses. FocusStart moves from waiting to prefocus, and OnUpdate carries it on
 * through focus into overload and back to waiting. Reset restores neutral values at each change
 * that starts or ends a breath. The camera receives the multipliers only from OnUpdate, during
 * focus and overload.
 */
#include "game/shooting/player/character_focus.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/math/scalar.h"
#include "game/level/controller/game_time.h"
#include "game/level/controller/level_controller.h"
#include "game/shooting/player/character_shooter.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::shooting {

using level::GameTime;
using level::LevelController;

namespace {

bool IsSniping() {
    return LevelController::IsInState(level::LevelController::LevelState::Sniping);
}

}  // namespace

KARVEX_COMPONENT(CharacterFocus);

void CharacterFocus::Describe(Fields& fields) {
    fields("_timeScaleMultiplier", _timeScaleMultiplier);
    fields("_sensivityMultiplier", _sensivityMultiplier);
    fields("_stabilityMultiplier", _stabilityMultiplier);
    fields("_focusStartThreshold", _focusStartThreshold);
    fields("_transitionSpeed", _transitionSpeed);
    fields("_focusDuration", _focusDuration);
    fields("_focusOverloadIntensity", _focusOverloadIntensity);
    fields("_focusOverloadRecoverSpeed", _focusOverloadRecoverSpeed);
    fields.Required("_cameraMovement", _cameraMovement);
    fields.Required("_focusMask", _focusMask);
    fields("_maskStartSize", _maskStartSize);
    fields("_maskEndSize", _maskEndSize);
    fields("_effectCurve", _effectCurve);
    fields.Required("_audioSource", _audioSource);
    fields("_focusSound", _focusSound);
    fields("_focusOverloadSound", _focusOverloadSound);
}

bool CharacterFocus::IsCoolingDown() const {
    const Ref<LevelController> level = LevelController::Instance();
    return level && level->Player() && level->Player()->CoolingDown();
}

void CharacterFocus::FocusStart() {
    if (!IsSniping()) return;
    const Ref<weapons::WeaponData> weapon = LevelController::Instance()->PlayerWeapon();
    if (!weapon || !weapon->Focusable() || !_cameraMovement->IsAiming()) return;

    // A second start during prefocus or focus ends it, so the call acts as a toggle; during
    // overload it does nothing.
    if (IsHoldingBreath()) {
        FocusEnd();
    } else if (_state == FocusState::Waiting) {
        _state = FocusState::Prefocus;
        Reset();
    }
}

void CharacterFocus::FocusEnd() {
    // Ending the focus can't cut an overload short, which would skip the recovery of the aim.
    if (_state == FocusState::Overload) return;
    _focusMask->SetActive(false);
    _state = FocusState::Waiting;
    Reset();
}

void CharacterFocus::Reset() {
    if (!IsSniping()) return;
    _currentSensivityMultiplier = 1;
    _currentStabilityMultiplier = 1;
    _currentTime = 0;
    _lastTime.Restart();
    GameTime::SetTimeScale(1);
}

void CharacterFocus::OnStart() {
    _focusMask->SetActive(false);
}

void CharacterFocus::OnUpdate() {
    if (!IsSniping()) return;
    if (_state == FocusState::Prefocus) UpdatePrefocus();

    // Tested apart from prefocus, so a breath that passes the threshold in this frame also takes
    // its first focus step now.
    if (_state == FocusState::Focus) {
        UpdateFocus();
    } else if (_state == FocusState::Overload) {
        Recover();
    } else {
        return;
    }
    _cameraMovement->SetSensivityMultiplier(_currentSensivityMultiplier);
    _cameraMovement->SetStabilityMultiplier(_currentStabilityMultiplier);
}

void CharacterFocus::UpdatePrefocus() {
    // The count towards the threshold stands still during the cooldown, and goes on from where it
    // was.
    if (IsCoolingDown()) return;
    _currentTime += Time::DeltaTime();
    if (_currentTime < _focusStartThreshold) return;
    _state = FocusState::Focus;
    _focusMask->SetActive(true);
    _focusMask->GetTransform().SetLocalScale(Vector3::One * _maskStartSize);
    core::AudioSourceExtensions::PlayOneShot(*_audioSource, _focusSound);
}

void CharacterFocus::UpdateFocus() {
    // Real time, because this method slows game time itself: at a time scale of 0.25, a breath of
    // 2 seconds counted in game time would last 8.
    const float step = _lastTime.Take();
    const float ease = step * _transitionSpeed;
    GameTime::SetTimeScale(Lerp(GameTime::TimeScale(), _timeScaleMultiplier, ease));
    _currentSensivityMultiplier = Lerp(_currentSensivityMultiplier, _sensivityMultiplier, ease);
    _currentStabilityMultiplier = Lerp(_currentStabilityMultiplier, _stabilityMultiplier, ease);

    // The time already includes prefocus: with a threshold of 0.5 and a duration of 2, the curve
    // is first read at 0.25 or just after.
    const float maskSize = Lerp(_maskStartSize, _maskEndSize, _effectCurve.Evaluate(_currentTime / _focusDuration));
    _focusMask->GetTransform().SetLocalScale(Vector3::One * maskSize);

    _currentTime += step;
    if (_currentTime >= _focusDuration) RunOutOfBreath();
}

void CharacterFocus::RunOutOfBreath() {
    // Has to come before the stability is set below, as it puts both multipliers back to 1.
    Reset();
    _state = FocusState::Overload;
    _focusMask->SetActive(false);
    // An intensity of 4 drops the stability to 0.25, from which Recover climbs back.
    _currentStabilityMultiplier = 1 / _focusOverloadIntensity;
    _cameraMovement->FullRandomSpeed();
    core::AudioSourceExtensions::PlayOneShot(*_audioSource, _focusOverloadSound);
}

void CharacterFocus::Recover() {
    constexpr float Settled = 0.1F;
    _currentStabilityMultiplier = Lerp(_currentStabilityMultiplier, 1, _focusOverloadRecoverSpeed * Time::DeltaTime());
    // The easing only closes a share of the gap each frame, so 0.9 on the way up already counts as
    // recovered.
    if (std::abs(_currentStabilityMultiplier - 1) <= Settled) _state = FocusState::Waiting;
}

}  // namespace karvex::shooting
