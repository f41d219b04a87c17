#pragma once

#include <string>
#include <vector>

#include "base/enum.h"
#include "base/function_ref.h"
#include "engine/content/asset.h"
#include "engine/math/vector.h"

namespace karvex {

/// What a clip does at its end. `Once` stops there; `Hold` keeps playing its last moment.
KARVEX_ENUM(ClipWrap, Once, Loop, PingPong, Hold);

/// The keys of one property of one object.
struct AnimationTrack {
    enum class Target { Position, Rotation, Scale, BlendShape, Active, Field };
    /// `Smooth` eases in and out of each key; `Cubic` follows slopes, which only models have.
    KARVEX_ENUM(Interpolation, Linear, Step, Smooth, Cubic);

    struct Key {
        float time = 0;
        Vector4 value;
        Vector4 inSlope;
        Vector4 outSlope;
    };

    void Describe(Fields& fields);
    void OnRead();
    /// A rotation comes out as a quaternion that may need normalising.
    Vector4 Sample(float time) const;

    /// From the animated object down; empty for that object itself.
    std::string path;
    Target target = Target::Position;
    /// A field's component and name, or a blend shape's name.
    std::string component;
    std::string property;
    /// How many of the four numbers count; 0 for a switch.
    int width = 3;
    Interpolation interpolation = Interpolation::Linear;
    bool holdsEulerAngles = false;
    std::vector<Key> keys;
    /// As content wrote them: [[time, value], ...].
    JsonValue writtenKeys;
};

/// Calls a method by name on the animated object's components when the clip passes that time.
struct AnimationEvent {
    float time = 0;
    std::string method;
    JsonValue argument;

    void Describe(Fields& fields);
};

/// Motion over time, from a content file or a model ("Soldier#Walk").
class AnimationClip : public Asset {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;
    void OnCloned(const Asset& original) override;
    void CheckContent(ContentReport& report) override;

    /// The moment of the clip that shows after playing for `time`.
    float LocalTime(float time, ClipWrap wrapMode) const;
    /// The events passed in playing from one time (excluded unless `includeStart`) to the other, either way.
    void ForEachEvent(float from, float to, bool includeStart, ClipWrap wrapMode,
                      FunctionRef<void(const AnimationEvent&)> visit) const;

    /// In seconds; at least up to the last key and event.
    float length = 0;
    ClipWrap wrap = ClipWrap::Once;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
};

}  // namespace karvex
