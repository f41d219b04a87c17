/*
 * Puts movement components on people, fliers, trains and loose bodies, runs them on simulated time
 * and checks where they end up, how fast they go and which events they throw. A movement is
 * started by Enable, by a direct call or by an event it listens for; its end is read from the
 * position, from IsRunning, from the object going inactive or from the street's list of events.
 * That list grows in order through a test, so comparing it whole also shows that nothing was
 * thrown twice. The spline functions that paths can be drawn with are checked by themselves,
 * without a scene.
 */
#include <algorithm>
#include <set>
#include <string>

#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/math/random.h"
#include "engine/physics/physics_assets.h"
#include "engine/render/mesh.h"
#include "game/graphics/tools/interpolate.h"
#include "game/level/scripting/generated_mission.h"
#include "game/level/scripting/vip.h"
#include "game/world/movement/approach.h"
#include "game/world/movement/flee.h"
#include "game/world/movement/fly_path.h"
#include "game/world/movement/follow_path.h"
#include "game/world/movement/linked_waypoint.h"
#include "game/world/movement/spline_utils.h"
#include "game/world/movement/train_movement.h"
#include "game/world/movement/uncontroled.h"
#include "game/world/movement/wander.h"
#include "game/world/people/person_target.h"
#include "game/world/props/volume.h"
#include "street.h"

namespace karvex::world {
namespace {

using Movements = Street;

// Builds the JSON of an action list with one entry. The street records the parameter, so
// Custom("End") later shows up in events as "End". The name goes in unescaped and must hold no
// quotes; the braces are doubled for fmt.
std::string Custom(std::string_view name) {
    return fmt::format(R"([{{"Event": {{"eventType": "Custom", "parameters": ["{}"]}}}}])", name);
}

TEST_F(Movements, SpottedTargetFleesRoundAWallAndFailsTheMission) {
    // The wall spans x from -5 to 5. The target starts at x = 1, 4 from the right-hand end and 6
    // from the left, and a widest x above 5.2 proves that it ran round the right end and not
    // through the wall.
    Spawn(R"({"children": {"Wall": {"position": [0, 1.5, 5], "BoxCollider": {"size": [10, 3, 1]}},
        "Corner": {"position": [0, 0, 10], "RunawayPoint": {"_radius": 0, "_next": "Exit"}},
        "Exit": {"position": [-12, 0, 14], "RunawayPoint": {"_radius": 0}}}})");
    SceneObject& target = Place("Target", {1, 0, 0});
    target.GetComponent<PersonTarget>()->HearSound();

    float widest = 0;
    const auto hasEscaped = [&] {
        widest = std::max(widest, PlaceOf(target).x);
        return !target.ActiveSelf();
    };
    ASSERT_TRUE(StepUntil(hasEscaped, 15));
    EXPECT_GT(widest, 5.2F);
    EXPECT_LT(Vector3::Distance(PlaceOf(target), {-12, 0, 14}), 0.6F);
    EXPECT_EQ(events, Texts{"TargetEscaped"});
}

// A runner whose goal cannot be reached has no corner to head for: it slows to a stand, and turns with its motion.
TEST_F(Movements, ARunnerAwaitingItsPathTurnsAsItSlows) {
    Spawn(R"({"position": [30000, 0, 0], "RunawayPoint": {"_radius": 0}})");
    SceneObject& runner = Place("Target", {0, 0, 0});
    FleeAuto& flee = *runner.GetComponent<FleeAuto>();
    flee.Enable();
    Rigidbody& body = *runner.GetComponent<Rigidbody>();
    body.SetVelocity({-4, 0, 0});
    StepSeconds(1);
    EXPECT_GT(TakeLogged("A path was asked for a point outside the world"), 0);
    EXPECT_LT(body.Velocity().WithY(0).Length(), 0.4F);
    EXPECT_LT(runner.GetTransform().Forward().x, -0.5F);
}

TEST_F(Movements, TargetFindsItsWayOutOfTheCitySquare) {
    Instantiate(Resources::Load<SceneObject>("cities/Greywater"));
    Spawn(R"({"position": [28, 0, 56], "RunawayPoint": {}})");
    SceneObject& runner = Place("Target", {-4, 0, -10});
    runner.GetComponent<FleeAuto>()->Enable();
    // The way is at least 73 m in a straight line, so 30 s ask for some 2.4 m/s. The point sets no
    // radius of its own, hence a tolerance 1 m wider than the 0.6 used for points of radius 0.
    EXPECT_TRUE(StepUntil([&] { return !runner.ActiveSelf(); }, 30));
    EXPECT_LT(Vector3::Distance(PlaceOf(runner), {28, 0, 56}), 1.6F);
}

TEST_F(Movements, EachHitSlowsARunner) {
    Spawn(R"({"position": [0, 0, 55], "RunawayPoint": {"_radius": 0}})");
    // Equal bounds fix the speed at 5, and a hit multiplies it by 0.6, giving 5, 3 and 1.8. The
    // run covers about 25 m in all, so the goal at z = 55 is not reached while the speed is being
    // measured.
    Person& runner = PlacePerson("Bystander", {}, R"("FleeAuto": {"_runSpeed": {"Min": 5, "Max": 5}})");
    runner.SetMaxHealth(100);
    Throw(level::EventType::ShotNoise);
    StepSeconds(0.4F);
    EXPECT_TRUE(runner.PersonAnimator()->GetBool("LookAround"));
    // The ground's grip takes off about 0.15.
    for (const float speed : {5.0F, 3.0F, 1.8F}) {
        StepSeconds(2.5F);
        EXPECT_NEAR(runner.GetComponent<Rigidbody>()->Velocity().z, speed - 0.15F, 0.1F);
        Shoot(runner, 1);
    }
}

