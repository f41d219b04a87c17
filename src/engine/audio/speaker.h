#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/sound_decoder.h"

namespace karvex {

/// The sound device. It keeps no time of its own: each frame it is told what should be heard, and follows.
class Speaker {
public:
    /// One playback as it should sound now.
    struct Voice {
        std::uint64_t id = 0;  // a playback that jumps to another position comes back under a new id
        std::shared_ptr<const SoundSamples> sound;
        double position = 0;  // seconds; only read when the voice is new
        float gain = 1;
        float pitch = 1;
        bool loop = false;
    };

    /// The default device, or nothing when there is none. One may be open at a time.
    static std::unique_ptr<Speaker> Open();

    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    /// Starts the new voices, adjusts the known ones and silences all others.
    void Follow(const std::vector<Voice>& voices);

private:
    Speaker() = default;

    unsigned BufferOf(const std::shared_ptr<const SoundSamples>& sound);
    void Start(const Voice& voice);
    void DropUnusedBuffers();

    std::map<std::uint64_t, unsigned> _sources;
    std::map<std::shared_ptr<const SoundSamples>, unsigned> _buffers;
};

}  // namespace karvex
