/*
 * Moves, turns or scales an object a little every frame, with four components that do not depend
 * on each other. RumbleAnimator and SimpleRotator remember the local pose found at their start,
 * while Spinner and ForceScale keep no memory of it.
 */
#include "game/graphics/effects/transform_animators.h"

#include <utility>

#include "engine/math/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace karvex::graphics {

KARVEX_COMPONENT(RumbleAnimator);
KARVEX_COMPONENT(SimpleRotator);
KARVEX_COMPONENT(Spinner);
KARVEX_COMPONENT(ForceScale);

void RumbleAnimator::Describe(Fields& fields) {
    fields("_amplitudeVector", _amplitudeVector);
    fields("_amplitude", _amplitude);
}

void RumbleAnimator::OnStart() {
    _startPosition = GetTransform().LocalPosition();
}

void RumbleAnimator::OnUpdate() {
    const Vector3 shake{Random::Range(-1.0F, 1.0F), Random::Range(-1.0F, 1.0F), Random::Range(-1.0F, 1.0F)};
    // Offsets from the starting position, not the current one, so the shake cannot drift. A vector
    // of (1, 0, 2) with amplitude 0.5 moves x by up to 0.5, z by up to 1 and y not at all.
    GetTransform().SetLocalPosition(_startPosition + Vector3::Scale(_amplitudeVector, shake) * _amplitude);
}

void SimpleRotator::Describe(Fields& fields) {
    fields("_axis", _axis);
    fields("_rotationSpeed", _rotationSpeed);
    fields("_forceWidgetUpdate", _forceWidgetUpdate);
    fields.Method("Stop", &SimpleRotator::Stop);
}

void SimpleRotator::Stop() {
    // The exchange makes a second stop, or one before the start, do nothing, as no saved rotation
    // is then waiting to be restored.
    if (std::exchange(_running, false)) GetTransform().SetLocalRotation(_orignalRotation);
}

void SimpleRotator::OnStart() {
    if (!std::exchange(_running, true)) _orignalRotation = GetTransform().LocalRotation();
}

void SimpleRotator::OnUpdate() {
    // The speed is per second: 90 over a frame of 0.02 seconds turns it by 1.8.
    if (_running) GetTransform().Rotate(_axis, _rotationSpeed * Time::DeltaTime());
}

void Spinner::Describe(Fields& fields) {
    fields("EulersPerSecond", EulersPerSecond);
}

void Spinner::OnUpdate() {
    GetTransform().Rotate(EulersPerSecond * Time::DeltaTime());
}

void ForceScale::Describe(Fields& fields) {
    fields("_scale", _scale);
}

void ForceScale::OnLateUpdate() {
    GetTransform().SetLocalScale(_scale);
}

}  // namespace karvex::graphics
