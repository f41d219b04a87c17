#pragma once

#include <vector>

namespace karvex {

class AudioSource;

/// The player's ears: what applies to all sound at once.
class AudioListener {
public:
    static float Volume();
    static void SetVolume(float volume);

    /// Pausing holds every source, and the audio clock, where it is.
    static bool IsPaused();
    static void SetPaused(bool paused);

    /// The audio clock, in seconds. It ignores the time scale.
    static double Clock();

    static std::vector<AudioSource*> PlayingSources();

    /// Makes the sound audible on the default device. Without this call, or when it answers false because there is no
    /// device, everything plays and keeps time in silence.
    static bool OpenDevice();
};

}  // namespace karvex
