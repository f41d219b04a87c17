/*
 * Checks the single parts of the seasonal matches, from timer, health and scoring to spawners, a
 * rocket and object pools, without playing a whole match. A test builds its part on a bare scene
 * object, often from inline JSON, subscribes to its events, and then either calls its methods
 * directly or steps frames of known length. Many expected values follow from that step length, so
 * changing one means working out the other again. The time scale and the mission's random
 * generator are global, and the tests that replace them put them back before they end.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "framework/core/random/random_generator.h"
#include "game/level/controller/event_manager.h"
#include "game/level/scripting/generated_mission.h"
#include "game/liveevents/seasonal/christmas/christmas_data.h"
#include "game/liveevents/seasonal/christmas/match/enemy.h"
#include "game/liveevents/seasonal/christmas/match/score.h"
#include "game/liveevents/seasonal/christmas/match/spawning.h"
#include "game/liveevents/seasonal/christmas/match/vehicles.h"
#include "game/liveevents/seasonal/config_reading.h"
#include "game/liveevents/seasonal/halloween/match/player_status.h"
#include "game/liveevents/seasonal/halloween/match/score.h"
#include "game/liveevents/seasonal/halloween/match/spawning.h"
#include "game/liveevents/seasonal/halloween/match/timer.h"
#include "game/liveevents/seasonal/halloween/match/zombie.h"
#include "game/shooting/weapon/hit_info.h"
#include "support/engine/engine_test.h"

namespace karvex::liveevents::halloween {
namespace {

class MatchParts : public EngineTest {
protected:
    // The members are references into the scene, so the counters under test see the very objects
    // that were set up and no copies.
    struct ScoredKinds {
        Zombie& runner;
        christmas::Enemy& rifle;
        christmas::Enemy& jeep;
    };

    /// A zombie and two gunmen of the templates' bare parts, each worth the 10 points of its kind's entry.
    ScoredKinds SpawnScoredKinds() {
        // A "." in the JSON points a field at the object being spawned itself, so one object
        // serves as person and as all three audio sources.
        Zombie& runner = Spawn<Zombie>(R"({"HalloweenLiveEventPerson": {}, "AudioSource": {},
            "Zombie": {"person": ".", "walkAudioSource": ".", "spawnAudioSource": ".", "deathAudioSource": ".",
                       "zombieType": "Runner"}})");
        runner.Setup({{.MaxHealth = 1, .ScorePoints = 10}, ZombieType::Runner});
        christmas::Enemy& rifle = Spawn<christmas::Enemy>(
            R"({"ChristmasLiveEventPerson": {}, "Enemy": {"person": ".", "enemyType": "Rifle"}})");
        rifle.Setup({{.MaxHealth = 1, .ScorePoints = 10}, christmas::EnemyType::Rifle});
        christmas::Enemy& jeep = Spawn<christmas::Enemy>(
            R"({"ChristmasLiveEventPerson": {}, "Enemy": {"person": ".", "enemyType": "Jeep"}})");
        jeep.Setup({{.MaxHealth = 1, .ScorePoints = 10}, christmas::EnemyType::Jeep});
        return {runner, rifle, jeep};
    }
};

/// What the streak counter is told was killed: it counts the kill record alone.
struct AnyTarget {};
constexpr AnyTarget anyTarget;

// Handlers write words into one list, so the order of the last update and the finish is checked
// along with their number.
TEST_F(MatchParts, TheTimerCountsDownInGameTimeAndFinishesOnceInTheFrameOfItsLastUpdate) {
    HalloweenLiveEventMatchTimer& timer = Add<HalloweenLiveEventMatchTimer>("Timer");
    std::vector<std::string> heard;
    float timeLeft = -1;
    timer.TimerUpdated.Subscribe([&](const HalloweenLiveEventMatchTimer::TimeUpdatedInfo& info) {
        timeLeft = info.TimeLeft;
        heard.push_back(info.TimeLeft > 0 ? "tick" : "last");
        EXPECT_FLOAT_EQ(info.MatchDuration, timer.MatchTimeSeconds());
    });
    timer.TimerFinished.Subscribe([&] { heard.push_back("finished"); });
    timer.Setup({.MatchTimeSeconds = 0.1F});
    StepFrames(3);
    EXPECT_TRUE(heard.empty()) << "nothing before the timer runs";

    timer.RunTimer();
    // With the scale at 0 a frame still runs but adds no game time: three updates arrive, each
    // still carrying the full 0.1 seconds.
    Time::SetTimeScale(0);
    StepFrames(3);
    EXPECT_EQ(heard, (std::vector<std::string>(3, "tick"))) << "a stopped clock holds the time";
    EXPECT_FLOAT_EQ(timeLeft, 0.1F);
    // The scale is global and would hold the countdown below, and later tests, at a standstill if
    // it were not set back.
    Time::SetTimeScale(1);
    heard.clear();
    // From 0.1 the steps of 0.03 leave 0.07, 0.04, 0.01 and then -0.02. The fourth update is the
    // first at or below zero, so it is the last and the finish follows in the same frame; the
    // other four frames must stay silent.
    StepFrames(8, 0.03F);
    EXPECT_EQ(heard, (std::vector<std::string>{"tick", "tick", "tick", "last", "finished"}))
        << "and nothing in the frames after the end";
    EXPECT_LE(timeLeft, 0) << "the last update carries the time after that frame's step";

    heard.clear();
    // Setting the same timer up again makes it usable after it has finished. With a length of 0
    // the first update is already the last, so no plain tick comes before it.
    timer.Setup({.MatchTimeSeconds = 0});
    timer.RunTimer();
    StepFrames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"last", "finished"})) << "a match of no length ends in its first frame";
}

TEST_F(MatchParts, HealthFallsToZeroOnceAndIsNeitherRaisedAgainNorCapped) {
    PlayerStatus& status = Add<PlayerStatus>("Player");
    int configured = 0;
    std::vector<PlayerStatus::HealthChangedInfo> changes;
    status.Configured.Subscribe([&](PlayerStatus&) { ++configured; });
    status.HealthChanged.Subscribe(
        [&](PlayerStatus&, const PlayerStatus::HealthChangedInfo& info) { changes.push_back(info); });
    status.Setup({.MaxHealth = 200});
    EXPECT_EQ(configured, 1);
    EXPECT_TRUE(changes.empty()) << "the starting health is told by the set-up alone";
    EXPECT_EQ(status.CurrentHealth(), 200);

    status.SetCurrentHealth(250);
    status.SetCurrentHealth(250);
    // Four calls give three events. The value -30 is raised to 0 and told as the change from 250
    // to 0, which is the death; the later 100 meets a dead player and is dropped without an event.
    status.SetCurrentHealth(-30);
    status.SetCurrentHealth(100);
    ASSERT_EQ(changes.size(), 3U);
    EXPECT_EQ(changes[0].NewHealth, 250) << "no cap at the maximum";
    EXPECT_EQ(changes[1].OldHealth, changes[1].NewHealth) << "an unchanged value is still told";
    EXPECT_TRUE(changes[2].IsDead);
    EXPECT_EQ(changes[2].OldHealth, 250);
    EXPECT_EQ(changes[2].NewHealth, 0);
    EXPECT_EQ(status.CurrentHealth(), 0);
    EXPECT_TRUE(status.IsDead());
}

TEST_F(MatchParts, TheDamageKeyOfDevelopersHurtsOnlyInTheHalloweenMatch) {
    // No Halloween match runs here, as in the Christmas match, which shares the status.
    PlayerStatus& status = Add<PlayerStatus>("Player");
    status.Setup({.MaxHealth = 100});
    // Press and release each get a frame of their own, so that an update runs while the key is
    // down and would show any damage it does.
    InputFeed::KeyPress(Key::I);
    Step();
    InputFeed::KeyRelease(Key::I);
    Step();
    EXPECT_EQ(status.CurrentHealth(), 100);
}

// The rating replaces the document's health even when it is lower, as 80 does for 100, and only a
// rating of 0 leaves it alone. The headshot damage is taken from the weapon damage already
// rounded: 95.6 becomes 95, and 95 x 2.5 = 237.5 gives 237, where the unrounded 95.6 would give
// 239. In the last row 33.3 x 1.1 = 36.63 becomes 36, and 36 x 3 = 108 instead of 109.
TEST_F(MatchParts, TheRatingIsTheHealthAndTheRiflesDamageIsRoundedDownOnceThePatternHasRaisedIt) {
    const struct {
        int documentHealth;
        int rating;
        float baseDamage;
        float pattern;
        float headshotMultiplier;
        int health;
        int damage;
        int headshotDamage;
    } cases[] = {
        {500, 1200, 95.6F, 1, 2.5F, 1200, 95, 237},
        {500, 0, 95.6F, 1, 2.5F, 500, 95, 237},  // only the default gear: the server's health stands
        {100, 80, 40, 1.25F, 2, 80, 50, 100},
        {100, 80, 33.3F, 1.1F, 3, 80, 36, 108},
    };
    for (const auto& each : cases) {
        PlayerStatusConfig status{.MaxHealth = each.documentHealth,
                                  .HeadshotDamageMultiplier = each.headshotMultiplier};
        seasonal::AdjustPlayerStatus(status, each.rating, each.baseDamage, each.pattern);
        EXPECT_EQ(status.MaxHealth, each.health) << each.baseDamage;
        EXPECT_EQ(status.WeaponDamage, each.damage) << each.baseDamage;
        EXPECT_EQ(status.HeadshotWeaponDamage, each.headshotDamage) << each.baseDamage;
    }

    // In the Christmas match two special parts worn at 10 % each raise the rifle first: 95.6 x 1.2 = 114.72.
    christmas::ChristmasLiveEventData data;
    data.specialGearBasePointsMultiplier = 0.1F;
    PlayerStatusConfig status{.HeadshotDamageMultiplier = 2.5F};
    // The gear bonus goes in as the base damage with a pattern of 1, so rounding happens once,
    // after the bonus. The headshot is again built on the rounded value: 114 x 2.5 = 285, where
    // 114.72 would give 286.
    seasonal::AdjustPlayerStatus(status, 100, data.GetGearBonusDamage(95.6F, 2), 1);
    EXPECT_EQ(status.WeaponDamage, 114);
    EXPECT_EQ(status.HeadshotWeaponDamage, 285);
}

/// A shot's hit on a collider tagged as a head or a body, which killed or not.
shooting::HitInfo Hit(SceneObject& part, bool killed) {
    return {.collider = part.GetComponent<Collider>(), .killed = killed};
}

TEST_F(MatchParts, AStreakSurvivesOnlyShotsThatKillWithTheHead) {
    SceneObject& head = Add<SphereCollider>("Head").GetSceneObject();
    head.SetTag("Head");
    // The body gets no tag of its own; the tag "Head" alone makes a hit a headshot.
    SceneObject& body = Add<SphereCollider>("Body").GetSceneObject();
    HeadshotStreakCounter counter;
    // The two lists run in parallel: one headshot kill reaches tier 0 with 1.5, three reach tier 1
    // with 2. CurrentStreak gives the index of the tier, not the number of kills.
    counter.SetStreakConfig({.HeadshotNumber = {1, 3}, .StreakMultiplier = {1.5F, 2}});
    int lost = 0;
    counter.StreakLost.Subscribe([&](const HeadshotStreakCounter::StreakInfo&) { ++lost; });

    counter.OnShotHit({Hit(body, true)});
    EXPECT_EQ(lost, 0) << "off a streak a hit loses nothing";
    // Kills and shots reach the counter by separate calls. The kill raises the streak, and the
    // report of the shot that follows decides whether it is kept, so each round here tells the
    // kill first.
    counter.OnZombieKilled(anyTarget, ZombieKilledInfo{.IsHeadshot = true});
    ASSERT_EQ(counter.CurrentStreak(), 0);
    // The body hit in the same shot does not count against the streak, because the hits of a shot
    // are judged together: one that is both on the head and killing is enough.
    counter.OnShotHit({Hit(head, true), Hit(body, false)});
    EXPECT_EQ(lost, 0) << "one killing headshot in the shot keeps it";
    counter.OnShotHit({Hit(head, false)});
    EXPECT_EQ(lost, 1) << "a headshot that does not kill ends it";
    // The streak was just lost, so this kill counts as the first again and puts the counter back
    // on tier 0, which the body shot can then take away.
    counter.OnZombieKilled(anyTarget, ZombieKilledInfo{.IsHeadshot = true});
    counter.OnShotHit({Hit(body, true)});
    EXPECT_EQ(lost, 2) << "a killing body shot ends it";
    EXPECT_FLOAT_EQ(counter.StreakMultiplier(), 1);
    counter.OnShotMiss({});
    EXPECT_EQ(lost, 3) << "a miss always ends it, also off a streak";

    HeadshotStreakCounter fromTheStart;
    fromTheStart.SetStreakConfig({.HeadshotNumber = {0, 2}, .StreakMultiplier = {1.25F, 2}});
    EXPECT_EQ(fromTheStart.CurrentStreak(), 0) << "a first threshold of 0 holds from the start";
    // A loss sets the kill count back to 0, and 0 already meets the first threshold, so the
    // counter falls back to tier 0 and its 1.25 and not to the plain multiplier of 1.
    fromTheStart.OnShotMiss({});
    EXPECT_FLOAT_EQ(fromTheStart.StreakMultiplier(), 1.25F) << "and again right after a loss";
}

TEST_F(MatchParts, AKillScoresTheKindsPointsTimesBothMultipliersTruncatedTowardZero) {
    PlayerStatus& status = Add<PlayerStatus>("Player");
    // A threshold of 1 means that the first headshot kill is itself scored with the streak's 1.5.
    const HeadshotKillStreakConfig streak{.HeadshotNumber = {1}, .StreakMultiplier = {1.5F}};
    const struct {
        float killMultiplier;
        int halloweenGain;
        float christmasGain;
    } cases[] = {{1.5F, 22, 22.5F}, {-1.5F, -22, -22.5F}, {0, 0, 0}};
    const auto [runner, rifle, jeep] = SpawnScoredKinds();
    for (const auto& each : cases) {
        // New counters for each row start from a score of 0 with no streak, so a row's gain can be
        // read straight from the score.
        PlayerScoreCounter halloween(status);
        halloween.Setup({.KillZombieScoreMultiplier = each.killMultiplier}, streak);
        int changed = 0;
        halloween.ScoreChanged.Subscribe([&](const PlayerScoreCounter::ScoreChangedInfo&) { ++changed; });
        halloween.OnZombieKilled(runner, {.IsHeadshot = true});
        EXPECT_EQ(halloween.Score(), each.halloweenGain) << each.killMultiplier;
        EXPECT_EQ(changed, 1) << "told also when nothing is gained";
        EXPECT_EQ(halloween.RunnerZombiesKilled(), 1);

        christmas::PlayerScoreCounter christmas(status);
        christmas.Setup({.KillEnemyScoreMultiplier = each.killMultiplier}, streak);
        christmas.OnEnemyKilled(rifle, {.IsHeadshot = true});
        EXPECT_FLOAT_EQ(christmas.Score(), each.christmasGain) << each.killMultiplier;
        christmas.OnEnemyKilled(jeep, {.IsHeadshot = false});
        EXPECT_EQ(christmas.ZombiesKilled(), 2);
        // The rifle enemy falls into one of the three kinds, while the jeep falls into none. The
        // sum therefore stays one behind the total of 2.
        EXPECT_EQ(christmas.NormalZombiesKilled() + christmas.RunnerZombiesKilled() + christmas.BiggerZombiesKilled(),
                  1)
            << "a jeep counts only in the total";
    }
}

// The report's kill list: one record per scored kill, in kill order, with the streak tier reached after it (-1 for
// none) and the kind's text; a jeep is listed as a rifle enemy, and the kill that reaches a tier is scored with it.
TEST_F(MatchParts, EveryScoredKillIsRecordedWithItsKindAndTheStreakTierItLeft) {
    PlayerStatus& status = Add<PlayerStatus>("Player");
    const HeadshotKillStreakConfig streak{.HeadshotNumber = {2}, .StreakMultiplier = {2}};
    const auto [runner, rifle, jeep] = SpawnScoredKinds();

    PlayerScoreCounter halloween(status);
    halloween.Setup({}, streak);
    KilledZombieStorage zombies(halloween);
    // The storage listens to the counter from Start until Dispose. It must be started before the
    // first kill, or that kill would be absent from the list.
    zombies.Start();
    halloween.OnZombieKilled(runner, {.IsHeadshot = true});
    halloween.OnZombieKilled(runner, {.IsHeadshot = true});
    // The first kill is below the threshold of 2 and earns 10; the second reaches tier 0 and earns
    // 10 x 2, which makes 30. The kill multiplier is left at its default and changes nothing.
    EXPECT_EQ(halloween.Score(), 30) << "the second kill reaches the tier and is scored with it";
    ASSERT_EQ(zombies.KilledZombieDataList().size(), 2U);
    EXPECT_EQ(zombies.KilledZombieDataList()[0].HeadshotKillStreak, -1);
    EXPECT_EQ(zombies.KilledZombieDataList()[1].HeadshotKillStreak, 0);
    EXPECT_EQ(zombies.KilledZombieDataList()[1].ToPayload().targetType, "runnerZombie");
    zombies.Dispose();
    // The counter still takes this kill; only the storage has stopped listening, and the records
    // it already holds stay readable.
    halloween.OnZombieKilled(runner, {.IsHeadshot = false});
    EXPECT_EQ(zombies.KilledZombieDataList().size(), 2U) << "a disposed storage records nothing more";

    christmas::PlayerScoreCounter christmas(status);
    christmas.Setup({}, streak);
    christmas::KilledEnemyStorage enemies(christmas);
    enemies.Start();
    christmas.OnEnemyKilled(rifle, {.IsHeadshot = true});
    christmas.OnEnemyKilled(jeep, {.IsHeadshot = true});
    // The jeep's kill raises the streak like any other headshot kill, so its 10 points are doubled
    // too: 10 + 20 = 30.
    EXPECT_FLOAT_EQ(christmas.Score(), 30);
    ASSERT_EQ(enemies.KilledZombieDataList().size(), 2U);
    const christmas::KilledEnemyDataPayload first = enemies.KilledZombieDataList()[0].ToPayload();
    const christmas::KilledEnemyDataPayload second = enemies.KilledZombieDataList()[1].ToPayload();
    EXPECT_EQ(first.targetType, "assaultEnemy");
    EXPECT_EQ(first.headshotKillStreak, -1);
    EXPECT_EQ(second.targetType, "assaultEnemy") << "a jeep is listed as a rifle enemy";
    EXPECT_EQ(second.headshotKillStreak, 0);
}

/// One kind of zombie, an empty object, weighing 1 in the spawner's pool.
void AddKind(HalloweenLiveEventWeightObjectPool& pool) {
    SceneObject& kind = SceneObject::Create("Kind");
    kind.SetActive(false);
    pool.PoolInfos().push_back({1, "kind", KindPool(Ref<SceneObject>(&kind))});
}

TEST_F(MatchParts, TheSpawnerPlacesAtItsIntervalWhileUnderItsLimitAndStopsAtTheLevelsEnd) {
    Add<level::EventManager>("Events");
    // Both ranges have equal ends, which takes chance out of the delay and the total and lets the
    // test name exact frames.
    HalloweenLiveEventTimedSpawner& spawner = Spawn<HalloweenLiveEventTimedSpawner>(R"({
        "HalloweenLiveEventWeightObjectPool": {},
        "HalloweenLiveEventTimedSpawner": {"objectPool": ".", "_startDelay": {"Min": 0.25, "Max": 0.25},
                                           "_spawnTotal": {"Min": 5, "Max": 5}}})");
    AddKind(spawner.ObjectPool());
    // The total is drawn when the spawner starts, so a frame has to pass before SpawnLeft can be
    // read.
    Step();
    EXPECT_EQ(spawner.SpawnLeft(), 5) << "drawn from its total at its start";
    spawner.SetSpawnInterval({0.5F, 0.5F});
    spawner.SetSpawnedLimit(2);
    int placed = 0;
    spawner.ObjectSpawned.Subscribe([&](SceneObject&) { ++placed; });
    spawner.Enable();

    // Eighths of a second: the delay runs out in the second frame, which only counts down.
    StepFrames(2, 0.125F);
    EXPECT_EQ(placed, 0);
    // The third frame places the first object and starts the interval of 0.5 seconds. Four frames
    // of 0.125 use that up, and the fifth places the second object. Eighths are exact in binary,
    // so no rounding error can move a placement by a frame.
    Step(0.125F);
    EXPECT_EQ(placed, 1);
    StepFrames(4, 0.125F);
    EXPECT_EQ(placed, 1);
    Step(0.125F);
    EXPECT_EQ(placed, 2);
    StepFrames(5, 0.125F);
    EXPECT_EQ(placed, 2) << "at its limit a timed spawn places nothing";
    EXPECT_EQ(spawner.SpawnLeft(), 3) << "and spends nothing";
    // A spawn by code still draws on the total: two timed spawns and this one leave 5 - 3 = 2.
    spawner.Spawn(true, "kind");
    EXPECT_EQ(placed, 3) << "a horde's spawn ignores the limit";
    EXPECT_EQ(spawner.SpawnLeft(), 2);

    level::EventManager::ThrowEvent(level::EventType::KillCamEnded);
    // The limit is lifted far above what is placed, so that it cannot be the reason for the
    // silence. The eight frames make one second, time enough for two intervals.
    spawner.SetSpawnedLimit(100);
    StepFrames(8, 0.125F);
    EXPECT_EQ(placed, 3) << "the level's end stops timed spawning, under the limit too";
    spawner.Spawn(true, "kind");
    EXPECT_EQ(placed, 4) << "hordes still come to a stopped spawner";
    int ended = 0;
    spawner.SpawnEnded.Subscribe([&] { ++ended; });
    // This is the fifth and last of the total. SpawnEnded comes when the total is used up, not
    // when the level's end stops the timed spawning; the handler is added just before to catch it.
    spawner.Spawn(true, "kind");
    EXPECT_EQ(spawner.SpawnLeft(), 0);
    EXPECT_EQ(ended, 1) << "its last spawn ends the spawning";
}

/// A horde is announced at its time and places its kinds in order, one every two frames, past the spawner's limit for
/// the kinds whose template the hub holds; it is complete two frames after its last try. What the hub's templates
/// place without a zombie on them is placed, but no zombie is told of.
TEST_F(MatchParts, AHordeComesAtItsTimeOneEveryTwoFramesAndAnObjectThatIsNoZombieIsNotToldOf) {
    Add<level::EventManager>("Events");
    // The runner's template is left out on purpose, and the two children are bare objects without
    // a Zombie component. They are inactive because they serve only as templates.
    SceneObject& hubObject = Spawn(R"({
        "HalloweenLiveEventWeightObjectPool": {},
        "HalloweenLiveEventTimedSpawner": {"objectPool": "."},
        "ZombieSpawn": {"timedSpawner": ".", "normalZombieTemplate": "Normal", "biggerZombieTemplate": "Bigger"},
        "children": {"Normal": {"active": false}, "Bigger": {"active": false}}})");
    ZombieSpawn& hub = *hubObject.GetComponent<ZombieSpawn>();
    HalloweenLiveEventTimedSpawner& spawner = *hubObject.GetComponent<HalloweenLiveEventTimedSpawner>();
    ZombieSpawnConfig config;
    // With a limit of 0 the timed spawning places nothing, so whatever is seen below comes from
    // the horde.
    config.SpawnedLimit = 0;
    config.HordeConfigs = {
        {.TimeToHappenInSeconds = 0.15F, .NormalZombiesAmount = 2, .RunnerZombiesAmount = 1, .BiggerZombiesAmount = 1}};
    hub.Setup(config);
    Step();

    // The handlers read this variable when they are called, and the loop below counts with it, so
    // each event is stamped with the frame it came in.
    int frame = 0;
    std::vector<std::pair<int, std::string>> seen;
    hub.HordeWillSpawn().Subscribe([&](const HordeSpawnConfig&) { seen.emplace_back(frame, "will"); });
    hub.HordeSpawned().Subscribe([&](const HordeSpawnConfig&) { seen.emplace_back(frame, "done"); });
    spawner.ObjectSpawned.Subscribe([&](SceneObject& placed) {
        // Placed objects are copies whose names begin with the template's name and carry a suffix,
        // hence the comparison by prefix.
        seen.emplace_back(frame, placed.Name().starts_with("Normal")   ? "normal"
                                 : placed.Name().starts_with("Bigger") ? "bigger"
                                                                       : placed.Name());
    });
    int zombies = 0;
    hub.ZombieSpawned.Subscribe([&](Zombie&) { ++zombies; });
    hub.MissionStarted();
    // The horde starts in frame 8 and is complete in frame 16, so 20 frames cover it and leave a
    // few to show that nothing follows.
    for (frame = 1; frame <= 20; ++frame) Step();

    ASSERT_FALSE(seen.empty());
    // A frame here lasts 0.02 seconds: frame 7 ends at 0.14, short of 0.15, and frame 8 at 0.16.
    const int start = seen[0].first;
    EXPECT_EQ(start, 8) << "in the first frame at or past its time, 0.16 seconds in";
    // The first comes as the horde is announced; the runner's try, without a template and at the limit, places
    // nothing but still takes its two frames.
    const std::vector<std::pair<int, std::string>> expected = {
        {start, "will"}, {start, "normal"}, {start + 2, "normal"}, {start + 6, "bigger"}, {start + 8, "done"}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(zombies, 0) << "none of what came is a zombie";
}

/// Counts the level's draws of whole numbers, answering the lowest each time.
struct CountingRandom : core::IRandom {
    int draws = 0;
    float Value() override { return 0; }
    float Range(float min, float /*max*/) override { return min; }
    int Range(int min, int /*max*/) override {
        ++draws;
        return min;
    }
};

