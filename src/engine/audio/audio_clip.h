#pragma once

#include <memory>

#include "engine/content/asset.h"

namespace karvex {

struct SoundSamples;

/// A sound, loaded from a WAV or Ogg file. A damaged file is logged and gives a clip of no length.
class AudioClip : public Asset {
public:
    explicit AudioClip(SoundSamples samples);

    /// In seconds.
    float Length() const;
    const std::shared_ptr<const SoundSamples>& Samples() const { return _samples; }

private:
    std::shared_ptr<const SoundSamples> _samples;
};

}  // namespace karvex
