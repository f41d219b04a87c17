/*
 * Two components drive an audio source's pitch: `SpeedPitch` from how fast its object moves and
 * turns, `TimeScaleToPitch` from the game's time scale.
 */
#include "game/level/scene/audio_pitch.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/math/scalar.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "game/level/controller/game_time.h"

namespace karvex::level {
namespace {

constexpr float ShortestFrame = 0.0001F;

}  // namespace

KARVEX_COMPONENT(SpeedPitch);
KARVEX_COMPONENT(TimeScaleToPitch);

void SpeedPitch::Describe(Fields& fields) {
    fields("pitchAdjustSpeed", _pitchAdjustSpeed);
    fields("_pitchOffset", _pitchOffset);
    fields("_translationSensivity", _translationSensivity);
    fields("_rotationSensivity", _rotationSensivity);
}

void SpeedPitch::OnStart() {
    // Without these starting values the first update would measure a jump from wherever the fields
    // stood.
    _lastPosition = GetTransform().Position();
    _lastRotation = GetTransform().EulerAngles();
}

void SpeedPitch::OnUpdate() {
    const float frame = Time::DeltaTime();
    // Guards the divisions by `frame` below. It returns before the last pose is replaced, so
    // movement in a skipped frame counts in the next measured one.
    if (std::abs(frame) < ShortestFrame) return;
    // An object without a sound of its own has no pitch to drive.
    const Ref<AudioSource> source = GetComponent<AudioSource>();
    if (!source) return;

    const Vector3 position = GetTransform().Position();
    const Vector3 rotation = GetTransform().EulerAngles();
    // The exchange stores the new position and yields the old one. Moving 0.1 units in a 0.02
    // second frame gives a travel of 5 per second.
    const float travel = Vector3::Distance(position, std::exchange(_lastPosition, position)) / frame;
    const float turning = Vector3::Distance(rotation, std::exchange(_lastRotation, rotation)) / frame;
    const float target = _pitchOffset + travel * _translationSensivity + turning * _rotationSensivity;
    // Eases towards the target by a share that grows with the frame's length.
    source->SetPitch(Lerp(source->Pitch(), target * Time::TimeScale(), _pitchAdjustSpeed * frame));
}

void TimeScaleToPitch::Describe(Fields& fields) {
    fields("_power", _power);
}

void TimeScaleToPitch::OnStart() {
    _source = GetComponent<AudioSource>();
}

void TimeScaleToPitch::OnUpdate() {
    // An object without a sound of its own has no pitch to follow.
    if (!_source) return;
    const float timeScale = GameTime::TimeScale();
    // Writes the pitch only when the scale has changed. With a power of 0.5, a scale of 0.25 gives
    // a pitch of 0.5.
    if (std::exchange(_lastTimeScale, timeScale) != timeScale) _source->SetPitch(std::pow(timeScale, _power));
}

}  // namespace karvex::level