TEST_F(MatchParts, TheChristmasSpawnerPlacesOnlyNamedKindsWhileRunningAndStillDrawsItsPointForAnUnnamedOne) {
    Add<level::EventManager>("Events");
    // The two children with a TargetGenerator are the points the spawner can choose between, so
    // placing needs a draw.
    auto& spawner = Spawn<christmas::ChristmasLiveEventTimedSpawner>(R"({
        "ChristmasLiveEventWeightObjectPool": {},
        "ChristmasLiveEventTimedSpawner": {"objectPool": ".", "_spawnedLimit": 5},
        "children": {"A": {"position": [1, 0, 0], "TargetGenerator": {}}, "B": {"TargetGenerator": {}}}})");
    AddKind(spawner.ObjectPool());
    Step();
    // The test keeps its own share of the generator so that it can read the number of draws after
    // handing it over.
    const auto random = std::make_shared<CountingRandom>();
    level::GeneratedMission::SetRandom(random);
    int placed = 0;
    spawner.ObjectSpawned.Subscribe([&](SceneObject&) { ++placed; });

    spawner.Spawn(true, "kind");
    EXPECT_EQ(placed, 0) << "nothing comes before it is enabled";
    EXPECT_EQ(random->draws, 0);
    spawner.Enable();
    // The order matters for the random sequence: the point is drawn before the missing code is
    // noticed. Skipping the draw would shift every later draw of the same generator.
    spawner.Spawn();
    EXPECT_EQ(placed, 0) << "a spawn without a code places nothing";
    EXPECT_EQ(random->draws, 1) << "but its point is drawn";
    spawner.Spawn(true, "kind");
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(spawner.TotalCount(), 999999999);
    spawner.Stop();
    spawner.Spawn(true, "kind");
    EXPECT_EQ(placed, 1) << "nor once it is stopped";
    // The generator is static and would stay in place for later tests. The checks above are
    // EXPECTs, which carry on after a failure; an ASSERT would return early and skip this line.
    level::GeneratedMission::SetRandom(nullptr);
}

