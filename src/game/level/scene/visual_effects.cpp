/*
 * Drives scene effects that share no state with one another: footprints, a wavering laser,
 * particle speed, a calmer sea and zombie skins. Footprints and the laser work frame by frame in
 * OnUpdate, and both wait until the level offers what they need. The particle and wave changes
 * happen when their registered method is called. The skins react to a spawner's ObjectSpawned
 * signal, which is followed from creation to destruction.
 */
#include "game/level/scene/visual_effects.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/scene/time.h"
#include "game/level/controller/level_controller.h"
#include "game/level/scripting/timed_spawner.h"
#include "game/shooting/player/character_shooter.h"
#include "game/world/people/person_model.h"

namespace karvex::level {
namespace {

/// Where in the walk cycle a foot is on the ground.
struct Footfall {
    // Fractions of one walk cycle, with both ends left out: OnUpdate returns when the cycle equals
    // either of them.
    float from;
    float to;
};

// The two windows lie half a cycle apart and do not overlap. The alternation in OnUpdate relies on
// this to leave at most one print per window.
constexpr Footfall LeftFootfall{0.24F, 0.3F};
constexpr Footfall RightFootfall{0.74F, 0.8F};
constexpr float CalmWaveHeight = 1.5F;

// A case-sensitive substring test: "Hair" is found in "HairLong" but not in "hair".
bool IsNamed(const Object& object, std::string_view part) {
    return object.Name().find(part) != std::string::npos;
}

// Besides clearing the model's hair flag, this destroys the whole scene object of a matching
// transform, so anything else attached to that object goes too.
void RemoveHair(world::PersonModel& model) {
    model.SetShowHair(false);
    for (const Ref<Transform>& part : model.GetComponentsInChildren<Transform>()) {
        if (IsNamed(*part, "Hair")) Destroy(part->GetSceneObject());
    }
}

}  // namespace

KARVEX_COMPONENT(CreateFootprint);
KARVEX_COMPONENT(DeziveLaser);
KARVEX_COMPONENT(ChangeParticleSpeed);
KARVEX_COMPONENT(SmallerWaveVariation);
KARVEX_COMPONENT(ZombieTextureSetter);

void CreateFootprint::Describe(Fields& fields) {
    fields.Required("_footQuad", _footQuad);
    fields("_animator", _animator);
}

void CreateFootprint::OnUpdate() {
    // With no animator assigned, one is searched for among the children. The frame that searches
    // leaves no print, and the search repeats each frame until it succeeds.
    if (!_animator) {
        _animator = GetComponentInChildren<Animator>();
        return;
    }
    if (!LevelController::IsInState(LevelController::LevelState::Sniping)) return;

    // The whole loops are dropped and the place within the current one is kept: a normalizedTime
    // of 3.26 gives 0.26, which lies in the left window.
    const float cycle = std::fmod(_animator->CurrentState().normalizedTime, 1.0F);
    const Footfall footfall = _isLeftFoot ? LeftFootfall : RightFootfall;
    if (cycle <= footfall.from || cycle >= footfall.to) return;

    const Ref<SceneObject> print = Instantiate(_footQuad, GetTransform().Position(), GetTransform().Rotation());
    // One quad serves both feet: -1 on X mirrors it for the left. This replaces the local scale
    // the copy came with.
    if (_isLeftFoot) print->GetTransform().SetLocalScale({-1, 1, 1});
    // Waiting for the other foot is what stops a print on every frame of a window. After a left
    // print at 0.26, a frame at 0.28 is tested against 0.74 to 0.8 and returns.
    _isLeftFoot = !_isLeftFoot;
}

void DeziveLaser::Describe(Fields& fields) {
    fields("_maxAngleOffset", _maxAngleOffset);
    // It divides the approach: a 0 in a scene would send the laser's offsets to infinity.
    fields("_shakeSpeed", _shakeSpeed).Range(0.001, 1000);
    fields.Required("_sightSceneObject", _sightSceneObject);
    fields("_recalculateThreshold", _recalculateThreshold);
    fields.Method("Recalculate", &DeziveLaser::Recalculate);
    fields.Method("ActivateSight", &DeziveLaser::ActivateSight);
    fields.Method("DeactivateSight", &DeziveLaser::DeactivateSight);
}

// Only the desired offset changes, so the laser drifts to the new point instead of jumping. The
// point lies in a circle of radius _maxAngleOffset.
void DeziveLaser::Recalculate() {
    const Vector2 target = Random::InsideUnitCircle() * _maxAngleOffset;
    _desiredXOffset = target.x;
    _desiredYOffset = target.y;
}

void DeziveLaser::OnUpdate() {
    const Ref<LevelController> level = LevelController::Instance();
    if (!level || !level->Player()) return;

    // Each frame closes the share DeltaTime / _shakeSpeed of the remaining gap, so the approach
    // slows as it nears. A gap of 2 degrees, a frame of 0.02 seconds and a _shakeSpeed of 0.5 give
    // a step of 0.08 degrees.
    const float stepX = (_desiredXOffset - _currentXOffset) * Time::DeltaTime() / _shakeSpeed;
    const float stepY = (_desiredYOffset - _currentYOffset) * Time::DeltaTime() / _shakeSpeed;
    _currentXOffset += stepX;
    _currentYOffset += stepY;
    if (stepX < _recalculateThreshold && stepY < _recalculateThreshold) Recalculate();

    // The aim is taken afresh before the offset is applied. Without it, each frame's rotation
    // would add to the last one's and the laser would turn away from the player.
    GetTransform().LookAt(level->Player()->GetTransform());
    GetTransform().Rotate(Vector3(_currentXOffset, _currentYOffset, 0));
}

void ChangeParticleSpeed::Describe(Fields& fields) {
    fields.Required("_particle", _particle);
    fields.Method("ChangeSpeed", &ChangeParticleSpeed::ChangeSpeed);
}

void ChangeParticleSpeed::ChangeSpeed(float newSpeed) {
    _particle->startSpeed = newSpeed;
}

void SmallerWaveVariation::Describe(Fields& fields) {
    fields.Method("ReduceWave", &SmallerWaveVariation::ReduceWave);
}

void SmallerWaveVariation::ReduceWave() {
    const Ref<SceneObject> sea = SceneObject::Find("SeaHigh");
    // A scene whose sea is drawn by no renderer of its own has no wave to calm.
    const Ref<Renderer> renderer = sea ? sea->GetComponent<Renderer>() : nullptr;
    // The renderer's own copy of its material is changed in place, so there is nothing to give back to it.
    if (renderer) renderer->OwnMaterial().SetFloat("_WaveHeight", CalmWaveHeight);
}

void ZombieTextureSetter::Describe(Fields& fields) {
    fields("_spawner", _spawner);
    fields("_maleHeadDiffuse", _maleHeadDiffuse);
    fields("_maleHeadNormal", _maleHeadNormal);
    fields("_maleLowerDiffuse", _maleLowerDiffuse);
    fields("_maleUpperDiffuse", _maleUpperDiffuse);
    fields("_femaleHeadDiffuse", _femaleHeadDiffuse);
    fields("_femaleHeadNormal", _femaleHeadNormal);
    fields("_femaleLowerDiffuse", _femaleLowerDiffuse);
    fields("_femaleUpperDiffuse", _femaleUpperDiffuse);
}

void ZombieTextureSetter::OnCreate() {
    if (_spawner) _spawner->ObjectSpawned.Subscribe(this, &ZombieTextureSetter::OnObjectSpawned);
}

// Pairs with OnCreate, so a spawner that outlives this component does not call into a destroyed
// object.
void ZombieTextureSetter::OnDestroy() {
    if (_spawner) _spawner->ObjectSpawned.Unsubscribe(this, &ZombieTextureSetter::OnObjectSpawned);
}

void ZombieTextureSetter::OnObjectSpawned(SceneObject& spawned) {
    for (const Ref<SkinnedMeshRenderer>& renderer : spawned.GetComponentsInChildren<SkinnedMeshRenderer>()) {
        for (const Ref<Material>& material : renderer->OwnMaterials()) Paint(*material);
    }
    // Repainting goes by material name and needs no person model; taking the hair does, so a
    // spawned object without one is only repainted.
    if (const auto model = spawned.GetComponentInChildren<world::PersonModel>()) RemoveHair(*model);
}

// Each name is tested on its own, in this order, so a material whose name holds several takes the last.
void ZombieTextureSetter::Paint(Material& material) const {
    if (IsNamed(material, "ManBody")) material.SetMainTexture(_maleUpperDiffuse);
    if (IsNamed(material, "ManLegs")) material.SetMainTexture(_maleLowerDiffuse);
    // Heads take a normal map along with their diffuse texture, while the body and legs change the
    // diffuse alone.
    if (IsNamed(material, "ManHeads")) {
        material.SetMainTexture(_maleHeadDiffuse);
        material.SetTexture("Normalmap", _maleHeadNormal);
    }
    if (IsNamed(material, "FemaleUpper")) material.SetMainTexture(_femaleUpperDiffuse);
    if (IsNamed(material, "FemaleLower")) material.SetMainTexture(_femaleLowerDiffuse);
    if (IsNamed(material, "FemaleHeads")) {
        material.SetMainTexture(_femaleHeadDiffuse);
        material.SetTexture("Normalmap", _femaleHeadNormal);
    }
}

}  // namespace karvex::level