TEST_F(Movements, StandStillWithNowhereToGo) {
    SceneObject& person = Place("Passerby", {20, 0, 20}, R"("FleeAuto": {}, "Flee": {}, "SeekTarget": {}, "GoToVip": {},
        "WanderWaypoint": {}, "FollowPath": {"_waypoints": [{}]}, "TrainMovement": {}, "GoToClosestPointToPlayer": {})");
    // Asking for the base type returns all the movements above, which are enabled one after
    // another. They have no point, person or second waypoint to go to, so none of them may shift
    // the person.
    for (const Ref<Movement>& movement : person.GetComponents<Movement>()) {
        movement->Enable();
        StepSeconds(1);
    }
    Spawn(R"({"position": [500, 0, 0], "RunawayPoint": {}})");
    person.GetComponent<FleeAuto>()->Enable();
    StepSeconds(5);
    EXPECT_LT(Vector3::Distance(PlaceOf(person), {20, 0, 20}), 0.05F);
}

TEST_F(Movements, StraightFleeSkipsAPointAlreadyPassed) {
    Spawn(R"({"children": {"Behind": {"position": [0, 0, -3], "RunawayPoint": {"_radius": 0, "_next": "Ahead"}},
                           "Ahead": {"position": [0, 0, 12], "RunawayPoint": {"_radius": 0}}}})");
    SceneObject& person = Place("Passerby", {}, R"("Flee": {"_OnEscaped": )" + Custom("Away") + "}");
    person.GetComponent<Flee>()->Enable();
    // Behind is only 3 away and leads on to Ahead at 12. A person who went there first would be at
    // negative z by now, so this early look shows that the flight began with the second point.
    StepSeconds(0.3F);
    EXPECT_GT(PlaceOf(person).z, 0);
    StepSeconds(5);
    EXPECT_EQ(events, Texts{"Away"});
}

TEST_F(Movements, SeekerRunsToATaggedPersonAndAFollowerToTheShot) {
    Place("Passerby", {6, 0, 6}, R"("tag": "Courier")");
    SceneObject& seeker = Place("Passerby", {}, R"("SeekTarget": {"_seeksPerson": true, "_tagForSeeking": "Courier"})");
    // An offset of 0 takes the random scatter out of the goal, so the follower can be held to
    // within 0.6 of the shot. On arrival the seeker goes inactive, while the follower stays and
    // looks around.
    Person& follower = PlacePerson("Passerby", {}, R"("FollowShot": {"_randomFollowOffset": 0})");
    seeker.GetComponent<SeekTarget>()->Enable();
    follower.GetComponent<FollowShot>()->HandleShotHit({-6, 0, 0});
    StepSeconds(5);
    EXPECT_FALSE(seeker.ActiveSelf());
    EXPECT_LT(Vector3::Distance(PlaceOf(seeker), {6, 0, 6}), 0.6F);
    EXPECT_LT(Vector3::Distance(PlaceOf(follower), {-6, 0, 0}), 0.6F);
    EXPECT_TRUE(follower.PersonAnimator()->CurrentState().IsName("LookAround"));
}

// The aim point is fixed when the run begins: a target gone meanwhile still has its seeker run there and arrive.
TEST_F(Movements, ASeekerWhoseTargetGoesStillArrivesWhereItWas) {
    SceneObject& courier = Place("Passerby", {6, 0, 6}, R"("tag": "Courier")");
    SceneObject& seeker = Place("Passerby", {}, R"("SeekTarget": {"_seeksPerson": true, "_tagForSeeking": "Courier",
        "_OnArrived": )" + Custom("Arrived") + "}");
    seeker.GetComponent<SeekTarget>()->Enable();
    // The courier is about 8.5 away, so the seeker is still on its run when its target goes.
    StepSeconds(0.5F);
    Destroy(courier);
    StepSeconds(5);
    EXPECT_EQ(events, Texts{"Arrived"});
    EXPECT_FALSE(seeker.ActiveSelf());
    EXPECT_LT(Vector3::Distance(PlaceOf(seeker), {6, 0, 6}), 0.6F);
}

// A bystander who starts seeking sets the crowd shouting; one with nothing to seek stays where it is, and silent.
TEST_F(Movements, TheCrowdShoutsOnlyForASeekerWithSomethingToSeek) {
    const Ref<AudioSource> crowd = Spawn(R"({"base": "people/Crowd"})").GetComponent<AudioSource>();
    SceneObject& aimless =
        Place("Passerby", {}, R"("SeekTarget": {"_seeksPerson": true, "_tagForSeeking": "Courier"})");
    aimless.GetComponent<SeekTarget>()->Enable();
    StepSeconds(1);
    EXPECT_FALSE(crowd->IsPlaying());
    EXPECT_FALSE(aimless.GetComponent<SeekTarget>()->IsRunning());
    EXPECT_LT(Vector3::Distance(PlaceOf(aimless), {}), 0.05F);

    Place("Passerby", {6, 0, 6}, R"("tag": "Courier")");
    // The same component is enabled again now that a courier exists, so the search is made anew at
    // Enable. The sound and the running flag are read without a step in between: both have to be
    // set within the call.
    aimless.GetComponent<SeekTarget>()->Enable();
    EXPECT_TRUE(crowd->IsPlaying());
    EXPECT_TRUE(aimless.GetComponent<SeekTarget>()->IsRunning());
}