TEST_F(MatchParts, ARocketSpeedsUpToItsTopSpeedAndIsGoneAfterItsLifetimeWhenItHitsNothing) {
    SceneObject& object = Spawn(R"({"Rigidbody": {"mass": 1, "useGravity": false},
        "ChristmasRocket": {"_acceleration": 30, "_maxSpeed": 18, "_lifetime": 2}})");
    // These handles do not keep their objects alive: the rocket's turns false once it is
    // destroyed, which is how its end is seen below.
    const Ref<christmas::ChristmasRocket> rocket = object.GetComponent<christmas::ChristmasRocket>();
    const Ref<Rigidbody> body = object.GetComponent<Rigidbody>();
    // 30 units a second squared along its nose, in steps of 0.6 a fiftieth of a second.
    StepSeconds(0.5F);
    // 30 x 0.5 = 15; the tolerance of 0.7 leaves room for one step of 0.6 more or less.
    EXPECT_NEAR(body->Velocity().z, 15, 0.7F);
    StepSeconds(1);
    EXPECT_GE(body->Velocity().Length(), 18);
    // The rocket is pushed while it is below 18 and not slowed afterwards, so it can pass 18 by
    // less than one step of 0.6, which keeps it under 18.7.
    EXPECT_LT(body->Velocity().Length(), 18.7F) << "no force once at its top speed";
    ASSERT_TRUE(rocket);
    // This brings the time to 0.5 + 1 + 0.6 = 2.1 seconds, just past the lifetime of 2; at 1.5 the
    // rocket had to be there still.
    StepSeconds(0.6F);
    EXPECT_FALSE(rocket) << "gone once its lifetime is spent";
}

