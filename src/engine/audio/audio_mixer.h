#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/ref.h"
#include "engine/audio/speaker.h"

namespace karvex {

class AudioSource;

/// Moves the sounding sources along the audio clock, and tells the speaker, if there is one, what they add up to.
class AudioMixer : public Tracked {
public:
    static AudioMixer& Current();

    AudioMixer();

    /// Follows the source until it falls silent.
    void Add(AudioSource& source);
    std::uint64_t NewPlaybackId() { return ++_lastPlaybackId; }
    void Update();

private:
    friend class AudioListener;

    bool IsHeld(const AudioSource& source) const;
    void CollectVoices(const AudioSource& source);

    std::unique_ptr<Speaker> _speaker;
    std::vector<Ref<AudioSource>> _sources;
    std::vector<Speaker::Voice> _voices;
    std::uint64_t _lastPlaybackId = 0;
    double _time;
    float _volume = 1;
    bool _paused = false;
};

}  // namespace karvex