TEST_F(Movements, AFollowerTakesTheLatestMissEvenInTheMiddleOfARun) {
    Person& follower = PlacePerson("Passerby", {}, R"("FollowShot": {"_randomFollowOffset": 0})");
    const Ref<FollowShot> follow = follower.GetComponent<FollowShot>();
    follow->HandleShotHit({-8, 0, 0});
    StepSeconds(1);
    ASSERT_TRUE(follow->IsRunning());
    EXPECT_LT(PlaceOf(follower).x, -1);
    follow->HandleShotHit({0, 0, 8});
    StepSeconds(6);
    EXPECT_FALSE(follow->IsRunning());
    EXPECT_LT(Vector3::Distance(PlaceOf(follower), {0, 0, 8}), 0.6F);
    EXPECT_TRUE(follower.PersonAnimator()->GetBool("LookAround"));
}

// Each miss keeps its own point through the wait: the first wait to end runs to the first miss, and the later one then
// takes the run to its own.
TEST_F(Movements, AFollowerWaitingOnTwoMissesRunsToEachInTurn) {
    Person& follower = PlacePerson("Passerby", {}, R"("FollowShot": {"_randomFollowOffset": 0, "_waitTime": 1})");
    const Ref<FollowShot> follow = follower.GetComponent<FollowShot>();
    follow->HandleShotHit({-8, 0, 0});
    StepSeconds(0.5F);
    follow->HandleShotHit({8, 0, 0});
    // The waits end at 1 s and 1.5 s. This look comes at 0.5 + 0.9 = 1.4 s, between the two, so
    // the follower must be on its way to the first miss, at negative x.
    StepSeconds(0.9F);
    ASSERT_TRUE(follow->IsRunning());
    EXPECT_LT(PlaceOf(follower).x, -0.1F);
    StepSeconds(8);
    EXPECT_FALSE(follow->IsRunning());
    EXPECT_LT(Vector3::Distance(PlaceOf(follower), {8, 0, 0}), 0.6F);
}

// The VIP walks on while it is chased: the runner's path is renewed towards where the VIP is now, and it arrives there.
TEST_F(Movements, AVipRunnerFollowsTheVipAsItWalksOnAndArrivesWhereItIs) {
    SceneObject& vip = Spawn(R"({"position": [8, 0, 0], "VIP": {"_initOnCreate": true}})");
    Step();
    ASSERT_EQ(level::GeneratedMission::Vip().Get(), vip.GetComponent<level::VIP>().Get());
    SceneObject& runner = Place(
        "Passerby", {}, R"("GoToVip": {"_runSpeed": {"Min": 3, "Max": 3}, "_OnEscaped": )" + Custom("Reached") + "}");
    runner.GetComponent<GoToVip>()->Enable();
    ASSERT_TRUE(StepUntil(
        [&] {
            // The VIP is moved by hand as the condition is checked. At 1 unit a second against the
            // runner's 3, with 8 units between them at the start, the two cannot meet before about
            // 2.8 s, when the VIP is near z = 2.8.
            vip.GetTransform().SetPosition(PlaceOf(vip) + Vector3::Forward * FrameSeconds);
            return !runner.ActiveSelf();
        },
        20));
    EXPECT_EQ(events, Texts{"Reached"});
    // At 1 unit a second the VIP has gone on by at most one renewal's half second since the path was last drawn.
    EXPECT_GT(PlaceOf(runner).z, 2);
    EXPECT_LT(Vector3::Distance(PlaceOf(runner), PlaceOf(vip)), 1.1F);
    // The VIP is held statically and would otherwise outlast this test's scene.
    level::GeneratedMission::SetVip(nullptr);
}

TEST_F(Movements, PathWaitsActsAndTurnsBack) {
    SceneObject& guard = Place("Passerby", {},
                               fmt::format(R"("FollowPath": {{"_moveSpeed": 2, "_playMode": "PingPong",
        "_triggerEvents": [{{"eventType": "MissionStart"}}], "_onEndPath": {},
        "_waypoints": [{{}}, {{"Point": [4, 0, 0], "WaitTime": 2, "_OnArrive": {}}}, {{"Point": [8, 0, 0]}}]}})",
                                           Custom("End"), Custom("Post")));
    Throw(level::EventType::MissionStart);
    // At speed 2 the guard reaches the post at x = 4 after about 2 s and waits until about 4 s. At
    // 3.7 s it still stands there, a little short of the point and facing along the path.
    StepSeconds(3.7F);
    EXPECT_NEAR(PlaceOf(guard).x, 3.8F, 0.1F);
    EXPECT_NEAR(guard.GetTransform().Forward().x, 1, 0.01F);
    // The guard is at the far end at about 6 s, back at the post at 8 s, leaves it at 10 s and is
    // at the start at 12 s. The look at 3.7 + 8.6 = 12.3 s just catches that second end. The post
    // acts on the way out and on the way back.
    StepSeconds(8.6F);
    EXPECT_EQ(events, (Texts{"MissionStart", "Post", "End", "Post", "End"}));
}

