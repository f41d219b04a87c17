/*
 * Makes OpenAL sources match a list of voices, paired by id: sources whose id is gone are deleted,
 * known ones adjusted and new ones started at their position. Samples are uploaded once per sound
 * into a buffer that its sources share.
 */
#include "engine/audio/speaker.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

namespace karvex {
namespace {

void Adjust(ALuint source, const Speaker::Voice& voice) {
    alSourcef(source, AL_GAIN, voice.gain);
    alSourcef(source, AL_PITCH, voice.pitch);
    alSourcei(source, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
}

}  // namespace

std::unique_ptr<Speaker> Speaker::Open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    // The object stores neither context nor device; the destructor finds both through the current
    // context, so this one must stay current.
    alcMakeContextCurrent(context);
    return std::unique_ptr<Speaker>(new Speaker());
}

Speaker::~Speaker() {
    // Sources go first, because OpenAL refuses to delete a buffer that is still attached to one.
    for (const auto& [id, source] : _sources) alDeleteSources(1, &source);
    for (const auto& [sound, buffer] : _buffers) alDeleteBuffers(1, &buffer);
    ALCcontext* context = alcGetCurrentContext();
    ALCdevice* device = alcGetContextsDevice(context);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

void Speaker::Follow(const std::vector<Voice>& voices) {
    // Ended sources are removed before new ones start, so that the channels they free can be used
    // at once.
    std::erase_if(_sources, [&](const auto& entry) {
        const bool ended = std::ranges::find(voices, entry.first, &Voice::id) == voices.end();
        if (ended) alDeleteSources(1, &entry.second);
        return ended;
    });
    for (const Voice& voice : voices) {
        if (const auto known = _sources.find(voice.id); known != _sources.end()) {
            Adjust(known->second, voice);
        } else {
            Start(voice);
        }
    }
    DropUnusedBuffers();
}

void Speaker::Start(const Voice& voice) {
    ALuint source = 0;
    alGenSources(1, &source);
    if (!source) return;  // every channel is busy; the next frame tries again
    alSourcei(source, AL_BUFFER, static_cast<ALint>(BufferOf(voice.sound)));
    alSourcef(source, AL_SEC_OFFSET, static_cast<float>(voice.position));
    Adjust(source, voice);
    alSourcePlay(source);
    _sources.emplace(voice.id, source);
}

unsigned Speaker::BufferOf(const std::shared_ptr<const SoundSamples>& sound) {
    ALuint& buffer = _buffers[sound];
    // The lookup inserts 0 for a sound not seen before, and OpenAL never gives that name to a real
    // buffer.
    if (!buffer) {
        alGenBuffers(1, &buffer);
        alBufferData(buffer, sound->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, sound->samples.data(),
                     static_cast<ALsizei>(sound->samples.size() * sizeof(std::int16_t)), sound->rate);
    }
    return buffer;
}

void Speaker::DropUnusedBuffers() {
    std::erase_if(_buffers, [](const auto& entry) {
        // A count of 1 is the map's own key, so no clip or playback holds the sound any more. The
        // voices just followed hold theirs, which keeps the buffers they play from being dropped.
        const bool unused = entry.first.use_count() == 1;
        if (unused) alDeleteBuffers(1, &entry.second);
        return unused;
    });
}

}  // namespace karvex
