/*
 * Simulates particles on the CPU and turns them into a mesh of quads for whichever camera asks.
 * Each late update moves the live particles, then emits the ones that have come due. `_state` says
 * whether a system is updated at all, while `_emitting` says whether new particles are still due,
 * so a system can go on playing after its emission has ended. `Begin` sets up the clock and the
 * counters that `EmitDue` carries from step to step, and `Finish` runs once emission is over and
 * the last particle is gone.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"
#include "engine/render/camera.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

namespace karvex {
namespace {

constexpr float EarthGravity = 9.81F;
constexpr float PrewarmStep = 0.1F;
// Lower limit for both the cycle and a particle's lifetime, which are divisors in `EmitDue` and
// `Particle::Age`.
constexpr float ShortestDuration = 0.01F;

Global<Material> dotMaterial{[] { return Material(Shader::Find("Particle")); }};
/// Effects have their own random numbers, so that what a quality level leaves out changes nothing in the game.
Global<RandomSource> seeds;

// On JSON that doesn't fit, the range keeps the value it had.
bool ReadRange(FloatRange& range, const JsonValue& json) {
    Vector2 ends;
    if (!ReadJson(json, ends)) return false;
    range = {ends.x, ends.y};
    return true;
}

// A constant is written as two equal ends: 3 becomes [3, 3].
JsonValue WriteRange(const FloatRange& range) {
    return JsonValue::Array({range.min, range.max});
}

}  // namespace

KARVEX_COMPONENT(ParticleSystem);

const FieldType& FieldTraits<FloatRange>::Type() {
    static constexpr ValueFieldType<FloatRange> type(&ReadRange, &WriteRange);
    return type;
}

void RateVariation::Describe(Fields& fields) {
    fields("mode", mode);
    fields("constantMin", constantMin);
    fields("curveMin", curveMin);
    fields("curveMax", curveMax);
    fields("curveMultiplier", curveMultiplier);
}

void ParticleBurst::Describe(Fields& fields) {
    fields("time", time);
    fields("count", count);
}

void ParticleSystem::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields("duration", duration);
    fields("loop", loop);
    fields("playOnEnable", playOnEnable);
    fields("prewarm", prewarm);
    fields("worldSpace", worldSpace);
    fields("unscaledTime", unscaledTime);
    fields("startDelay", startDelay);
    fields("simulationSpeed", simulationSpeed);
    fields("maxParticles", maxParticles);
    fields("stopAction", stopAction);
    fields("emissionRate", emissionRate);
    fields("emissionPerDistance", emissionPerDistance);
    fields("emissionVariation", emissionVariation);
    fields("emissionEnabled", emissionEnabled);
    fields("bursts", bursts);
    fields("shape", shape);
    fields("radius", radius);
    fields("coneAngle", coneAngle);
    fields("boxSize", boxSize);
    fields("startLifetime", startLifetime);
    fields("startSpeed", startSpeed);
    fields("startSize", startSize);
    fields("startRotation", startRotation);
    fields("angularVelocity", angularVelocity);
    fields("startColor", startColor);
    fields("gravity", gravity);
    fields("force", force);
    fields("drag", drag);
    fields("sizeOverLifetime", sizeOverLifetime);
    fields("colorOverLifetime", colorOverLifetime);
    fields("facing", facing);
    fields("stretch", stretch);
    fields.Method("Play", &ParticleSystem::Play);
    fields.Method("Stop", &ParticleSystem::Stop);
}

void ParticleSystem::Play() {
    for (const Ref<ParticleSystem>& system : GetComponentsInChildren<ParticleSystem>()) system->Begin();
}

void ParticleSystem::Pause() {
    for (const Ref<ParticleSystem>& system : GetComponentsInChildren<ParticleSystem>()) {
        // Stopped systems stay stopped, so that a later `Play` starts them from the beginning
        // instead of resuming them.
        if (system->IsPlaying()) system->_state = State::Paused;
    }
}

void ParticleSystem::Stop() {
    for (const Ref<ParticleSystem>& system : GetComponentsInChildren<ParticleSystem>()) {
        system->_emitting = false;
        // While particles remain, the state has to be `Playing`, even for a paused system, or
        // `OnLateUpdate` would never move them to their end.
        system->_state = system->_particles.empty() ? State::Stopped : State::Playing;
    }
}

// Leaves state and emission alone: a system that still emits goes on, and one that no longer does
// finishes at its next update.
void ParticleSystem::Clear() {
    for (const Ref<ParticleSystem>& system : GetComponentsInChildren<ParticleSystem>()) system->_particles.clear();
}

bool ParticleSystem::IsAlive() const {
    return std::ranges::any_of(GetComponentsInChildren<ParticleSystem>(),
                               [](const Ref<ParticleSystem>& system) { return !system->IsStopped(); });
}

void ParticleSystem::Emit(int count) {
    for (int index = 0; index < std::min(count, maxParticles); ++index) EmitOne(Vector3::Zero);
    // A stopped system must play for its new particles to move and die. `_emitting` stays false,
    // so it finishes after the last of them.
    if (IsStopped() && !_particles.empty()) _state = State::Playing;
}

// Moving comes first, so that new particles are still at their birthplace when they are first
// drawn.
void ParticleSystem::Simulate(float seconds) {
    MoveParticles(seconds);
    if (_emitting) EmitDue(seconds);
}

Bounds ParticleSystem::WorldBounds() const {
    if (_particles.empty()) return {GetTransform().Position()};
    Vector3 min = _particles.front().position;
    Vector3 max = min;
    float reach = 0;
    for (const Particle& particle : _particles) {
        min = Vector3::Min(min, particle.position);
        max = Vector3::Max(max, particle.position);
        // The full size, not half of it, because a square quad's corners lie about 0.71 of its
        // size from the centre.
        reach = std::max(reach, particle.size * sizeOverLifetime.Evaluate(particle.Age()));
    }
    Bounds bounds = Bounds::FromMinMax(min, max);
    // Only positions in the system's own space need the matrix. The reach is added afterwards,
    // since sizes follow the object's scale in either space.
    if (!worldSpace) bounds = bounds.Transformed(GetTransform().LocalToWorldMatrix());
    bounds.extents += Vector3::One * (reach * std::abs(GetTransform().LossyScale().x));
    return bounds;
}

// Rebuilds the single mesh `_quads` for the given camera, so the geometry returned by an earlier
// call changes with it.
Geometry ParticleSystem::GetGeometry(const Camera& camera) {
    if (_particles.empty()) return {};
    const Matrix4& toWorld = worldSpace ? Matrix4::Identity : GetTransform().LocalToWorldMatrix();
    const float scale = std::abs(GetTransform().LossyScale().x);
    // The quarter turn about X lays the quads flat with their normal pointing up; the others take
    // the camera's rotation and so face it.
    const Quaternion plane =
        facing == ParticleFacing::Horizontal ? Quaternion::Euler(90, 0, 0) : camera.GetTransform().Rotation();
    const Vector3 normal = plane * Vector3::Back;
    _quads.Clear();
    for (const Particle& particle : _particles) {
        const Vector3 center = toWorld.TransformPoint(particle.position);
        const float halfSize = particle.size * sizeOverLifetime.Evaluate(particle.Age()) * scale / 2;
        const float angle = particle.rotation * DegreesToRadians;
        // Rotation 0 leaves the quad upright in its plane; at 90 degrees its top points along the
        // plane's X axis.
        Vector3 up = plane * Vector3{std::sin(angle), std::cos(angle), 0};
        float halfLength = halfSize;
        if (facing == ParticleFacing::Stretched) {
            // Only the part of the velocity that the camera sees from the side counts. A particle
            // at rest, or flying straight along the view, has no such part and keeps the direction
            // from its rotation. At a speed of 4 across the view and a stretch of 0.05, the quad
            // grows by 0.2, half of it at each end.
            const Vector3 across = Vector3::ProjectOnPlane(toWorld.TransformVector(particle.velocity), normal);
            if (across.Normalized() != Vector3::Zero) up = across.Normalized();
            halfLength += across.Length() * stretch / 2;
        }
        // Must come before `up` is scaled, or stretching would widen the quad as well.
        const Vector3 right = Vector3::Cross(normal, up) * halfSize;
        up *= halfLength;
        const Color32 color = Color32::From(particle.color * colorOverLifetime.Evaluate(particle.Age()));
        _quads.AddQuad({center - right - up, normal, {0, 0}, color}, {center - right + up, normal, {0, 1}, color},
                       {center + right + up, normal, {1, 1}, color}, {center + right - up, normal, {1, 0}, color});
    }
    _quads.Apply({});
    return {&_quads};
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    // Has to precede `Begin`, whose prewarming already draws random numbers.
    _random = RandomSource(seeds->NextBits());
    if (playOnEnable) Begin();
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    // With nothing left over, `Begin` can't take the next start for a resumption.
    _particles.clear();
    _emitting = false;
    _state = State::Stopped;
}

void ParticleSystem::OnLateUpdate() {
    if (!IsPlaying()) return;
    Simulate((unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()) * simulationSpeed);
    if (!_emitting && _particles.empty()) Finish();
}

Material& ParticleSystem::DefaultMaterial() const {
    return *dotMaterial;
}

// A paused or still emitting system only goes back to `Playing` and keeps its clock, so a repeated
// `Play` doesn't restart it. Otherwise the clock starts below zero by the delay, and the last
// position is taken afresh, so that movement since an earlier run owes no particles.
void ParticleSystem::Begin() {
    const bool resumes = IsPaused() || _emitting;
    _state = State::Playing;
    if (resumes) return;
    _emitting = true;
    _time = -startDelay;
    _owedParticles = 0;
    _lastPosition = GetTransform().Position();
    if (!prewarm || !loop) return;
    // A longest lifetime of 0.35 takes four steps, at 0.35, 0.25, 0.15 and 0.05 left. The steps
    // run the same clock and so use up the start delay too.
    for (float left = startLifetime.max; left > 0; left -= PrewarmStep) Simulate(PrewarmStep);
}

void ParticleSystem::Finish() {
    if (stopAction == ParticleStopAction::None) {
        _state = State::Stopped;
        return;
    }
    // The action takes the descendants along, so it waits for them.
    _state = State::Stopped;
    // `IsAlive` includes this system, which is why it is marked stopped first. If a descendant is
    // still alive, going back to `Playing` makes the next update try again.
    if (IsAlive()) {
        _state = State::Playing;
    } else if (stopAction == ParticleStopAction::Destroy) {
        Destroy(GetSceneObject());
    } else {
        GetSceneObject().SetActive(false);
    }
}

void ParticleSystem::MoveParticles(float seconds) {
    Vector3 acceleration = force + Vector3::Down * (gravity * EarthGravity);
    // Gravity and force are given in world axes, while these particles' velocities are in the
    // object's.
    if (!worldSpace) acceleration = GetTransform().InverseTransformDirection(acceleration);
    // Exponential decay gives the same loss however the time is cut into steps. With a drag of 1,
    // about 37% of the speed is left after a second.
    const float keptSpeed = std::exp(-drag * seconds);
    for (Particle& particle : _particles) {
        particle.velocity = (particle.velocity + acceleration * seconds) * keptSpeed;
        particle.position += particle.velocity * seconds;
        particle.rotation += particle.angularVelocity * seconds;
        particle.remainingLifetime -= seconds;
    }
    std::erase_if(_particles, [](const Particle& particle) { return particle.remainingLifetime <= 0; });
}

// Particles per second at a point of the cycle from 0 to 1. `emissionRate` is the upper end for
// `TwoConstants`, but the curve modes ignore it: a curve at 0.5 with a multiplier of 20 gives 10.
float ParticleSystem::RateAt(float shareOfCycle) {
    const RateVariation& rate = emissionVariation;
    if (!emissionEnabled) return 0;
    if (rate.mode == RateMode::Constant) return emissionRate;
    if (rate.mode == RateMode::TwoConstants) return Draw({rate.constantMin, emissionRate});
    const float highest = rate.curveMax.Evaluate(shareOfCycle);
    const float drawn = rate.mode == RateMode::Curve ? highest : Draw({rate.curveMin.Evaluate(shareOfCycle), highest});
    return drawn * rate.curveMultiplier;
}

void ParticleSystem::EmitDue(float seconds) {
    // Points from the present position to that of the last step. It is taken even during the
    // delay, so that movement then emits nothing later.
    const Vector3 wayBack = _lastPosition - GetTransform().Position();
    _lastPosition = GetTransform().Position();
    const float cycle = std::max(duration, ShortestDuration);
    const float from = _time;
    _time += seconds;
    if (_time <= 0) return;

    // Counts only the part of the step within the emission. A system that doesn't loop, with a
    // duration of 5, stepping from 4.9 to 5.1, gets 0.1 seconds; a step from -0.05 to 0.05 gets
    // 0.05.
    const float activeSeconds = (loop ? _time : std::min(_time, cycle)) - std::max(from, 0.0F);
    _owedParticles += std::max(RateAt(std::min(_time / cycle, 1.0F)), 0.0F) * activeSeconds;
    // `RateAt` checks `emissionEnabled` itself; the distance share needs its own check.
    if (emissionEnabled) _owedParticles += emissionPerDistance * wayBack.Length();
    // Whole particles are emitted and the fraction is carried over: of 2.7 owed, 2 are due and 0.7
    // stays. What exceeds `maxParticles` is dropped, not made up for later.
    const int due = static_cast<int>(std::min(_owedParticles, static_cast<float>(maxParticles)));
    _owedParticles = std::fmod(_owedParticles, 1.0F);
    // Spreads the particles along the way moved, so that a fast object leaves an even trail. Four
    // are placed at 0, 1/4, 1/2 and 3/4 of the way back.
    for (int index = 0; index < due; ++index) EmitOne(wayBack * (static_cast<float>(index) / static_cast<float>(due)));

    for (const ParticleBurst& burst : bursts) {
        // Including `from` but not `_time` lets a burst on the border of two steps fire once. The
        // second test catches bursts early in the next cycle: with a cycle of 5 and a step from
        // 4.9 to 5.1, one at 0.05 fires now, as the next step starts at 0.1.
        const bool isDue = (burst.time >= from && burst.time < _time) || (loop && burst.time + cycle < _time);
        if (isDue && emissionEnabled) Emit(burst.count);
    }
    if (_time < cycle) return;
    // A loop keeps the time by which it overshot, so that cycles don't drift.
    _time = std::fmod(_time, cycle);
    _emitting = loop;
}

// Does nothing once the system is full. The offset applies only in world space, where particles
// are placed at birth and no longer follow the object.
void ParticleSystem::EmitOne(Vector3 worldOffset) {
    if (ParticleCount() >= maxParticles) return;
    const Ray birth = DrawBirthplace();
    const float lifetime = std::max(Draw(startLifetime), ShortestDuration);
    Particle particle{birth.origin,
                      birth.direction * Draw(startSpeed),
                      startColor,
                      Draw(startSize),
                      Draw(startRotation),
                      Draw(angularVelocity),
                      lifetime,
                      lifetime};
    if (worldSpace) {
        particle.position = GetTransform().TransformPoint(particle.position) + worldOffset;
        particle.velocity = GetTransform().TransformVector(particle.velocity);
    }
    _particles.push_back(particle);
}

// Gives a start point and a direction in the object's own space.
Ray ParticleSystem::DrawBirthplace() {
    switch (shape) {
        case EmitterShape::Cone: {
            const Vector2 spot = _random.InsideUnitCircle();
            // The tilt grows with the distance from the axis: with a cone angle of 25, a spot
            // halfway out leans by 12.5 degrees. It depends on the spot before scaling, so a
            // radius of 0 still gives a full cone.
            const float angle = coneAngle * DegreesToRadians * spot.Length();
            return {Vector3::From(spot * radius), Vector3::From(spot.Normalized() * std::sin(angle), std::cos(angle))};
        }
        case EmitterShape::Box: {
            const FloatRange side{-0.5F, 0.5F};
            return {Vector3::Scale({Draw(side), Draw(side), Draw(side)}, boxSize), Vector3::Forward};
        }
        case EmitterShape::Circle: {
            const Vector3 spot = Vector3::From(_random.InsideUnitCircle());
            return {spot * radius, spot};
        }
        default: {
            Vector3 spot = _random.InsideUnitSphere();
            // Folds the rear half of the sphere onto the front.
            if (shape == EmitterShape::Hemisphere) spot.z = std::abs(spot.z);
            return {spot * radius, spot};
        }
    }
}

}  // namespace karvex
