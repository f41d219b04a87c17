/*
 * Drives the mission scripts, such as event reactions, timers, spawners, counters, distance checks
 * and briefings, through a simulated level and checks what comes of them. The usual path is Begin
 * for the level, Spawn for an object described in JSON, thrown events or stepped time, and then a
 * look at _acted or at a text sent to the HUD. _acted is the fixture's tally: it rises when a
 * script runs the action _act or throws the custom event Acted. The tally and the HUD's events are
 * shared by the scripts that stand at one time, so tests that run a table of cases destroy each
 * script before they spawn the next.
 */
#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include <set>

#include "engine/content/content_check.h"
#include "game/level/controller/event_to_engine_event.h"
#include "game/level/scripting/distance_action.h"
#include "game/level/scripting/mission_briefing.h"
#include "game/level/scripting/target_counter.h"
#include "game/level/scripting/timed_spawner.h"
#include "game/level/scripting/timers.h"
#include "game/level/scripting/vip.h"
#include "level_fixture.h"

namespace karvex::level {
namespace {

using Scripts = LevelTest;

/// Counts its compositions; its first full briefing comes out empty.
class CountingBriefing : public MissionBriefing {
public:
    std::string GetWinMessage() override { return {}; }
    std::string GetLostTipMessage(int /*index*/) override { return {}; }
    std::string GetLostMessage() override { return {}; }
    const std::string& Code() { return MissionCode(); }

    int shortComposed = 0;
    int fullComposed = 0;

protected:
    // The number is raised before it is written, so the text tells which composition it came from:
    // the first gives "SHORT 1", and a needless second one would give "SHORT 2".
    std::string CreateBriefingShort() override { return "SHORT " + std::to_string(++shortComposed); }
    // The empty first text plays a briefing that can't be told yet; from the second call on there
    // is something worth keeping.
    std::string CreateBriefingFull() override { return ++fullComposed == 1 ? "" : "FULL"; }
};
KARVEX_COMPONENT(CountingBriefing);

// Each case spawns one script, throws its letters in turn and writes one digit for each: the
// number of times the action ran for that event. The digits are compared as one string, so a
// failure shows at which event the script went wrong.
TEST_F(Scripts, ActOnTheEventsThatMeetTheirCondition) {
    struct Case {
        std::string component;
        std::string fields;
        /// One event a letter, and under each whether the action runs.
        std::string events;
        std::string acts;
    };
    const std::string a = Custom("a");
    const std::string b = Custom("b");
    const std::string x = Custom("x");
    // Traced: with a count of 3, "aabaa" counts a and a, passes over b, acts at the third a and
    // again at the fourth, hence 00011. The trigger list a, a, b acts on "abbaab" at the fourth
    // letter, once a has come twice and b once. A cancel that comes before its trigger counts too,
    // as "xa" shows. With a prerequisite, the first a of "abaaxa" is lost, the two after b act,
    // and the one after x does not.
    const Case cases[] = {
        {"EventToAction", R"("_triggerEvent": )" + a, "aba", "101"},
        {"EventCountToAction", R"("_count": 3, "_triggerEvent": )" + a, "aabaa", "00011"},
        {"CancelableEventToAction", R"("_triggerEvent": )" + a + R"(, "_cancelEvent": )" + x, "axa", "100"},
        {"MultipleEventToAction", R"("_triggerEvents": [)" + a + "," + a + "," + b + "]", "abbaab", "000100"},
        {"MultipleEventToAction", R"("_triggerEvents": [)" + a + R"(], "_cancelEvents": [)" + x + "]", "xa", "00"},
        {"EventsWithPrerequisites",
         R"("_triggerEvents": [)" + a + R"(], "_prerequisiteEvents": [)" + b + R"(], "_cancelEvents": [)" + x + "]",
         "abaaxa", "001100"},
    };
    Begin();
    for (const Case& each : cases) {
        SceneObject& script = Spawn("{\"" + each.component + "\": {" + each.fields + R"(, "_action": )" + _act + "}}");
        std::string acts;
        for (const char event : each.events) {
            // The braces make a one-letter string of the character, which is the custom event's
            // name.
            Throw({event});
            // Reading and clearing in one go keeps each digit to its own event; a running total
            // would turn "101" into "112".
            acts += std::to_string(std::exchange(_acted, 0));
        }
        EXPECT_EQ(acts, each.acts) << each.component;
        // The next case uses the same letters, so a script left standing would add its own runs to
        // the tally.
        DestroyImmediate(script);
    }
}

/// Counts the reactions that content asks of it.
struct Chime : Component {
    // The name given here is what "_engineEvent": "Ring" refers to in the JSON of the test below.
    void Describe(Fields& fields) override { fields.Method("Ring", &Chime::Ring); }
    void Ring() { ++rings; }

