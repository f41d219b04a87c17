/*
 * Turns the bytes of a sound file into interleaved 16-bit samples. DecodeSound chooses the format
 * by the leading bytes; WAV chunks are parsed here, while Ogg Vorbis is left to stb_vorbis. Both
 * ways check channels and rate with IsPlayable, and give an empty optional for input they cannot
 * use.
 */
#include "engine/audio/sound_decoder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace karvex {
namespace {

constexpr std::uint32_t IntegerEncoding = 1;
constexpr std::uint32_t FloatEncoding = 3;
constexpr std::uint32_t ExtensibleEncoding = 0xFFFE;
constexpr std::uint32_t MaxRate = 384000;

std::uint32_t LittleEndian(std::string_view bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The bytes 0x44 0xAC give 0xAC44, which is 44100. Callers pass at most 4 bytes, as more
        // would shift past the 32 bits.
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    }
    return value;
}

bool IsPlayable(std::uint32_t channels, std::uint32_t rate) {
    return (channels == 1 || channels == 2) && rate > 0 && rate <= MaxRate;
}

std::optional<std::string_view> FindChunk(std::string_view chunks, std::string_view name) {
    while (chunks.size() >= 8) {
        const std::size_t size = LittleEndian(chunks.substr(4, 4));
        // A chunk that claims more bytes than are left ends the search, even if it is the one
        // wanted.
        if (size > chunks.size() - 8) break;
        if (chunks.starts_with(name)) return chunks.substr(8, size);
        // Chunks are padded to an even size, so one of 5 bytes takes 8 + 5 + 1 = 14. The minimum
        // allows for a last chunk without its padding.
        chunks.remove_prefix(std::min(chunks.size(), 8 + size + size % 2));
    }
    return std::nullopt;
}

std::int16_t ToSample(std::string_view bytes, std::uint32_t encoding) {
    if (encoding == FloatEncoding) {
        const float value = std::bit_cast<float>(LittleEndian(bytes));
        // NaN would pass through the clamp, and converting it to an integer is undefined.
        return std::isnan(value) ? 0 : static_cast<std::int16_t>(std::clamp(value, -1.0f, 1.0f) * 32767);
    }
    if (bytes.size() == 1) {  // the only unsigned width
        // Silence lies at 128 here: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
        return static_cast<std::int16_t>((static_cast<int>(LittleEndian(bytes)) - 128) * 256);
    }
    // The last two bytes are the most significant, so 24 and 32-bit samples lose only their finest
    // detail.
    return static_cast<std::int16_t>(LittleEndian(bytes.substr(bytes.size() - 2)));
}

std::optional<SoundSamples> DecodeWave(std::string_view chunks) {
    const auto format = FindChunk(chunks, "fmt ");
    const auto data = FindChunk(chunks, "data");
    if (!format || !data || format->size() < 16) return std::nullopt;

    std::uint32_t encoding = LittleEndian(format->substr(0, 2));
    // The extensible form names its real encoding at byte 24, hence the need for 26 bytes.
    if (encoding == ExtensibleEncoding && format->size() >= 26) encoding = LittleEndian(format->substr(24, 2));
    const std::uint32_t channels = LittleEndian(format->substr(2, 2));
    const std::uint32_t rate = LittleEndian(format->substr(4, 4));
    const std::size_t width = LittleEndian(format->substr(14, 2)) / 8;
    const bool known = encoding == FloatEncoding ? width == 4 : encoding == IntegerEncoding && width >= 1 && width <= 4;
    if (!known || !IsPlayable(channels, rate)) return std::nullopt;

    SoundSamples sound{static_cast<int>(channels), static_cast<int>(rate)};
    // The division drops an incomplete last frame: 1003 bytes of 16-bit stereo make 250 frames, or
    // 500 samples. The checks above keep the divisor from being zero.
    sound.samples.resize(data->size() / (width * channels) * channels);
    for (std::size_t i = 0; i < sound.samples.size(); ++i) {
        sound.samples[i] = ToSample(data->substr(i * width, width), encoding);
    }
    return sound;
}

std::optional<SoundSamples> DecodeVorbis(std::string_view bytes) {
    if (bytes.size() > std::numeric_limits<int>::max()) return std::nullopt;
    SoundSamples sound;
    short* decoded = nullptr;
    const int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &sound.channels, &sound.rate, &decoded);
    // The decoder allocates its output with malloc, so it is freed here on both ways out.
    const std::unique_ptr<short, decltype(&std::free)> owner(decoded, &std::free);
    if (frames <= 0 || !IsPlayable(sound.channels, sound.rate)) return std::nullopt;
    sound.samples.assign(decoded, decoded + static_cast<std::size_t>(frames) * sound.channels);
    return sound;
}

}  // namespace

std::optional<SoundSamples> DecodeSound(std::string_view bytes) {
    if (bytes.starts_with("OggS")) return DecodeVorbis(bytes);
    if (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WAVE") {
        return DecodeWave(bytes.substr(12));
    }
    return std::nullopt;
}

}  // namespace karvex
