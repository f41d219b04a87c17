#include "game/level/scene/object_animation.h"

#include "engine/scene/time.h"

namespace karvex::level {

KARVEX_COMPONENT(ObjectAnimation);

void ObjectAnimation::AnimStep::Describe(Fields& fields) {
    fields("startTime", startTime);
    fields("duration", duration);
    fields("startAngle", startAngle);
    fields("endAngle", endAngle);
    fields("startPosition", startPosition);
    fields("endPosition", endPosition);
}

void ObjectAnimation::Describe(Fields& fields) {
    fields("_animationSteps", _animationSteps);
    fields.Method("StartAnimation", &ObjectAnimation::StartAnimation);
}

void ObjectAnimation::StartAnimation(int step) {
    // A scene that names a step beyond its list is ignored rather than read out of bounds.
    if (step < 0 || step >= std::ssize(_animationSteps)) return;
    _step = step;
    _animationPlaying = true;
}

void ObjectAnimation::OnUpdate() {
    if (!_animationPlaying || _animationFinished) return;
    _timer += Time::DeltaTime();

    if (_timer > _animationSteps[_step].startTime + _animationSteps[_step].duration) {
        _animationFinished = _step + 1 == std::ssize(_animationSteps);
        if (_animationFinished) {
            _animationPlaying = false;
            return;
        }
        ++_step;
    }

    const AnimStep& step = _animationSteps[_step];
    if (_timer <= step.startTime) return;
    // A step of no length jumps to its end pose rather than divide by nothing.
    const float share = step.duration > 0 ? (_timer - step.startTime) / step.duration : 1;
    GetTransform().SetPositionAndRotation(Vector3::Lerp(step.startPosition, step.endPosition, share),
                                          Quaternion::Lerp(step.startAngle, step.endAngle, share));
}

}  // namespace karvex::level
