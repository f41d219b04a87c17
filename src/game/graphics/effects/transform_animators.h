#pragma once

#include "engine/math/quaternion.h"
#include "engine/scene/component.h"

namespace karvex::graphics {

/// Shakes its object about where it started.
class RumbleAnimator : public Component {
public:
    void Describe(Fields& fields) override;

    float Amplitude() const { return _amplitude; }
    void SetAmplitude(float amplitude) { _amplitude = amplitude; }

private:
    void OnStart() override;
    void OnUpdate() override;

    Vector3 _amplitudeVector;
    float _amplitude = 1;
    Vector3 _startPosition;
};

/// Spins its object about one of its own axes until it is stopped.
class SimpleRotator : public Component {
public:
    void Describe(Fields& fields) override;

    /// Also puts the rotation back. Nothing starts it again.
    void Stop();

private:
    void OnStart() override;
    void OnUpdate() override;

    Vector3 _axis = Vector3::Up;
    float _rotationSpeed = 0;
    /// Accepted from content; widgets follow their transforms without being asked.
    bool _forceWidgetUpdate = false;
    bool _running = false;
    Quaternion _orignalRotation;
};

/// Turns its object about its own axes.
class Spinner : public Component {
public:
    void Describe(Fields& fields) override;

    Vector3 EulersPerSecond;

private:
    void OnUpdate() override;
};

/// Holds its object's scale against animations. Nothing of ours is scaled by an animation that must be overridden, so
/// no scene places it yet.
class ForceScale : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnLateUpdate() override;

    Vector3 _scale = Vector3::One;
};

}  // namespace karvex::graphics
