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
}

void BloodPuddle::OnCreate() {
    _poodleSize = Random::Range(0.45F, 0.55F);
    _puddleRenderer->SetEnabled(false);
    _projectionCamera->SetEnabled(false);
    if (_bloodMaterial) _puddleRenderer->SetSharedMaterial(_bloodMaterial);
}

RenderTexture& BloodPuddle::GetBakeTarget() {
    const int side = std::max(MinResolution, _groundMapResolution);
    if (!_groundMap) _groundMap = std::make_unique<RenderTexture>(side, side, 0);
    return *_groundMap;
}

void BloodPuddle::BeginBloodPuddle(Vector3 position, Vector3 normal) {
    BeginBloodPuddle(position, normal, std::max(_size, 0.0F), _lifetime);
}

void BloodPuddle::BeginBloodPuddle(Vector3 position, Vector3 normal, float newSize, float newLifetime) {
    _timer = 0;
    _size = newSize;
    _lifetime = std::max(newLifetime, MinLifetime);
    _puddleRenderer->GetTransform().SetLocalScale(Vector3::One * _size);
    const Vector3 heading = Vector3::ProjectOnPlane(Random::InsideUnitSphere(), normal);
    GetTransform().SetPositionAndRotation(position, Quaternion::LookRotation(heading, normal));
    BakeGroundMap();
    ShowSpread();
    _puddleRenderer->SetEnabled(true);
}

// The engine's camera renders once when asked, so it is never switched on and needs no routine to switch it off at
// the frame's end. The puddle's own copy of the blood material is its renderer's own material, made on first use.
void BloodPuddle::BakeGroundMap() {
    _projectionCamera->orthographicSize = _size / 2;
    _projectionCamera->targetTexture = &GetBakeTarget();
    _projectionCamera->RenderWithShader(Shader::Find("Vorn/Ostrel/GroundBakeDiffuse_SHR"));
    _puddleRenderer->OwnMaterial().SetTexture("_groundMap", _groundMap.get());
}

void BloodPuddle::OnUpdate() {
    if (!_puddleRenderer->Enabled() || _timer >= _lifetime) return;
    _timer += Time::DeltaTime();
    ShowSpread();
}

void BloodPuddle::ShowSpread() {
    static const PropertyId spread("_spread");
    _puddleRenderer->OwnMaterial().SetFloat(spread, 1 - _poodleSize * _spreadCurve.Evaluate(_timer / _lifetime));
}

void BloodShooter::Describe(Fields& fields) {
    fields.Required("bloodTemplate", _bloodTemplate);
}

void BloodShooter::OnUpdate() {
    const std::span<const Touch> touches = Input::Touches();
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
