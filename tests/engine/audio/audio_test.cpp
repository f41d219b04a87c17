/*
 * Steps an audio source frame by frame without a sound device and checks its clock, schedule and
 * end, then hands voices to a speaker and raw bytes to the decoder. Each expected position follows
 * from the step lengths, the pitch and the clip's 0.9 s.
 */
#include <cstdlib>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_decoder.h"
#include "engine/audio/speaker.h"
#include "support/engine/engine_test.h"

namespace karvex {
namespace {

using namespace std::string_literals;

struct AudioTest : EngineTest {
    /// The clip is 0.9 s long.
    AudioSource& source = Spawn<AudioSource>(R"({"AudioSource": {"clip": "Sounds/heartbeat"}})");
};

TEST_F(AudioTest, KeepsTimeWithoutADeviceWhateverTheTimeScale) {
    Time::SetTimeScale(0);
    source.SetPitch(2);
    source.Play();
    Step(0.3F);
    // 0.3 s at pitch 2 plays 0.6 s. The next 0.2 s would reach 1.0, past the end of the clip, so
    // the source stops.
    EXPECT_NEAR(source.Position(), 0.6, 1e-3);
    EXPECT_EQ(AudioListener::PlayingSources().size(), 1U);
    Step(0.2F);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(AudioListener::PlayingSources().empty());
}

TEST_F(AudioTest, StartsAndEndsOnSchedule) {
    source.SetLoop(true);
    source.PlayScheduled(Time::AudioTime() + 0.5);
    source.SetPosition(0.8F);
    source.SetScheduledEndTime(Time::AudioTime() + 1);
    StepFrames(4, 0.2F);
    // Of the 0.8 s stepped, 0.3 s lie after the start: 0.8 + 0.3 wraps at 0.9 to 0.2. The next
    // step reaches 1.05 s, past the end time, which stops even a looping source.
    EXPECT_NEAR(source.Position(), 0.2, 1e-3);
    Step(0.25F);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, APausedListenerHoldsClipsAndOneShots) {
    source.Play();
    AudioSource::PlayDetached(source.Clip());
    AudioListener::SetPaused(true);
    StepSeconds(2);
    EXPECT_EQ(source.Position(), 0);
    EXPECT_EQ(AudioListener::PlayingSources().size(), 2U);
    AudioListener::SetPaused(false);
    StepSeconds(1);
    EXPECT_TRUE(AudioListener::PlayingSources().empty());
}

TEST_F(AudioTest, ADamagedFileIsNamedAndPlaysAsSilence) {
    const std::string sound = *Resources::ReadText("Sounds/click.wav");
    AddResource("cut.wav", sound.substr(0, 100));
    AddResource("noise.ogg", "OggS" + sound);
    for (const char* file : {"cut.wav", "noise.ogg"}) {
        source.PlayOneShot(Resources::Load<AudioClip>(file));
        EXPECT_EQ(TakeLogged(file), 1);
    }
    Step();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, TheSpeakerFollowsVoicesComingAndGoing) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    const auto speaker = Speaker::Open();
    ASSERT_TRUE(speaker);
    // A copy, so that after the reset below only the speaker can keep these samples alive and the
    // weak pointer shows when it lets go.
    auto sound = std::make_shared<const SoundSamples>(*source.Clip()->Samples());
    const std::weak_ptr<const SoundSamples> held = sound;
    speaker->Follow({{.id = 1, .sound = sound}, {.id = 2, .sound = sound, .position = 0.5}});
    sound.reset();
    speaker->Follow({});
    EXPECT_TRUE(held.expired());
}

TEST(SoundDecoder, Reads24BitStereoPastAnOddSizedChunk) {
    // The s suffix keeps the zero bytes, where a plain literal would end at the first. The
    // one-byte chunk is followed by a pad byte that its size does not count.
    const auto sound = DecodeSound(
        "RIFF\0\0\0\0WAVE"
        "note\1\0\0\0x\0"
        "fmt \x10\0\0\0\1\0\2\0\x40\x1F\0\0\0\0\0\0\6\0\x18\0"
        "data\6\0\0\0\x56\x34\x12\0\xFE\xFF"s);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->rate, 8000);
    EXPECT_EQ(sound->samples, (std::vector<std::int16_t>{0x1234, -2}));
}

}  // namespace
}  // namespace karvex
