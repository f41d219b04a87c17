#include "game/world/props/exploder.h"

#include <utility>

#include "engine/math/random.h"
#include "engine/physics/rigidbody.h"
#include "game/world/current_mission.h"

namespace karvex::world {
namespace {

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
    for (const Ref<Rigidbody>& body : GetComponentsInChildren<Rigidbody>()) {
        const Transform& piece = body->GetTransform();
        _pieces.push_back({body, piece.Parent(), piece.LocalPosition(), piece.LocalRotation()});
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
    CancelInvoke("Finish");
    if (!_pieces.empty()) RestoreBodies();
}

void Exploder::Finish() {
    RestoreBodies();
    core::IEngineObjectManager& manager = _pool ? *_pool : core::EngineObjectManager::Default();
    manager.Destroy(&GetSceneObject(), 0);
}

// Hidden first: a body that is hidden loses its motion, so the pieces come back still. Each piece goes back under the
// parent it had, not straight under the exploder, since its recorded placement is local to that parent.
void Exploder::RestoreBodies() {
    GetSceneObject().SetActive(false);
    for (const Piece& piece : std::exchange(_pieces, {})) {
        if (!piece.body) continue;
        Transform& transform = piece.body->GetTransform();
        transform.SetParent(piece.parent);
        transform.SetLocalPosition(piece.position);
        transform.SetLocalRotation(piece.rotation);
        if (&transform != &GetTransform()) piece.body->GetSceneObject().SetActive(true);
    }
}

// Pieces that are still flying belong to no parent that would take them along.
void Exploder::OnDestroy() {
    for (const Piece& piece : _pieces) {
        if (piece.body) Destroy(piece.body->GetSceneObject());
    }
}

void MachineExplosion::Describe(Fields& fields) {
    fields("_feedbackInstance", _feedbackInstance);
    fields.Method("Explode", &MachineExplosion::Explode);
}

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

void MachineTargetLooker::TargetPlayer() {
    _target = CurrentMission::Player();
}

void MachineTargetLooker::OnUpdate() {
    if (_target) _machineGun->LookAt(*_target);
}

}  // namespace karvex::world
