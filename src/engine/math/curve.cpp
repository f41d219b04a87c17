#include "engine/math/curve.h"

#include "engine/math/scalar.h"

#include <algorithm>
#include <cmath>

namespace karvex {
namespace {

float Interpolate(const Keyframe& from, const Keyframe& to, float time) {
    if (std::isinf(from.outTangent) || std::isinf(to.inTangent)) {
        return from.value;
    }
    const float span = to.time - from.time;
    const float t = (time - from.time) / span;
    const float rest = 1 - t;
    return from.value + (to.value - from.value) * t * t * (3 - 2 * t) +
           span * t * rest * (from.outTangent * rest - to.inTangent * t);
}

}  // namespace

float WrapTime(float time, float start, float end, WrapMode mode) {
    if (mode == WrapMode::Clamp || (time >= start && time <= end)) {
        return Clamp(time, start, end);
    }
    return start + (mode == WrapMode::Loop ? Repeat(time - start, end - start) : PingPong(time - start, end - start));
}

Curve Curve::Constant(float value) {
    return {.keys = {{0, value}}};
}

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
    Curve curve = EaseInOut(startTime, startValue, endTime, endValue);
    curve.MakeLinear();
    return curve;
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
    return {.keys = {{startTime, startValue}, {endTime, endValue}}};
}

float Curve::Evaluate(float time) const {
    if (keys.empty()) {
        return 0;
    }
    time = WrapTime(time, keys.front().time, keys.back().time, time < keys.front().time ? preWrap : postWrap);
    const auto next = std::ranges::upper_bound(keys, time, {}, &Keyframe::time);
    if (next == keys.end()) {
        return keys.back().value;
    }
    return next == keys.begin() ? next->value : Interpolate(*(next - 1), *next, time);
}

float Curve::Duration() const {
    return keys.empty() ? 0 : keys.back().time;
}

void Curve::AddKey(Keyframe key) {
    const auto place = std::ranges::lower_bound(keys, key.time, {}, &Keyframe::time);
    if (place != keys.end() && place->time == key.time) {
        *place = key;
    } else {
        keys.insert(place, key);
    }
}

void Curve::MakeLinear() {
    for (std::size_t index = 1; index < keys.size(); ++index) {
        Keyframe& from = keys[index - 1];
        Keyframe& to = keys[index];
        from.outTangent = to.inTangent = to.time > from.time ? (to.value - from.value) / (to.time - from.time) : 0;
    }
}

}  // namespace karvex
