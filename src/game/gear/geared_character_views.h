#pragma once

#include <optional>

#include "engine/math/vector.h"
#include "engine/routines/routine_handle.h"
#include "framework/ui/controls/buttons.h"
#include "game/gear/gear_types.h"
#include "game/graphics/effects/render_settings_additive.h"

namespace karvex {
class Button;
}  // namespace karvex

// The pieces that present a geared character on a stage: its turn table, the stage's render settings and the choice of
// the man or the woman.
namespace karvex::gear {

/// Turns the figure on the stage with a finger, and springs it back to its resting angle once let go.
class CharacterTurnTable : public Component, public ui::IColliderPressDispatcherTarget {
public:
    void Describe(Fields& fields) override;

    void ResetRotation();
    void OnPress(bool pressed);
    void OnPressed(bool isPressed) override { OnPress(isPressed); }
    bool Lock() const { return _lock; }
    void SetLock(bool lock) { _lock = lock; }
    void SetStartingAngle(float angle) { _startingAngle = angle; }
    float CurrentAngle() const;

private:
    void OnStart() override;
    void OnDisable() override;
    void OnUpdate() override;
    Routine SnapBack();
    void StopSnapBack();

    float _startingAngle = 180;
    float _startRotationSpeed = 0;
    float _sensivity = 20000;
    float _acceleration = 20;
    float _maxRotation = 540;
    float _friction = 3;
    float _resetTime = 6;
    float _snapSpeedThreshold = 8;
    float _snapTime = 0.6F;
    bool _lock = false;
    /// The angle that a locked figure turns to; -90 without one.
    std::optional<float> _fixedAngle;
    float _rotationSpeed = 0;
    bool _hasFocus = false;
    Vector2 _lastTouch;
    bool _isSnapping = false;
    RoutineHandle _snapRoutine;
};

/// The stage's own ambient light and fog, with those of the scene back once it is gone.
class GearRenderSettings : public graphics::RenderSettingsAdditive {
public:
    void ResetSettings();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Color _defaultAmbientColor;
    FogMode _defaultFogMode = FogMode::Linear;
    Color _defaultFogColor;
    float _defaultFogDensity = 0;
    float _defaultFogStartDistance = 0;
    float _defaultFogEndDistance = 0;
    // The engine's scene settings also switch fog on and off and choose how the ambient light is made, and the stage's
    // own settings may change both; they are kept and given back with the rest.
    bool _defaultFog = false;
    AmbientMode _defaultAmbientMode = AmbientMode::Gradient;
};

/// Chooses the man or the woman.
class GenderSelectionView : public Component {
public:
    void Describe(Fields& fields) override;

    void OnClick();
    PvpCharacter Character() const { return _character; }

private:
    void OnStart() override;

    Ref<Button> _button;
    PvpCharacter _character = PvpCharacter::Man;
};

}  // namespace karvex::gear
