#include "game/world/people/blood_puddle.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/time.h"

namespace karvex::world {
namespace {

constexpr int MinResolution = 16;
constexpr float MinLifetime = 0.016F;

}  // namespace

KARVEX_COMPONENT(BloodPuddle);
KARVEX_COMPONENT(BloodShooter);

BloodPuddle::BloodPuddle() = default;
BloodPuddle::~BloodPuddle() = default;

void BloodPuddle::Describe(Fields& fields) {
    fields("groundMapResolution", _groundMapResolution);
    fields("lifetime", _lifetime);
    fields("size", _size);
    fields.Required("projectionCamera", _projectionCamera);
    fields.Required("puddleRenderer", _puddleRenderer);
    fields("bloodMaterial", _bloodMaterial);
    fields("spreadCurve", _spreadCurve);
    fields("groundLayer", _groundLayer);
}

void BloodPuddle::OnCreate() {
    _poodleSize = Random::Range(0.45F, 0.55F);
    _puddleRenderer->SetEnabled(false);
    _projectionCamera->SetEnabled(false);
    UpdateBakeTextures();
    GetBloodMaterial();
    _projectionCamera->orthographicSize = _size * 0.5F;
}

void BloodPuddle::OnDestroy() {
    Destroy(_internalBlood);
}

void BloodPuddle::UpdateBakeTextures() {
    _groundMapResolution = std::max(MinResolution, _groundMapResolution);
    if (_groundMap && _groundMap->Width() == _groundMapResolution && _groundMap->Height() == _groundMapResolution)
        return;
    // Linear eight-bit colour with alpha, and no depth.
    _groundMap = std::make_unique<RenderTexture>(_groundMapResolution, _groundMapResolution, 0, TextureFormat::Rgba);
}

RenderTexture& BloodPuddle::GetBakeTarget() {
    UpdateBakeTextures();
    return *_groundMap;
}

Ref<Material> BloodPuddle::GetBloodMaterial() {
    if (!_internalBlood && _bloodMaterial) {
        _internalBlood = CreateAsset<Material>(_bloodMaterial->GetShader());
        _internalBlood->CopyPropertiesFrom(*_bloodMaterial);
    }
    return _bloodMaterial;
}

void BloodPuddle::SetupCamera() {
    _puddleRenderer->SetEnabled(true);
    _projectionCamera->orthographicSize = _size * 0.5F;
    _puddleRenderer->GetTransform().SetLocalScale(Vector3::One * _size);
}

void BloodPuddle::BeginBloodPuddle(Vector3 position, Vector3 normal) {
    // A negative size set by the designers would turn the ground's photograph inside out: it counts as none.
    BeginBloodPuddle(position, normal, std::max(_size, 0.0F), _lifetime);
}

void BloodPuddle::BeginBloodPuddle(Vector3 position, Vector3 normal, float newSize, float newLifetime) {
    _timer = 0;
    _size = newSize;
    _lifetime = std::max(newLifetime, MinLifetime);
    SetupCamera();
    const Vector3 heading = Vector3::ProjectOnPlane(Random::InsideUnitSphere(), normal);
    GetTransform().SetPositionAndRotation(position, Quaternion::LookRotation(heading, normal));
    BakeGroundMap();
    // Shown from this frame on: its first spread is set now, since this frame's update may have run already.
    ShowSpread();
}

// The engine's camera renders once when asked, so it is never switched on and needs no routine to switch it off at
// the frame's end.
void BloodPuddle::BakeGroundMap() {
    _projectionCamera->targetTexture = &GetBakeTarget();
    _projectionCamera->RenderWithShader(Shader::Find("Vorn/Ostrel/GroundBakeDiffuse_SHR"));
    if (!_internalBlood) return;
    _internalBlood->SetTexture("_groundMap", _groundMap.get());
    _puddleRenderer->SetSharedMaterial(_internalBlood);
}

void BloodPuddle::OnUpdate() {
    // Not begun yet, it has no lifetime to spread over.
    if (!_puddleRenderer->Enabled()) return;
    if (_timer < _lifetime) _timer += Time::DeltaTime();
    ShowSpread();
}

void BloodPuddle::ShowSpread() {
    static const PropertyId spread("_spread");
    if (_internalBlood) _internalBlood->SetFloat(spread, 1 - _poodleSize * _spreadCurve.Evaluate(_timer / _lifetime));
}

void BloodShooter::Describe(Fields& fields) {
    fields.Required("bloodTemplate", _bloodTemplate);
}

void BloodShooter::OnUpdate() {
    const std::span<const Touch> touches = Input::Touches();
    // A scene without a main camera has no view to tap through.
    if (touches.empty() || touches.front().phase != TouchPhase::Began || !Camera::Main()) return;
    const std::optional<RaycastHit> hit = Physics::Raycast(Camera::Main()->ScreenPointToRay(touches.front().position));
    if (!hit) return;
    if (const Ref<BloodPuddle> puddle =
            Instantiate(_bloodTemplate, Vector3::Zero, Quaternion::Identity)->GetComponent<BloodPuddle>()) {
        const float size = Random::Range(0.5F, 2.0F);
        puddle->BeginBloodPuddle(hit->point, hit->normal, size, Random::Range(2.0F, 10.0F));
    }
}

}  // namespace karvex::world
