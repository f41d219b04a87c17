#pragma once

#include "base/enum.h"
#include "engine/math/curve.h"
#include "engine/scene/component.h"
#include "framework/core/audio/audio_clip_info.h"
#include "game/shooting/player/real_time_step.h"

namespace karvex::shooting {

class CameraMovement;

/// The player's held breath: holding fire in the scope slows time and calms the aim, until the breath runs out.
class CharacterFocus : public Component {
public:
    KARVEX_ENUM(FocusState, Waiting, Prefocus, Focus, Overload);

    void Describe(Fields& fields) override;

    FocusState State() const { return _state; }
    void SetState(FocusState state) { _state = state; }
    bool IsCoolingDown() const;

    void FocusStart();
    void FocusEnd();
    /// Only while sniping: in other states the level and the kill cam own the time scale.
    void Reset();

private:
    /// In prefocus or focus.
    bool IsHoldingBreath() const { return _state == FocusState::Prefocus || _state == FocusState::Focus; }
    void OnStart() override;
    void OnUpdate() override;
    void OnApplicationPause(bool /*paused*/) override { _lastTime.Restart(); }
    void UpdatePrefocus();
    void UpdateFocus();
    void RunOutOfBreath();
    void Recover();

    // Where a scene sets nothing, the breath changes nothing and lasts a second: neutral values, and none that the
    // breath's length or the overload's strength would be divided by as zero.
    float _timeScaleMultiplier = 1;
    float _sensivityMultiplier = 1;
    float _stabilityMultiplier = 1;
    float _focusStartThreshold = 0;
    float _transitionSpeed = 0;
    /// Counted from the press.
    float _focusDuration = 1;
    float _focusOverloadIntensity = 1;
    float _focusOverloadRecoverSpeed = 0;
    Ref<CameraMovement> _cameraMovement;
    Ref<SceneObject> _focusMask;
    float _maskStartSize = 1;
    float _maskEndSize = 1;
    Curve _effectCurve;
    Ref<AudioSource> _audioSource;
    core::AudioClipInfo _focusSound;
    core::AudioClipInfo _focusOverloadSound;

    FocusState _state = FocusState::Waiting;
    float _currentSensivityMultiplier = 1;
    float _currentStabilityMultiplier = 1;
    float _currentTime = 0;
    /// Real time of the last focus step; each step it measures is held to 20 ms.
    RealTimeStep _lastTime{0.02F};
};

}  // namespace karvex::shooting
