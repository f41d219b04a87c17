#pragma once

#include "engine/math/vector.h"

namespace karvex {

/// A component that places its own object, such as a widget's rectangle. Whatever animates the object's position
/// goes through it, or the next layout would undo the move.
class IPlacement {
public:
    virtual ~IPlacement() = default;

    virtual Vector3 Placement() const = 0;
    virtual void SetPlacement(const Vector3& position) = 0;
};

}  // namespace karvex