TEST_F(Movements, PathThroughARepeatedPointEndsOnceAtItsLast) {
    // The first two points coincide and so do the last two, which gives stretches of no length at
    // both ends of the path.
    SceneObject& walker = Place("Passerby", {},
                                fmt::format(R"("FollowPath": {{"_moveSpeed": 2, "_playMode": "Once", "_onEndPath": {},
        "_waypoints": [{{}}, {{"Point": [0, 0, 0]}}, {{"Point": [3, 0, 0]}}, {{"Point": [3, 0, 0]}}]}})",
                                            Custom("End")));
    walker.GetComponent<FollowPath>()->Enable();
    // Both last points are in reach at once: the final wait must not start over when it ends.
    ASSERT_TRUE(StepUntil([&] { return !events.empty(); }, 13));
    StepSeconds(2);
    EXPECT_LT(Vector3::Distance(PlaceOf(walker), {3, 0, 0}), 0.3F);
    EXPECT_EQ(events, Texts{"End"});
}

TEST_F(Movements, LoopingPathStartsOverFromItsStartWithoutBeingPulledBackToTheEnd) {
    SceneObject& walker = Place("Passerby", {},
                                fmt::format(R"("FollowPath": {{"_moveSpeed": 2, "_playMode": "Loop", "_onEndPath": {},
        "_waypoints": [{{}}, {{"Point": [6, 0, 0]}}]}})",
                                            Custom("End")));
    walker.GetComponent<FollowPath>()->Enable();
    ASSERT_TRUE(StepUntil([&] { return !events.empty(); }, 13));
    // When a round ends the walker itself is put back at the start, 6 away, so it is already near
    // x = 0 when End is seen.
    EXPECT_LT(PlaceOf(walker).x, 0.5F);
    // Left at the end, the guide would pull the body six metres back within a fraction of a second.
    StepSeconds(0.5F);
    EXPECT_LT(PlaceOf(walker).x, 1.5F);
    ASSERT_TRUE(StepUntil([&] { return events.size() == 2; }, 13));
    EXPECT_LT(PlaceOf(walker).x, 0.5F);
}

TEST_F(Movements, StrollerWalksItsNetworkAndStopsAtADeadEnd) {
    Spawn(R"({"children": {"A": {"position": [3, 0, 0], "LinkedWaypoint": {"_radius": 0, "_canGoTo": ["B"]}},
                           "B": {"position": [3, 0, 8], "LinkedWaypoint": {"_radius": 0}}}})");
    // A wait chance of 1 and equal bounds make the waits certain and 1 s long. B has no links, so
    // after some 11 units of walking the stroller has to spend the rest of the time standing
    // there.
    SceneObject& stroller =
        Place("Passerby", {}, R"("WanderWaypoint": {"_waitChance": 1, "_waitInterval": {"Min": 1, "Max": 1}})");
    stroller.GetComponent<WanderWaypoint>()->Enable();
    StepSeconds(25);
    EXPECT_LT(Vector3::Distance(PlaceOf(stroller), {3, 0, 8}), 0.6F);
}

// A walker's next waypoint: among the links marked visible when there are any, else among them all; and it arrives on
// the waypoint's ring, at its height, or on the waypoint itself when the ring has no radius.
TEST_F(Movements, WaypointsChooseAmongTheVisibleLinksAndArriveOnTheirRing) {
    SceneObject& network = Spawn(R"({"children": {
        "Hub": {"position": [-2, 0, 0], "LinkedWaypoint": {"_canGoTo": ["A", "B", "C"]}},
        "A": {"LinkedWaypoint": {}}, "B": {"LinkedWaypoint": {"IsVisible": true}}, "C": {"LinkedWaypoint": {}},
        "Spot": {"position": [3, 1, 4], "LinkedWaypoint": {"_radius": 0, "_canGoTo": ["A", "C"]}}}})");
    const auto waypoint = [&](const char* name) {
        return network.GetTransform().Find(name)->GetComponent<LinkedWaypoint>();
    };
    std::set<std::string> fromSpot;
    // Forty draws make a failure by bad luck negligible: were A and C equally likely, one of them
    // would be missed about twice in a million million runs. Hub has one visible link and must
    // give B at each draw.
    for (int draw = 0; draw < 40; ++draw) {
        EXPECT_EQ(waypoint("Hub")->NextUsingIsVisible()->GetSceneObject().Name(), "B");
        fromSpot.insert(waypoint("Spot")->NextUsingIsVisible()->GetSceneObject().Name());
        const Vector3 onRing = waypoint("Hub")->RandomPosition() - Vector3{-2, 0, 0};
        EXPECT_NEAR(onRing.Length(), 1, 1e-4F);
        EXPECT_EQ(onRing.y, 0);
    }
    EXPECT_EQ(fromSpot, (std::set<std::string>{"A", "C"}));
    EXPECT_EQ(waypoint("Spot")->RandomPosition(), (Vector3{3, 1, 4}));
    EXPECT_FALSE(waypoint("A")->Next());

    // A link listed twice weighs twice in the draw; removing it takes away one of the two.
    LinkedWaypoint::List& links = waypoint("Spot")->GoToList();
    // The list goes from A, C to A, C, A; the removal takes the first A and leaves C, A.
    links.push_back(waypoint("A"));
    waypoint("Spot")->RemoveFromGotoList(waypoint("A"));
    EXPECT_EQ(links, (LinkedWaypoint::List{waypoint("C"), waypoint("A")}));
}

