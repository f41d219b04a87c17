/*
 * Loads WAV and Ogg files through one shared loader, which leaves it to the decoder to tell the
 * formats apart by their bytes.
 */
#include "engine/audio/audio_clip.h"

#include <utility>

#include "base/log.h"
#include "engine/audio/sound_decoder.h"
#include "engine/content/loader.h"

namespace karvex {
namespace {

void LoadSound(LoadContext& context) {
    std::optional<SoundSamples> samples = DecodeSound(context.Bytes());
    if (!samples) Log::Error("{}: not a mono or stereo WAV or Ogg Vorbis sound", context.Path());
    // A failed decode still creates a clip, with no samples and so a length of 0 seconds.
    context.Create<AudioClip>({}, std::move(samples).value_or(SoundSamples()));
}

KARVEX_LOADER(".wav", LoadSound);
KARVEX_LOADER(".ogg", LoadSound);

}  // namespace

AudioClip::AudioClip(SoundSamples samples) : _samples(std::make_shared<SoundSamples>(std::move(samples))) {}

float AudioClip::Length() const {
    return static_cast<float>(_samples->Seconds());
}

}  // namespace karvex
