/*
 * Scatters an object's rigid bodies and later puts them back, and holds two small machine helpers.
 * Starting records each piece's parent and local placement, throws or hides it, and schedules
 * Finish. Finish restores the pieces, then hands the object to its pool or the engine's manager; a
 * pool reset cancels that timer and restores the pieces if they are still listed.
 */
#include "game/world/props/exploder.h"

#include <utility>

#include "engine/math/random.h"
#include "engine/physics/rigidbody.h"
#include "game/world/current_mission.h"

namespace karvex::world {
namespace {

// Each limit is a half-width: 2 gives -2 to 2, and 0 leaves that axis without spread.
Vector3 RandomWithin(Vector3 limits) {
    return Vector3::Scale(limits, {Random::Range(-1.0F, 1.0F), Random::Range(-1.0F, 1.0F), Random::Range(-1.0F, 1.0F)});
}

}  // namespace

KARVEX_COMPONENT(Exploder);
KARVEX_COMPONENT(MachineExplosion);
KARVEX_COMPONENT(MachineTargetLooker);

void Exploder::Describe(Fields& fields) {
    fields("_explosionDirection", _explosionDirection);
    fields("_directionRandomness", _directionRandomness);
    fields("_duration", _duration);
    fields("_rotationRandomness", _rotationRandomness);
    fields("_showChance", _showChance);
    fields.Method("Finish", &Exploder::Finish);
}

void Exploder::OnStart() {
    _bodies = GetComponentsInChildren<Rigidbody>();
    for (const Ref<Rigidbody>& body : _bodies) {
        const Transform& piece = body->GetTransform();
        // Recorded before Throw, which detaches the piece and so loses its parent. Hidden pieces
        // are recorded too, so that RestoreBodies can show them again.
        _bodiesInitialPosition.push_back(piece.LocalPosition());
        _bodiesInitialRotation.push_back(piece.LocalRotation());
        _bodiesInitialParent.push_back(piece.Parent());
        if (Random::Value() > _showChance) {
            body->GetSceneObject().SetActive(false);
        } else {
            Throw(*body);
        }
    }
    Invoke("Finish", _duration);
}

void Exploder::Throw(Rigidbody& body) const {
    body.AddForce(GetTransform().TransformDirection(_explosionDirection + RandomWithin(_directionRandomness)),
                  ForceMode::Impulse);
    body.AddTorque(RandomWithin(_rotationRandomness), ForceMode::Impulse);
    body.GetTransform().SetParent(Ref<Transform>());
}

void Exploder::PoolReset(SceneObject&) {
    // Without this, a timer left from the earlier use could finish the object early in its next
    // one.
    CancelInvoke("Finish");
    if (!_bodies.empty()) RestoreBodies();
}

core::IEngineObjectManager& Exploder::ObjectManager() const {
    return _pool ? static_cast<core::IEngineObjectManager&>(*_pool) : core::EngineObjectManager::Default();
}

void Exploder::Finish() {
    // Restoring first puts the pieces back below the object, so that they go with it to the
    // manager.
    RestoreBodies();
    ObjectManager().Destroy(&GetSceneObject(), 0);
}

// Each piece goes back under the parent it had, not straight under the exploder, since its recorded placement is
// local to that parent.
void Exploder::RestoreBodies() {
    for (std::size_t index = 0; index < _bodies.size(); ++index) {
        // A piece that the mission destroyed meanwhile has nothing to restore.
        if (!_bodies[index]) continue;
        Rigidbody& body = *_bodies[index];
        body.SetVelocity(Vector3::Zero);
        Transform& transform = body.GetTransform();
        // The parent comes first, because the local position and rotation are read against it.
        transform.SetParent(_bodiesInitialParent[index]);
        transform.SetLocalPosition(_bodiesInitialPosition[index]);
        transform.SetLocalRotation(_bodiesInitialRotation[index]);
        body.GetSceneObject().SetActive(true);
    }
    GetSceneObject().SetActive(false);
    // Emptied so that the next start gathers the pieces afresh and a reset after this one finds nothing to restore.
    _bodies.clear();
    _bodiesInitialPosition.clear();
    _bodiesInitialRotation.clear();
    _bodiesInitialParent.clear();
}

// Pieces that are still flying belong to no parent that would take them along.
void Exploder::OnDestroy() {
    // After a restore the list is empty, and the pieces, again children, are left alone here.
    for (const Ref<Rigidbody>& body : _bodies) {
        if (body) Destroy(body->GetSceneObject());
    }
}

void MachineExplosion::Describe(Fields& fields) {
    fields("_feedbackInstance", _feedbackInstance);
    fields.Method("Explode", &MachineExplosion::Explode);
}

// The copy is activated explicitly, so a template kept inactive still shows. With none set, the
// machine just disappears.
void MachineExplosion::Explode() {
    if (_feedbackInstance)
        Instantiate(_feedbackInstance, GetTransform().Position(), GetTransform().Rotation())->SetActive(true);
    GetSceneObject().SetActive(false);
}

void MachineTargetLooker::Describe(Fields& fields) {
    fields.Required("_machineGun", _machineGun);
    fields("_target", _target);
    fields.Method("TargetPlayer", &MachineTargetLooker::TargetPlayer);
}

// Reads the player once; a later change of player needs another call.
void MachineTargetLooker::TargetPlayer() {
    _target = CurrentMission::Player();
}

void MachineTargetLooker::OnUpdate() {
    if (_target) _machineGun->LookAt(*_target);
}

}  // namespace karvex::world
