/*
 * Drives a level controller through events, targets and stepped time, and checks how a mission is
 * won, failed, paused and timed, and what that does to time scale, sounds, music and cameras.
 * Start records results as text, so comparing the whole list also catches a result told twice. A
 * win waits for a later frame, and a fail can replace it until then, so tests step some frames
 * before they look at outcomes.
 */
#include "engine/audio/audio_source.h"
#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/time.h"
#include "game/level/controller/game_time.h"
#include "level_fixture.h"

namespace karvex::level {
namespace {

class Mission : public LevelTest {
protected:
    // Subscribes before OnStartMission, so that a result decided right at the start would be
    // recorded too.
    LevelController& Start(const std::string& fields = "{}") {
        LevelController& level = Begin(fields);
        level.OnWin.Subscribe(&level, [this] { _outcomes.emplace_back("won"); });
        level.OnFail.Subscribe(&level, [this](const std::string& reason) { _outcomes.push_back("failed:" + reason); });
        level.OnStartMission();
        return level;
    }

    using Outcomes = std::vector<std::string>;
    // Results in the order they came: "won", or "failed:" followed by the reason, which may be
    // empty. A table that plays several levels in one test has to clear it between rows.
    Outcomes _outcomes;
};

TEST_F(Mission, IsWonOnceWhenItsLastTargetDies) {
    LevelController& level = Start();
    SceneObject& first = AddTarget();
    SceneObject& second = AddTarget();
    level.OnTargetEliminated(first);
    StepSeconds(0.2F);
    EXPECT_TRUE(_outcomes.empty());

    level.OnTargetEliminated(second);
    StepSeconds(1);
    EXPECT_EQ(_outcomes, Outcomes{"won"});
    EXPECT_EQ(level.State(), LevelController::LevelState::Ended);
}

TEST_F(Mission, IsNotWonByATargetThatLeaves) {
    // The only target is taken off without being eliminated: running out of targets is not enough
    // for a win.
    Start().OnTargetRemoved(AddTarget());
    StepSeconds(1);
    EXPECT_TRUE(_outcomes.empty());
}

TEST_F(Mission, FailsWhenThePlayerDiesWithTheLastTarget) {
    Start().OnTargetEliminated(AddTarget());
    // Thrown before any frame is stepped, so the win from the kill is still waiting and the death
    // takes its place.
    EventManager::ThrowEvent(EventType::Killed);
    StepFrames(5);
    EXPECT_EQ(_outcomes, Outcomes{"failed:Killed"});
    EXPECT_EQ(Time::TimeScale(), 0);
}

TEST_F(Mission, IgnoresAFailAfterTheWinWasPaid) {
    LevelController& level = Start();
    // Throws the fail from inside the win's own notification; it must neither add a second outcome
    // nor change the result.
    level.OnWin.Subscribe(&level, [] { EventManager::ThrowEvent(EventType::FailMission, nullptr, {"Late"}); });
    EventManager::ThrowEvent(EventType::WinMission);
    StepFrames(5);
    EXPECT_EQ(_outcomes, Outcomes{"won"});
    EXPECT_EQ(level.MissionResult(), LevelController::MissionResultState::Win);
}

// A fail decides over a win that has not run yet, and neither takes the other's kill cam marker for a reason.
// Scene actions reach the celebration by name, also in a mission that unlocked no city.
TEST_F(Mission, CelebratesNoCityWhenTheWinUnlockedNone) {
    LevelController& level = Start();
    EventManager::ThrowEvent(EventType::WinMission);
    StepFrames(5);
    // With no city to show the call must simply return, leaving the one outcome as it was.
    level.ShowUnlockedCityCelebratoryScreen();
    EXPECT_EQ(_outcomes, Outcomes{"won"});
}

TEST_F(Mission, AFailInTheSameMomentAsAWinFailsWithItsOwnReason) {
    struct Event {
        EventType type;
        std::vector<std::string> parameters;
    };
    const struct {
        const char* name;
        std::vector<Event> events;
        Outcomes outcomes;
    } cases[] = {
        {"a win with its kill cam, then a fail without a reason",
         {{EventType::WinMission, {"Killcam"}}, {EventType::FailMission, {}}},
         {"failed:"}},
        {"a fail without a reason, then a win with its kill cam",
         {{EventType::FailMission, {}}, {EventType::WinMission, {"Killcam"}}},
         {"failed:"}},
        {"a win with its kill cam, then a fail with one",
         {{EventType::WinMission, {"Killcam"}}, {EventType::FailMission, {"TimeUp"}}},
         {"failed:TimeUp"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        _outcomes.clear();
        LevelController& level = Start();
        // Throws the whole row before stepping a frame, so the win is still waiting when both
        // events are in. A first row that gave "failed:Killcam" would mean the win's parameter had
        // leaked into the fail.
        for (const Event& event : test.events) EventManager::ThrowEvent(event.type, nullptr, event.parameters);
        StepFrames(5);
        EXPECT_EQ(_outcomes, test.outcomes);
        EXPECT_EQ(level.State(), LevelController::LevelState::Ended);
        // The controller and its event bus are reached through single instances, so the old level
        // must be gone, a frame included, before the next row spawns its own.
        Destroy(level.GetSceneObject());
        Step();
    }
}

// Only the reasons that have someone to blame turn the camera to the sender and stop the scene; every fail event
// fails the mission, the last reason standing.
TEST_F(Mission, FreezesOnAFailOnlyWhenItPointsAtTheCulprit) {
    const struct {
        const char* name;
        EventType type;
        bool withSender;
        std::vector<std::string> parameters;
        std::string reason;
        float timeScale;
    } cases[] = {
        {"a bomb that went off", EventType::FailMission, true, {"BombExploded"}, "BombExploded", 0},
        {"the player shot, by a fail event", EventType::FailMission, true, {"Killed", "Roof"}, "Killed", 0},
        {"the player shot, with no one to blame", EventType::FailMission, false, {"Killed"}, "Killed", 1},
        {"another reason", EventType::FailMission, true, {"TargetEscaped"}, "TargetEscaped", 1},
        {"no reason at all", EventType::FailMission, true, {}, "", 1},
        {"the player shot by a killer", EventType::Killed, true, {}, "Killed", 0},
        {"a highlighted killer", EventType::HighlightKiller, true, {}, "InnocentKilled", 0},
        {"a custom event", EventType::Custom, true, {"Killed"}, "", 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        LevelController& level = Start();
        SceneObject& culprit = SceneObject::Create("Killer");
        // No frame is stepped before the checks: reason, time scale and result must be set by the
        // time the throw returns.
        EventManager::ThrowEvent(test.type, test.withSender ? Ref(&culprit) : nullptr, test.parameters);
        EXPECT_EQ(level.ResultParameter(), test.reason);
        EXPECT_EQ(Time::TimeScale(), test.timeScale);
        EXPECT_EQ(level.MissionResult(), test.type == EventType::Custom ? LevelController::MissionResultState::None
                                                                        : LevelController::MissionResultState::Fail);
        Destroy(level.GetSceneObject());
        Destroy(culprit);
        Step();
        // The time scale does not belong to the level object, so destroying the level is not
        // relied on to restore it; a row that froze at 0 may be followed by one that expects 1.
        GameTime::SetTimeScale(1);
    }
}

TEST_F(Mission, CannotBePausedOnceDecided) {
    LevelController& level = Start(R"({"_failDelayTime": 1})");
    EventManager::ThrowEvent(EventType::FailMission);
    // Tries to pause straight after the fail event, and again below once five frames have run;
    // neither may hold up the ending.
    level.OnPause();
    StepFrames(5);
    level.OnPause();
    EXPECT_EQ(level.State(), LevelController::LevelState::Ended);
    EXPECT_FALSE(GameTime::Paused());
}

TEST_F(Mission, KeepsItsWinThroughAPauseRightAfterTheLastKill) {
    LevelController& level = Start();
    level.OnTargetEliminated(AddTarget());
    level.OnPause();
    // The win is still waiting when the pause begins. These frames must neither deliver it nor
    // lose it; it comes after the resume.
    StepFrames(10);
    EXPECT_TRUE(_outcomes.empty());
    level.OnResume();
    StepFrames(5);
    EXPECT_EQ(_outcomes, Outcomes{"won"});
}

TEST_F(Mission, TimesOutOnceAndNotDuringAPause) {
    LevelController& level = Start(R"({"_missionTime": 2})");
    StepSeconds(1);
    level.OnPause();
    // One of the two seconds is used up, and these paused frames must not touch the other. The two
    // seconds stepped after the resume then pass the limit by about one, long enough for a second
    // timeout to show.
    StepFrames(300);
    level.OnResume();
    EXPECT_NEAR(level.GetRemainingTime(), 1, 0.05);
    StepSeconds(2);
    EXPECT_EQ(_outcomes, Outcomes{"failed:"});
}

TEST_F(Mission, ResumesAtTheSpeedLastAskedFor) {
    LevelController& level = Start();
    level.OnPause();
    // A speed asked for during a pause is only remembered: the engine stays at 0, and the resume
    // applies 0.5 instead of the speed from before the pause.
    GameTime::SetTimeScale(0.5F);
    EXPECT_EQ(Time::TimeScale(), 0);
    level.OnResume();
    EXPECT_EQ(Time::TimeScale(), 0.5F);
}

/// A handler that waits for the bus runs once, when the next bus is made; one asked for while a bus stands, at once.
TEST_F(Mission, HandlersWaitingForTheBusRunOnceWhenTheNextOneIsMade) {
    Tracked owner;
    int early = 0;
    int late = 0;
    // No level has been started in this test, so there is no bus yet and the handler has to wait.
    EventManager::InstanceReady(&owner, [&] { ++early; });
    EXPECT_EQ(early, 0);
    SceneObject& first = Spawn(R"({"EventManager": {}})");
    EXPECT_EQ(early, 1);
    EventManager::InstanceReady(&owner, [&] { ++late; });
    EXPECT_EQ(late, 1);
    Destroy(first);
    Step();
    Spawn(R"({"EventManager": {}})");
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
}

/// A pause silences what plays and a resume plays it on from where it stood; each resume only what its pause stopped.
TEST_F(Mission, ResumesOnlyTheSoundsItsLastPauseStoppedFromWhereTheyStood) {
    LevelController& level = Start();
    const char* const looping = R"({"AudioSource": {"clip": "Sounds/heartbeat", "loop": true}})";
    AudioSource& wind = Spawn<AudioSource>(looping);
    AudioSource& engine = Spawn<AudioSource>(looping);
    wind.Play();
    engine.Play();
    StepSeconds(0.3F);
    const float windAt = wind.Position();

    level.OnPause();
    EXPECT_FALSE(wind.IsPlaying());
    EXPECT_FALSE(engine.IsPlaying());
    StepSeconds(1);
    level.OnResume();
    EXPECT_TRUE(wind.IsPlaying());
    EXPECT_TRUE(engine.IsPlaying());
    EXPECT_NEAR(wind.Position(), windAt, 1e-3);

    // Stopped by hand before the second pause, so that pause silences the wind alone. A resume
    // still holding the first pause's list would wrongly start this sound again.
    engine.Stop();
    level.OnPause();
    level.OnResume();
    EXPECT_TRUE(wind.IsPlaying());
    EXPECT_FALSE(engine.IsPlaying());
}

/// The music steps its volume every 0.1 s of game time, in as many steps as fit the fade, halves rounded to even.
TEST_F(Mission, FadesItsMusicInStepsOfATenthOfASecond) {
    struct Fade {
        float seconds;
        int steps;
    };
    LevelController& level = Begin();
    // Steps are seconds divided by 0.1, rounded, and at least one: 0.25 gives 2.5 and so 2, 0.35
    // gives 3.5 and so 4, and 0 still takes one step.
    for (const Fade fade : {Fade{0.25F, 2}, Fade{0.35F, 4}, Fade{1, 10}, Fade{0.1F, 1}, Fade{0, 1}}) {
        SCOPED_TRACE(fade.seconds);
        AudioSource& music = Spawn<AudioSource>(R"({"AudioSource": {"volume": 0}})");
        music.SetVolume(0);
        level.StartRoutine(level.PlayAudio(&music, nullptr, 0.8F, fade.seconds));
        // The first step is taken as the routine starts, before any time passes: a fade of 0.25 s
        // is already at 0.4.
        EXPECT_FLOAT_EQ(music.Volume(), 0.8F / static_cast<float>(fade.steps));
        // Stops 0.05 s short of the last step. With four steps that is 0.25 s, as the last comes
        // at 0.3 s; the 0.1 s stepped afterwards carries it past.
        StepSeconds(0.1F * static_cast<float>(fade.steps - 1) - 0.05F);
        if (fade.steps > 1) EXPECT_LT(music.Volume(), 0.8F);
        StepSeconds(0.1F);
        EXPECT_FLOAT_EQ(music.Volume(), 0.8F);
    }
}

TEST_F(Mission, NarrowsItsCamerasForTheSideBarAndWidensThemToSnipe) {
    LevelController& level = Begin();
    // Three cameras for three rules: this one narrows for the briefing and the won screen, the
    // scope for the pause as well, and the overlay keeps its full width throughout.
    Camera& view = Spawn<Camera>(R"({"Camera": {}, "CameraViewport": {}})");
    Camera& scope = Spawn<Camera>(R"({"Camera": {}, "CameraViewport": {"_applyOnPause": true}})");
    Camera& overlay = Spawn<Camera>(R"({"Camera": {"isOverlay": true}, "CameraViewport": {"_applyOnPause": true}})");
    Step();
    const auto widths = [&] {
        return std::vector<float>{view.viewport.width, scope.viewport.width, overlay.viewport.width};
    };
    using Widths = std::vector<float>;
    EXPECT_EQ(widths(), (Widths{0.7F, 0.7F, 1}));  // The briefing
    level.OnStartMission();
    EXPECT_EQ(widths(), (Widths{1, 1, 1}));
    level.OnPause();
    EXPECT_EQ(widths(), (Widths{1, 0.7F, 1}));
    level.OnResume();
    EXPECT_EQ(widths(), (Widths{1, 1, 1}));
    EventManager::ThrowEvent(EventType::WinMission);
    StepFrames(5);
    EXPECT_EQ(widths(), (Widths{0.7F, 0.7F, 1}));  // The won screen
}

TEST_F(Mission, KeepsItsCamerasWholeWhereTheScreenHasANotch) {
    // Set before the level and camera exist, so the first viewport already takes the insets into
    // account. The same camera without them is 0.7 wide during the briefing.
    Screen::SetSafeInsets(44, 44, 0, 0);
    Begin();
    Camera& view = Spawn<Camera>(R"({"Camera": {}, "CameraViewport": {}})");
    Step();
    EXPECT_EQ(view.viewport.width, 1);
}

}  // namespace
}  // namespace karvex::level