    int rings = 0;
};
KARVEX_COMPONENT(Chime);

// In one frame a, b, a, a ring once: the first a rings, b does not match, and the last two fall
// under _onlyOncePerFrame. The next frame's a rings again, which makes 2.
TEST_F(Scripts, AnEngineEventReactsToItsPatternAtMostOnceAFrameAndNotOnceGone) {
    Begin();
    SceneObject& bell = Spawn(R"({"Chime": {}, "EventToEngineEvent": {"_triggerEvent": )" + Custom("a") +
                              R"(, "_onlyOncePerFrame": true, "_engineEvent": "Ring"}})");
    const Chime& chime = *bell.GetComponent<Chime>();
    Step();
    for (const char* event : {"a", "b", "a", "a"}) Throw(event);
    EXPECT_EQ(chime.rings, 1);
    Step();
    Throw("a");
    EXPECT_EQ(chime.rings, 2);

    // Just the reacting component goes. The Chime and its object stay, so an unchanged count means
    // that the script no longer listens, not that there was nothing left to ring.
    DestroyImmediate(*bell.GetComponent<EventToEngineEvent>());
    // A new frame is needed before the throw, or the once-a-frame limit alone could hold the count
    // at 2.
    Step();
    Throw("a");
    EXPECT_EQ(chime.rings, 2);
}

TEST_F(Scripts, AScriptMadeBeforeItsScenesBusHearsTheMissionStart) {
    // The scene's objects may come in any order: this script exists before the bus does.
    Spawn(R"({"EventToAction": {"_triggerEvent": {"eventType": "MissionStart"}, "_action": )" + _act + "}}");
    // This guards the premise: were there a bus already, the test would pass without saying
    // anything about the order.
    ASSERT_FALSE(EventManager::Instance());
    Begin();
    EventManager::ThrowEvent(EventType::MissionStart);
    EXPECT_EQ(_acted, 1);
    // Another event leaves the tally alone, so the late connection has kept the script's
    // condition.
    Throw("a");
    EXPECT_EQ(_acted, 1);
}

// Each kind of timer and counter feeds the HUD through its own class's events, and through no other.
TEST_F(Scripts, EachTimerAndCounterFeedsItsOwnClassesEvents) {
    // The body shared by the three timer cases, each of which puts it into its own component's
    // list. _showTimer is on because the test watches what reaches the HUD.
    const std::string start = R"("_triggerEvent": {"eventType": "MissionStart"}, "_showTimer": true, "_time": 30)";
    const std::string spawner = R"("_spawnTotal": {"Min": 2, "Max": 2}, "_showCountOnHUD": true,
        "_triggerEvents": [{"eventType": "MissionStart"}])";
    const struct {
        std::string component;
        // The names of the events that were fed, in alphabetical order, since they are read from a
        // sorted set: "counter count" comes before "counter time".
        std::string fed;
    } cases[] = {
        {R"({"TimedEventThrower": {"_timedEvents": [{)" + start + "}]}}", "event timer"},
        {R"({"RandomTimedEventThrower": {"_timedEvents": [{)" + start + "}]}}", "random timer"},
        {R"({"TimedAction": {"_timedActions": [{)" + start + "}]}}", "timed action"},
        {R"({"TimedSpawner": {)" + spawner + "}}", "spawner"},
        {R"({"TimedSpawner500": {)" + spawner + "}}", "plain spawner"},
        {R"({"TargetCounter": {"_targetsToKill": {"Min": 2, "Max": 2}}})", "counter count, counter time"},
        {R"({"HeadShooterMissionConfig": {"_targetHeadshots": {"Min": 2, "Max": 2}}})",
         "headshots count, headshots time"},
    };
    // The accessors belong to the classes, not to an object, so the events can be subscribed to
    // before any script of the table is spawned.
    const std::pair<const char*, CaptionEvent*> events[] = {
        {"event timer", &TimedEventThrower::TimedEvent::OnTimerUpdate()},
        {"random timer", &RandomTimedEventThrower::RandomTimedEvent::OnTimerUpdate()},
        {"timed action", &TimedAction::TimedActionElement::OnTimerUpdate()},
        {"spawner", &TimedSpawner::OnCountUpdate()},
        {"plain spawner", &TimedSpawner500::OnSpawnLeftCountUpdate()},
        {"counter count", &TargetCounter::OnCountUpdate()},
        {"counter time", &TargetCounter::OnTimerUpdate()},
        {"headshots count", &HeadShooterMissionConfig::OnHeadshotsCountUpdate()},
        {"headshots time", &HeadShooterMissionConfig::OnTimerUpdate()},
    };
    LevelController& level = Begin();
    std::set<std::string> fed;
    for (const auto& [name, event] : events) {
        // The name is captured by value because the loop's variable ends with each pass. The set
        // keeps a name once, however often its event fires.
        event->Subscribe(&level, [&fed, name](const std::string&, const std::string&) { fed.insert(name); });
    }
    for (const auto& each : cases) {
        SceneObject& script = Spawn(each.component);
        StepFrames(2);
        // Anything announced while the script was starting up is dropped, so the set holds what
        // the mission's start and the frame after it bring.
        fed.clear();
        EventManager::ThrowEvent(EventType::MissionStart);
        Step();
        EXPECT_EQ(fmt::format("{}", fmt::join(fed, ", ")), each.fed) << each.component;
        // A script left standing would hear the next case's MissionStart as well and feed its own
        // event into that case's set.
        DestroyImmediate(script);
    }
}

TEST_F(Scripts, ATimerAddsTimePerTargetStandsStillInAPauseAndOutlivesAnother) {
    LevelController& level = Begin();
    // The two targets stand before the mission starts, so the timer gets 3 + 2 * 2 = 7 seconds.
    AddTarget();
    AddTarget();
    Spawn(R"({"TimedEventThrower": {"_timedEvents": [{"_time": 3, "_perTargetExtraTime": 2, "_showTimer": true,
        "_setLevelTargetTime": true, "_triggerEvent": {"eventType": "MissionStart"}, "_eventToThrow": )" +
          Custom("Acted") + "}]}}");
    // A second thrower without timers, destroyed while the first one runs: its going must not stop
    // the other's clock.
    SceneObject& other = Spawn(R"({"TimedEventThrower": {}})");
    std::string shown;
    TimedEventThrower::TimedEvent::OnTimerUpdate().Subscribe(
        &level, [&](const std::string&, const std::string& time) { shown = time; });
    Step();
    level.OnStartMission();
    EXPECT_EQ(shown, "7");
    EXPECT_EQ(level.TargetTime(), 3) << "the level's target time leaves out the time for the targets";

