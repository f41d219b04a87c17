#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace karvex::core {

/// Copies chosen axes of another object's world position and rotation, after each frame's updates.
class FollowTransform : public Component {
public:
    struct Vector3Mask {
        void Describe(Fields& fields);

        bool HasAny() const { return x || y || z; }
        /// The masked axes of `source`, and the others of `own`.
        Vector3 Apply(Vector3 own, Vector3 source) const;

        bool x = false;
        bool y = false;
        bool z = false;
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

/// Attaches its object to a target at a fixed offset, if the animated reload is switched on remotely.
class ConstraintTo : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;

    Ref<Transform> _target;
    Vector3 _deltaPosition;
    Vector3 _deltaRotation;
};

}  // namespace karvex::core
