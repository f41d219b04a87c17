/*
 * Steers a burst of particles into a sink point and reports when the burst is over. Both ways to
 * play end in one routine, which each frame removes the particles that have arrived and aims the
 * rest again until the system stops playing. The sink point must be known before the routine
 * starts, from the content, the set-up call or the call to play.
 */
#include "game/graphics/effects/sinking_particles_animator.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"

namespace karvex::graphics {

KARVEX_COMPONENT(SinkingParticlesAnimator);

void SinkingParticlesAnimator::Describe(Fields& fields) {
    fields.Required("particles", _particles);
    fields("speedOverLifetime", _speedOverLifetime);
    fields("maxSpeed", _maxSpeed);
    fields("dieDistance", _dieDistance);
    fields("spawnSfx", _spawnSfx);
    fields("sinkPoint", _sinkPoint);
}

void SinkingParticlesAnimator::Play(Ref<Transform> inSinkPoint, std::function<void()> finished) {
    _sinkPoint = inSinkPoint;
    Play(std::move(finished), true);
}

void SinkingParticlesAnimator::Play(std::function<void()> finished, bool shouldPlaySfx) {
    // Comes before the routine, which does not outlast a deactivation of the object.
    GetSceneObject().SetActive(true);
    StartRoutine(PlaySinkingParticles(std::move(finished)));
    if (shouldPlaySfx) PlaySpawnSfx();
}

void SinkingParticlesAnimator::PlaySpawnSfx() {
    if (_spawnSfx) core::AudioSourceExtensions::PlayOneShot(GetOrAddComponent<AudioSource>(), *_spawnSfx);
}

void SinkingParticlesAnimator::SetUpForGenericCurrency(Ref<Transform> sinkPoint, Ref<Texture> texture) {
    Material& material = _particles->OwnMaterial();
    // Clearing comes first, since it would otherwise undo the shader and texture set below. This
    // only prepares the burst; playing it is a separate call.
    material.Clear();
    material.SetShader(&Shader::Find(shaderName));
    material.SetMainTexture(texture);
    _sinkPoint = sinkPoint;
}

Routine SinkingParticlesAnimator::PlaySinkingParticles(std::function<void()> finished) {
    if (!_sinkPoint) co_return;
    _particles->Play();
    while (_particles->IsPlaying()) {
        // The counter that the particles fly to may go, with its screen, while they are on their way: they then
        // fly on as the burst sent them.
        if (_sinkPoint) Steer();
        co_await NextFrame();
    }
    if (finished) finished();
}

void SinkingParticlesAnimator::Steer() {
    // Positions and velocities are in the particles' own space, so the sink is brought into that
    // space before anything is compared.
    const Vector3 sink = _particles->worldSpace
                             ? _sinkPoint->Position()
                             : _particles->GetTransform().InverseTransformPoint(_sinkPoint->Position());
    std::vector<Particle>& particles = _particles->Particles();
    // Arrived particles go before the aiming, so one lying exactly on the sink is not given a
    // direction of zero length.
    std::erase_if(particles,
                  [&](const Particle& particle) { return Vector3::Distance(particle.position, sink) <= _dieDistance; });
    // Replaces the velocity instead of adding to it: with a maximum of 4 and a curve value of 0.5,
    // a particle heads for the sink at speed 2.
    for (Particle& particle : particles)
        particle.velocity =
            (sink - particle.position).Normalized() * (_maxSpeed * _speedOverLifetime.Evaluate(particle.Age()));
}

}  // namespace karvex::graphics