    Destroy(other);
    level.OnPause();
    // These frames must not count. The text after the pause comes from the 4.5 s that follow it
    // alone: 7 - 4.5 leaves 2.5, shown as the whole number 2.
    StepFrames(600);
    level.OnResume();
    StepSeconds(4.5F);
    EXPECT_EQ(shown, "2");
    EXPECT_EQ(_acted, 0);
    // In all 7.5 s have now run outside the pause, which is past the 7 s, so the event has been
    // thrown, and once.
    StepSeconds(3);
    EXPECT_EQ(_acted, 1);
}

// How triggers, cancels and run-outs meet: an event that starts and cancels a timer leaves it stopped, a once-timer
// never starts again, a timer that its own event starts repeats, and a random timer keeps counting when triggered
// again, and runs out at once when triggered after it ran out.
TEST_F(Scripts, TimersStartStopAndRepeatAsTheirEventsSay) {
    // Throwing this event raises _acted, so a run-out is counted by the event the timer throws and
    // needs no action.
    const std::string acted = Custom("Acted");
    // Builds a thrower with one timer of 1 s. The given fields follow a comma, so at least one
    // must be passed or the JSON would be malformed.
    const auto timer = [&](const std::string& fields) {
        return R"({"TimedEventThrower": {"_timedEvents": [{"_time": 1, "_eventToThrow": )" + acted + ", " + fields +
               "}]}}";
    };
    // Some traces: the timer started by its own event counts the thrown Acted and then its
    // run-outs at 1, 2 and 3 s, which makes 4 within 3.5 s. The random timer of 5 s, triggered
    // again at 3 s, acts once by 5.2 s; had it begun anew, it would run until 8 s and the tally
    // would be 0. Triggered after its run-out, it acts a second time within 0.04 s, hence 2.
    const struct {
        const char* name;
        std::string component;
        // Each event is thrown and its seconds then pass before the next one. In {"a", 0.5}, {"c",
        // 0}, {"a", 2} the cancel comes with half a second still to run.
        std::vector<std::pair<std::string, float>> throwsAndWaits;
        int acts;
    } cases[] = {
        {"started and cancelled at once",
         timer(R"("_triggerEvent": )" + Custom("a") + R"(, "_cancelEvents": [)" + Custom("a") + "]"),
         {{"a", 2}},
         0},
        {"once, cancelled, started again",
         timer(R"("_once": true, "_triggerEvent": )" + Custom("a") + R"(, "_cancelEvents": [)" + Custom("c") + "]"),
         {{"a", 0.5F}, {"c", 0}, {"a", 2}},
         0},
        {"once, started twice", timer(R"("_once": true, "_triggerEvent": )" + Custom("a")), {{"a", 0.5F}, {"a", 2}}, 1},
        {"started by its own event", timer(R"("_triggerEvent": )" + acted), {{"Acted", 3.5F}}, 4},
        {"random, started again while it runs",
         R"({"RandomTimedEventThrower": {"_timedEvents": [{"_timeRange": {"Min": 5, "Max": 5}, "_triggerEvent": )" +
             Custom("a") + R"(, "_eventToThrow": )" + acted + "}]}}",
         {{"a", 3}, {"a", 2.2F}},
         1},
        {"random, started again after it ran out",
         R"({"RandomTimedEventThrower": {"_timedEvents": [{"_timeRange": {"Min": 5, "Max": 5}, "_triggerEvent": )" +
             Custom("a") + R"(, "_eventToThrow": )" + acted + "}]}}",
         {{"a", 5.2F}, {"a", 0.04F}},
         2},
    };
    Begin();
    for (const auto& each : cases) {
        SceneObject& script = Spawn(each.component);
        Step();
        // Cleared after the script's first frame, so that the tally starts with the case's own
        // throws.
        _acted = 0;
        for (const auto& [event, seconds] : each.throwsAndWaits) {
            Throw(event);
            StepSeconds(seconds);
        }
        EXPECT_EQ(_acted, each.acts) << each.name;
        DestroyImmediate(script);
    }
}

