/*
 * Builds ready-made tweens on Progress and To. Moves and turns read their starting value in the
 * begin callback, so a delayed tween starts from where the transform then is. Punches and shakes
 * prepare a list of offsets that begins and ends at zero; Visit walks through it, and OffsetOf
 * adds each offset to the transform.
 */
#include "engine/tween/transform_tweens.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/math/scalar.h"
#include "engine/scene/transform.h"

namespace karvex::tween {
namespace {

// At least 2, so that one offset lies between the zeros at both ends; 0.5 seconds at 10 a second
// give 5. The cap comes before the cast, as a float beyond the range of int has no defined
// conversion.
int SwingCount(float seconds, int vibrato) {
    return std::max(2, static_cast<int>(std::min(seconds * static_cast<float>(vibrato), 1000.0F)));
}

/// Visits the offsets at even intervals, slowing down into each.
Tween Visit(const Tracked* owner, std::vector<Vector3> offsets, float seconds, OffsetSetter apply,
            Tween::Callback begin) {
    const auto show = [offsets = std::move(offsets), apply = std::move(apply)](float progress) {
        // With 6 offsets, a progress of 0.5 is place 2.5: half of leg 2 has passed, which OutQuad
        // shows as 0.75 of the way.
        const float place = Clamp01(progress) * static_cast<float>(offsets.size() - 1);
        // At progress 1 the place is the last offset, where no leg begins; the cap keeps to the
        // final leg, shown in full.
        const std::size_t leg = std::min(static_cast<std::size_t>(place), offsets.size() - 2);
        apply(Blend(offsets[leg], offsets[leg + 1], Eased(Ease::OutQuad, place - static_cast<float>(leg))));
    };
    return Progress(owner, seconds, show, std::move(begin)).SetEase(Ease::Linear);
}

/// Adds an offset to one vector of a transform. Only the change is applied, so offsets that overlap in time add up
/// and still leave the vector where it was.
template <class Getter, class Setter>
OffsetSetter OffsetOf(Transform& transform, Getter get, Setter set) {
    // `applied` remembers what this tween has added so far: offsets 3, 5, 0 change the vector by
    // 3, 2, -5.
    return [&transform, get, set, applied = Vector3()](Vector3 offset) mutable {
        (transform.*set)((transform.*get)() + offset - std::exchange(applied, offset));
    };
}

template <class Getter, class Setter>
Tween VectorTo(Transform& transform, Getter get, Setter set, Vector3 to, float seconds) {
    return To(&transform, std::bind_front(get, &transform), std::bind_front(set, &transform), to, seconds);
}

template <class Turn>
Tween RotateFromCurrent(Transform& transform, float seconds, Turn turn) {
    // Shared by both callbacks: the second writes it as the tween begins, the first reads it at
    // each step.
    const auto from = std::make_shared<Quaternion>();
    return Progress(
        &transform, seconds, [&transform, from, turn](float t) { transform.SetLocalRotation(turn(*from, t)); },
        [&transform, from] { *from = transform.LocalRotation(); });
}

}  // namespace

Tween Move(Transform& transform, Vector3 position, float seconds) {
    return VectorTo(transform, &Transform::Position, &Transform::SetPosition, position, seconds);
}

Tween LocalMove(Transform& transform, Vector3 localPosition, float seconds) {
    return VectorTo(transform, &Transform::LocalPosition, &Transform::SetLocalPosition, localPosition, seconds);
}

Tween Scale(Transform& transform, Vector3 localScale, float seconds) {
    return VectorTo(transform, &Transform::LocalScale, &Transform::SetLocalScale, localScale, seconds);
}

Tween LocalRotate(Transform& transform, Vector3 localEulerAngles, float seconds) {
    return RotateFromCurrent(transform, seconds, [to = Quaternion::Euler(localEulerAngles)](Quaternion from, float t) {
        return Quaternion::SlerpUnclamped(from, to, t);
    });
}

Tween LocalRotateBy(Transform& transform, Vector3 degrees, float seconds) {
    // Scaling the angles instead of blending two rotations keeps full turns: 720 degrees at a `t`
    // of 0.25 are 180.
    return RotateFromCurrent(transform, seconds,
                             [degrees](Quaternion from, float t) { return from * Quaternion::Euler(degrees * t); });
}

Tween Punch(const Tracked* owner, Vector3 punch, float seconds, int vibrato, float elasticity, OffsetSetter apply,
            Tween::Callback begin) {
    const int swings = SwingCount(seconds, vibrato);
    std::vector<Vector3> offsets(swings + 1);
    for (int swing = 0; swing < swings - 1; ++swing) {
        // 5 swings with an elasticity of 0.5 give the factors 0, 1, -0.4, 0.6, -0.2, 0; the loop
        // leaves the first and last at zero.
        const float remaining = 1 - static_cast<float>(swing) / static_cast<float>(swings);
        offsets[swing + 1] = punch * remaining * (swing % 2 == 0 ? 1 : -Clamp01(elasticity));
    }
    return Visit(owner, std::move(offsets), seconds, std::move(apply), std::move(begin));
}

Tween PunchPosition(Transform& transform, Vector3 punch, float seconds, int vibrato, float elasticity) {
    return Punch(&transform, punch, seconds, vibrato, elasticity,
                 OffsetOf(transform, &Transform::LocalPosition, &Transform::SetLocalPosition));
}

Tween PunchScale(Transform& transform, Vector3 punch, float seconds, int vibrato, float elasticity) {
    return Punch(&transform, punch, seconds, vibrato, elasticity,
                 OffsetOf(transform, &Transform::LocalScale, &Transform::SetLocalScale));
}

Tween Shake(const Tracked* owner, Vector3 strength, float seconds, int vibrato, OffsetSetter apply,
            Tween::Callback begin) {
    const int jumps = SwingCount(seconds, vibrato);
    std::vector<Vector3> offsets(jumps + 1);
    // The first jump is compared with the zero at index 0 and so keeps its random direction. The
    // last entry is left at zero, which brings the value back.
    for (int jump = 0; jump < jumps - 1; ++jump) {
        const float remaining = 1 - static_cast<float>(jump) / static_cast<float>(jumps);
        Vector3 offset = Vector3::Scale(Random::OnUnitSphere(), strength) * remaining;
        if (Vector3::Dot(offset, offsets[jump]) > 0) offset = -offset;  // always cross the middle
        offsets[jump + 1] = offset;
    }
    return Visit(owner, std::move(offsets), seconds, std::move(apply), std::move(begin));
}

Tween ShakePosition(Transform& transform, Vector3 strength, float seconds, int vibrato) {
    return Shake(&transform, strength, seconds, vibrato,
                 OffsetOf(transform, &Transform::LocalPosition, &Transform::SetLocalPosition));
}

}  // namespace karvex::tween
