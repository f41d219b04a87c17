#include "game/world/props/volume.h"

#include "engine/math/random.h"
#include "engine/scene/transform.h"

namespace karvex::world {

KARVEX_COMPONENT(Volume);

void Volume::Describe(Fields& fields) {
    fields("_bounds", _bounds);
    // The colour a scene editor draws the box in has no use in the running game, and scenes give none.
}

bool Volume::Contains(Vector3 point) const {
    return _bounds.Contains(GetTransform().InverseTransformPoint(point));
}

// The centre and the random point are read in the volume's own space, as `Contains` is, so that the three agree
// wherever the volume stands, turns or grows.
Vector3 Volume::Center() const {
    return GetTransform().TransformPoint(_bounds.center);
}

Vector3 Volume::RandomPoint() const {
    return GetTransform().TransformPoint(Vector3::Lerp(_bounds.Min(), _bounds.Max(), Random::Value()));
}

}  // namespace karvex::world
