#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace karvex::core {

/// Copies chosen axes of another object's world position and rotation, after each frame's updates.
class FollowTransform : public Component {
public:
    struct Vector3Mask {
        void Describe(Fields& fields);

        bool HasAny() const { return X || Y || Z; }

        bool X = false;
        bool Y = false;
        bool Z = false;
    };

    void Describe(Fields& fields) override;

    const Ref<Transform>& Source() const { return _source; }
    void SetSource(const Ref<Transform>& source) { _source = source; }

private:
    void OnLateUpdate() override;

    Ref<Transform> _source;
    Vector3Mask _positionMask;
    Vector3Mask _rotationMask;
};

/// Attaches its object to a target at a fixed offset, if the animated reload is switched on remotely. It binds the
/// hands to the rig of that reload; no weapon of ours has an arms rig (its reload is procedural), so no content places
/// it yet.
class ConstraintTo : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;

    Ref<Transform> _target;
    /// The local position under the target.
    Vector3 _deltaPosition;
    /// The local Euler angles under the target, in degrees.
    Vector3 _deltaRotation;
};

}  // namespace karvex::core
