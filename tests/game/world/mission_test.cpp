/*
 * Plays short scenes on a simulated street and checks what the level controller counts and how
 * people, props and extras act towards the player. The fixture spawns the controller and a bare
 * object tagged as the player, takes one step and only then sets the sniping state. The tests
 * place objects from JSON, step simulated time and read positions, component flags, the
 * controller's tallies or the list of events. Tests that loop over cases destroy what they placed,
 * so that one case does not disturb the next.
 */
#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "game/graphics/quality/karvex_quality_settings.h"
#include "game/level/controller/level_controller.h"
#include "game/shooting/impacts/hitable.h"
#include "game/shooting/player/character_shooter.h"
#include "game/world/movement/approach.h"
#include "game/world/people/killer.h"
#include "game/world/people/person_target.h"
#include "game/world/people/senses.h"
#include "street.h"

namespace karvex::world {
namespace {

using State = PersonTarget::AwarenessState;

/// The street under a level controller, with a player on a roof who is no more than a place.
class Mission : public Street {
protected:
    Mission() : level(Spawn<level::LevelController>(R"({"LevelController": {"_winOnTargetCountZero": false}})")) {
        // Many numbers below follow from this spot: seen from the origin the player is 20 up and
        // 63 back along z, so sqrt(400 + 3969) = 66.1 away.
        Spawn(R"({"tag": "Player", "position": [0, 20, -63]})");
        Step();
        level.SetState(level::LevelController::LevelState::Sniping);
    }

