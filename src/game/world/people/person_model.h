#pragma once

#include <vector>

#include "engine/animation/human_bone.h"
#include "engine/scene/scene_object.h"

namespace karvex::world {

class Ragdoll;

/// The root of a person's figure: the bones that carry things, the colliders that shots aim at, hair and ragdoll.
class PersonModel : public Component {
public:
    void Describe(Fields& fields) override;

    const Ref<Transform>& Head() const { return _head; }
    const Ref<Transform>& Body() const { return _body; }
    const Ref<Transform>& LeftHand() const { return _leftHand; }
    void SetLeftHand(const Ref<Transform>& leftHand) { _leftHand = leftHand; }
    const Ref<Transform>& RightHand() const { return _rightHand; }
    void SetRightHand(const Ref<Transform>& rightHand) { _rightHand = rightHand; }
    /// Used by the figure builder, which moves both hands to the bones of the figure it built.
    void SetHandAttachments(const Ref<Transform>& leftHand, const Ref<Transform>& rightHand);
    const Ref<Collider>& HeadHitCollider() const { return _headHitCollider; }
    const Ref<Collider>& BodyHitCollider() const { return _bodyHitCollider; }
    const std::vector<Ref<SceneObject>>& Hair() const { return _hair; }
    void SetShowHair(bool show);
    bool HasRagdoll() const { return static_cast<bool>(_ragdoll); }

    /// Lets the ragdoll fall against `force`, unless the kill cam shows the death. The ragdoll falls the same way
    /// whether the head or the body was hit.
    void OnKilled(bool isHeadShoot, Vector3 force, bool isKillCam);
    /// Also called by the death clips as they end.
    void FallEnded() { SendMessageUpwards("OnFallEnded"); }

private:
    void OnStart() override;
    Routine ActivateRagdoll();

    Ref<Transform> _head;
    Ref<Transform> _body;
    Ref<Transform> _leftHand;
    Ref<Transform> _rightHand;
    Ref<Collider> _headHitCollider;
    Ref<Collider> _bodyHitCollider;
    std::vector<Ref<SceneObject>> _hair;
    Ref<Ragdoll> _ragdoll;

    /// Drawn from the styles at start, when the hair is shown and the model has any; none before that, or for a bald
    /// model.
    Ref<SceneObject> _hairInstance;
    bool _showHair = true;
    // The last three are set by code only; being private they carry the leading underscore of every private field.
    /// The bone that the shot pushes when the ragdoll falls.
    HumanBone _hitTarget = HumanBone::Chest;
    Vector3 _hitForce;
    /// The kill cam shows the death, so no ragdoll falls.
    bool _activateKillCam = false;
};

}  // namespace karvex::world
