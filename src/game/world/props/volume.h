#pragma once

#include "engine/math/geometry.h"
#include "engine/scene/component.h"

namespace karvex::world {

/// Marks a box in a scene. The box is in the object's space; all questions and answers are in the world's.
class Volume : public Component {
public:
    void Describe(Fields& fields) override;

    bool Contains(Vector3 point) const;
    Vector3 Center() const;
    /// On the diagonal from its least corner to its greatest.
    Vector3 RandomPoint() const;

private:
    Bounds _bounds;
};

}  // namespace karvex::world