// The PvP match's feed: the share of the time left, and the last seconds' pressure from 15 s left on.
TEST_F(Scripts, ATimersNormalizedFeedTellsTheShareLeftAndTheLastSeconds) {
    Begin();
    Spawn(R"({"TimedEventThrower": {"_timedEvents": [{"_time": 30, "_triggerEvent": )" + Custom("a") + "}]}}");
    // Holds the latest info received; each update overwrites it.
    TimedEventThrower::TimedEvent::NormalizedTimerUpdateInfo last;
    TimedEventThrower::TimedEvent::OnNormalizedTimerUpdate().Subscribe(
        &Level(), [&](const TimedEventThrower::TimedEvent::NormalizedTimerUpdateInfo& info) { last = info; });
    Step();
    Throw("a");
    EXPECT_FLOAT_EQ(last.NormalizedTimerValue, 1);
    EXPECT_EQ(last.TimerText, "30");
    // 30 - 14.5 leaves 15.5 s, just above the 15 s at which the pressure begins. The next half
    // second brings the clock to about 15, which is half of 30, and turns the pressure on.
    StepSeconds(14.5F);
    EXPECT_NEAR(last.TimerValue, 15.5F, 0.05F);
    EXPECT_FALSE(last.IsInLastSecondsPressure);
    StepSeconds(0.5F);
    EXPECT_NEAR(last.NormalizedTimerValue, 0.5F, 0.01F);
    EXPECT_TRUE(last.IsInLastSecondsPressure);
    EXPECT_EQ(last.LastSecondsDuration, 15);
    // One second more than is left, so the last info is the run-out's: its value may lie below 0,
    // but its text stays "0".
    StepSeconds(16);
    EXPECT_LE(last.TimerValue, 0);
    EXPECT_TRUE(last.IsInLastSecondsPressure) << "at the run-out too";
    EXPECT_EQ(last.TimerText, "0");
}