    level::LevelController& level;
};

TEST_F(Mission, CountsKilledTargetsAndDropsThoseThatLeaveAlive) {
    Person& killed = PlacePerson("Target", {}, R"("PersonTarget": {"_healthMultiplier": 3})");
    SceneObject& leaving = Place("Target", {40, 0, 0});
    // The multiplier of 3 set above leaves a factor of 2 that the Target base has over the
    // Passerby base. The passer-by made here is a third person on the street, yet the list holds
    // only the two targets.
    EXPECT_EQ(killed.BaseHealth(), 6 * PlacePerson("Passerby", {}).BaseHealth());
    EXPECT_EQ(level.TargetList().size(), 2U);

    Shoot(killed, 1000);
    DestroyImmediate(killed.GetSceneObject());
    DestroyImmediate(leaving);
    EXPECT_TRUE(level.TargetList().empty());
    EXPECT_EQ(level.TargetsKilled(), 1);
}

TEST_F(Mission, CountsAFrozenTargetKilledAndThenShatteredOnce) {
    Person& target = PlacePerson("Target", {});
    target.Freeze(false);
    // Kill and shatter follow one another on the same frozen person, so each could report its end;
    // the tally has to stay at 1.
    target.Kill(false);
    target.ShatterFrozen();
    EXPECT_TRUE(target.GetComponent<PersonTarget>()->Completed());
    EXPECT_EQ(level.TargetsKilled(), 1);
}

TEST_F(Mission, HoldsPeopleStillDuringTheBriefing) {
    level.SetState(level::LevelController::LevelState::Briefing);
    SceneObject& person = Place("Passerby", {0, 1, 0});
    // Unchecked, this velocity would carry the person about 2 m in the second stepped below. The
    // bound is on the distance from the origin, so the 1 m of height at the start has to be gone
    // as well.
    person.GetComponent<Rigidbody>()->SetVelocity({2, 0, 0});
    StepSeconds(1);
    EXPECT_LT(PlaceOf(person).Length(), 0.05F);
}

TEST_F(Mission, GunmanKillsThePlayerUnlessKilledFirst) {
    // The gunman who is killed comes first because the event list is not emptied between the
    // passes: it must still be empty when the second gunman fires, and then hold one entry.
    for (const bool isKilledFirst : {true, false}) {
        Person& gunman = PlacePerson("Gunman", {});
        gunman.GetComponent<PersonTarget>()->HearSound();
        gunman.GetComponent<PersonTarget>()->HearSound();
        StepSeconds(2.5F);
        EXPECT_TRUE(gunman.PersonAnimator()->CurrentState().IsName("Aim"));
        // The roof is atan(20 / 63) = 17.6 degrees up, and the player lies towards negative z,
        // hence the forward z of -1.
        EXPECT_NEAR(gunman.PersonAnimator()->GetFloat("AimAngle"), 17.6F, 0.1F);
        EXPECT_NEAR(gunman.GetTransform().Forward().z, -1, 0.01F);

        if (isKilledFirst) Shoot(gunman, 1000);
        StepUntil([&] { return !events.empty(); }, 2);
        EXPECT_EQ(events, isKilledFirst ? Texts{} : Texts{"Killed"});
        DestroyImmediate(gunman.GetSceneObject());
    }
    EXPECT_EQ(level.ResultParameter(), "Killed");
}

TEST_F(Mission, GunmanWaitsForALineOfSight) {
    // The wall spans y from 0 to 6 and z from -3.5 to -2.5. A line to the player climbs 20 in 63,
    // about 1 m by the time it gets here, so it meets the wall well below its top.
    SceneObject& wall = Spawn(R"({"position": [0, 3, -3], "BoxCollider": {"size": [6, 6, 1]}})");
    Killer& killer =
        *Place("Gunman", {}, R"("Killer": {"_visibilityMask": ["Default", "PersonHit"]})").GetComponent<Killer>();
    killer.StartPlayerKill();
    StepSeconds(2);
    EXPECT_FALSE(killer.IsShooting());
    wall.SetActive(false);
    StepSeconds(0.6F);
    EXPECT_TRUE(killer.IsShooting());
}

TEST_F(Mission, WatcherHiddenFromThePlayerStopsLookingAtTheFirstPersonInSight) {
    // The player looks down from behind the watcher; the wall, when there, hides the watcher's head from it.
    for (const bool hidden : {true, false}) {
        SceneObject& wall = Spawn(R"({"position": [0, 3, -3], "BoxCollider": {"size": [6, 6, 1]}})");
        // Only the hidden pass switches the wall on. It is destroyed at the end of the pass, as it
        // would hide the second watcher too.
        wall.SetActive(hidden);
        SceneObject& scene = Spawn(R"({"children": {
            "Watcher": {"base": "Target", "PersonView": {"_viewList": ["Alive", "Dead"], "_viewRayMask": [],
                "_executeOnlyWhenVisibleByPlayer": true, "_visibilityMask": ["Default", "PersonHit"]}},
            "Alive": {"base": "Passerby", "position": [-1, 0, 5]}, "Dead": {"base": "Passerby", "position": [1, 0, 6]}}})");
        Step();
        scene.GetTransform().Find("Dead")->GetComponent<Person>()->Kill();
        StepSeconds(0.5F);
        const PersonTarget& watcher = *scene.GetTransform().Find("Watcher")->GetComponent<PersonTarget>();
        EXPECT_EQ(watcher.State(), hidden ? State::None : State::Caution);
        DestroyImmediate(scene);
        DestroyImmediate(wall);
    }
}

// A limit of 50 falls short of the player and 100 reaches it. With 0 the shot is fired as well, so
// 0 stands for no limit and not for no reach.
TEST_F(Mission, GunmanLeavesAPlayerBeyondReachAlone) {
    // The player stands some 66 m from the gunman.
    for (const auto [maxDistance, shoots] : {std::pair{50, false}, std::pair{100, true}, std::pair{0, true}}) {
        Killer& killer = *Place("Gunman", {},
                                fmt::format(R"("Killer": {{"_killActions": [
            {{"_targets": [{{"_shotType": "ShootPlayer", "_maxDistance": {}}}]}}]}})",
                                            maxDistance))
                              .GetComponent<Killer>();
        killer.DoKillAction();
        StepSeconds(0.5F);
        EXPECT_EQ(killer.KillActions()[0].Fired(), shoots);
        EXPECT_EQ(killer.IsShooting(), shoots);
        DestroyImmediate(killer.GetSceneObject());
    }
}

