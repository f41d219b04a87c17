#pragma once

#include <vector>

#include "base/ref.h"

namespace karvex {

class AudioSource;

/// The player's ears: what applies to all sound at once. In a headless engine, or without a sound device, everything
/// plays and keeps time in silence.
class AudioListener {
public:
    static float Volume();
    static void SetVolume(float volume);

    /// Pausing holds every source where it is. So does pausing the application.
    static bool IsPaused();
    static void SetPaused(bool paused);

    static std::vector<Ref<AudioSource>> PlayingSources();
};

}  // namespace karvex