// Three objects are to come, one a second, with at most two standing at a time. A kill makes room
// for the next, and the action runs when all three are gone.
TEST_F(Scripts, ASpawnerKeepsItsLimitAndCountsEachKillOnceAfterTwoTriggers) {
    // The level must not be won when its last target goes, since the test eliminates targets and
    // goes on checking the spawner. Later tests switch the win off for the same reason.
    LevelController& level = Begin(R"({"_winOnTargetCountZero": false})");
    auto& spawner = Spawn<TimedSpawner>(R"({"children": {"Zombie": {"active": false}}, "TimedSpawner": {
        "_spawnList": ["Zombie"], "_spawnTotal": {"Min": 3, "Max": 3}, "_spawnInterval": {"Min": 1, "Max": 1},
        "_spawnedLimit": 2, "_destroyedLimit": 1, "_triggerEvents": [)" +
                                        Custom("go") + R"(], "_onAllDestroyed": )" + _act + "}}");
    // A Ref turns false once its object is destroyed, which is how the end of the test tells
    // removed bodies from kept ones.
    std::vector<Ref<SceneObject>> spawned;
    spawner.ObjectSpawned.Subscribe(&level, [&](SceneObject& object) { spawned.emplace_back(&object); });
    Step();
    Throw("go");
    // The second trigger must not make the spawner count twice: one kill below lowers the total by
    // one, from 3 to 2.
    Throw("go");
    // Time enough for all three at one a second, so it is the limit of two that holds the third
    // back.
    StepSeconds(5);
    ASSERT_EQ(spawned.size(), 2U);
    EXPECT_EQ(spawned[0]->Name(), "Zombie0");

    level.OnTargetEliminated(*spawned[0]);
    EXPECT_EQ(spawner.TotalCount(), 2);
    StepSeconds(2);
    ASSERT_EQ(spawned.size(), 3U);
    EXPECT_EQ(spawned[2]->Name(), "Zombie1") << "numbered by the copies standing, one of which is the second";
    level.OnTargetEliminated(*spawned[1]);
    level.OnTargetEliminated(*spawned[2]);
    // A few frames for the clean-up: with a _destroyedLimit of 1 the body killed before the last
    // is removed, while the last one stays.
    StepFrames(5);
    EXPECT_EQ(_acted, 1);
    EXPECT_FALSE(spawned[1]);
    EXPECT_TRUE(spawned[2]);
}

// The goal asks for five headshots and there are two targets, yet the first kill, a headshot, does
// not lose it. The second target dies without one and leaves nobody to make up for it, so the
// action runs then.
TEST_F(Scripts, AHeadshotGoalIsLostOnlyWhenItIsOutOfReach) {
    LevelController& level = Begin(R"({"_winOnTargetCountZero": false})");
    SceneObject& first = AddTarget();
    SceneObject& second = AddTarget();
    Spawn(R"({"HeadShooterMissionConfig": {"_targetHeadshots": {"Min": 5, "Max": 5}, "_extraSeconds": 60,
        "_onTargetCounterEnded": )" +
          _act + "}}");
    StepFrames(2);
    level.OnStartMission();

    level.OnTargetEliminated(first);
    // The headshot is told after its kill and before any frame passes, so the script has heard of
    // both by the time the frames run.
    level.ComputeHeadshot();
    StepFrames(2);
    EXPECT_EQ(_acted, 0);
    level.OnTargetEliminated(second);
    StepFrames(2);
    EXPECT_EQ(_acted, 1);
}

// A counter's time is its extra seconds plus its seconds for each target; it tells the level and, at the start, the
// HUD; and its count never goes below 0, acting again on each kill past the goal.
TEST_F(Scripts, ACounterAllowsItsTimePerTargetAndActsOnEachKillPastItsGoal) {
    LevelController& level = Begin(R"({"_winOnTargetCountZero": false})");
    Spawn(R"({"TargetCounter": {"_targetsToKill": {"Min": 3, "Max": 3}, "_secondsPerTarget": 10, "_extraSeconds": 5,
        "_onTargetCounterEnded": )" +
          _act + "}}");
    std::string count;
    std::string time;
    TargetCounter::OnCountUpdate().Subscribe(&level,
                                             [&](const std::string&, const std::string& text) { count = text; });
    TargetCounter::OnTimerUpdate().Subscribe(&level, [&](const std::string&, const std::string& text) { time = text; });
    Step();
    // 5 extra seconds and 10 for each of 3 targets give 35, which the level knows before the
    // mission starts.
    EXPECT_FLOAT_EQ(level.TargetTime(), 35);
    EventManager::ThrowEvent(EventType::MissionStart);
    EXPECT_EQ(count, "3");
    EXPECT_EQ(time, "35");
    // Four kills against a goal of three take the count to 2, 1, 0 and leave it at 0. The targets
    // are made on the spot, one for each kill.
    for (int kill = 1; kill <= 4; ++kill) level.OnTargetEliminated(SceneObject::Create("Target"));
    EXPECT_EQ(count, "0");
    EXPECT_EQ(_acted, 2) << "at the third kill and again at the fourth";
}

