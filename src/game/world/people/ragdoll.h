#pragma once

#include <string>
#include <vector>

#include "engine/animation/human_bone.h"
#include "engine/scene/scene_object.h"

namespace karvex {
class Animator;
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
    bool IsActive() const { return isActive; }

    /// Makes it stand for the bones of that animator's skeleton. Our people's ragdolls come set up with their models,
    /// so nothing of ours calls it yet.
    void SetTargetAnimator(const Ref<Animator>& animator);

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

    /// Gathers the bones. Our figures are not prepared by an authoring tool, so this runs once, as the figure is
    /// made, on the animator set on the figure; there is no second entry that takes another animator first.
    void Setup();
    /// Private, as nothing outside calls it: the figure resolves its own targets as it is made, and a new animator
    /// goes through `SetTargetAnimator`.
    void SetTargetTransforms();
    void WithoutInertia();
    Routine WithInertia();
    static void Release(const Bone& bone);

    /// From an animated displacement to the impulse that carries it on.
    static constexpr float inertiaMultiplier = 15;

    // The loop counters, impulse, anchors, joint and culling mode that a step works with are its locals.
    bool isActive = false;
    Rig rig;
    bool applyingInertia = false;
    RoutineHandle inertiaRoutine;
    HumanBone _shotForceOnBone = HumanBone::Hips;
    Vector3 _shotForceToApply;
};

}  // namespace karvex::world
