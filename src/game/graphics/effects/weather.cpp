#include "game/graphics/effects/weather.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "framework/core/scene/extension_methods.h"
#include "framework/core/scene/render_extensions.h"
#include "game/graphics/effects/render_settings_additive.h"
#include "game/graphics/running_level.h"

namespace karvex::graphics {
namespace {

const PropertyId TintColorId("_TintColor"), CloudSpeedId("_CloudSpeed"), ParticleSpeedId("_ParticleSpeed");
const PropertyId TimeInputId("_TimeInput"), TimeTimeId("_TimeTime");
constexpr float ParticleWindDivisor = 20;
constexpr float MaterialWindDivisor = 100;
constexpr float ParticleInterval = 1;
constexpr float MaterialInterval = 0.2F;
constexpr float RainHeight = 0.21F;

}  // namespace

Global<Vector3> ChangeParticleEmissionDueWind::windDirection;

KARVEX_COMPONENT(ChangeParticleColorDueDaytime);
KARVEX_COMPONENT(ChangeMaterialColorDueDaytime);
KARVEX_COMPONENT(ChangeParticleEmissionDueWind);
KARVEX_COMPONENT(ChangeSpeedDueWind);
KARVEX_COMPONENT(RaindropsPosition);
KARVEX_COMPONENT(WaterAnim);
KARVEX_COMPONENT(FilterByLevel);
KARVEX_COMPONENT(EffectScaler);
KARVEX_COMPONENT(ParticleSystemDebug);

namespace {

void DescribeDaytimeColors(Fields& fields, Color& day, Color& night, Color& overcast, Color& sunset) {
    fields("dayInitialColor", day);
    fields("nightInitialColor", night);
    fields("overcastInitialColor", overcast);
    fields("sunsetInitialColor", sunset);
}

/// The first steps of a daytime apply step: false while the changer's object is off by its own flag, or while no
/// render settings are known.
bool FindRenderSettings(const Component& changer, Ref<RenderSettingsAdditive>& settings) {
    if (!changer.GetSceneObject().ActiveSelf()) return false;
    if (!settings) settings = FindObjectOfType<RenderSettingsAdditive>();
    return static_cast<bool>(settings);
}

std::optional<Color> DaytimeColorOf(const RenderSettingsAdditive& settings, const Color& day, const Color& night,
                                    const Color& sunset, const Color& overcast) {
    const std::string& daytime = settings.Name();
    if (daytime == "CityDay") return day;
    if (daytime == "CityNight") return night;
    if (daytime == "CitySunset") return sunset;
    if (daytime == "CityOvercast") return overcast;
    return std::nullopt;
}

/// Applies the colour as the changer is enabled, and waits for the render settings when there are none yet.
template <class Changer>
void ApplyOrWaitForTheLight(Changer& changer, const Ref<RenderSettingsAdditive>& settings, void (Changer::*apply)()) {
    // The settings are looked for again as it is enabled: settings that came since it was made have already announced
    // themselves, and waiting for their announcement would leave the colour unset.
    (changer.*apply)();
    if (settings) return;
    // Once, however often it is enabled before the light comes: a handler for each enable would pile up for good.
    RenderSettingsAdditive::OnLoadLight().UnsubscribeAll(&changer);
    RenderSettingsAdditive::OnLoadLight().Subscribe(&changer, apply);
}

}  // namespace

void ChangeParticleColorDueDaytime::Describe(Fields& fields) {
    DescribeDaytimeColors(fields, _dayInitialColor, _nightInitialColor, _overcastInitialColor, _sunsetInitialColor);
}

void ChangeParticleColorDueDaytime::OnCreate() {
    _particleSystem = GetComponent<ParticleSystem>();
    _renderSettingsAdditive = FindObjectOfType<RenderSettingsAdditive>();
}

void ChangeParticleColorDueDaytime::OnEnable() {
    ApplyOrWaitForTheLight(*this, _renderSettingsAdditive, &ChangeParticleColorDueDaytime::UpdateParticleSystem);
}

void ChangeParticleColorDueDaytime::OnDestroy() {
    RenderSettingsAdditive::OnLoadLight().Unsubscribe(this, &ChangeParticleColorDueDaytime::UpdateParticleSystem);
}

std::optional<Color> ChangeParticleColorDueDaytime::TakeColor() const {
    return DaytimeColorOf(*_renderSettingsAdditive, _dayInitialColor, _nightInitialColor, _sunsetInitialColor,
                          _overcastInitialColor);
}

void ChangeParticleColorDueDaytime::UpdateParticleSystem() {
    if (FindRenderSettings(*this, _renderSettingsAdditive))
        _particleSystem->startColor = TakeColor().value_or(Color::Gray);
}

void ChangeMaterialColorDueDaytime::Describe(Fields& fields) {
    DescribeDaytimeColors(fields, _dayInitialColor, _nightInitialColor, _overcastInitialColor, _sunsetInitialColor);
}

void ChangeMaterialColorDueDaytime::OnCreate() {
    _renderer = GetComponent<Renderer>();
    _renderSettingsAdditive = FindObjectOfType<RenderSettingsAdditive>();
}

void ChangeMaterialColorDueDaytime::OnEnable() {
    ApplyOrWaitForTheLight(*this, _renderSettingsAdditive, &ChangeMaterialColorDueDaytime::UpdateMaterial);
}

void ChangeMaterialColorDueDaytime::OnDestroy() {
    RenderSettingsAdditive::OnLoadLight().Unsubscribe(this, &ChangeMaterialColorDueDaytime::UpdateMaterial);
}

std::optional<Color> ChangeMaterialColorDueDaytime::TakeColor() const {
    return DaytimeColorOf(*_renderSettingsAdditive, _dayInitialColor, _nightInitialColor, _sunsetInitialColor,
                          _overcastInitialColor);
}

void ChangeMaterialColorDueDaytime::UpdateMaterial() {
    if (!FindRenderSettings(*this, _renderSettingsAdditive)) return;
    const std::optional<Color> color = TakeColor();
    if (!color) GetSceneObject().SetActive(false);
    _renderer->SharedMaterial()->SetColor(TintColorId, color.value_or(Color::Black));
}

void ChangeParticleEmissionDueWind::Describe(Fields& fields) {
    fields.Method("UpdateParticles", &ChangeParticleEmissionDueWind::UpdateParticles);
}

void ChangeParticleEmissionDueWind::OnCreate() {
    _particleSystem = GetComponent<ParticleSystem>();
}

void ChangeParticleEmissionDueWind::OnStart() {
    _initialMaxParticles = _particleSystem->maxParticles;
    _initialEmissionRate = core::ParticleExtension::GetEmissionRate(*_particleSystem);
    _initialStartSpeed = _particleSystem->startSpeed;
    const Ref<Camera> camera = Camera::Main();
    if (windDirection->LengthSquared() < 1e-10F && camera && RunningLevel::Get()) {
        const Vector3 acrossView{RunningLevel::Get()->Wind() / ParticleWindDivisor, Random::Range(-0.5F, 0.5F), 0};
        *windDirection = camera->GetTransform().TransformDirection(acrossView.Normalized());
    }
    InvokeRepeating("UpdateParticles", ParticleInterval, ParticleInterval);
}

void ChangeParticleEmissionDueWind::UpdateParticles() {
    if (!RunningLevel::Get()) return;
    const float wind = RunningLevel::Get()->Wind() / ParticleWindDivisor;
    core::ParticleExtension::SetEmissionRate(*_particleSystem, _initialEmissionRate * (1 + wind));
    _particleSystem->maxParticles = _initialMaxParticles + core::PrimitiveExtensions::CeilToInt(wind);
    // The engine's particles have no start-speed multiplier, so the authored speed range, kept at the start, is
    // scaled instead.
    _particleSystem->startSpeed = {_initialStartSpeed.min * (1 + wind), _initialStartSpeed.max * (1 + wind)};
    // Our particles take their force in the world's axes and always apply it: there is no module to switch on.
    _particleSystem->force = *windDirection;
}

void ChangeSpeedDueWind::Describe(Fields& fields) {
    fields.Method("UpdateMaterial", &ChangeSpeedDueWind::UpdateMaterial);
}

void ChangeSpeedDueWind::OnCreate() {
    _renderer = GetComponent<Renderer>();
}

void ChangeSpeedDueWind::OnStart() {
    if (!RunningLevel::Get()) return GetSceneObject().SetActive(false);
    _material = _renderer->SharedMaterial();
    if (_material->HasProperty(TintColorId)) _initialColor = _material->GetColor(TintColorId);
    if (_material->HasProperty(CloudSpeedId)) _initialStartCloudSpeed = _material->GetFloat(CloudSpeedId);
    if (_material->HasProperty(ParticleSpeedId)) _initialStartParticleSpeed = _material->GetFloat(ParticleSpeedId);
    if (_material->HasProperty(TintColorId) && _material->HasProperty(CloudSpeedId) &&
        _material->HasProperty(ParticleSpeedId)) {
        InvokeRepeating("UpdateMaterial", MaterialInterval, MaterialInterval);
    } else {
        Log::Info("{} cannot follow the wind; has _Speed: {}", _material->Name(), _material->HasProperty("_Speed"));
    }
}

void ChangeSpeedDueWind::OnDestroy() {
    // Only values that were read go back: one switched off at its start, outside a level, read none, and writing its
    // empty starting values would blacken and stop the shared material for everyone who draws with it.
    if (!_material) return;
    if (_material->HasProperty(TintColorId)) _material->SetColor(TintColorId, _initialColor);
    if (_material->HasProperty(CloudSpeedId)) _material->SetFloat(CloudSpeedId, _initialStartCloudSpeed);
    if (_material->HasProperty(ParticleSpeedId)) _material->SetFloat(ParticleSpeedId, _initialStartParticleSpeed);
}

void ChangeSpeedDueWind::UpdateMaterial() {
    // The level's controller may end before the scenery it leaves behind.
    if (!RunningLevel::Get()) return;
    const float strength = std::abs(RunningLevel::Get()->Wind()) / MaterialWindDivisor;
    _material->SetColor(TintColorId, _initialColor * (1 + 3 * strength));
    _material->SetFloat(CloudSpeedId, _initialStartCloudSpeed + 0.4F * strength);
    _material->SetFloat(ParticleSpeedId, _initialStartParticleSpeed + strength);
}

void RaindropsPosition::Describe(Fields& fields) {
    fields("offset", _offset);
}

void RaindropsPosition::OnCreate() {
    if (RunningLevel::Get()) _playerTransform = RunningLevel::Get()->PlayerTransform();
}

void RaindropsPosition::OnUpdate() {
    // Rain that comes with the scenery may be made before the level places its player: it takes the player once
    // there is one. Outside a level, and so without a player, it stays where it was put.
    if (!_playerTransform && RunningLevel::Get()) _playerTransform = RunningLevel::Get()->PlayerTransform();
    if (!_playerTransform) return;
    _flatForward = _playerTransform->Forward().WithY(0);
    const Vector3 player = _playerTransform->Position();
    GetTransform().SetPositionAndRotation({player.x + _flatForward.x * _offset, RainHeight + _flatForward.y * _offset,
                                           player.z + _flatForward.z * _offset},
                                          Quaternion::LookRotation(_flatForward, Vector3::Up));
}

void WaterAnim::Describe(Fields& fields) {
    fields("_speed", _speed);
    fields("_currentTime", _currentTime);
}

void WaterAnim::OnUpdate() {
    _currentTime += Time::DeltaTime() * _speed;
    if (_currentTime > 1) _currentTime = 0;
    Shader::Globals().SetFloat(TimeInputId, _currentTime);
    Shader::Globals().SetFloat(TimeTimeId, Time::Now());
}

void FilterByLevel::Describe(Fields& fields) {
    fields("levelNames", _levelNames);
}

void FilterByLevel::OnCreate() {
    if (!RunningLevel::Get()) return;
    const std::string sceneName = RunningLevel::Get()->SceneName();
    if (std::ranges::any_of(_levelNames,
                            [&](const std::string& name) { return sceneName.find(name) != std::string::npos; }))
        GetSceneObject().SetActive(false);
}

void ParticleSystemDebug::Describe(Fields& fields) {
    fields("isAlive", _isAlive);
    fields("isPlaying", _isPlaying);
    fields("isStopped", _isStopped);
    fields("isPaused", _isPaused);
    fields("isRendererEnabled", _isRendererEnabled);
}

void ParticleSystemDebug::OnCreate() {
    _particleSystem = GetComponent<ParticleSystem>();
    _renderer = GetComponent<Renderer>();
}

void ParticleSystemDebug::OnUpdate() {
    _isAlive = _particleSystem->IsAlive();
    _isPlaying = _particleSystem->IsPlaying();
    _isStopped = _particleSystem->IsStopped();
    _isPaused = _particleSystem->IsPaused();
    _isRendererEnabled = _renderer->Enabled();
}

}  // namespace karvex::graphics