// The HUD's counts are written as every number of the game is: "1,500", not "1500".
TEST_F(Scripts, CountsReachTheHudGrouped) {
    LevelController& level = Begin(R"({"_winOnTargetCountZero": false})");
    const struct {
        CaptionEvent* event;
        std::string component;
        std::string shown;
    } cases[] = {
        {&TimedSpawner::OnCountUpdate(),
         R"({"TimedSpawner": {"_spawnTotal": {"Min": 1500, "Max": 1500}, "_showCountOnHUD": true,
            "_triggerEvents": [{"eventType": "MissionStart"}]}})",
         "1,500"},
        {&TargetCounter::OnCountUpdate(), R"({"TargetCounter": {"_targetsToKill": {"Min": 1200, "Max": 1200}}})",
         "1,200"},
    };
    for (const auto& each : cases) {
        std::string shown;
        each.event->Subscribe(&level, [&](const std::string&, const std::string& text) { shown = text; });
        SceneObject& script = Spawn(each.component);
        StepFrames(2);
        EventManager::ThrowEvent(EventType::MissionStart);
        EXPECT_EQ(shown, each.shown) << each.component;
        // The handler writes to a string that ends with this pass, so it has to be taken off
        // before the next script feeds the same event.
        each.event->UnsubscribeAll(&level);
        DestroyImmediate(script);
    }
}

// The goal is reached at the first kill, but its action waits a second: nothing after 0.9 s, done
// after 1.1 s.
TEST_F(Scripts, AReachedCountActsAfterItsDelay) {
    LevelController& level = Begin(R"({"_winOnTargetCountZero": false})");
    SceneObject& target = AddTarget();
    Spawn(R"({"TargetCounter": {"_targetsToKill": {"Min": 1, "Max": 1}, "_extraSeconds": 60,
        "_targetCounterEndedDelay": 1, "_onTargetCounterEnded": )" +
          _act + "}}");
    Step();
    level.OnStartMission();
    level.OnTargetEliminated(target);
    StepSeconds(0.9F);
    EXPECT_EQ(_acted, 0);
    StepSeconds(0.2F);
    EXPECT_EQ(_acted, 1);
}

TEST_F(Scripts, RandomEventsKeepTheirTimesOnlyWhileSniping) {
    LevelController& level = Begin();
    SceneObject& list = Spawn(R"({"children": {"A": {"active": false}, "B": {"active": false}},
        "ActivateRandomTargetFromList": {"_startDelay": {"Min": 2, "Max": 2}, "_interval": {"Min": 1, "Max": 1},
        "_killList": ["A", "B"]}})");
    Spawn(R"({"VariableWindController": {"_minWind": 2, "_maxWind": 4, "_varianceTime": 1,
        "_curve": {"keys": [[0, -1], [3, 2]]}}})");
    // Counts the list's children that are switched on themselves; ActiveSelf adds 1 for true and 0
    // for false.
    const auto active = [&] {
        int count = 0;
        for (const Ref<Transform>& child : list.GetTransform().Children())
            count += child->GetSceneObject().ActiveSelf();
        return count;
    };
    // Longer than the start delay of 2 s, so if the list's clock ran before the mission's start, a
    // child would already be on.
    StepSeconds(3);  // The briefing
    EXPECT_EQ(active(), 0);
    level.OnStartMission();
    StepSeconds(0.5F);
    EXPECT_EQ(level.Wind(), 2);  // The curve below 0 gives the least wind.
    // With this second 1.5 s of the 2 s delay are used. The 5 s of the pause do not count, so 0.4
    // s more gives 1.9 and no child, and another 0.2 s gives 2.1 and the first.
    StepSeconds(1);
    level.OnPause();
    StepSeconds(5);
    level.OnResume();
    StepSeconds(0.4F);
    EXPECT_EQ(active(), 0);
    StepSeconds(0.2F);
    EXPECT_EQ(active(), 1);
    StepSeconds(1);
    EXPECT_EQ(active(), 2);
    // Now 5.1 s of play have passed, beyond the curve's last key at 3 s.
    StepSeconds(2);
    EXPECT_EQ(level.Wind(), 4);  // And above 1 the most.
}