TEST_F(Mission, LosesSightOfAPersonOnlyOutOfViewAndAfterTheEventsItWaitsFor) {
    struct Case {
        float lostSightTime;
        bool behindWall;
    };
    for (const auto [lostSightTime, behindWall] : {Case{1, true}, Case{0, true}, Case{0, false}}) {
        SceneObject& wall = Spawn(R"({"position": [0, 3, -3], "BoxCollider": {"size": [6, 6, 1]}})");
        wall.SetActive(behindWall);
        const std::string visibility = fmt::format(R"("Visibility": {{
            "_visibilityRayMask": ["Default", "PersonHit"], "_lostSightTime": {}, "_onLostSight": [{{"Type": "Deactivate"}}],
            "_requiredEvents": [{{"eventType": "Custom", "parameters": ["Run"]}}]}})",
                                                   lostSightTime);
        SceneObject& person = Place("Passerby", {}, visibility);
        StepSeconds(2);
        Throw(level::EventType::MissionStart);
        StepSeconds(2);
        EXPECT_TRUE(person.ActiveSelf()) << lostSightTime << behindWall;

        Throw(level::EventType::Custom, {"Run"});
        // The hidden person with a time of 1 has been behind the wall for 4 s by now. That it is
        // still active after 0.9 s more shows that the time is counted from the required event and
        // not from when it was first hidden.
        StepSeconds(0.9F);
        EXPECT_EQ(person.ActiveSelf(), lostSightTime > 0.9F || !behindWall) << lostSightTime << behindWall;
        StepSeconds(0.3F);
        EXPECT_EQ(person.ActiveSelf(), !behindWall) << lostSightTime << behindWall;
        DestroyImmediate(person);
        DestroyImmediate(wall);
    }
}

TEST_F(Mission, AttackerRunsToTheGroundNearestThePlayer) {
    SceneObject& attacker =
        Place("Passerby", {10, 0, -30}, R"("GoToClosestPointToPlayer": {"_deactivateOnEscaped": false})");
    attacker.GetComponent<GoToClosestPointToPlayer>()->Enable();
    // The body turning kinematic serves as the sign of arrival, since deactivation is switched off
    // above. The run is about 31 m and ends some 3.6 m short of the player's z of -63.
    ASSERT_TRUE(StepUntil([&] { return attacker.GetComponent<Rigidbody>()->IsKinematic(); }, 25));
    EXPECT_LT(Vector3::Distance(PlaceOf(attacker), {0, 0, -59.4F}), 1);
}

TEST_F(Mission, GullFliesStraightThroughAWallToAPointAboveWhereThePlayerWasAtTheStart) {
    // The wall is 20 high and stands between the gull at z = -20 and the player at z = -63. A
    // straight climb from y = 2 to about 25 is only at 13 or so here, so the gull has to pass
    // through it.
    Spawn(R"({"position": [0, 10, -40], "BoxCollider": {"size": [20, 20, 1]}})");
    SceneObject& gull = Place("props/Gull", {0, 2, -20}, R"("GoStraightToPlayer": {"_deactivateOnEscaped": false,
        "_destroyOnEscaped": false, "_waypointThreshold": 0.5, "_waitTime": 0})");
    gull.GetComponent<GoStraightToPlayer>()->Enable();
    float widest = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            widest = std::max(widest, std::abs(PlaceOf(gull).x));
            return !gull.GetComponent<GoStraightToPlayer>()->IsRunning();
        },
        20));
    EXPECT_LT(widest, 0.01F);
    EXPECT_NEAR(PlaceOf(gull).z, -63, 0.5F);
    // The player is at y = 20 and the movement may stop 0.5 from its goal, so the bounds allow a
    // goal 4 to 7 above the player.
    EXPECT_GT(PlaceOf(gull).y, 23.5F);
    EXPECT_LT(PlaceOf(gull).y, 27.5F);
    EXPECT_TRUE(gull.ActiveSelf());
}