TEST_F(Movements, WandererKeepsToAVolumeOffTheOrigin) {
    Random::Seed(3);
    SceneObject& yard =
        Spawn(R"({"position": [30, 0, -20], "rotation": [0, 40, 0], "Volume": {"_bounds": {"size": [4, 4, 4]}},
        "children": {"Walker": {"base": "Passerby", "Wander": {"_moveSpace": "..", "_stopChance": 0, "_changeMaxTime": 2}}}})");
    Wander& walker = *yard.GetComponentInChildren<Wander>();
    walker.Enable();
    float farthest = 0;
    for (int frame = 0; frame < 1000; ++frame) {
        Step();
        farthest = std::max(farthest, Vector3::Distance(PlaceOf(walker), {30, 0, -20}));
    }
    // Seen from above the yard is a square of side 4, with its sides 2 from the centre and its
    // corners 2.8. The bounds of 1.9 and 3.5 ask the walker to use that width yet keep to it.
    // Taking the yard's local points for world ones would lead it off towards the origin, 36 away.
    EXPECT_NEAR(farthest, 2.7F, 0.8F);
    EXPECT_TRUE(yard.GetComponent<Volume>()->Contains(yard.GetComponent<Volume>()->RandomPoint()));
}

TEST_F(Movements, AOnceOnlyMovementThatASceneMarksTriggeredIgnoresItsEvents) {
    AddResource("Rise", R"({"type": "AnimationClip", "wrap": "Once",
        "tracks": [{"property": "position", "keys": [[0, [0, 0, 0]], [2, [0, 4, 0]]]}]})");
    for (const bool triggered : {false, true}) {
        SceneObject& rider = Place("Passerby", {},
                                   fmt::format(R"("ClipPlayer": {{"clip": "Rise"}},
            "PersonAnimation": {{"_triggerEvents": [{{"eventType": "MissionStart"}}], "_once": true,
            "_triggered": {}}})",
                                               triggered));
        Throw(level::EventType::MissionStart);
        // No step lies between the event and this check, so the clip has to start within the
        // throw. The rider is then destroyed, or it would be there for the second pass's event as
        // well.
        EXPECT_EQ(rider.GetComponent<ClipPlayer>()->IsPlaying(), !triggered);
        DestroyImmediate(rider);
    }
}

TEST_F(Movements, ClipCarriesAPersonBackwardsFromItsEndUntilAnotherMovementStarts) {
    AddResource("Rise", R"({"type": "AnimationClip", "wrap": "Once",
        "tracks": [{"property": "position", "keys": [[0, [0, 0, 0]], [2, [0, 4, 0]]]}]})");
    // At speed -1 the clip starts from its last key, y = 4 at 2 s, and a second later is at its 1
    // s mark, y = 2. The body is kinematic meanwhile, so gravity does not work against the clip.
    SceneObject& rider = Place("Passerby", {}, R"("ClipPlayer": {"clip": "Rise"},
        "PersonAnimation": {"_triggerEvents": [{"eventType": "MissionStart"}], "_animationName": "Rise", "_playbackSpeed": -1},
        "FollowPath": {"_waypoints": [{}, {"Point": [0, 0, 6]}]})");
    Throw(level::EventType::MissionStart);
    Step();
    EXPECT_TRUE(rider.GetComponent<Rigidbody>()->IsKinematic());
    EXPECT_NEAR(PlaceOf(rider).y, 4, 0.1F);
    StepSeconds(1);
    EXPECT_NEAR(PlaceOf(rider).y, 2, 0.1F);

    // Starting another movement has to stop the clip and give the body back to physics within this
    // call, as no step comes before the checks.
    rider.GetComponent<FollowPath>()->Enable();
    EXPECT_FALSE(rider.GetComponent<Rigidbody>()->IsKinematic());
    EXPECT_FALSE(rider.GetComponent<ClipPlayer>()->IsPlaying());
}

TEST_F(Movements, TrainEndsOnceEvenWhenATrailingCarRunsOutOfTrack) {
    // Rear starts 0.1 further along the track than Front, so it is the first to run out of it. At
    // 0.16 m/s the 20 m take 125 s, hence the limit of 140 below.
    auto& train =
        Spawn<TrainMovement>(fmt::format(R"({{"TrainMovement": {{"_moveSpeed": 2, "_bodiesToMove": ["Front", "Rear"],
        "_waypoints": [{{}}, {{"Point": [20, 2, 0]}}], "_onEndPath": {}}}, "children": {{
        "Front": {{"position": [0, 2, 0], "Rigidbody": {{"useGravity": false, "isKinematic": true}}, "BoxCollider": {{}}}},
        "Rear": {{"position": [0.1, 2, 0], "Rigidbody": {{"useGravity": false}}, "BoxCollider": {{}}}}}}}})",
                                         Custom("End")));
    // The pull makes 4 × 0.04 m/s of a speed of 2, so the trip is a slow one.
    train.Enable();
    ASSERT_TRUE(StepUntil([&] { return !events.empty(); }, 140));
    // Enabling the finished train once more must not throw End again; its starting point now lies
    // near the far end of the track.
    train.Enable();
    StepSeconds(1);
    EXPECT_EQ(events, Texts{"End"});
    EXPECT_NEAR(train.StartingPoint().x, 19.8F, 0.1F);
}