class MatchPools : public EngineTest {
protected:
    /// A weighted pool with one kind per weight, each a pool of an empty template.
    HalloweenLiveEventWeightObjectPool& Pool(std::vector<int> weights) {
        HalloweenLiveEventWeightObjectPool& pool = Add<HalloweenLiveEventWeightObjectPool>("Pool");
        for (std::size_t i = 0; i < weights.size(); ++i) {
            SceneObject& kind = SceneObject::Create("Kind" + std::to_string(i));
            kind.SetActive(false);
            pool.PoolInfos().push_back({weights[i], "kind" + std::to_string(i), KindPool(Ref<SceneObject>(&kind))});
        }
        return pool;
    }

    /// How often each kind comes out of `draws` weighted draws.
    std::map<std::string, int> Draws(HalloweenLiveEventWeightObjectPool& pool, int draws) {
        std::map<std::string, int> counts;
        for (int i = 0; i < draws; ++i) ++counts[pool.GetRandomPoolInfo()->Code];
        return counts;
    }
};

TEST_F(MatchPools, ObjectsComeBackFirstInFirstOutAndAnEmptyKindMakesOneAtOnce) {
    HalloweenLiveEventWeightObjectPool& pool = Pool({1});
    std::vector<SceneObject*> made;
    Tracked listener;
    // The subscription has to follow the installing of the kinds, since it reaches only the pools
    // present at that moment.
    pool.SubscribeObjectReady(&listener, [&](SceneObject& object) { made.push_back(&object); });
    pool.CreateObjects(2);
    ASSERT_EQ(made.size(), 2U);
    EXPECT_FALSE(made[0]->ActiveSelf());

    const Ref<SceneObject> first = pool.GetObject("kind0");
    const Ref<SceneObject> second = pool.GetObject("kind0");
    EXPECT_EQ(first.Get(), made[0]);
    EXPECT_TRUE(first->ActiveSelf());
    // Both prepared objects are out, so this request finds the pool empty and has to make a third.
    const Ref<SceneObject> third = pool.GetObject("kind0");
    ASSERT_EQ(made.size(), 3U) << "an empty kind makes one, and tells of it";
    EXPECT_EQ(third.Get(), made[2]);

    // Given back in the order second, first, first, the queue holds second and then first. The
    // repeated return is ignored; otherwise one object could be handed out to two users.
    pool.DisposeObject(second);
    pool.DisposeObject(first);
    pool.DisposeObject(first);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(pool.PoolInfos()[0].Pool->ReadyObjects().size(), 2U) << "given back twice, kept once";
    EXPECT_EQ(pool.GetObject("kind0").Get(), second.Get()) << "the one given back longest ago comes first";
    EXPECT_EQ(pool.GetObject("nothing"), nullptr);
}

