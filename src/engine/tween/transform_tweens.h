#pragma once

#include <functional>

#include "engine/math/vector.h"
#include "engine/tween/tween.h"

namespace karvex {

class Transform;

/// Tweens of a transform, which is their owner. Each starts from the value it finds when it begins.
namespace tween {

Tween Move(Transform& transform, Vector3 position, float seconds);
Tween LocalMove(Transform& transform, Vector3 localPosition, float seconds);
Tween Scale(Transform& transform, Vector3 localScale, float seconds);
/// Turns the short way round.
Tween LocalRotate(Transform& transform, Vector3 localEulerAngles, float seconds);
/// Turns by these angles, which may exceed a full turn.
Tween LocalRotateBy(Transform& transform, Vector3 degrees, float seconds);

using OffsetSetter = std::function<void(Vector3 offset)>;

/// Springs out to `punch` and swings back to zero, `vibrato` swings a second. With an `elasticity` of 1 it swings as
/// far to the other side, with 0 not at all.
Tween Punch(const Tracked* owner, Vector3 punch, float seconds, int vibrato, float elasticity, OffsetSetter apply,
            Tween::Callback begin = {});
Tween PunchPosition(Transform& transform, Vector3 punch, float seconds, int vibrato = 10, float elasticity = 1);
Tween PunchScale(Transform& transform, Vector3 punch, float seconds, int vibrato = 10, float elasticity = 1);

/// Jumps about at random within `strength` on each axis, `vibrato` times a second, fading out to zero.
Tween Shake(const Tracked* owner, Vector3 strength, float seconds, int vibrato, OffsetSetter apply,
            Tween::Callback begin = {});
Tween ShakePosition(Transform& transform, Vector3 strength, float seconds, int vibrato = 10);

}  // namespace tween
}  // namespace karvex
