/*
 * Turns written or imported keys into tracks that can be sampled at a moment, and finds the events
 * passed between two moments. Written tracks get their target, width and sorted keys in OnRead,
 * while ImportClips fills these in directly from a model's data. OnLoaded then drops empty tracks,
 * sorts the events and settles the length. Sample and ForEachEvent rely on that: the one needs at
 * least one key, the other divides by the length.
 */
#include "engine/animation/animation_clip.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "engine/content/content_check.h"
#include "engine/content/loader.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/scalar.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/scene/scene_object.h"

namespace karvex {
namespace {

using Target = AnimationTrack::Target;
using Interpolation = AnimationTrack::Interpolation;

// Keeps a clip's length above zero, since the laps of a repeating clip are found by dividing by
// it.
constexpr float MinLength = 0.001F;
/// However long a frame is, a looping clip's events repeat at most this often in it.
constexpr float MaxLapsPerFrame = 8;

// A named component decides first, so a component's own "position" is a Field and not the object's
// position. An unknown property without a component also ends as Field, which CheckContent
// reports.
Target TargetOf(const AnimationTrack& track) {
    if (track.component == "BlendShapes") return Target::BlendShape;
    if (!track.component.empty()) return Target::Field;
    if (track.property == "position") return Target::Position;
    if (track.property == "rotation") return Target::Rotation;
    if (track.property == "scale") return Target::Scale;
    return track.property == "active" ? Target::Active : Target::Field;
}

/// Answers the value's width.
int ReadKeyValue(const JsonValue& json, Vector4& value) {
    if (json.IsBool()) {
        value.x = json.AsBool() ? 1 : 0;
        return 0;
    }
    if (const std::optional<Color> color = Color::Parse(json.AsString())) {
        value = {color->r, color->g, color->b, color->a};
        return 4;
    }
    if (!json.IsArray()) {
        // A single number fills all four parts, though the width says that one counts.
        value = Vector4::One * json.AsFloat();
        return 1;
    }
    const int width = std::min(4, static_cast<int>(json.Size()));
    for (int index = 0; index < width; ++index) value[index] = json.At(index).AsFloat();
    return width;
}

Vector4 Interpolate(const AnimationTrack& track, const AnimationTrack::Key& from, const AnimationTrack::Key& to,
                    float time) {
    // Sample picks the first key later than the time as `to`, so the span is above zero even where
    // keys share a time.
    const float span = to.time - from.time;
    const float t = (time - from.time) / span;
    // Starts and ends with no slope: a quarter of the way, t = 0.25 gives about 0.156.
    const float eased = t * t * (3 - 2 * t);
    if (track.interpolation == Interpolation::Step) return from.value;
    if (track.interpolation == Interpolation::Cubic) {
        // A Hermite curve. Slopes are per second, hence the factor span, and their term vanishes
        // at both keys, so the curve passes through the key values.
        return from.value + (to.value - from.value) * eased +
               (from.outSlope * (1 - t) - to.inSlope * t) * (t * (1 - t) * span);
    }
    return from.value + (to.value - from.value) * (track.interpolation == Interpolation::Smooth ? eased : t);
}

/// Takes `width` numbers of each of the model's values, starting at `offset`.
AnimationTrack ImportTrack(const ModelTrack& source, Target target, int offset, int width) {
    const bool isCubic = source.interpolation == ModelTrack::Interpolation::Cubic;
    const auto valueAt = [&](std::size_t index) {
        Vector4 value;
        // Values lie in one flat list. For weights of 5 shapes, key 2 of shape 1 is at 2 * 5 + 1 =
        // 11. A list that is too short makes at() throw.
        for (int part = 0; part < width; ++part) value[part] = source.values.at(index * source.width + offset + part);
        return value;
    };

    AnimationTrack track;
    track.path = source.path;
    track.target = target;
    track.width = width;
    if (isCubic) track.interpolation = Interpolation::Cubic;
    if (source.interpolation == ModelTrack::Interpolation::Step) track.interpolation = Interpolation::Step;
    for (std::size_t index = 0; index < source.times.size(); ++index) {
        // A cubic track stores three values for each key: in-slope, value, out-slope. Key 2 thus
        // takes the values 6, 7 and 8.
        AnimationTrack::Key key{source.times[index], valueAt(isCubic ? 3 * index + 1 : index), {}, {}};
        if (isCubic) {
            key.inSlope = valueAt(3 * index);
            key.outSlope = valueAt(3 * index + 2);
        } else if (target == Target::Rotation && index > 0 && Vector4::Dot(key.value, track.keys.back().value) < 0) {
            // A quaternion and its negative are the same rotation. Taking the sign nearer to the
            // previous key, itself already adjusted, makes blending go the short way round.
            key.value = -key.value;
        }
        track.keys.push_back(key);
    }
    return track;
}

// One model track carries the weights of all shapes, and is split here into a track for each,
// named after the mesh's shape. Without a skinned mesh at the path nothing is added, and weights
// beyond the mesh's shapes are ignored.
void ImportBlendShapes(const ModelTrack& source, const SceneObject& root, AnimationClip& clip) {
    const Ref<Transform> node = root.GetTransform().Find(source.path);
    const Ref<SkinnedMeshRenderer> renderer = node ? node->GetComponent<SkinnedMeshRenderer>() : nullptr;
    if (!renderer || !renderer->GetMesh()) return;
    const std::vector<BlendShape>& shapes = renderer->GetMesh()->blendShapes;
    for (int shape = 0; shape < std::min(source.width, static_cast<int>(shapes.size())); ++shape) {
        clip.tracks.push_back(ImportTrack(source, Target::BlendShape, shape, 1));
        clip.tracks.back().property = shapes[shape].name;
    }
}

void ImportClips(LoadContext& context, SceneObject& root, const std::vector<ModelClip>& clips) {
    for (const ModelClip& source : clips) {
        AnimationClip& clip = context.Create<AnimationClip>(source.name);
        ReadJsonText(source.extras, clip);
        for (const ModelTrack& track : source.tracks) {
            switch (track.property) {
                case ModelTrack::Property::Position:
                    clip.tracks.push_back(ImportTrack(track, Target::Position, 0, 3));
                    break;
                case ModelTrack::Property::Rotation:
                    clip.tracks.push_back(ImportTrack(track, Target::Rotation, 0, 4));
                    break;
                case ModelTrack::Property::Scale: clip.tracks.push_back(ImportTrack(track, Target::Scale, 0, 3)); break;
                case ModelTrack::Property::Weights: ImportBlendShapes(track, root, clip); break;
            }
        }
    }
}

}  // namespace

KARVEX_ASSET(AnimationClip);
KARVEX_CLIP_IMPORTER(ImportClips);

void AnimationTrack::Describe(Fields& fields) {
    fields("path", path);
    fields("component", component);
    fields.Required("property", property);
    fields("interpolation", interpolation);
    fields.Required("keys", writtenKeys);
}

// Works out what Describe leaves out: target, width and keys. The width is that of the last key
// written, so a track's keys should share one form.
void AnimationTrack::OnRead() {
    target = TargetOf(*this);
    // Only written rotations are Euler angles; imported ones are quaternions already and keep the
    // default of false.
    holdsEulerAngles = target == Target::Rotation;
    keys.clear();
    for (const JsonValue& written : writtenKeys.Items()) {
        Key& key = keys.emplace_back();
        key.time = written.At(0).AsFloat();
        width = ReadKeyValue(written.At(1), key.value);
    }
    // Keys at the same time stay in written order. Two keys at 1 s make a jump there: the track
    // runs toward the first and goes on from the second.
    std::ranges::stable_sort(keys, {}, &Key::time);
    // A switch has no values in between, so it changes only at its keys.
    if (width == 0) interpolation = Interpolation::Step;
}

// Holds the first value before the first key and the last one after the last key. Euler angles are
// converted only after interpolating, so keys of 0 and 360 degrees make a full turn, with 180
// halfway on a linear track.
Vector4 AnimationTrack::Sample(float time) const {
    const auto next = std::ranges::upper_bound(keys, time, {}, &Key::time);
    const Vector4 value = next == keys.begin() ? next->value
                          : next == keys.end() ? keys.back().value
                                               : Interpolate(*this, next[-1], *next, time);
    if (!holdsEulerAngles) return value;
    const Quaternion rotation = Quaternion::Euler(value.XYZ());
    return {rotation.x, rotation.y, rotation.z, rotation.w};
}

void AnimationEvent::Describe(Fields& fields) {
    fields("time", time);
    fields.Required("method", method);
    fields("argument", argument);
}

void AnimationClip::Describe(Fields& fields) {
    fields("length", length);
    fields("wrap", wrap);
    fields("tracks", tracks);
    fields("events", events);
}

void AnimationClip::OnLoaded() {
    // Must come first, as the last key of each remaining track is read below.
    std::erase_if(tracks, [](const AnimationTrack& track) { return track.keys.empty(); });
    std::ranges::stable_sort(events, {}, &AnimationEvent::time);
    // A written length can only be extended: with length 1 and a last key at 1.5, the clip lasts
    // 1.5 seconds.
    length = std::max({MinLength, length, events.empty() ? 0 : events.back().time});
    for (const AnimationTrack& track : tracks) length = std::max(length, track.keys.back().time);
}

void AnimationClip::OnCloned(const Asset& original) {
    // Tracks are copied whole because their described fields lack the target, the width and the
    // finished keys, and an imported track has no written keys to rebuild them from.
    tracks = static_cast<const AnimationClip&>(original).tracks;
}

void AnimationClip::CheckContent(ContentReport& report) {
    for (const AnimationTrack& track : tracks) {
        if (track.target == Target::Field && track.component.empty()) {
            report.Error(fmt::format("the track of \"{}\" names no component", track.property));
        }
    }
}

// Once and Hold give the same moment here, both stopping at the clip's ends.
float AnimationClip::LocalTime(float time, ClipWrap wrapMode) const {
    if (wrapMode == ClipWrap::Loop) return Repeat(time, length);
    return wrapMode == ClipWrap::PingPong ? PingPong(time, length) : Clamp(time, 0.0F, length);
}

// Takes playing times that are not folded into the clip, so each lap shifts the events. With
// length 2, an event at 0.5 falls on 0.5, 2.5 and 4.5 when looping, but on 0.5, 3.5 and 4.5 in
// ping-pong, whose odd laps run backwards.
void AnimationClip::ForEachEvent(float from, float to, bool includeStart, ClipWrap wrapMode,
                                 FunctionRef<void(const AnimationEvent&)> visit) const {
    if (events.empty() || from == to) return;
    const float earlier = std::min(from, to);
    const float later = std::max(from, to);
    const bool repeats = wrapMode == ClipWrap::Loop || wrapMode == ClipWrap::PingPong;
    const float firstLap = repeats ? std::floor(earlier / length) : 0;
    // Counts the laps touched, both ends included: from 1.5 to 4.5 with length 2 gives 2.25 - 0 +
    // 1, cut to 3 laps.
    const int laps = repeats ? static_cast<int>(std::min(MaxLapsPerFrame, later / length - firstLap + 1)) : 1;

    for (int count = 0; count < laps; ++count) {
        const float lap = firstLap + static_cast<float>(count);
        // Comparing with 0 rather than 1 also catches negative odd laps, for which fmod gives -1.
        const bool runsBack = wrapMode == ClipWrap::PingPong && std::fmod(lap, 2.0F) != 0;
        for (const AnimationEvent& event : events) {
            const float time = lap * length + (runsBack ? length - event.time : event.time);
            // The start is `from` in either direction, so when playing backwards it is the later
            // end that is left out.
            if (time >= earlier && time <= later && (includeStart || time != from)) visit(event);
        }
    }
}

}  // namespace karvex
