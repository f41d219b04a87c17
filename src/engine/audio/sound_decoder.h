#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace karvex {

/// Decoded sound: interleaved 16-bit samples of one or two channels.
struct SoundSamples {
    int channels = 1;
    int rate = 44100;
    std::vector<std::int16_t> samples;

    double Seconds() const { return static_cast<double>(samples.size()) / channels / rate; }
};

/// Decodes a WAV file (8 to 32-bit integers, or floats) or an Ogg Vorbis file; nothing when it is neither or is
/// damaged.
std::optional<SoundSamples> DecodeSound(std::string_view bytes);

}  // namespace karvex
