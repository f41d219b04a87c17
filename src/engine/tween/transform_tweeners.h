#pragma once

#include "engine/tween/tweener.h"

namespace karvex {

/// A component that places its own object, such as a widget's rectangle. Whatever animates the object's position
/// goes through it, or the next layout would undo the move.
class IPlacement {
public:
    virtual ~IPlacement() = default;

    virtual Vector3 Placement() const = 0;
    virtual void SetPlacement(const Vector3& position) = 0;
};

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
