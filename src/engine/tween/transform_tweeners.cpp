/*
 * Connects value tweeners to one vector of their object's transform each: Value reads it and
 * SetValue writes it. Position alone has a choice of targets, made anew at each call.
 */
#include "engine/tween/transform_tweeners.h"

namespace karvex {

KARVEX_COMPONENT(TweenPosition);
KARVEX_COMPONENT(TweenScale);
KARVEX_COMPONENT(TweenRotation);

void TweenPosition::Describe(Fields& fields) {
    ValueTweener::Describe(fields);
    fields("worldSpace", _worldSpace);
}

// The order of choices must be the same as in SetValue: world space first, then the placement,
// then the local position. Otherwise a value read from one would be written to another.
Vector3 TweenPosition::Value() const {
    if (_worldSpace) return GetTransform().Position();
    const Ref<IPlacement> placement = GetComponent<IPlacement>();
    return placement ? placement->Placement() : GetTransform().LocalPosition();
}

void TweenPosition::SetValue(const Vector3& position) {
    if (_worldSpace) {
        GetTransform().SetPosition(position);
    } else if (const Ref<IPlacement> placement = GetComponent<IPlacement>()) {
        placement->SetPlacement(position);
    } else {
        GetTransform().SetLocalPosition(position);
    }
}

Vector3 TweenScale::Value() const {
    return GetTransform().LocalScale();
}
void TweenScale::SetValue(const Vector3& scale) {
    GetTransform().SetLocalScale(scale);
}

Vector3 TweenRotation::Value() const {
    return GetTransform().LocalEulerAngles();
}
void TweenRotation::SetValue(const Vector3& degrees) {
    GetTransform().SetLocalEulerAngles(degrees);
}

}  // namespace karvex
