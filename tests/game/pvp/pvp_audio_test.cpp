/*
 * Checks the arena's sound: single shots and their rate limit, the table of clips, and the hub
 * that turns match events into audio events. The shots are spaced in stepped engine time, while
 * the hub is fed directly through the countdown signal, its timer method and the arena's fail
 * event. Both the audio system and the hub must stop reacting once disposed, although the objects
 * around them live on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/content/resources.h"
#include "engine/scene/scene_object.h"
#include "framework/core/tasks/routine_helper.h"
#include "game/pvp/arena/arena_level_controller.h"
#include "game/pvp/leagues/audio/pvp_audio.h"
#include "support/engine/engine_test.h"

namespace karvex::pvp {
namespace {

class PvpAudio : public EngineTest {
protected:
    SceneObject& root = SceneObject::Create("Arena");
};

TEST_F(PvpAudio, OneClipPlaysAtMostEveryTenthOfASecondAndNotAtAllOnceItsContainerIsGone) {
    PvpAudioSystem audio(core::RoutineHelper::Shared(), root.GetTransform(), "AudioContainer");
    EXPECT_TRUE(root.GetTransform().Find("AudioContainer")) << "the container is made under the given parent";
    const Ref<AudioClip> tick = Resources::Load<AudioClip>("Sounds/pvp_last_second");
    const Ref<AudioClip> ping = Resources::Load<AudioClip>("Sounds/pvp_sensor_close");
    // Needed before the shots below, since an empty clip is refused as well and would blur the
    // reason for a refusal.
    ASSERT_TRUE(tick && ping);

    // The limit is kept for each clip: this one plays at 0 s, is refused at 0.05 s and plays again
    // at 0.15 s, while the other plays at 0.05 s, right after the refusal.
    EXPECT_TRUE(audio.PlaySingleShotSoundInternal(tick, 1));
    StepSeconds(0.05F);
    EXPECT_FALSE(audio.PlaySingleShotSoundInternal(tick, 1)) << "0.05 s later";
    EXPECT_TRUE(audio.PlaySingleShotSoundInternal(ping, 1)) << "another clip is not held back";
    StepSeconds(0.1F);
    EXPECT_TRUE(audio.PlaySingleShotSoundInternal(tick, 1)) << "0.15 s after the first";
    EXPECT_FALSE(audio.PlaySingleShotSoundInternal({}, 1));

    audio.Dispose();
    // Gives the container's removal time to take effect. It also puts the last shot of the second
    // clip more than a second back, so the refusal below comes from the missing container and not
    // from the rate limit.
    StepSeconds(1);
    EXPECT_FALSE(root.GetTransform().Find("AudioContainer"));
    EXPECT_FALSE(audio.PlaySingleShotSoundInternal(ping, 1));
}

TEST_F(PvpAudio, TheShippedTableFillsEveryEntry) {
    PvpAudioAssetTableLoader loader;
    const PvpAudioAssetTable& table = loader.GetPvpAudioAssetTable();
    // Compares addresses, not contents: a second call must hand out the very same table.
    EXPECT_EQ(&loader.GetPvpAudioAssetTable(), &table) << "loaded once";
    for (const PvpMusicInfo* music : {&table.MusicPvpBriefing, &table.MusicPvpNormal, &table.MusicPvpRespawn,
                                      &table.MusicPvpCountdown, &table.MusicEndOfMatch}) {
        EXPECT_TRUE(music->Clip());
        // Music must be audible as well as present; for the other sounds only the clip is checked.
        EXPECT_GT(music->Volume(), 0);
    }
    for (const core::AudioClipInfo* clip : {&table.SoundPvpRespawnIn,
                                            &table.SoundPvpRespawnOut,
                                            &table.SoundSensorClose,
                                            &table.SoundSensorNear,
                                            &table.SoundSensorFar,
                                            &table.SoundSensorVeryFar,
                                            &table.SoundBriefingLabelChange,
                                            &table.SoundBriefingPlayerInfoEnter,
                                            &table.SoundKillToastsEnter,
                                            &table.SoundLastSeconds,
                                            &table.ButtonOpponentMoreInfoClick,
                                            &table.ButtonRespawnNowClick,
                                            &table.ButtonViewRewardsClick,
                                            &table.ButtonExitMatchClick,
                                            &table.ButtonExpandScoreBoardPress,
                                            &table.ButtonExpandScoreBoardRelease,
                                            &table.SoundRewardsFirstCardOpen,
                                            &table.SoundRewardsCardOpen,
                                            &table.SoundRewardsLastCardOpen,
                                            &table.SoundRewardsInfoGeneral,
                                            &table.SoundRewardsInfoDetailed}) {
        EXPECT_TRUE(clip->Clip());
    }
    EXPECT_TRUE(table.SoundPlayerHit.Clip());
}

TEST_F(PvpAudio, TheHubTellsTheBriefingsSecondsAndTheMatchsLastSecondsOnce) {
    // Neither argument is needed for the countdown and the match timer, so both are null here.
    PvpAudioEventHub hub(nullptr, nullptr);
    std::vector<int> ticks;
    hub.BriefingTimerTick.Subscribe(
        [&](const PvpAudioEventHub::BriefingTimerTickInfo& tick) { ticks.push_back(tick.SecondsRemaining); });
    // The seconds component of the span.
    ArenaIngameController::OnCountdownUpdate()(TimeSpan::FromSeconds(65));
    ArenaIngameController::OnCountdownUpdate()(TimeSpan::FromSeconds(4));
    // A span of 65 s is one minute and 5 s, so the first tick tells 5 and not 65.
    EXPECT_EQ(ticks, (std::vector<int>{5, 4}));

    int entered = 0;
    std::vector<int> lastSeconds;
    hub.MatchLastSecondsEnter.Subscribe([&] { ++entered; });
    hub.MatchLastSeconds.Subscribe(
        [&](const PvpAudioEventHub::MatchLastSecondsInfo& tick) { lastSeconds.push_back(tick.SecondsRemaining); });
    // With 10 s of pressure, the countdown's music starts when 11 s are left.
    hub.OnMatchTimerUpdate(11.5F, false, 10);
    EXPECT_EQ(entered, 0);
    hub.OnMatchTimerUpdate(11, false, 10);
    EXPECT_EQ(entered, 1);
    hub.OnMatchTimerUpdate(9.7F, true, 10);
    hub.OnMatchTimerUpdate(-1, true, 10);
    EXPECT_EQ(entered, 1);
    // The 9.7 s left are told as 9, the fraction cut off. The calls at 11.5 s and 11 s tell no
    // second, nor does the negative time, and the entry is not raised again.
    EXPECT_EQ(lastSeconds, (std::vector<int>{9}));

    // The countdown signal is reached without an instance and outlives the hub, so disposing must
    // end the subscription: the third countdown adds no tick.
    hub.Dispose();
    ArenaIngameController::OnCountdownUpdate()(TimeSpan::FromSeconds(3));
    EXPECT_EQ(ticks.size(), 2U);
}

TEST_F(PvpAudio, TheArenasFailEndsTheMatchUntilTheHubIsDisposed) {
    // Inactive, the arena only carries its events.
    SceneObject& level = SceneObject::Create("Level");
    level.SetActive(false);
    const Ref<ArenaLevelController> arena = &level.AddComponent<ArenaLevelController>();
    PvpAudioEventHub hub(nullptr, arena.Get());
    int ended = 0;
    hub.MatchEnd.Subscribe([&] { ++ended; });

    arena->OnFail("");
    EXPECT_EQ(ended, 1);
    hub.Dispose();
    // The arena is still there and raises its event again; the count staying at 1 shows that the
    // disposed hub no longer listens.
    arena->OnFail("");
    EXPECT_EQ(ended, 1);
}

}  // namespace
}  // namespace karvex::pvp