TEST_F(Mission, ExplosiveBreaksWhatIsNearButSetsOffNoOther) {
    const auto place = [&](const char* base, float x, const char* members = "") {
        return Place(base, {x, 0, 0}, members).GetComponent<shooting::Hitable>();
    };
    const Ref<shooting::Hitable> barrel = place("ExplosiveBarrel", 0);
    const Ref<shooting::Hitable> crate = place("Crate", 3, R"("HitableTarget": {"_isObjective": true})");
    const Ref<shooting::Hitable> otherBarrel = place("ExplosiveBarrel", -2);
    const Ref<shooting::Hitable> farCrate = place("Crate", 6);

    barrel->DoFeedBack();
    barrel->Takehit(barrel->HitPoints() / 2, {}, Vector3::Back, Vector3::Forward);
    EXPECT_TRUE(barrel->GetSceneObject().ActiveSelf() && !crate->Destroyed());

    barrel->Takehit(barrel->HitPoints(), {}, Vector3::Back, Vector3::Forward);
    barrel->DoFeedBack();
    EXPECT_FALSE(barrel->GetSceneObject().ActiveSelf() || crate->GetSceneObject().ActiveSelf());
    // The other barrel is 2 away, nearer than the crate at 3 that broke, so it is spared for what
    // it is and not for its distance. The crate at 6 is out of reach.
    EXPECT_FALSE(otherBarrel->Destroyed() || farCrate->Destroyed());
    EXPECT_EQ(level.TargetsKilled(), 1);
}

TEST_F(Mission, ShowsAsManyExtrasAsAllowedAndOnlyThoseAheadAndNear) {
    struct Case {
        int allowed;
        bool hasRifle;
        int shown;
    };
    // The street's player is only a place; the extras count from the player's rifle, which comes in the second case
    // and stands in the same place.
    for (const auto [allowed, hasRifle, expected] : {Case{10, false, 0}, Case{3, true, 3}, Case{10, true, 5}}) {
        // The rifle comes in with the second case and stays for the third, so it is spawned once;
        // the first case must run without it.
        if (hasRifle && !FindObjectOfType<shooting::CharacterShooter>()) {
            Spawn(R"({"base": "shooting/Player", "position": [0, 20, -63]})");
            Step();
        }
        // At the highest quality all the allowed extras may show.
        graphics::KarvexQualitySettings::InForce().SetQuality(graphics::KarvexBaseQuality::High, true);
        // From the player, A to E are ahead and at most about 31.5 away. Behind is only 26 away
        // but on the other side, and Far is ahead but about 105 away, over the limit of 60. So
        // with 10 allowed, five can show.
        SceneObject& scene = Spawn(fmt::format(R"({{"ExtraCharactersPlacer": {{"_maxExtras": {},
            "_maxDistance": 60, "_extras": ["A", "B", "C", "D", "E", "Behind", "Far"]}}, "children": {{
            "A": {{"active": false, "position": [-8, 0, -40]}}, "B": {{"active": false, "position": [-4, 0, -40]}},
            "C": {{"active": false, "position": [0, 0, -40]}}, "D": {{"active": false, "position": [4, 0, -40]}},
            "E": {{"active": false, "position": [8, 0, -40]}}, "Behind": {{"active": false, "position": [0, 0, -80]}},
            "Far": {{"active": false, "position": [0, 0, 40]}}}}}})",
                                               allowed));
        Step();
        const auto isShown = [&](const char* name) {
            return scene.GetTransform().Find(name)->GetSceneObject().ActiveSelf();
        };
        int shown = 0;
        for (const char* name : {"A", "B", "C", "D", "E"}) shown += isShown(name);
        EXPECT_EQ(shown, expected) << allowed;
        EXPECT_FALSE(isShown("Behind"));
        EXPECT_FALSE(isShown("Far"));
        DestroyImmediate(scene);
    }
}

}  // namespace
}  // namespace karvex::world
