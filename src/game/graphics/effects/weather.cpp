#include "game/graphics/effects/weather.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "base/numbers.h"
#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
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

/// Chosen by the first effect that needs it, and kept for the whole run.
Global<Vector3> windDirection;

void ChooseWindDirection() {
    const Ref<Camera> camera = Camera::Main();
    if (*windDirection != Vector3::Zero || !camera || !RunningLevel::Get()) return;
    const Vector3 acrossView{RunningLevel::Get()->Wind() / ParticleWindDivisor, Random::Range(-0.5F, 0.5F), 0};
    *windDirection = camera->GetTransform().TransformDirection(acrossView.Normalized());
}

}  // namespace

KARVEX_COMPONENT(ChangeParticleColorDueDaytime);
KARVEX_COMPONENT(ChangeMaterialColorDueDaytime);
KARVEX_COMPONENT(ChangeParticleEmissionDueWind);
KARVEX_COMPONENT(ChangeSpeedDueWind);
KARVEX_COMPONENT(RaindropsPosition);
KARVEX_COMPONENT(WaterAnim);
KARVEX_COMPONENT(FilterByLevel);
KARVEX_COMPONENT(EffectScaler);
KARVEX_COMPONENT(ParticleSystemDebug);

void DaytimeColor::Describe(Fields& fields) {
    fields("dayInitialColor", _dayInitialColor);
    fields("nightInitialColor", _nightInitialColor);
    fields("overcastInitialColor", _overcastInitialColor);
    fields("sunsetInitialColor", _sunsetInitialColor);
}

void DaytimeColor::OnCreate() {
    _renderSettingsAdditive = FindObjectOfType<RenderSettingsAdditive>();
}

void DaytimeColor::OnEnable() {
    // The settings are looked for again as it is enabled: settings that came since it was made have already announced
    // themselves, and waiting for their announcement would leave the colour unset.
    ApplyDaytime();
    if (_renderSettingsAdditive) return;
    // Once, however often it is enabled before the light comes: a handler for each enable would pile up for good.
    RenderSettingsAdditive::OnLoadLight().UnsubscribeAll(this);
    RenderSettingsAdditive::OnLoadLight().Subscribe(this, &DaytimeColor::ApplyDaytime);
}

bool DaytimeColor::FindRenderSettings() {
    if (!GetSceneObject().ActiveSelf()) return false;
    if (!_renderSettingsAdditive) _renderSettingsAdditive = FindObjectOfType<RenderSettingsAdditive>();
    return static_cast<bool>(_renderSettingsAdditive);
}

std::optional<Color> DaytimeColor::TakeColor() const {
    const std::string& daytime = _renderSettingsAdditive->Name();
    if (daytime == "CityDay") return _dayInitialColor;
    if (daytime == "CityNight") return _nightInitialColor;
    if (daytime == "CitySunset") return _sunsetInitialColor;
    if (daytime == "CityOvercast") return _overcastInitialColor;
    return std::nullopt;
}

void ChangeParticleColorDueDaytime::OnCreate() {
    DaytimeColor::OnCreate();
    _particleSystem = GetComponent<ParticleSystem>();
}

void ChangeParticleColorDueDaytime::UpdateParticleSystem() {
    if (FindRenderSettings()) _particleSystem->startColor = TakeColor().value_or(Color::Gray);
}

void ChangeMaterialColorDueDaytime::OnCreate() {
    DaytimeColor::OnCreate();
    _renderer = GetComponent<Renderer>();
}

void ChangeMaterialColorDueDaytime::UpdateMaterial() {
    if (!FindRenderSettings()) return;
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
    _initialEmissionRate = _particleSystem->emissionRate;
    _initialStartSpeed = _particleSystem->startSpeed;
    ChooseWindDirection();
    InvokeRepeating("UpdateParticles", ParticleInterval, ParticleInterval);
}

void ChangeParticleEmissionDueWind::UpdateParticles() {
    if (!RunningLevel::Get()) return;
    const float wind = RunningLevel::Get()->Wind() / ParticleWindDivisor;
    _particleSystem->emissionRate = _initialEmissionRate * (1 + wind);
    _particleSystem->maxParticles = _initialMaxParticles + CeilToInt(wind);
    // The engine's particles have no start-speed multiplier, so the authored speed range, kept at the start, is
    // scaled instead.
    _particleSystem->startSpeed = {_initialStartSpeed.min * (1 + wind), _initialStartSpeed.max * (1 + wind)};
    _particleSystem->force = *windDirection;
}

void ChangeSpeedDueWind::Describe(Fields& fields) {
    fields.Method("UpdateMaterial", &ChangeSpeedDueWind::UpdateMaterial);
}

void ChangeSpeedDueWind::OnStart() {
    if (!RunningLevel::Get()) return GetSceneObject().SetActive(false);
    const Ref<Material> material = GetComponent<Renderer>()->SharedMaterial();
    if (!material->HasProperty(TintColorId) || !material->HasProperty(CloudSpeedId) ||
        !material->HasProperty(ParticleSpeedId)) {
        return Log::Info("{} cannot follow the wind; has _Speed: {}", material->Name(),
                         material->HasProperty("_Speed"));
    }
    _material = material;
    _initialColor = material->GetColor(TintColorId);
    _initialStartCloudSpeed = material->GetFloat(CloudSpeedId);
    _initialStartParticleSpeed = material->GetFloat(ParticleSpeedId);
    InvokeRepeating("UpdateMaterial", MaterialInterval, MaterialInterval);
}

void ChangeSpeedDueWind::OnDestroy() {
    SetStrength(0);
}

void ChangeSpeedDueWind::UpdateMaterial() {
    if (RunningLevel::Get()) SetStrength(std::abs(RunningLevel::Get()->Wind()) / MaterialWindDivisor);
}

void ChangeSpeedDueWind::SetStrength(float strength) {
    if (!_material) return;
    _material->SetColor(TintColorId, _initialColor * (1 + 3 * strength));
    _material->SetFloat(CloudSpeedId, _initialStartCloudSpeed + 0.4F * strength);
    _material->SetFloat(ParticleSpeedId, _initialStartParticleSpeed + strength);
}

void RaindropsPosition::Describe(Fields& fields) {
    fields("offset", _offset);
}

void RaindropsPosition::OnUpdate() {
    const Ref<Transform> player = RunningLevel::Get() ? RunningLevel::Get()->PlayerTransform() : nullptr;
    if (!player) return;
    const Vector3 flatForward = player->Forward().WithY(0);
    GetTransform().SetPositionAndRotation((player->Position() + flatForward * _offset).WithY(RainHeight),
                                          Quaternion::LookRotation(flatForward));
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

void ParticleSystemDebug::OnUpdate() {
    const ParticleSystem& system = *GetComponent<ParticleSystem>();
    _isAlive = system.IsAlive();
    _isPlaying = system.IsPlaying();
    _isStopped = system.IsStopped();
    _isPaused = system.IsPaused();
    _isRendererEnabled = system.Enabled();
}

}  // namespace karvex::graphics
