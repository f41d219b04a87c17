#include <vector>

#include "engine/audio/audio_source.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/menus/menu_music.h"
#include "support/game/menus_test.h"

namespace karvex::menus {
namespace {

using MenusSound = MenusTest;

/// The music player's source that is playing, if any.
Ref<AudioSource> MusicSource() {
    const Ref<SceneObject> player = SceneObject::Find("Framework.Music");
    if (!player) return {};
    for (const Ref<AudioSource>& source : player->GetComponents<AudioSource>()) {
        if (source->IsPlaying()) return source;
    }
    return {};
}

bool IsClicking() {
    const Ref<SceneObject> sounds = SceneObject::Find("DetachedSounds");
    return sounds && sounds->GetComponent<AudioSource>()->IsPlaying();
}

TEST_F(MenusSound, TheMusicComesBackWhereItWasAndButtonsClickWhileSoundIsOn) {
    Boot(Veteran);
    SkipMenuTutorials();
    Game().Seconds(2);
    const Ref<AudioSource> music = MusicSource();
    ASSERT_TRUE(music);
    EXPECT_EQ(music->Clip()->Name(), "menu_music");

    const float position = music->Position();
    App::MenuMusic().Stop();
    Game().Seconds(2.5);
    EXPECT_LT(music->Volume(), 0.01F);
    App::MenuMusic().Play();
    Game().Seconds(2.5);
    EXPECT_EQ(MusicSource(), music);
    EXPECT_GT(music->Position(), position + 4);
    EXPECT_GT(music->Volume(), 0.1F);

    Game().Seconds(2);
    Game().Tap("QuickPlay");
    Game().Frames(1);
    EXPECT_TRUE(IsClicking());
    Settle();
    Back();
    App::SetAudioEnabled(false);
    Game().Seconds(2);
    Game().Tap("QuickPlay");
    Game().Frames(1);
    EXPECT_FALSE(IsClicking());
}

/// The Christmas event's music lives in the event's bundle: until that has come the menus' own music goes on, and the
/// event's plays from the first call that finds it there, not as soon as it arrives.
TEST_F(MenusSound, TheChristmasMusicWaitsForItsBundle) {
    Boot(Veteran);
    SkipMenuTutorials();
    Game().Seconds(2);
    const bundles::BundleSet bundle = App::Bundles().GetBundlesByName({"ChristmasLiveEventUI"});
    ASSERT_FALSE(bundle.empty());
    ASSERT_FALSE(App::Bundles().IsReady(bundle));

    App::MenuMusic().PlayChristmasLiveEventMusic();
    Game().Seconds(1);
    ASSERT_TRUE(MusicSource());
    EXPECT_EQ(MusicSource()->Clip()->Name(), "menu_music");
    ASSERT_TRUE(Game().RunUntil([&] { return App::Bundles().IsReady(bundle); }, 30));
    Game().Seconds(1);
    EXPECT_EQ(MusicSource()->Clip()->Name(), "menu_music");

    App::MenuMusic().PlayChristmasLiveEventMusic();
    Game().Seconds(1);
    ASSERT_TRUE(MusicSource());
    EXPECT_EQ(MusicSource()->Clip()->Name(), "ChristmasMenuMusic");
}

}  // namespace
}  // namespace karvex::menus
