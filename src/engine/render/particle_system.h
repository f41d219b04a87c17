#pragma once

#include <vector>

#include "engine/math/curve.h"
#include "engine/math/gradient.h"
#include "engine/math/random.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace karvex {

/// A number drawn anew for each use. In content: a constant or [min, max].
struct FloatRange {
    float min = 0;
    float max = 0;

    constexpr FloatRange(float constant = 0) : min(constant), max(constant) {}
    constexpr FloatRange(float lowest, float highest) : min(lowest), max(highest) {}
};
KARVEX_FIELD_TYPE(FloatRange);

struct Particle {
    /// In the world or in the system's own space, as it simulates.
    Vector3 position;
    Vector3 velocity;
    Color color = Color::White;
    float size = 1;
    float rotation = 0;
    float angularVelocity = 0;
    float startLifetime = 1;
    float remainingLifetime = 1;

    /// From 0 at birth to 1 at death.
    float Age() const { return 1 - remainingLifetime / startLifetime; }
};

/// Cones, boxes and hemispheres emit along +Z; circles outwards in the XY plane.
KARVEX_ENUM(EmitterShape, Cone, Sphere, Hemisphere, Box, Circle);
/// `Stretched` particles lie along their velocity, `Horizontal` ones flat on the ground.
KARVEX_ENUM(ParticleFacing, Camera, Stretched, Horizontal);
KARVEX_ENUM(ParticleStopAction, None, Deactivate, Destroy);

/// The modes with two values draw a rate between them each frame.
KARVEX_ENUM(RateMode, Constant, Curve, TwoCurves, TwoConstants);

/// How an emission rate departs from a constant. Curves run from 0 to 1 over the system's duration.
struct RateVariation {
    RateMode mode = RateMode::Constant;
    float constantMin = 0;
    Curve curveMin = Curve::Constant(0);
    Curve curveMax = Curve::Constant(1);
    float curveMultiplier = 1;

    void Describe(Fields& fields);
};

struct ParticleBurst {
    float time = 0;
    int count = 10;

    void Describe(Fields& fields);
};

/// Emits, moves and draws particles: soft dots unless it is given a material. Sizes follow the object's scale.
class ParticleSystem : public Renderer {
public:
    void Describe(Fields& fields) override;

    // These act on the systems of the active descendants too.
    void Play();
    void Pause();
    /// Ends the emission; what is in the air lives on.
    void Stop();
    void Clear();
    /// Whether any still emits or has particles.
    bool IsAlive() const;

    /// From `Play` until it has stopped emitting and its last particle has died.
    bool IsPlaying() const { return _state == State::Playing; }
    bool IsPaused() const { return _state == State::Paused; }
    bool IsStopped() const { return _state == State::Stopped; }
    bool IsEmitting() const { return IsPlaying() && _emitting; }

    void Emit(int count);
    /// Moves this system on by one step, as every frame does.
    void Simulate(float seconds);
    /// The live particles, to read, steer or remove.
    std::vector<Particle>& Particles() { return _particles; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }

    Bounds WorldBounds() const override;
    Geometry GetGeometry(const Camera& camera) override;

    float duration = 5;
    bool loop = true;
    bool playOnEnable = true;
    /// A looping system starts as if it had already run for one lifetime.
    bool prewarm = false;
    bool worldSpace = false;
    bool unscaledTime = false;
    float startDelay = 0;
    float simulationSpeed = 1;
    int maxParticles = 1000;
    ParticleStopAction stopAction = ParticleStopAction::None;

    /// Particles a second, and for each unit that the object moves.
    float emissionRate = 10;
    float emissionPerDistance = 0;
    RateVariation emissionVariation;
    /// Off, it plays on and emits only through `Emit`.
    bool emissionEnabled = true;
    std::vector<ParticleBurst> bursts;
    EmitterShape shape = EmitterShape::Cone;
    float radius = 0;
    float coneAngle = 25;
    Vector3 boxSize = Vector3::One;

    FloatRange startLifetime = 1;
    FloatRange startSpeed = 1;
    FloatRange startSize = 1;
    FloatRange startRotation = 0;
    FloatRange angularVelocity = 0;
    Color startColor = Color::White;

    /// As a multiple of the earth's.
    float gravity = 0;
    /// An acceleration in the world's axes.
    Vector3 force;
    /// The share of its speed that a particle loses in a second.
    float drag = 0;
    Curve sizeOverLifetime = Curve::Constant(1);
    Gradient colorOverLifetime;

    ParticleFacing facing = ParticleFacing::Camera;
    /// A stretched particle is longer by the way it goes in this many seconds.
    float stretch = 0.05F;

private:
    enum class State { Stopped, Playing, Paused };

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;
    Material& DefaultMaterial() const override;

    void Begin();
    void Finish();
    void MoveParticles(float seconds);
    void EmitDue(float seconds);
    float RateAt(float shareOfCycle);
    void EmitOne(Vector3 worldOffset);
    Ray DrawBirthplace();
    float Draw(FloatRange range) { return _random.Range(range.min, range.max); }

    std::vector<Particle> _particles;
    State _state = State::Stopped;
    bool _emitting = false;
    float _time = 0;
    float _owedParticles = 0;
    Vector3 _lastPosition;
    RandomSource _random;
    Mesh _quads;
};

}  // namespace karvex
