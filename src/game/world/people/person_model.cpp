/*
 * Draws a person's hair at start and plays out the ragdoll's fall after a death. OnKilled stores
 * the push for ActivateRagdoll, which waits out the fall and then sends its end up the hierarchy,
 * where Person can start the blood on the ground.
 */
#include "game/world/people/person_model.h"

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "framework/core/random/random_generator.h"
#include "game/world/current_mission.h"
#include "game/world/people/ragdoll.h"

namespace karvex::world {
namespace {

constexpr float FallSeconds = 3;

}  // namespace

KARVEX_COMPONENT(PersonModel);

void PersonModel::Describe(Fields& fields) {
    fields.Required("_head", _head);
    fields.Required("_body", _body);
    fields("_leftHand", _leftHand);
    fields("_rightHand", _rightHand);
    fields.Required("_headHitCollider", _headHitCollider);
    fields.Required("_bodyHitCollider", _bodyHitCollider);
    fields("_hair", _hair);
    fields("_ragdoll", _ragdoll);
    fields.Method("FallEnded", &PersonModel::FallEnded);
}

void PersonModel::SetHandAttachments(const Ref<Transform>& leftHand, const Ref<Transform>& rightHand) {
    SetLeftHand(leftHand);
    SetRightHand(rightHand);
}

// Hiding before start leaves no hair to show later, as OnStart then creates none.
void PersonModel::SetShowHair(bool show) {
    _showHair = show;
    if (_hairInstance) _hairInstance->SetActive(show);
}

void PersonModel::OnKilled(bool /*isHeadShoot*/, Vector3 force, bool isKillCam) {
    _activateKillCam = isKillCam;
    if (!_ragdoll) return;
    _hitTarget = HumanBone::Hips;
    _hitForce = force;
    // A hidden model cannot run the fall's routine.
    if (GetSceneObject().ActiveInHierarchy()) StartRoutine(ActivateRagdoll());
}

void PersonModel::OnStart() {
    if (!_showHair) return;
    if (const Ref<SceneObject> style = core::RandomUtils::Sample(_hair, CurrentMission::Random())) {
        _hairInstance = Instantiate(style, _head);
    }
}

Routine PersonModel::ActivateRagdoll() {
    // On the kill cam this exit sends no FallEnded.
    if (!_ragdoll || _activateKillCam) co_return;
    // Person passes a unit shot direction, so (0, 0, 1) becomes a push between (0, 0, -150) and
    // (0, 0, -200).
    _ragdoll->Activate(true, _hitTarget, -_hitForce * Random::Range(150.0F, 200.0F));
    co_await Seconds(FallSeconds);
    _ragdoll->Deactivate(false);
    FallEnded();
}

}  // namespace karvex::world