// Each draw takes one occurrence of what it picked off the list, so an object listed twice comes in twice; a killer
// with no target to kill waits its next interval (an exception would fail the test).
TEST_F(Scripts, ARandomListGivesAnObjectListedTwiceTwiceAndAKillerWithoutTargetsWaits) {
    LevelController& level = Begin();
    SceneObject& list = Spawn(R"({"children": {"A": {"active": false}},
        "ActivateRandomTargetFromList": {"_startDelay": {"Min": 1, "Max": 1}, "_interval": {"Min": 1, "Max": 1},
        "_killList": ["A", "A"]}})");
    // Its first try comes after 0.5 s, and others follow while the loop below runs, with no target
    // in the level.
    Spawn(R"({"KillerOfPerson": {}, "KillRandomTarget": {"_startDelay": {"Min": 0.5, "Max": 0.5},
        "_interval": {"Min": 1, "Max": 1}}})");
    SceneObject& a = list.GetTransform().Find("A")->GetSceneObject();
    level.OnStartMission();
    // The draws fall at 1 s and 2 s; by the third pass the list is empty and A stays off.
    for (const bool expected : {true, true, false}) {
        StepSeconds(1.01F);
        EXPECT_EQ(a.ActiveSelf(), expected);
        // Switched off by hand, so that A being on after the next pass can come from a new draw
        // alone.
        a.SetActive(false);
    }
}

TEST_F(Scripts, DistancesAreMeasuredFromThePlayer) {
    LevelController& level = Begin();
    Spawn(R"({"tag": "Player"})");
    int left = 0;
    EventManager::Instance()->NotifEvent.Subscribe(&level, [&](const Event& event) {
        // A custom event carries its name as its first parameter.
        if (event.eventType == EventType::Custom && event.parameters.front() == "Left") ++left;
    });
    // B and C are both 7 from the origin and A is 12. Of the two that tie, B, the first listed, is
    // the one kept.
    const SceneObject& nearest = Spawn(R"({"ClosestChooser": {}, "children": {"A": {"position": [12, 0, 0]},
        "B": {"position": [0, 0, 7]}, "C": {"position": [-7, 0, 0]}}})");
    const SceneObject& farthest = Spawn(R"({"ClosestChooser": {"_inverse": true}, "children": {
        "A": {"position": [12, 0, 0]}, "B": {"position": [0, 0, 7]}}})");
    SceneObject& attacker = Spawn(R"({"position": [20, 0, 0], "DistanceAction": {"_distance": {"Min": 10, "Max": 10},
        "_executeWhen": "Less", "_planar": true, "_action": )" +
                                  _act + R"(, "_onLeftRangeAction": [{"Event": )" + Custom("Left") + "}]}}");
    StepFrames(2);
    const auto names = [](const SceneObject& chooser) {
        std::string kept;
        for (const Ref<Transform>& child : chooser.GetTransform().Children()) kept += child->GetSceneObject().Name();
        return kept;
    };
    EXPECT_EQ(names(nearest), "B");
    EXPECT_EQ(names(farthest), "A");
    // The attacker starts 20 away. Being outside is not the same as leaving: with no entry before
    // it, neither action runs.
    EXPECT_EQ(_acted + left, 0);

    // Two digits for each position, the action first and the leaving second. At {8, 50, 0} the
    // height is left out because of _planar, so the distance is 8 and the action runs: 10. At 9
    // nothing is new: 00. Twice at 12 gives 01 each time, and back at 5 gives 00.
    std::string seen;
    for (const Vector3 position :
         {Vector3{8, 50, 0}, Vector3{9, 0, 0}, Vector3{12, 0, 0}, Vector3{12, 0, 0}, Vector3{5, 0, 0}}) {
        attacker.GetTransform().SetPosition(position);
        Step();
        seen += std::to_string(std::exchange(_acted, 0)) + std::to_string(std::exchange(left, 0));
    }
    EXPECT_EQ(seen, "1000010100");  // Once in range, then every frame out of it, and nothing more until re-armed.
    // The attacker still stands 5 away, within range, so after the reset the next frame runs the
    // action without a move.
    attacker.GetComponent<DistanceAction>()->ResetActionExecution();
    Step();
    EXPECT_EQ(_acted, 1);
}

