#pragma once

#include <vector>

#include "base/enum.h"
#include "base/field_type.h"

namespace karvex {

/// What a curve or clip does outside its own span of time.
KARVEX_ENUM(WrapMode, Clamp, Loop, PingPong);

/// Brings `time` into start..end.
float WrapTime(float time, float start, float end, WrapMode mode);

/// A point of a curve with its slopes. An infinite slope holds the value until the next key.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    bool operator==(const Keyframe&) const = default;
};

/// A value over time: cubic pieces between keys.
struct Curve {
    /// In order of time.
    std::vector<Keyframe> keys;
    WrapMode preWrap = WrapMode::Clamp;
    WrapMode postWrap = WrapMode::Clamp;

    static Curve Constant(float value);
    static Curve Linear(float startTime, float startValue, float endTime, float endValue);
    static Curve EaseInOut(float startTime, float startValue, float endTime, float endValue);

    /// 0 for a curve without keys.
    float Evaluate(float time) const;
    /// The time of the last key.
    float Duration() const;
    /// Keeps the order, and replaces a key at the same time.
    void AddKey(Keyframe key);
    /// Sets all slopes so that straight lines join the keys.
    void MakeLinear();

    bool operator==(const Curve&) const = default;
};

/// In content: a constant, or keys [[time, value], ...] joined by straight lines unless they go on with their in and
/// out slopes, or {"keys": [...], "preWrap": "Loop", "postWrap": "Loop"}.
KARVEX_FIELD_TYPE(Curve);

}  // namespace karvex