// A route built again as it is enabled (it is not built ahead) keeps the wait it was in: the car stands for what is
// left of the 3 s, about 2 s, and then sets off at 0.16 m/s.
TEST_F(Movements, ATrainEnabledAgainMidWaitWaitsOnlyWhatIsLeftOfIt) {
    auto& train = Spawn<TrainMovement>(R"({"TrainMovement": {"_moveSpeed": 2, "_precalculatePath": false,
        "_bodiesToMove": ["Car"], "_waypoints": [{"WaitTime": 3}, {"Point": [20, 2, 0]}]}, "children": {
        "Car": {"position": [0, 2, 0], "Rigidbody": {"useGravity": false}}}})");
    const Transform& car = *train.GetTransform().Find("Car");
    train.Enable();
    StepSeconds(1);
    train.Disable();
    train.Enable();
    // At 1 + 1.5 s the wait of 3 s is not over, so the car has not moved. A second later it has
    // had about 0.5 s at 0.16 m/s, or 0.08 m; a wait begun afresh would last until 4 s and leave
    // it at 0.
    StepSeconds(1.5F);
    EXPECT_NEAR(car.Position().x, 0, 0.01F);
    StepSeconds(1);
    EXPECT_GT(car.Position().x, 0.05F);
}

TEST_F(Movements, AStandingTrainCarRightsItselfAboutItsHeading) {
    auto& train = Spawn<TrainMovement>(R"({"TrainMovement": {"_moveSpeed": 2, "_bodiesToMove": ["Car"],
        "_waypoints": [{"WaitTime": 30}, {"Point": [20, 2, 0]}]}, "children": {
        "Car": {"position": [0, 2, 0], "rotation": [0, 0, 30], "Rigidbody": {"useGravity": false}}}})");
    train.Enable();
    // The wait of 30 s keeps the car in place while it rights itself. A tilt of 30 degrees gives a
    // dot product of 0.87; above 0.999 the car is within about 2.6 degrees of upright.
    StepSeconds(3);
    const Transform& car = *train.GetTransform().Find("Car");
    EXPECT_NEAR(car.Position().x, 0, 0.1F);
    EXPECT_GT(Vector3::Dot(car.Up(), Vector3::Up), 0.999F);
}

TEST_F(Movements, FlierHoldsAtAStopNodeUntilReleased) {
    auto& flier = Spawn<FlyPath>(
        fmt::format(R"({{"position": [0, 5, 0], "Rigidbody": {{}}, "FlyPath": {{"_moveSpeed": 5}}, "children": {{
        "Node1": {{"PathNode": {{}}}},
        "Node2": {{"position": [0, 0, 10], "PathNode": {{"_stop": true, "_unstopEvents": [{{"eventType": "Fired"}}]}}}},
        "Node3": {{"position": [0, 0, 10], "PathNode": {{}}}},
        "Node4": {{"position": [10, 0, 10], "PathNode": {{"_onArrive": {}}}}}}}}})",
                    Custom("Landed")));
    flier.Enable();
    // Twenty-five points are 3 × 8 + 1: three stretches between four nodes, with the one from
    // Node2 to Node3 counted although the two share a place.
    EXPECT_EQ(flier.Points().size(), 25U);
    StepSeconds(6);
    EXPECT_LT(Vector3::Distance(PlaceOf(flier), {0, 5, 10}), 0.15F);
    Throw(level::EventType::Fired);
    StepSeconds(5);
    EXPECT_LT(Vector3::Distance(PlaceOf(flier), {10, 5, 10}), 0.1F);
    EXPECT_EQ(events, (Texts{"Fired", "Landed"}));
}

TEST_F(Movements, FlierFliesBackToItsFirstNodeAndSurvivesNodesInOnePlace) {
    auto& flier = Spawn<FlyPath>(
        fmt::format(R"({{"position": [0, 5, 0], "Rigidbody": {{}}, "FlyPath": {{"_moveSpeed": 5}}, "children": {{
        "Node1": {{"PathNode": {{"_onArrive": {}}}}},
        "Node2": {{"position": [0, 0, 10], "PathNode": {{}}}},
        "Node3": {{"position": [10, 0, 10], "PathNode": {{"_onArrive": {}}}}}}}}})",
                    Custom("Home"), Custom("Far")));
    flier.Enable();
    StepSeconds(1);
    // Reversing in mid-flight puts the flier on the last node at once, before any step. Being
    // placed there is no arrival, so Far is not thrown, just as Home was not when the flight
    // began.
    flier.PlayReverse(true);
    EXPECT_EQ(PlaceOf(flier), Vector3(10, 5, 10));
    StepSeconds(8);
    EXPECT_LT(Vector3::Distance(PlaceOf(flier), {0, 5, 0}), 0.1F);
    EXPECT_EQ(events, Texts{"Home"});

    auto& stuck = Spawn<FlyPath>(R"({"position": [3, 5, 3], "Rigidbody": {}, "FlyPath": {}, "children": {
        "Node1": {"PathNode": {}}, "Node2": {"PathNode": {}}, "Node3": {"PathNode": {}}}})");
    stuck.Enable();
    StepSeconds(1);
    // The nodes coincide, so the path has no length. Should a division by that length give NaN,
    // this comparison would be false and the test would fail.
    EXPECT_LT(Vector3::Distance(PlaceOf(stuck), {3, 5, 3}), 1e-3F);
}

