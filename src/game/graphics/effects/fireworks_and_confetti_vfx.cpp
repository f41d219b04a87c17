/*
 * Watches the particle count of each firework system and, when one grows, schedules the launch and
 * explosion clips to play together after a delay.
 */
#include "game/graphics/effects/fireworks_and_confetti_vfx.h"

#include <utility>

namespace karvex::graphics {

KARVEX_COMPONENT(FireworksAndConfettiVFX);

void FireworksAndConfettiVFX::Describe(Fields& fields) {
    fields("delayToExplosionSound", _delayToExplosionSound);
    fields("fireworkAudioClip", _fireworkAudioClip);
    fields("fireworkExplosion", _fireworkExplosion);
    fields("fireworkParticles", _fireworkParticles);
    fields.Required("audioSource", _audioSource);
    fields("fireworkParticleCont", _fireworkParticleCont);
    fields.Method("OnBirth", &FireworksAndConfettiVFX::OnBirth);
}

void FireworksAndConfettiVFX::OnCreate() {
    // One counter per system, as `OnUpdate` uses the same index for both lists.
    _fireworkParticleCont.assign(_fireworkParticles.size(), 0);
}

void FireworksAndConfettiVFX::OnUpdate() {
    for (std::size_t index = 0; index < _fireworkParticles.size(); ++index) {
        const int count = _fireworkParticles[index]->ParticleCount();
        // The new count is stored even when it fell, so 3, 1, 2 triggers at the 2. A jump from 0
        // to 3 schedules one call, not three.
        if (count > std::exchange(_fireworkParticleCont[index], count)) Invoke("OnBirth", _delayToExplosionSound);
    }
}

void FireworksAndConfettiVFX::OnDisable() {
    // Drops sounds still waiting out their delay.
    CancelInvoke("OnBirth");
}

void FireworksAndConfettiVFX::OnBirth() {
    _audioSource->PlayOneShot(_fireworkAudioClip);
    _audioSource->PlayOneShot(_fireworkExplosion);
}

}  // namespace karvex::graphics
