/*
 * Lets an animation clip move an object, its body kinematic from enabling until disabling.
 * Enabling starts the player and records the position from which motion is measured. With the
 * rotation overridden, late updates during play turn the object towards its horizontal motion
 * since the position last recorded.
 */
#include "game/world/movement/person_animation.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/time.h"

namespace karvex::world {

KARVEX_COMPONENT(PersonAnimation);

void PersonAnimation::Describe(Fields& fields) {
    Movement::Describe(fields);
    fields("_animationName", _animationName);
    fields("_playbackSpeed", _playbackSpeed);
    fields("_wrapMode", _wrapMode);
    fields("_overrideRotation", _overrideRotation);
    fields("_rotationSpeed", _rotationSpeed);
}

void PersonAnimation::OnCreate() {
    Movement::OnCreate();
    _player = GetComponent<ClipPlayer>();
}

void PersonAnimation::Enable() {
    Movement::Enable();
    Body().SetKinematic(true);
    _player->Play();
    _lastPosition = GetTransform().Position();

    ClipState* state = _animationName.empty() ? nullptr : _player->State(_animationName);
    if (!state) return;
    state->wrap = _wrapMode;
    if (_playbackSpeed == 1) return;
    state->speed = _playbackSpeed;
    // Played backwards, the clip has to begin at its end; at speed 0 it keeps the time it has.
    if (_playbackSpeed > 0) state->SetNormalizedTime(0);
    if (_playbackSpeed < 0) state->SetNormalizedTime(1);
}

void PersonAnimation::Disable() {
    _player->Stop();
    Body().SetKinematic(false);
}

void PersonAnimation::OnLateUpdate() {
    if (!_overrideRotation || !_player->IsPlaying()) return;
    Transform& transform = GetTransform();
    const Vector3 motion = (transform.Position() - _lastPosition).WithY(0);
    if (!Vector3::Approximately(motion, Vector3::Zero)) {
        // At rotation speed 5, a frame of 0.02 seconds turns it a tenth of the remaining way.
        transform.SetRotation(Quaternion::Lerp(transform.Rotation(), Quaternion::LookRotation(motion),
                                               _rotationSpeed * Time::DeltaTime()));
    }
    _lastPosition = transform.Position();
}

}  // namespace karvex::world