/// Counts what each of its two handlers hears.
struct ReadyListener : Tracked {
    int first = 0;
    int second = 0;
    void OnFirst(SceneObject&) { ++first; }
    void OnSecond(SceneObject&) { ++second; }
};

TEST_F(MatchPools, ReadyHandlersReachTheKindsPresentAndLeaveOneByOne) {
    HalloweenLiveEventWeightObjectPool& pool = Pool({});
    ReadyListener early;
    pool.SubscribeObjectReady(&early, &ReadyListener::OnFirst);
    SceneObject& kind = SceneObject::Create("Kind");
    kind.SetActive(false);
    pool.PoolInfos().push_back({1, "kind", KindPool(Ref<SceneObject>(&kind))});
    pool.CreateObjects(1);
    EXPECT_EQ(early.first, 0) << "subscribed before the kinds were installed, it reaches no pool";

    ReadyListener listener;
    pool.SubscribeObjectReady(&listener, &ReadyListener::OnFirst);
    pool.SubscribeObjectReady(&listener, &ReadyListener::OnSecond);
    // Both handlers hear this object. The first then leaves, so the next object raises only the
    // second count, ending at 1 and 2.
    pool.CreateObjects(1);
    pool.UnsubscribeObjectReady(&listener, &ReadyListener::OnFirst);
    pool.CreateObjects(1);
    EXPECT_EQ(listener.first, 1);
    EXPECT_EQ(listener.second, 2) << "only the handler named leaves";
}

