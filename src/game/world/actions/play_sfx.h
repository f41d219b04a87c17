#pragma once

#include "engine/scene/scene_object.h"

namespace karvex {
class AudioSource;
}

namespace karvex::shooting {
class Weapon;
}

namespace karvex::world {

/// Plays the sounds of a reload, one by one, on the weapon model's own audio source. A reload animation's events
/// call `Play` by name; the hands' procedural reload calls it at the moments of its motion.
class PlaySFX : public Component {
public:
    void Describe(Fields& fields) override;

    /// Element `index` of the weapon's animated reloading sounds, once, at its volume; nothing for an index that the
    /// list does not have.
    void Play(int index);

private:
    void OnCreate() override;

    Ref<shooting::Weapon> _weapon;
    Ref<AudioSource> _audioSource;
};

}  // namespace karvex::world
