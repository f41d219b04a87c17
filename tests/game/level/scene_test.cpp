#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "game/level/controller/game_time.h"
#include "game/level/scene/audio_pitch.h"
#include "game/level/scene/filter_by_game_state.h"
#include "level_fixture.h"

namespace karvex::level {
namespace {

using SceneParts = LevelTest;

TEST_F(SceneParts, ALightingFilterShowsItsObjectUnderTheLightingsOfItsFlagsOnly) {
    struct Case {
        std::string dayTime;
        std::vector<std::string> shownUnder;
    };
    const std::vector<Case> cases{
        {"Daylight, Sunset", {"CityDay", "CitySunset"}},
        {"Nightlight", {"CityNight"}},
        {"Overcast", {"CityOvercast"}},
        {"None", {}},
    };
    for (const Case& c : cases) {
        const FilterByGameState& filter =
            Spawn<FilterByGameState>(R"({"FilterByGameState": {"dayTime": ")" + c.dayTime + R"("}})");
        for (const char* lighting : {"CityDay", "CityNight", "CitySunset", "CityOvercast", "cityday"}) {
            const bool expected = std::ranges::count(c.shownUnder, std::string(lighting)) > 0;
            EXPECT_EQ(filter.CheckIfShouldEnable(lighting), expected) << c.dayTime << " under " << lighting;
        }
    }
}

TEST_F(SceneParts, APitchFollowsTheSpeedAskedOfGameTimeRaisedToItsPowerAndHoldsThroughAPause) {
    Begin();
    AudioSource& squared =
        Spawn<AudioSource>(R"({"AudioSource": {}, "TimeScaleToPitch": {"_source": ".", "_power": 2}})");
    AudioSource& plain = Spawn<AudioSource>(R"({"AudioSource": {}, "TimeScaleToPitch": {"_source": "."}})");
    GameTime::Resume();
    GameTime::SetTimeScale(0.5F);
    Step();
    EXPECT_FLOAT_EQ(squared.Pitch(), 0.25F);
    EXPECT_FLOAT_EQ(plain.Pitch(), 0.5F);
    GameTime::Pause();  // The speed asked for stays, so the sound does not stop.
    Step();
    EXPECT_FLOAT_EQ(plain.Pitch(), 0.5F);
    GameTime::Resume();
    GameTime::SetTimeScale(0);  // A freeze does.
    Step();
    EXPECT_FLOAT_EQ(plain.Pitch(), 0);
    GameTime::SetTimeScale(1);
}

}  // namespace
}  // namespace karvex::level
