#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace karvex {
class AudioSource;
}

namespace karvex::level {

/// Raises a sound's pitch with the speed at which its object travels and turns.
class SpeedPitch : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void OnUpdate() override;

    float _pitchAdjustSpeed = 0;
    /// The pitch at rest.
    float _pitchOffset = 0;
    float _translationSensivity = 0;
    float _rotationSensivity = 0;
    Vector3 _lastPosition;
    Vector3 _lastRotation;
};

/// Deepens a sound with the game's slow motion. A pause does not change it.
class TimeScaleToPitch : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void OnUpdate() override;

    float _power = 1;
    /// The one on this object, taken at start.
    Ref<AudioSource> _source;
    float _lastTimeScale = 0;
};

}  // namespace karvex::level