TEST_F(MatchPools, ObjectsRememberTheirKindAndANewTemplateMakesTheNextOnes) {
    HalloweenLiveEventWeightObjectPool& pool = Pool({1, 1});
    const Ref<SceneObject> second = pool.GetObject("kind1");
    const Ref<SceneObject> first = pool.GetObject("kind0");
    // The map leads from an object's identity to the index of its kind in PoolInfos, which is how
    // DisposeObject finds the right pool without being told the code.
    EXPECT_EQ(pool.SceneObjectToPoolInfoMap().at(second->Identity()), 1U);
    EXPECT_EQ(pool.SceneObjectToPoolInfoMap().at(first->Identity()), 0U);
    pool.DisposeObject(second);
    EXPECT_EQ(pool.PoolInfos()[1].Pool->ReadyObjects().size(), 1U) << "back to the pool of its own kind";
    EXPECT_TRUE(pool.PoolInfos()[0].Pool->ReadyObjects().empty());

    HalloweenLiveEventObjectPool& plain = *pool.PoolInfos()[0].Pool;
    SceneObject& other = SceneObject::Create("Other");
    other.SetActive(false);
    plain.SetTemplate(Ref<SceneObject>(&other));
    EXPECT_EQ(plain.Template().Get(), &other);
    // The kind0 object is still out and nothing is ready, so this request must make a new object,
    // and it copies the new template.
    EXPECT_EQ(plain.GetObject()->Name(), "Other(Clone)");
}

TEST_F(MatchPools, KindsAreDrawnByWeightAndAllAlikeWhenNoneWeighs) {
    HalloweenLiveEventWeightObjectPool& weighted = Pool({60, 0, 40});
    const std::map<std::string, int> byWeight = Draws(weighted, 2000);
    EXPECT_FALSE(byWeight.contains("kind1")) << "a kind of weight 0 is never drawn beside a weighed one";
    // The expected count is 2000 x 60 / 100 = 1200. Chance alone spreads it by about 22, so a
    // tolerance of 120 is wide enough to make a false failure very rare.
    EXPECT_NEAR(byWeight.at("kind0"), 1200, 120);

    // With a weight sum of 0 no share can be worked out, so the kinds are drawn evenly, 1000 each,
    // instead of none being drawn.
    HalloweenLiveEventWeightObjectPool& unweighted = Pool({0, 0});
    const std::map<std::string, int> alike = Draws(unweighted, 2000);
    EXPECT_NEAR(alike.at("kind0"), 1000, 120);
    EXPECT_NEAR(alike.at("kind1"), 1000, 120);
}

}  // namespace
}  // namespace karvex::liveevents::halloween