TEST_F(Movements, FlierNodesAreAddedAlongThePathNamedByPlaceAndReloadedByName) {
    auto& flier = Spawn<FlyPath>(R"({"position": [0, 5, 0], "Rigidbody": {}, "FlyPath": {"_count": 3}})");
    flier.GeneratePath();
    ASSERT_EQ(flier.ControlPoints().size(), 2U);
    flier.ControlPoints()[1]->SetSpeedMultiplier(3);
    flier.ControlPoints()[1]->GetTransform().SetPosition({2, 5, 4});
    // A node added at the end repeats the last stretch: from (0, 5, 0) to (2, 5, 4) is (2, 0, 4),
    // which leads on to (4, 5, 8). It also takes the last node's speed multiplier.
    const PathNode& third = flier.AddLast();
    EXPECT_EQ(third.GetTransform().Position(), Vector3(4, 5, 8));
    EXPECT_EQ(third.SpeedMultiplier(), 3);
    EXPECT_TRUE(third.PathManager() == &flier);

    PathNode& between = flier.AddAfterNode(flier.ControlPoints()[0]);
    EXPECT_TRUE(flier.ControlPoints()[1] == &between);
    // Nine points are 2 × 4 + 1, the count for the three nodes there were before the insertion.
    // The new node stands at index 2, halfway along the first stretch of four steps, and its
    // multiplier of 2 lies halfway between 1 and 3.
    EXPECT_EQ(flier.Points().size(), 9U);
    EXPECT_LT(Vector3::Distance(between.GetTransform().Position(), flier.Points()[2]), 1e-4F);
    EXPECT_EQ(between.SpeedMultiplier(), 2);
    std::vector<std::string> names;
    for (const Ref<PathNode>& node : flier.ControlPoints()) names.push_back(node->GetSceneObject().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Node1", "Node2", "Node3", "Node4"}));

    flier.RemoveNode(&between);
    EXPECT_EQ(flier.ControlPoints()[1]->GetSceneObject().Name(), "Node2");
    // The removal has renumbered the nodes, so this one was Node3 until now. The reload looks
    // children up by name, misses it and logs that, and the list still has three entries.
    flier.ControlPoints()[2]->GetSceneObject().SetName("Spare");
    flier.ReloadNodes();
    EXPECT_EQ(TakeLogged("Null child at count: 3"), 1);
    EXPECT_EQ(flier.ControlPoints().size(), 3U);
}

TEST_F(Movements, AFlierNodeListedTwiceIsRemovedOnce) {
    auto& flier = Spawn<FlyPath>(R"({"Rigidbody": {}, "FlyPath": {"controlPoints": ["A", "B", "A"]}, "children": {
        "A": {"PathNode": {}}, "B": {"position": [0, 0, 4], "PathNode": {}}}})");
    const Ref<PathNode> first = flier.ControlPoints()[0];
    const Ref<PathNode> second = flier.ControlPoints()[1];
    // Only the first of the two entries goes: A, B, A becomes B, A, and the node is then named
    // after its new place, the second.
    flier.RemoveNode(first);
    EXPECT_EQ(flier.ControlPoints(), (std::vector<Ref<PathNode>>{second, first}));
    EXPECT_EQ(first->GetSceneObject().Name(), "Node2");
}

TEST_F(Movements, UncontrolledBodyActsOnAFastCrashOnly) {
    // Gravity is off, so a wreck meets the street at about the speed of its push: 2 is under the
    // limit of 5 and 12 is over it. The slow one goes first because events are not cleared in
    // between, and the different x keeps the two wrecks apart.
    for (const float push : {2.0F, 12.0F}) {
        auto& wreck = Spawn<Uncontroled>(
            fmt::format(R"({{"position": [{0}, 1, 0], "BoxCollider": {{}}, "Rigidbody": {{"useGravity": false}},
            "Uncontroled": {{"_minSpeedToExplode": 5, "_onCollisionAction": {1},
                "_forces": [{{"Force": [0, -{0}, 0], "ForceMode": "VelocityChange"}}]}}}})",
                        push, Custom("Crash")));
        wreck.Enable();
        StepSeconds(1);
        EXPECT_EQ(events.size(), push > 5 ? 1U : 0U);
    }
}

