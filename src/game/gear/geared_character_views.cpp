#include "game/gear/geared_character_views.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/math/scalar.h"
#include "engine/render/render_settings.h"
#include "engine/routines/waits.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "game/app/app.h"
#include "game/gear/gear_manager.h"
#include "game/weapons/views/turn_table.h"

namespace karvex::gear {

KARVEX_COMPONENT(CharacterTurnTable);
KARVEX_COMPONENT(GearRenderSettings);
KARVEX_COMPONENT(GenderSelectionView);

namespace {

constexpr float AngleTolerance = 0.0001F;

float Normalised(float degrees) {
    const float angle = std::fmod(degrees, 360.0F);
    return angle < 0 ? angle + 360 : angle;
}

}  // namespace

void CharacterTurnTable::Describe(Fields& fields) {
    fields("_startingAngle", _startingAngle);
    fields("_startRotationSpeed", _startRotationSpeed);
    fields("_sensivity", _sensivity);
    fields("_acceleration", _acceleration);
    fields("_maxRotation", _maxRotation);
    fields("_friction", _friction);
    fields("_resetTime", _resetTime);
    fields("_snapSpeedThreshold", _snapSpeedThreshold);
    fields("_snapTime", _snapTime);
    fields("_lock", _lock);
    fields("_fixedAngle", _fixedAngle);
}

void CharacterTurnTable::OnStart() {
    _rotationSpeed = _startRotationSpeed;
    ResetRotation();
}

void CharacterTurnTable::ResetRotation() {
    // A spring back still running would turn the model away from the angle it has just been given.
    StopSnapBack();
    GetTransform().SetLocalEulerAngles({0, _startingAngle, 0});
}

float CharacterTurnTable::CurrentAngle() const {
    return Normalised(GetTransform().LocalEulerAngles().y);
}

void CharacterTurnTable::OnPress(bool pressed) {
    // The press comes from the touch area behind the screen's widgets, which the widget toolkit reaches only where no
    // widget lies over it, so no canvas test is needed here. A drag stops a spring back, which would otherwise turn the
    // model against the finger until it ended.
    _hasFocus = pressed;
    _lastTouch = Input::Cursor();
    if (pressed) StopSnapBack();
}

// A routine ends with its component's disabling, and a spring back cut short so would otherwise count as running for
// good, and the figure never spring back again.
void CharacterTurnTable::OnDisable() {
    StopSnapBack();
}

void CharacterTurnTable::StopSnapBack() {
    _snapRoutine.Stop();
    _isSnapping = false;
}

void CharacterTurnTable::OnUpdate() {
    const float seconds = Time::DeltaTime();
    if (_lock) {
        GetTransform().SetLocalEulerAngles(
            {0, LerpAngle(CurrentAngle(), _fixedAngle.value_or(-90), _resetTime * seconds), 0});
        return;
    }
    if (_hasFocus) {
        const Vector2 touch = Input::Cursor();
        _rotationSpeed = weapons::FingerSpin(_rotationSpeed, touch.x - _lastTouch.x, _sensivity, _maxRotation,
                                             _acceleration, seconds);
        _lastTouch = touch;
    } else if (!_isSnapping) {
        if (std::abs(_rotationSpeed) > _snapSpeedThreshold) {
            _rotationSpeed -= _rotationSpeed * _friction * seconds;
        } else if (std::abs(CurrentAngle() - Normalised(_startingAngle)) > AngleTolerance) {
            // The yaw is read from 0 to 360, so the resting angle is compared in the same range: a resting angle
            // written as -90 would otherwise never count as reached, and the figure would spring back for ever.
            StopSnapBack();
            _snapRoutine = StartRoutine(SnapBack());
        }
    }
    GetTransform().SetLocalEulerAngles({0, CurrentAngle() + _rotationSpeed * seconds, 0});
}

Routine CharacterTurnTable::SnapBack() {
    _isSnapping = true;
    _rotationSpeed = 0;
    const float from = CurrentAngle();
    float elapsed = 0;
    float progress = 0;
    // It ends on the first frame that begins with the turn complete.
    while (progress < 1) {
        // A spring back of no length is at its angle at once, rather than dividing by 0.
        progress = _snapTime > 0 ? Clamp01(elapsed / _snapTime) : 1;
        GetTransform().SetLocalEulerAngles({0, LerpAngle(from, _startingAngle, progress), 0});
        elapsed += Time::DeltaTime();
        co_await NextFrame();
    }
    _isSnapping = false;
}

void GearRenderSettings::OnCreate() {
    const RenderSettings& current = RenderSettings::Current();
    _defaultAmbientColor = current.ambientLight;
    _defaultAmbientMode = current.ambientMode;
    _defaultFog = current.fog;
    _defaultFogMode = current.fogMode;
    _defaultFogColor = current.fogColor;
    _defaultFogDensity = current.fogDensity;
    _defaultFogStartDistance = current.fogStart;
    _defaultFogEndDistance = current.fogEnd;
    RenderSettingsAdditive::OnCreate();
}

void GearRenderSettings::OnEnable() {
    ApplySettings();
    RenderSettingsAdditive::OnEnable();
}

void GearRenderSettings::OnDisable() {
    RenderSettingsAdditive::OnDisable();
    ResetSettings();
}

void GearRenderSettings::ResetSettings() {
    RenderSettings& current = RenderSettings::Current();
    current.ambientLight = _defaultAmbientColor;
    current.ambientMode = _defaultAmbientMode;
    current.fog = _defaultFog;
    current.fogMode = _defaultFogMode;
    current.fogColor = _defaultFogColor;
    current.fogDensity = _defaultFogDensity;
    current.fogStart = _defaultFogStartDistance;
    current.fogEnd = _defaultFogEndDistance;
}

void GenderSelectionView::Describe(Fields& fields) {
    fields.Required("button", _button);
    fields("character", _character);
}

void GenderSelectionView::OnStart() {
    _button->Clicked.Subscribe(this, &GenderSelectionView::OnClick);
}

void GenderSelectionView::OnClick() {
    App::GearManager().SetCurrentPvpCharacter(_character);
}

}  // namespace karvex::gear