// The table gives 4 a second for one attacker and 10 for two. The first attacker asks twice but
// counts once, so 2 s at 10 take 20 and leave 80. After the second one's death, 2 s at 4 take 8
// more and leave 72.
TEST_F(Scripts, AVipIsHurtByEachAttackerOnceAndOnlyWhileItLives) {
    Begin();
    VIP& vip = Spawn<VIP>(R"({"VIP": {"_initOnCreate": true, "_damagePerPersonMultiplier": [[1, 4], [2, 10]]}})");
    VIPDamager& first = Spawn<VIPDamager>(R"({"VIPDamager": {}})");
    VIPDamager& second = Spawn<VIPDamager>(R"({"VIPDamager": {}})");
    first.DamageVip();
    first.DamageVip();
    second.DamageVip();
    StepSeconds(2);
    EXPECT_NEAR(vip.Health(), 80, 0.3);
    second.OnKill();
    StepSeconds(2);
    EXPECT_NEAR(vip.Health(), 72, 0.5);
}

TEST_F(Scripts, AMissionThatNamesAnUnknownMethodOrComponentFailsTheContentCheck) {
    using testing::AllOf;
    using testing::Contains;
    using testing::HasSubstr;
    using testing::Not;
    // Wraps one action in a scene that differs from the others in that action alone, so a reported
    // problem can be put down to it.
    const auto mission = [](const std::string& action) {
        return R"({"children": {"Mission": {"LevelController": {}, "EventToAction": {
            "_triggerEvent": {"eventType": "MissionStart"}, "_action": [)" +
               action + "]}}}}";
    };
    AddScene("Sound", mission(R"({"Type": "CallMethod", "componentName": "LevelController",
        "messageName": "BlockShoot"})"));
    AddScene("NoMethod", mission(R"({"Type": "CallMethod", "componentName": "LevelController",
        "messageName": "BlockShot"})"));
    // The component's name lacks one letter; the method's name is the one the sound scene uses.
    AddScene("NoComponent", mission(R"({"Type": "CallMethod", "componentName": "LevelControler",
        "messageName": "BlockShoot"})"));
    // Here it is the script's own name that is unknown, so the helper, which spells it right,
    // can't be used.
    AddScene("NoScript", R"({"children": {"Mission": {"LevelController": {}, "EventToActon": {}}}})");

    const std::vector<std::string> problems = CheckAllContent().Problems();
    for (const char* faulty : {"NoMethod", "NoComponent", "NoScript"}) {
        EXPECT_THAT(problems, Contains(HasSubstr(faulty)));
    }
    // Without this, a check that complained of every scene would pass the expectations above.
    EXPECT_THAT(problems, Not(Contains(HasSubstr("Sound"))));
}

// Outside the application the level has no data, so a preset code that consulted it would fail here.
TEST_F(Scripts, ABriefingIsComposedOnceItComesOutAndAPresetCodeIsKept) {
    // A text that came out is kept, so two reads of the short briefing compose once. An empty one
    // is not kept: the full briefing's first read gives "", the second composes again, and the
    // third returns the kept "FULL", which makes two compositions for three reads.
    CountingBriefing& briefing = Spawn<CountingBriefing>(R"({"CountingBriefing": {"_missionCode": "Preset"}})");
    EXPECT_EQ(briefing.GetBriefingShort(), "SHORT 1");
    EXPECT_EQ(briefing.GetBriefingShort(), "SHORT 1");
    EXPECT_EQ(briefing.shortComposed, 1);
    EXPECT_EQ(briefing.GetBriefingFull(), "");
    EXPECT_EQ(briefing.GetBriefingFull(), "FULL");
    EXPECT_EQ(briefing.GetBriefingFull(), "FULL");
    EXPECT_EQ(briefing.fullComposed, 2);
    EXPECT_EQ(briefing.Code(), "Preset");

    // A text given by the content is returned as it is, so the composing method is not called at
    // all.
    CountingBriefing& given =
        Spawn<CountingBriefing>(R"({"CountingBriefing": {"_briefingShort": "GIVEN", "_missionCode": "Preset"}})");
    EXPECT_EQ(given.GetBriefingShort(), "GIVEN");
    EXPECT_EQ(given.shortComposed, 0);
}

}  // namespace
}  // namespace karvex::level
