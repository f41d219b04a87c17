/*
 * Holds separate effects for lights and sky. One swaps a real light for global shader values while
 * enabled, and undoes that when disabled. The sky dome is placed either in its update or just
 * before each camera draws, depending on its mode. The blinking lamps share one signal: a lamp
 * that starts to blink raises it, and every subscribed lamp moves its own deadline back, so that
 * their flickers spread out. The string of lights only shifts a texture offset on a timer.
 */
#include "game/graphics/effects/lights.h"

#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "game/graphics/running_level.h"

namespace karvex::graphics {
namespace {

constexpr float LongestBlinkPhase = 0.5F;
constexpr float ChancesOfAnotherBlink[] = {0.7F, 0.5F, 0.3F};
constexpr float PatternStep = 0.25F;

Global<Signal<>> updateNextBlink;

}  // namespace

KARVEX_COMPONENT(UploadLightParameter);
KARVEX_ASSET(MultipleLightsShaderFilter);
KARVEX_COMPONENT(Skydome);
KARVEX_COMPONENT(BlinkingLights);
KARVEX_COMPONENT(ChristmasLights);

void UploadLightParameter::Describe(Fields& fields) {
    // There is no scene editor here to fill in the light of its own object, so the content must name it.
    fields.Required("light", _light);
}

void UploadLightParameter::OnEnable() {
    SetLightEnabled(false);
    Shader::Globals().EnableKeyword(PointlightOff);
    Shader::Globals().EnableKeyword(MultipleLightsShaderFilter::ShaderKeyword);
}

// Runs after the ordinary updates, so a light moved in this frame is sent where it now points. The
// direction is negated to point towards the light, and the intensity is folded into the colour.
void UploadLightParameter::OnLateUpdate() {
    Shader::Globals().SetVector(_weaponLightPosId, Vector4::From(-_light->GetTransform().Forward()));
    Shader::Globals().SetColor(_weaponLightColorId, _light->color * _light->intensity);
}

void UploadLightParameter::OnDisable() {
    // Shader globals outlive this component, so they are zeroed here, or the last light would stay
    // in them.
    Shader::Globals().SetVector(_weaponLightPosId, Vector4::Zero);
    Shader::Globals().SetVector(_weaponLightColorId, Vector4::Zero);
    Shader::Globals().DisableKeyword(PointlightOff);
    Shader::Globals().DisableKeyword(MultipleLightsShaderFilter::ShaderKeyword);
    SetLightEnabled(true);
}

void UploadLightParameter::SetLightEnabled(bool enabled) {
    // While a scene is torn down the light may go before this is disabled.
    if (_light) _light->SetEnabled(enabled);
}

void MultipleLightsShaderFilter::Describe(Fields& fields) {
    fields("layer", _layer);
    fields("ignoreShader", _ignoreShader);
}

void Skydome::Describe(Fields& fields) {
    fields("_PositionOffset", _positionOffset);
    fields("_rotationSpeed", _rotationSpeed);
    fields("_useMainCamera", _useMainCamera);
    fields("_followRotation", _followRotation);
}

void Skydome::OnEnable() {
    Camera::BeforeAnyDraws().Subscribe(this, &Skydome::OnCameraDraws);
}
void Skydome::OnDisable() {
    Camera::BeforeAnyDraws().Unsubscribe(this, &Skydome::OnCameraDraws);
}

void Skydome::OnUpdate() {
    if (!_followRotation) GetTransform().Rotate(Vector3::Up, _rotationSpeed * Time::DeltaTime());
    // A level that has not yet placed its camera leaves the dome where it is, as no level does.
    const Ref<Camera> camera = _useMainCamera && RunningLevel::Get() ? RunningLevel::Get()->ViewCamera() : nullptr;
    // Without the level's camera the heading is not followed either, so _followRotation has an
    // effect only together with _useMainCamera.
    if (!camera) return;
    GetTransform().SetPosition(camera->GetTransform().Position() + _positionOffset);
    if (_followRotation) GetTransform().SetEulerAngles({0, camera->GetTransform().EulerAngles().y, 0});
}

void Skydome::OnCameraDraws(Camera& camera) {
    // Moved anew for each camera, so that every view has the dome around its own eye.
    if (!_useMainCamera) GetTransform().SetPosition(camera.GetTransform().Position() + _positionOffset);
}

Signal<>& BlinkingLights::UpdateNextBlink() {
    return *updateNextBlink;
}

void BlinkingLights::Describe(Fields& fields) {
    fields("chanceToBlink", _chanceToBlink);
    fields("timeToBlink", _timeToBlink);
}

void BlinkingLights::OnCreate() {
    _renderers = GetComponentsInChildren<Renderer>();
}

void BlinkingLights::OnStart() {
    if (RunningLevel::Get() && RunningLevel::Get()->SceneName().find("LightsOut") != std::string::npos) return;
    // Drawn once for the lamp's life: at 0.2 about one lamp in five ever blinks, and the rest
    // never subscribe.
    if (Random::Value() >= _chanceToBlink) return;
    UpdateNextBlink().Subscribe(this, &BlinkingLights::IncreaseNextBlink);
    _nextBlink = Time::Now();
    IncreaseNextBlink();
    StartRoutine(Call_Blink());
}

void BlinkingLights::OnDestroy() {
    UpdateNextBlink().Unsubscribe(this, &BlinkingLights::IncreaseNextBlink);
}

void BlinkingLights::IncreaseNextBlink() {
    // Added to the old deadline, not to the present time, so delays from several lamps add up.
    // With the default 30, each call adds 15 to 30 seconds.
    _nextBlink += Random::Range(_timeToBlink / 2, _timeToBlink);
}

// The wait is worked out again after each, since other lamps may have put the blink off meanwhile.
Routine BlinkingLights::Call_Blink() {
    while (Time::Now() < _nextBlink) co_await Seconds(_nextBlink - Time::Now());
    co_await Blink();
}

Routine BlinkingLights::Blink() {
    // The signal reaches this lamp too, and that sets its own next wait; otherwise its deadline
    // would already be past. If it blinks at 100 while another is due at 105, they move to 115 to
    // 130 and 120 to 135.
    UpdateNextBlink()();
    co_await SingleBlink();
    for (const float chance : ChancesOfAnotherBlink) {
        // Each chance is drawn on its own, and a miss does not end the row: 1 + 0.7 + 0.5 + 0.3
        // gives 2.5 blinks on average.
        if (Random::Value() < chance) co_await SingleBlink();
    }
    // Started as a new routine rather than awaited, so this one can end and the waits do not nest
    // ever deeper.
    StartRoutine(Call_Blink());
}

Routine BlinkingLights::SingleBlink() {
    SetLit(false);
    co_await Seconds(Random::Value() * LongestBlinkPhase);
    SetLit(true);
    // The lit pause keeps two blinks in a row from merging into one long dark spell.
    co_await Seconds(Random::Value() * LongestBlinkPhase);
}

void BlinkingLights::SetLit(bool lit) {
    for (const Ref<Renderer>& renderer : _renderers) {
        // A part of the lamp may be destroyed before the lamp.
        if (renderer) renderer->SetEnabled(lit);
    }
}

void ChristmasLights::OnCreate() {
    _renderer = GetComponent<Renderer>();
}

void ChristmasLights::OnUpdate() {
    _timer += Time::DeltaTime();
    if (_timer <= 1) return;
    _timer = 0;
    _currUV += PatternStep;
    // Set on the shared material, so everything drawn with it changes pattern together.
    _renderer->SharedMaterial()->SetMainTextureOffset({0, _currUV});
}

}  // namespace karvex::graphics
