#pragma once

#include "engine/tween/placement.h"
#include "engine/tween/tweener.h"

namespace karvex {

/// Moves its object: in its parent's space, by its `IPlacement` if it has one, or in the world.
class TweenPosition : public ValueTweener<Vector3> {
public:
    void Describe(Fields& fields) override;
    Vector3 Value() const override;
    void SetValue(const Vector3& position) override;

    void SetWorldSpace(bool worldSpace) { _worldSpace = worldSpace; }

private:
    bool _worldSpace = false;
};

/// Changes its object's local scale.
class TweenScale : public ValueTweener<Vector3> {
public:
    TweenScale() : ValueTweener(Vector3::One) {}

    Vector3 Value() const override;
    void SetValue(const Vector3& scale) override;
};

/// Turns its object through local Euler angles, which may exceed a full turn.
class TweenRotation : public ValueTweener<Vector3> {
public:
    Vector3 Value() const override;
    void SetValue(const Vector3& degrees) override;
};

}  // namespace karvex
