#include "game/world/actions/play_sfx.h"

#include <cstddef>

#include "engine/audio/audio_source.h"
#include "game/shooting/weapon/weapon.h"

namespace karvex::world {

KARVEX_COMPONENT(PlaySFX);

void PlaySFX::Describe(Fields& fields) {
    fields.Required("_weapon", _weapon);
    fields.Method("Play", &PlaySFX::Play);
}

void PlaySFX::OnCreate() {
    _audioSource = GetComponent<AudioSource>();
}

void PlaySFX::Play(int index) {
    const shooting::Weapon::Sounds& sounds = _weapon->AnimatedReloadingSounds();
    // The rifle model's animation names the sound by its place; a rifle without an audio source stays silent.
    if (index < 0 || static_cast<std::size_t>(index) >= sounds.size() || !_audioSource) return;
    core::AudioSourceExtensions::PlayOneShot(*_audioSource, sounds[static_cast<std::size_t>(index)]);
}

}  // namespace karvex::world
