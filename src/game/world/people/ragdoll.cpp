#include "game/world/people/ragdoll.h"

#include "base/log.h"
#include "engine/animation/animator.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace karvex::world {
namespace {

constexpr int InertiaSteps = 3;
constexpr Vector3 Lift{0, 5, 0};

}  // namespace

KARVEX_COMPONENT(Ragdoll);

void Ragdoll::Describe(Fields& fields) {
    fields("animator", _rig.animator);
}

// Our figures come without a prepared rig, so each ragdoll gathers its bones as its model is made, and starts asleep.
void Ragdoll::OnCreate() {
    Setup();
    SetTargetTransforms();
    SetEnabled(false);
}

void Ragdoll::Setup() {
    // Gathered anew each time, so that a second set-up does not hold each bone twice.
    _rig.bones.clear();
    const std::vector<Ref<Transform>> parts = GetComponentsInChildren<Transform>(true);
    for (_j = 0; _j < std::ssize(parts); ++_j) {
        const Ref<Transform>& part = parts[_j];
        if (part == &GetTransform()) continue;
        const std::optional<HumanBone> type = TryParseEnum<HumanBone>(part->Name());
        const Ref<Rigidbody> body = part->GetComponent<Rigidbody>();
        const Ref<Collider> collider = part->GetComponent<Collider>();
        if (!type) Log::Error("[RagdollSystem] {} is not named after a humanoid bone", part->Path());
        if (!body) Log::Error("[RagdollSystem] Missing rigid body on {}", part->Path());
        if (!collider) Log::Error("[RagdollSystem] Missing collider on {}", part->Path());
        // A part without a body or a collider could not be switched between the two states, and one that is named
        // after no bone has nothing to follow: both are reported as faults of the figure and left out.
        if (type && body && collider) {
            _rig.bones.push_back({std::string(part->Name()),
                                  *type,
                                  part,
                                  {},
                                  body,
                                  collider,
                                  part->LocalRotation(),
                                  part->LocalPosition(),
                                  part->LocalPosition()});
        }
    }
    SetTargetTransforms();
    Deactivate(true);
}

void Ragdoll::SetTargetAnimator(const Ref<Animator>& animator) {
    _rig.animator = animator;
    SetTargetTransforms();
}

void Ragdoll::Setup(const Ref<Animator>& animator) {
    SetTargetAnimator(animator);
    Setup();
}

void Ragdoll::SetTargetTransforms() {
    if (!_rig.animator || !_rig.animator->IsHuman()) return;
    for (_i = 0; _i < std::ssize(_rig.bones); ++_i) {
        Bone& bone = _rig.bones[_i];
        if (bone.targetTransform) continue;
        // An avatar that lacks this bone leaves it without a target; such a bone neither takes the pose nor the
        // animation's motion below, and only falls with the others.
        bone.targetTransform = _rig.animator->GetBoneTransform(bone.type);
        if (!bone.targetTransform) continue;
        bone.transform->SetPositionAndRotation(bone.targetTransform->Position(), bone.targetTransform->Rotation());
        // A connected anchor that is set stops the joint from placing it by itself.
        _jointTemp = bone.transform->GetComponent<CharacterJoint>();
        if (_jointTemp) {
            _pa = bone.transform->TransformPoint(_jointTemp->Anchor());
            _pc = _jointTemp->ConnectedBody()->GetTransform().InverseTransformPoint(_pa);
            _jointTemp->SetConnectedAnchor(_pc);
        }
    }
}

void Ragdoll::Activate(bool applyInertia, HumanBone shotForceOnBone, Vector3 shotForceToApply) {
    _shotForceOnBone = shotForceOnBone;
    _shotForceToApply = shotForceToApply;
    if (_isActive || _applyingInertia) return;
    if (applyInertia) {
        _inertiaRoutine = StartRoutine(WithInertia());
    } else {
        WithoutInertia();
    }
}

void Ragdoll::WithoutInertia() {
    for (const Bone& bone : _rig.bones) Release(bone);
    _isActive = true;
    SetEnabled(true);
}

Routine Ragdoll::WithInertia() {
    _applyingInertia = true;
    for (_i = 0; _i < std::ssize(_rig.bones); ++_i) {
        Bone& bone = _rig.bones[_i];
        if (bone.targetTransform) bone.previousPosition = bone.targetTransform->Position();
    }
    for (_iRoutine = 0; _iRoutine < InertiaSteps; ++_iRoutine) co_await FixedStep();

    for (_i = 0; _i < std::ssize(_rig.bones); ++_i) {
        const Bone& bone = _rig.bones[_i];
        if (!bone.targetTransform) continue;
        bone.transform->SetPositionAndRotation(bone.targetTransform->Position(), bone.targetTransform->Rotation());
        Release(bone);
        _forceTemp =
            (bone.targetTransform->Position() - bone.previousPosition) * inertiaMultiplier * bone.rigidbody->Mass() +
            Lift;
        if (bone.type == _shotForceOnBone) _forceTemp += _shotForceToApply;
        bone.rigidbody->AddForce(_forceTemp, ForceMode::Impulse);
    }
    co_await FixedStep();

    SetEnabled(true);
    if (_rig.animator) _rig.animator->SetEnabled(false);
    _applyingInertia = false;
    _isActive = true;
}

void Ragdoll::Release(const Bone& bone) {
    bone.collider->SetEnabled(true);
    bone.rigidbody->WakeUp();
    bone.rigidbody->SetUseGravity(true);
    bone.rigidbody->SetVelocity(Vector3::Zero);
}

void Ragdoll::Deactivate(bool enableAnimator) {
    SetEnabled(false);
    _inertiaRoutine.Stop();
    _applyingInertia = false;
    for (const Bone& bone : _rig.bones) {
        bone.collider->SetEnabled(false);
        bone.transform->SetLocalPosition(bone.initialPosition);
        bone.transform->SetLocalRotation(bone.initialRotation);
        bone.rigidbody->SetUseGravity(false);
        bone.rigidbody->Sleep();
    }
    if (enableAnimator && _rig.animator) {
        _rig.animator->SetEnabled(true);
        // Our animators run on screen or off, so there is no culling to lift for this update.
        _rig.animator->Advance(0);
    }
    _isActive = false;
}

void Ragdoll::OnLateUpdate() {
    for (const Bone& bone : _rig.bones) {
        if (bone.targetTransform)
            bone.targetTransform->SetPositionAndRotation(bone.transform->Position(), bone.transform->Rotation());
    }
}

}  // namespace karvex::world
