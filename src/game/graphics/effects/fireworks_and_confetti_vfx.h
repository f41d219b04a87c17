#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"

namespace karvex::graphics {

/// Plays a launch and a bang some time after each firework is born.
class FireworksAndConfettiVFX : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnBirth();

    float _delayToExplosionSound = 0;
    Ref<AudioClip> _fireworkAudioClip;
    Ref<AudioClip> _fireworkExplosion;
    std::vector<Ref<ParticleSystem>> _fireworkParticles;
    Ref<AudioSource> _audioSource;
    /// Each system's count of particles as last seen.
    std::vector<int> _fireworkParticleCont;
};

}  // namespace karvex::graphics