// A city's scenery is made before the mission that brings the event bus.
// A force with a start of 0.5 s and a duration of 1 s acts in the running steps of 0.02 s whose timer lies in 0.5 to
// 1.5 s, about 51 of them; steps while it is not running do not count. Its friction reaches every collider once.
TEST_F(Movements, TimedForceActsInItsWindowOfRunningTimeAndSetsFrictionOnce) {
    auto& wreck = Spawn<Uncontroled>(R"({"position": [0, 30, 0], "BoxCollider": {}, "Rigidbody": {"useGravity": false},
        "children": {"Door": {"SphereCollider": {}}},
        "Uncontroled": {"_forces": [{"Force": [1, 0, 0], "Global": true, "ForceMode": "VelocityChange",
            "StartTime": 0.5, "Duration": 1, "Friction": 0.2}]}})");
    const Ref<Rigidbody> body = wreck.GetComponent<Rigidbody>();
    const Ref<Collider> door = wreck.GetTransform().Find("Door")->GetComponent<Collider>();
    wreck.Enable();
    StepFrames(20);
    EXPECT_NEAR(body->Velocity().x, 0, 1e-4F);
    wreck.Disable();
    StepFrames(30);
    wreck.Enable();
    // With the 30 disabled steps left out, this makes 20 + 10 = 30 running steps, or 0.6 s. About
    // 5 of them lie past the start at 0.5 s, and each adds 1 m/s.
    StepFrames(10);
    EXPECT_NEAR(body->Velocity().x, 5, 1.01F);
    EXPECT_NEAR(door->OwnMaterial().friction, 0.2F, 1e-6F);
    EXPECT_NEAR(wreck.GetComponent<Collider>()->OwnMaterial().friction, 0.2F, 1e-6F);
    // This value has to last through the next 100 steps; a force that set its friction at each
    // step would write 0.2 over it.
    door->OwnMaterial().friction = 0.9F;
    StepFrames(100);
    EXPECT_NEAR(body->Velocity().x, 51, 1.01F);
    EXPECT_NEAR(door->OwnMaterial().friction, 0.9F, 1e-6F);
}

TEST(MovementsBeforeTheMission, HearTheirTriggerOnceTheBusComes) {
    TestEngine engine;
    SceneObject& walker = engine.Spawn(R"({"Rigidbody": {"useGravity": false}, "SphereCollider": {},
        "FollowPath": {"_moveSpeed": 2, "_triggerEvents": [{"eventType": "MissionStart"}],
            "_waypoints": [{}, {"Point": [0, 0, 10]}]}})");
    // The walker goes through this step while there is no event bus. The step after the manager is
    // added lets it subscribe before the event is thrown; at speed 2 it then covers up to 4 in 2
    // s.
    engine.Step();
    engine.Add<level::EventManager>();
    engine.Step();
    level::EventManager::ThrowEvent(level::EventType::MissionStart);
    engine.StepSeconds(2);
    EXPECT_GT(walker.GetTransform().Position().z, 2);
}

TEST(Splines, PassThroughTheirPointsAndSurviveRepeatedOnes) {
    const std::vector<Vector3> line{{0, 0, 0}, {4, 0, 0}, {8, 0, 0}};
    // With false the step is a fraction of a stretch: 2 stretches of 1 / 0.25 = 4 steps and the
    // last point make 9. With true it is a distance, so point 3 lies at 3 × 0.5 = 1.5.
    EXPECT_EQ(SplineUtils::GenerateSplinePoints(line, 0.25F, false).size(), 9U);
    EXPECT_EQ(SplineUtils::GenerateSplinePoints(line, 0.5F, true)[3], (Vector3{1.5F, 0, 0}));
    EXPECT_EQ(graphics::Interpolate::NewCatmullRom(line, 7, false)[8], line[1]);
    EXPECT_EQ(SplineUtils::GenerateSplinePoints(std::vector<Vector3>(3), 0.1F, true).size(), 3U);

    // Round a square with one point between each two corners: the open curve counts each end corner as its own
    // neighbour, the closed one bends the first side by the last corner and comes back to the first.
    const std::vector<Vector3> square{{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}};
    const std::vector<Vector3> open = graphics::Interpolate::NewCatmullRom(square, 1, false);
    const std::vector<Vector3> closed = graphics::Interpolate::NewCatmullRom(square, 1, true);
    ASSERT_EQ(open.size(), 7U);
    ASSERT_EQ(closed.size(), 9U);
    // The midpoint between b and c is (-a + 9b + 9c - d) / 16, with a and d the corners on either
    // side. In the open curve a is the first corner itself and d is (2, 0, 2), so z = -2 / 16 =
    // -0.125. In the closed one a is (0, 0, 2), so z = -4 / 16 = -0.25.
    EXPECT_EQ(open[1], (Vector3{1, 0, -0.125F}));
    EXPECT_EQ(closed[1], (Vector3{1, 0, -0.25F}));
    EXPECT_EQ(closed[6], square[3]);
    EXPECT_EQ(closed[8], square[0]);

    Mesh ribbon;
    SplineUtils::GenerateGeometry(line, ribbon, Vector3::Up, 2);
    // Each of the 3 points gives two vertices, and each of the 2 stretches between them two
    // triangles of 3 indices.
    EXPECT_EQ(ribbon.vertices.size(), 6U);
    EXPECT_EQ(ribbon.indices.size(), 12U);
}

}  // namespace
}  // namespace karvex::world
