#pragma once

#include <string>
#include <vector>

#include "engine/animation/human_bone.h"
#include "engine/scene/scene_object.h"

namespace karvex {
class Animator;
class CharacterJoint;
class Rigidbody;
}  // namespace karvex

namespace karvex::world {

/// Lets a figure fall. Its children are bodies named after humanoid bones; while it is active the skeleton copies them.
class Ragdoll : public Component {
public:
    void Describe(Fields& fields) override;

    /// With inertia it first watches the animation for three fixed steps, and then carries that motion on.
    void Activate(bool applyInertia, HumanBone shotForceOnBone, Vector3 shotForceToApply);
    void Deactivate(bool enableAnimator);
    bool IsActive() const { return _isActive; }

    // Preparing the rig. Our people's ragdolls gather their bones as their models are made, so nothing of ours calls
    // these from outside yet.
    /// Makes it stand for the bones of that animator's skeleton.
    void SetTargetAnimator(const Ref<Animator>& animator);
    /// Also gathers the bones anew.
    void Setup(const Ref<Animator>& animator);
    /// Gathers the bones: each part below it, named after a humanoid bone, with a body and a collider.
    void Setup();
    /// Each bone without one finds the bone of the animated skeleton it stands for, and takes its pose.
    void SetTargetTransforms();
    void WithoutInertia();
    /// With inertia it first watches the animation for three fixed steps, and then carries that motion on.
    Routine WithInertia();

private:
    struct Bone {
        std::string name;
        HumanBone type;
        Ref<Transform> transform;
        /// The bone of the animated skeleton that it stands for.
        Ref<Transform> targetTransform;
        Ref<Rigidbody> rigidbody;
        Ref<Collider> collider;
        Quaternion initialRotation;
        Vector3 initialPosition;
        Vector3 previousPosition;
    };

    struct Rig {
        Ref<Animator> animator;
        std::vector<Bone> bones;
    };

    void OnCreate() override;
    void OnLateUpdate() override;

    static void Release(const Bone& bone);

    /// From an animated displacement to the impulse that carries it on.
    static constexpr float inertiaMultiplier = 15;

    bool _isActive = false;
    Rig _rig;
    bool _applyingInertia = false;
    // Loop counters: `_i` walks the bones, `_j` the parts of the figure, `_iRoutine` the steps of the inertia.
    int _i = 0;
    int _j = 0;
    int _iRoutine = 0;
    Vector3 _shotForceToApply;
    /// The impulse being built for one bone.
    Vector3 _forceTemp;
    // A joint's anchor in the world, and the same point in its connected body's space.
    Vector3 _pa;
    Vector3 _pc;
    RoutineHandle _inertiaRoutine;
    // Our animators run on screen or off: there is no culling mode to keep while one is refreshed.
    Ref<CharacterJoint> _jointTemp;
    HumanBone _shotForceOnBone = HumanBone::Hips;
};

}  // namespace karvex::world
