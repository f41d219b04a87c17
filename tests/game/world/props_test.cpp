/*
 * Builds small scenes from JSON, advances them by simulated frames and checks where the cars,
 * props and creatures end up. Most tests follow one path: resources are added first, because the
 * scene text refers to them by name, then Spawn or Place creates the objects, Step and its
 * relatives run game time, and transforms or components are read back. Expected numbers come from
 * speed multiplied by time, at 0.02 seconds a frame, so a changed speed in a scene changes the
 * expectation below it. The Network fixture shares one two-node road among several tests, while
 * Wheels adds drawing, since its subject depends on what a camera sees.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/clip_player.h"
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/time.h"
#include "game/shooting/impacts/explosion.h"
#include "game/world/props/exploder.h"
#include "game/world/props/rigging.h"
#include "game/world/props/scenery.h"
#include "game/world/props/soccer.h"
#include "game/world/vehicles/car_path.h"
#include "game/world/vehicles/car_path_agent.h"
#include "game/world/vehicles/npc_car.h"
#include "street.h"
#include "support/engine/drawing_test.h"

namespace karvex::world {
namespace {

using Traffic = Street;
using Props = Street;

/// Stands for the brake lights that a scene hangs on a car.
class BrakeLight : public Component {
public:
    // The scenes below name this method as text in their listeners, so the string here has to
    // match their "methodName".
    void Describe(Fields& fields) override { fields.Method("Switch", &BrakeLight::Switch); }
    void Switch(bool on) { switches.push_back(on); }

    // Keeps each call in order, so a test can check the sequence of signals and not just the last
    // state.
    std::vector<bool> switches;
};

KARVEX_COMPONENT(BrakeLight);

TEST_F(Traffic, StreetCarTellsWhatItsSceneHangsOnItWhenItBrakesAndDrivesOn) {
    SceneObject& road = Spawn(R"({"children": {"Start": {"position": [0, 0, -40]}, "End": {"position": [0, 0, 40]},
        "Wall": {"position": [0, 1, 10], "BoxCollider": {"size": [6, 2, 1]}},
        "Car": {"base": "TrafficCar", "NPCar": {"_moveSpeed": 6, "_start": "Start", "_target": "End",
            "IsBreaking": {"listeners": [{"target": "Car/Light", "componentName": "BrakeLight", "methodName": "Switch"}]}},
            "children": {"Light": {"BrakeLight": {}}}}}})");
    // The listener's target "Car/Light" is a path from the root of the spawned scene, which is why
    // the root has to be the parent of the car.
    const BrakeLight& light = *road.GetComponentInChildren<BrakeLight>();
    Step();
    // The car reports its state once at the start, before any braking. That first false is the
    // entry which the later check skips.
    EXPECT_EQ(light.switches, std::vector{false});
    // It runs into the wall ahead, stops, and after a whole number of seconds drives on.
    StepSeconds(5);
    ASSERT_GE(light.switches.size(), 3U);
    // Entries 1 and 2 are the first stop and the first restart. Further pairs may follow, since
    // the wall is still there, so the test asks for at least three entries and compares only
    // these.
    EXPECT_EQ(std::vector(light.switches.begin() + 1, light.switches.begin() + 3), (std::vector{true, false}));
}

// A car without a body of its own does not move, but its scene still hears it brake behind another and drive on.
TEST_F(Traffic, StreetCarWithoutABodyStillTellsItsSceneItBrakesBehindAnother) {
    SceneObject& road = Spawn(R"({"children": {"Start": {"position": [0, 0, -40]}, "End": {"position": [0, 0, 40]},
        "Ahead": {"base": "TrafficCar", "position": [0, 0, 5], "Rigidbody": null, "NPCar": {"_target": "End"}},
        "Car": {"base": "TrafficCar", "Rigidbody": null, "NPCar": {"_start": "Start", "_target": "End",
            "IsBreaking": {"listeners": [{"target": "Car/Light", "componentName": "BrakeLight", "methodName": "Switch"}]}},
            "children": {"Light": {"BrakeLight": {}}}}}})");
    const BrakeLight& light = *road.GetComponentInChildren<BrakeLight>();
    StepSeconds(0.5F);
    // The comparison is exact because the car must not move at all: with no body, braking shows
    // only in the signals, first the initial false and then true for the car five units ahead.
    EXPECT_EQ(road.GetTransform().Find("Car")->Position(), Vector3::Zero);
    ASSERT_GE(light.switches.size(), 2U);
    EXPECT_EQ(std::vector(light.switches.begin(), light.switches.begin() + 2), (std::vector{false, true}));
}

// A car given no end point has no street: it stands where it was placed, even when bumped or told to drive on.
TEST_F(Traffic, StreetCarWithoutAnEndPointStandsWhereItIs) {
    SceneObject& road = Spawn(R"({"children": {"Car": {"base": "TrafficCar", "position": [3, 0, 3], "NPCar": {}}}})");
    NPCar& car = *road.GetComponentInChildren<NPCar>();
    StepSeconds(1);
    // Called from outside to show that even an explicit order to drive leaves the car in place
    // when it has no target.
    car.Move();
    StepSeconds(1);
    // Height is dropped from the comparison, so the car may settle on its wheels without failing
    // the test.
    EXPECT_LT(Vector3::Distance(PlaceOf(car).WithY(0), {3, 0, 3}), 0.01F);
}

// The slow car covers 3 * 6 = 18 units, from 20 to 38. Unhindered, the fast one would reach 8 + 36
// = 44 and be past it, so a gap of more than 5 shows that it held back.
TEST_F(Traffic, StreetCarKeepsBehindASlowerOneAndStartsOver) {
    const SceneObject& road =
        Spawn(R"({"children": {"Start": {"position": [0, 0, -40]}, "End": {"position": [0, 0, 40]},
        "Slow": {"base": "TrafficCar", "position": [0, 0, 20], "NPCar": {"_moveSpeed": 3, "_start": "Start", "_target": "End"}},
        "Fast": {"base": "TrafficCar", "position": [0, 0, 8], "NPCar": {"_moveSpeed": 6, "_start": "Start", "_target": "End"}}}})");
    const Transform& slow = *road.GetTransform().Find("Slow");
    const Transform& fast = *road.GetTransform().Find("Fast");
    StepSeconds(6);
    EXPECT_NEAR(slow.Position().z, 38, 0.1F);
    EXPECT_GT(slow.Position().z - fast.Position().z, 5);
    StepSeconds(1);
    // The slow car needs two thirds of a second for the last 2 units to the end at 40, then starts
    // over at -40 and has a third of a second left to drive, which gives about -39.
    EXPECT_NEAR(slow.Position().z, -39, 1);
    EXPECT_NEAR(slow.Forward().z, 1, 0.001F);
}

// Supplies a road with one way in at z = -50 and one dead end at z = 50, run by a path with a node
// cool-down of 2 seconds.
class Network : public Street {
protected:
    // The count is used as both minimum and maximum, so the number of cars asked for is fixed and
    // not drawn from a range. Two frames pass before the agents are collected, and the result can
    // hold fewer than asked for.
    std::vector<Ref<NPCarPathAgent>> Open(int cars) {
        // Doubled braces are literal braces to fmt, and only {0} is replaced. A single brace added
        // to this JSON would break the format string.
        Spawn(fmt::format(
            R"({{"NPCarPath": {{"_carTemplate": "PathCar", "_nodeSpawnCoolDown": 2, "_numOfCars": {{"Min": {0}, "Max": {0}}}}},
            "children": {{"In": {{"position": [0, 0, -50], "NPCarPathNode": {{"_nexts": ["Out"]}}}},
                          "Out": {{"position": [0, 0, 50], "NPCarPathNode": {{}}}}}}}})",
            cars));
        StepFrames(2);
        return FindObjectsOfType<NPCarPathAgent>(true);
    }
};

TEST_F(Network, RemovesTheCarsThatFindNoFreeNode) {
    // Two nodes take one car each. Their cool-down of 2 seconds far outlasts the two frames that
    // Open runs, so the other three cars find no place.
    EXPECT_EQ(Open(5).size(), 2U);
}

// A node that has received a car stays blocked for the path's cool-down, counted in game time, and then frees itself.
TEST_F(Network, ANodeIsBlockedForThePathsCoolDown) {
    // With no cars on the road, only the call to SetCoolDown below can block the node. The checks
    // at 1.9 and 2.1 seconds then bracket the 2 seconds set in Open.
    Open(0);
    const Ref<NPCarPathNode> way = FindObjectOfType<NPCarPath>()->EntryNodes().front();
    EXPECT_FALSE(way->IsOnCoolDown());
    way->SetCoolDown();
    StepSeconds(1.9F);
    EXPECT_TRUE(way->IsOnCoolDown());
    StepSeconds(0.2F);
    EXPECT_FALSE(way->IsOnCoolDown());
}

TEST_F(Network, CarStopsForAPersonAndIsSentBackWhenStuck) {
    Place("Passerby", {});
    const Ref<NPCarPathAgent> car = Open(1).front();
    // Standing: it moves less in a frame than a car at 0.01 units a second would.
    Vector3 last = PlaceOf(*car);
    ASSERT_TRUE(StepUntil(
        [&] {
            // The exchange runs on every call, before the range of z is tested, so the last
            // position is always one frame old. Moved behind the range test, it would be skipped
            // by short-circuiting and compare places many frames apart.
            const Vector3 now = PlaceOf(*car);
            const bool isStanding = Vector3::Distance(now, std::exchange(last, now)) < 0.01F * Time::DeltaTime();
            return now.z > -20 && now.z < 0 && isStanding;
        },
        15));
    // The person stands at the origin, so the car has to halt more than 3 units short.
    EXPECT_LT(PlaceOf(*car).z, -3);
    StepSeconds(4.2F);
    // After 4.2 more seconds of standing the car is back near the way in at -50, and may already
    // have driven a little way from it.
    EXPECT_NEAR(PlaceOf(*car).z, -49.5F, 0.6F);
}

// The one way in and the one dead end of the road; a car that reaches the end starts again at the way in and, in the
// same frame, drives on from there.
TEST_F(Network, ADeadEndSendsTheCarBackToTheWayInWhereItDrivesOnAtOnce) {
    const Ref<NPCarPathAgent> car = Open(1).front();
    const Ref<NPCarPath> path = FindObjectOfType<NPCarPath>();
    // Stops the test here if there is no path, since the next lines dereference it.
    ASSERT_TRUE(path);
    ASSERT_EQ(path->EntryNodes().size(), 1U);
    EXPECT_EQ(path->EntryNodes().front()->GetSceneObject().Name(), "In");
    ASSERT_TRUE(StepUntil([&] { return PlaceOf(*car).z > 45; }, 30));
    ASSERT_TRUE(StepUntil([&] { return PlaceOf(*car).z < 0; }, 5));
    // The wait above ends on the first frame in which the car is back. Being strictly beyond -50
    // but less than half a unit on shows that it was moved and drove within that same frame.
    EXPECT_GT(PlaceOf(*car).z, -50);
    EXPECT_LT(PlaceOf(*car).z, -49.5F);
    EXPECT_TRUE(car->GetSceneObject().ActiveSelf());
}

// A node keeps the successors that its scene lists, twice when listed twice, and leaves out those switched off.
TEST_F(Network, NodesKeepTheWaysOnAsListedSaveThoseSwitchedOff) {
    SceneObject& road = Spawn(R"({"children": {
        "A": {"NPCarPathNode": {"_nexts": ["B", "Closed", "B", "C"]}}, "B": {"NPCarPathNode": {}},
        "C": {"NPCarPathNode": {}}, "Closed": {"active": false, "NPCarPathNode": {}}}})");
    const Ref<NPCarPathNode> a = road.GetTransform().Find("A")->GetComponent<NPCarPathNode>();
    std::vector<std::string> names;
    for (const Ref<NPCarPathNode>& next : a->NextNodes()) names.push_back(next->GetSceneObject().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"B", "B", "C"}));
    // Only A's list mentions B, so B has learned of its predecessor from the other side of the
    // link.
    EXPECT_FALSE(road.GetTransform().Find("B")->GetComponent<NPCarPathNode>()->IsEntryNode());
}

// The links that tools lay a network out with: a way through a node, and a node cut out.
TEST_F(Network, NodesLinkThroughAndDisconnectBothWays) {
    SceneObject& road = Spawn(R"({"children": {
        "A": {"NPCarPathNode": {"_nexts": ["B"]}}, "B": {"NPCarPathNode": {"_nexts": ["C"]}}, "C": {"NPCarPathNode": {}}}})");
    const auto node = [&](const char* name) { return road.GetTransform().Find(name)->GetComponent<NPCarPathNode>(); };
    const auto names = [](const NPCarPathNode::List& nodes) {
        std::vector<std::string> list;
        for (const Ref<NPCarPathNode>& each : nodes) list.push_back(each->GetSceneObject().Name());
        return list;
    };
    const Ref<NPCarPathNode> a = node("A"), b = node("B"), c = node("C");

    // Joins the node's predecessor directly to its successor: A gains C after B, while B keeps its
    // own links and stays between them.
    b->ConnectThru();
    EXPECT_EQ(names(a->NextNodes()), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(names(b->NextNodes()), (std::vector<std::string>{"C"}));
    EXPECT_FALSE(b->IsEntryNode());
    // C has A for its way in now, and no longer B.
    c->RemovePrevious(a);
    EXPECT_TRUE(c->IsEntryNode());
    // Neither the node itself nor null counts as a predecessor, so C is still an entry after both
    // calls.
    c->AddPrevious(c);
    c->AddPrevious(nullptr);
    EXPECT_TRUE(c->IsEntryNode());
    // Restores the link from A, which the checks after B is cut out depend on.
    c->AddPrevious(a);

    // Clears B from both sides: A no longer lists it, and B has neither predecessors nor
    // successors. C remains reachable only through its direct link from A.
    b->DisconnectAll();
    EXPECT_EQ(names(a->NextNodes()), (std::vector<std::string>{"C"}));
    EXPECT_TRUE(b->IsEntryNode());
    EXPECT_TRUE(b->IsEndNode());
    EXPECT_FALSE(c->IsEntryNode());
    // Dropping A's successors also updates C, which lost its last predecessor and so becomes an
    // entry again.
    a->DisconnectNext();
    EXPECT_TRUE(a->IsEndNode());
    EXPECT_TRUE(c->IsEntryNode());
    EXPECT_FALSE(b->EditorDisabled());
}

class Wheels : public DrawingTest {};

TEST_F(Wheels, TurnByTheDistanceDrivenOnlyWhileACameraSeesThem) {
    AddFlatCamera();
    const SceneObject& car = Spawn(R"({"position": [0, 0, 1],
        "CarWheels": {"_wheels": ["Seen", "Unseen"], "_speed": 45, "_rotationAxis": [0, 1, 0]}, "children": {
        "Seen": {"MeshRenderer": {"mesh": "Meshes/Quad", "material": {"shader": "Unlit"}}},
        "Unseen": {"position": [9, 0, 0], "MeshRenderer": {"mesh": "Meshes/Quad", "material": {"shader": "Unlit"}}}}})");
    // This step has to come before the first Draw. The wheels have not been seen yet, so the
    // starting distance from the origin is taken in without turning them. Drawn first, the wheel
    // would gain another 45 degrees, as the next test shows.
    Step();
    Draw();
    car.GetTransform().Translate({0, 0, 2});
    Step();
    // 2 m at 45 degrees a metre; the wheel off screen stays as it was.
    EXPECT_NEAR(Quaternion::Angle(car.GetTransform().Find("Seen")->LocalRotation(), Quaternion::Identity), 90, 0.1F);
    EXPECT_EQ(car.GetTransform().Find("Unseen")->LocalRotation(), Quaternion::Identity);
}

TEST_F(Wheels, FirstTurnByTheVehiclesDistanceFromTheOrigin) {
    AddFlatCamera();
    const SceneObject& car = Spawn(R"({"position": [0, 0, 1],
        "CarWheels": {"_wheels": ["Seen"], "_speed": 45, "_rotationAxis": [0, 1, 0]}, "children": {
        "Seen": {"MeshRenderer": {"mesh": "Meshes/Quad", "material": {"shader": "Unlit"}}}}})");
    // Drawing comes first here, so the wheel counts as seen in its very first step and turns by 1
    // unit from the origin at 45 degrees a unit.
    Draw();
    Step();
    EXPECT_NEAR(Quaternion::Angle(car.GetTransform().Find("Seen")->LocalRotation(), Quaternion::Identity), 45, 0.1F);
}

TEST_F(Props, ExploderThrowsItsPiecesEachTimeItIsReused) {
    AddResource("Burst", R"({"Exploder": {"_explosionDirection": [0, 5, 0], "_duration": 0.5, "_showChance": 1},
        "children": {"Shard": {"position": [0, 1, 0], "Rigidbody": {"useGravity": false}, "BoxCollider": {}}}})");
    core::SceneObjectPool pool;
    // Each frame is followed by the pool's own processing, which the test has to call itself, as
    // stepping the scene is kept apart from it.
    const auto run = [&](int frames) {
        for (; frames > 0; --frames) {
            Step();
            pool.Process();
        }
    };
    // The second round repeats the same checks on a reused burst. A shard not put back at height
    // 1, or still carrying its old speed, would miss the expected height.
    for (int use = 0; use < 2; ++use) {
        const Ref<SceneObject> burst = pool.Instantiate(Resources::Load<SceneObject>("Burst"));
        const Transform& shard = burst->GetTransform().GetChild(0);
        run(20);
        // At 5 units a second for about 0.4 seconds the shard climbs nearly 2 units from its start
        // at 1.
        EXPECT_NEAR(shard.Position().y, 2.9F, 0.25F);
        run(15);
        // By now 35 frames, or 0.7 seconds, have passed, which is beyond the duration of 0.5. The
        // burst is switched off with its shard back under it and in its original place.
        EXPECT_FALSE(burst->ActiveSelf());
        EXPECT_EQ(shard.Parent(), &burst->GetTransform());
        EXPECT_EQ(shard.LocalPosition(), Vector3::Up);
    }
}

TEST_F(Props, BlastKillsInsideItsRadiusOnlyAndLeavesTheBodiesOnTheGround) {
    const Person& near = PlacePerson("Passerby", {2, 0, 0});
    const Person& far = PlacePerson("Passerby", {0, 0, 5.1F});
    // Stands closer to the barrel than the person who dies, so only the ignored tag can explain
    // the survival.
    const Person& sheltered = PlacePerson("Passerby", {-1, 0, 0}, R"("tag": "Armoured")");
    SceneObject& barrel = Place("ExplosiveBarrel", {}, R"("Explosion": {"ignoreTagList": ["Armoured"]})");
    barrel.GetComponent<shooting::Explosion>()->Explode();
    EXPECT_FALSE(near.IsAlive());
    EXPECT_TRUE(far.IsAlive() && sheltered.IsAlive());

    // Explode has dealt the damage already; the barrel is checked for being switched off only
    // after this message.
    barrel.SendMessage("DoFeedback");
    EXPECT_FALSE(barrel.ActiveSelf());
    StepSeconds(10);
    // The victim started at x = 2, so the body was thrown away from the barrel. The height shows
    // it came to rest on the ground.
    EXPECT_GT(PlaceOf(*near.BodyHitCollider()).x, 3);
    EXPECT_NEAR(PlaceOf(*near.BodyHitCollider()).y, 0.2F, 0.15F);
}

TEST_F(Props, RotorSpinsOnPastTheVertical) {
    const Transform& rotor = Spawn(R"({"TurnHelices": {"_xRotation": 180}})").GetTransform();
    StepFrames(50);
    // Fifty frames make one second and so half a turn. The up vector is checked because an Euler
    // pitch folds back at 90 degrees and could not tell a rotor that got stuck there from one that
    // went on.
    EXPECT_NEAR(rotor.Up().y, -1, 0.01F);
}

TEST_F(Props, StreetLampFollowsItsCurveAndPoliceLampsTakeTurns) {
    SceneObject& lamp = Spawn(R"({"LampAnimation": {"_lightCurve": [[0, 0], [1, 0], [1.01, 1], [3, 1]],
        "_globe": "Globe", "_light": "Light"}, "children": {"Globe": {"MeshRenderer": {}}, "Light": {}}})");
    const auto isLit = [&] { return lamp.GetTransform().Find("Light")->GetSceneObject().ActiveSelf(); };
    // The curve stays at 0 until 1 second and reaches 1 at 1.01, so the samples at 0.5 and 1.5
    // seconds fall clearly on either side of the jump.
    StepSeconds(0.5F);
    EXPECT_FALSE(isLit());
    StepSeconds(1);
    EXPECT_TRUE(isLit());

    SceneObject& car = Spawn(R"({"PoliceCarLampAnimation": {"_switchTime": 0.25, "_redLight": "Red",
        "_blueLight": "Blue"}, "children": {"Red": {}, "Blue": {}}})");
    const auto shows = [&](const char* name) { return car.GetTransform().Find(name)->GetSceneObject().ActiveSelf(); };
    // Lets the animation set its lamps once, so that the starting value of red is not the state
    // given by the scene.
    Step();
    std::vector<int> switches;
    bool red = shows("Red");
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        EXPECT_NE(shows("Red"), shows("Blue"));
        if (std::exchange(red, shows("Red")) != red) switches.push_back(frame);
    }
    // The first frame past a quarter of a second, at 0.02 s a frame.
    ASSERT_GE(switches.size(), 8U);
    // 0.25 / 0.02 is 12.5 frames, so a switch comes on the 13th. Equal gaps also show that the
    // excess of 0.01 seconds is not carried over, which would make gaps of 12 and 13 take turns.
    for (std::size_t index = 1; index < switches.size(); ++index) EXPECT_EQ(switches[index] - switches[index - 1], 13);
}

TEST_F(Props, StackPutsEachItemAStepHigherAndTurnedAndARopeReachesItsAnchor) {
    SceneObject& scene = Spawn(R"({"children": {"Shelf": {"children": {"ShelfBody": {"MeshRenderer": {}},
        "Stack": {"ObjectOffseter": {"posOffset": 0.2, "rotOffset": 15, "posSlot": "Slot", "updates": ["A", "B", "C"]},
            "children": {"A": {}, "B": {}, "C": {}, "Slot": {"position": [0, 1, 0]}}}}}}})");
    Step();
    Step();
    const Transform& third = *scene.GetTransform().Find("Shelf/Stack/C");
    // C is the third entry with index 2, so it sits 2 * 0.2 = 0.4 high and is turned by 2 * 15 =
    // 30 degrees.
    EXPECT_EQ(third.LocalPosition(), (Vector3{0, 0.4F, 0}));
    EXPECT_NEAR(third.LocalEulerAngles().y, 30, 0.01F);
    ASSERT_EQ(third.ChildCount(), 1);
    EXPECT_EQ(third.GetChild(0).Name(), "ShelfBody(Clone)");
    // The copy of the shelf's body hangs 1 above its item, as the slot does above the stack: 0.4 +
    // 1 = 1.4.
    EXPECT_NEAR(third.GetChild(0).Position().y, 1.4F, 0.001F);

    SceneObject& rope = Spawn(R"({"position": [0, 10, 0], "AbsseillingRope": {"_target": "Anchor"},
        "children": {"Anchor": {"position": [0, -5, 0]}}})");
    Step();
    // The rope is stretched along z by 20 for each unit of distance, and turned so that z points
    // at the anchor 5 below.
    EXPECT_NEAR(rope.GetTransform().LocalScale().z, 20 * 5, 0.01F);
    EXPECT_NEAR(rope.GetTransform().Forward().y, -1, 0.001F);

    // A rope follows from its start, whatever it was told before; told to stop afterwards, it keeps its length.
    SceneObject& early = Spawn(R"({"position": [5, 10, 0], "AbsseillingRope": {"_target": "Anchor"},
        "children": {"Anchor": {"position": [0, -2, 0]}}})");
    early.GetComponent<AbsseillingRope>()->SetRopeFollow(false);
    Step();
    EXPECT_NEAR(early.GetTransform().LocalScale().z, 20 * 2, 0.01F);
    early.GetComponent<AbsseillingRope>()->SetRopeFollow(false);
    // The anchor is now 6 below the rope. Had the rope still followed, its scale would be 120 and
    // not the 40 checked next.
    early.GetTransform().Find("Anchor")->SetPosition({5, 4, 0});
    Step();
    EXPECT_NEAR(early.GetTransform().LocalScale().z, 20 * 2, 0.01F);
}

TEST_F(Props, BoatWithoutASeaMapRestsOnTheCalmSea) {
    const Transform& boat =
        Spawn(R"({"position": [0, 2, 0], "BoatBehaviour": {"_vehicleLength": 2.6}})").GetTransform();
    StepSeconds(1);
    // The starting height of 2 is replaced by the calm level of -0.5, exactly and with no bobbing.
    EXPECT_EQ(boat.Position(), Vector3(0, -0.5F, 0));
}

TEST_F(Props, BoatRidesTheWavesOfTheSeaMapAndASharkCruisesOrIsSteeredByKeys) {
    // The harbour's map is calm near the shore: an alpha of 15 in every row south of z = 40.
    const Transform& boat = Place("props/Boat", {}).GetTransform();
    // The alpha as a fraction scales the wave: 3 * 15 / 255 gives a height of about 0.18 either
    // side of the calm level.
    const float strength = 15.0F / 255;
    std::vector<float> heights;
    for (int sample = 0; sample < 6; ++sample) {
        StepSeconds(0.7F);
        // Bow and stern are 2.6 from the origin, so both waves lag by 0.26.
        EXPECT_NEAR(boat.Position().y, -0.5F + 3 * strength * std::sin(Time::Now() + 0.26F), 0.002F);
        EXPECT_NEAR(boat.Position().x, 0, 1e-4F);
        heights.push_back(boat.Position().y);
    }
    // The samples span 3.5 seconds, more than half the wave's period of about 6.28, so a boat that
    // really rides it must show a clear part of the full swing of 0.35.
    EXPECT_GT(*std::ranges::max_element(heights) - *std::ranges::min_element(heights), 0.2F);

    SceneObject& shark = Place("props/Shark", {0, -1.25F, 0});
    const Ref<ClipPlayer> clips = shark.GetComponent<ClipPlayer>();
    const Vector3 start = PlaceOf(shark);
    StepSeconds(2);
    // Without keys the shark cruises at half a unit a second, against 5 units a second while the
    // fast key is held.
    EXPECT_NEAR(PlaceOf(shark).z - start.z, 1, 0.05F);
    EXPECT_TRUE(clips->IsPlaying("SlowSwim"));

    // Held together, the fast key wins over the turn.
    InputFeed::KeyPress(Key::J);
    InputFeed::KeyPress(Key::I);
    const Vector3 before = PlaceOf(shark);
    StepSeconds(1);
    EXPECT_NEAR(PlaceOf(shark).z - before.z, 5, 0.1F);
    EXPECT_TRUE(clips->IsPlaying("FastSwim"));
    // The turn key stays down, so from here the turn takes effect.
    InputFeed::KeyRelease(Key::I);
    StepSeconds(3);
    InputFeed::KeyRelease(Key::J);
    // No step runs between the release of the key and this check, so the turning clip is still the
    // current one.
    EXPECT_TRUE(clips->IsPlaying("LT"));
    EXPECT_LT(shark.GetTransform().Forward().x, -0.9F);
}

TEST_F(Props, CreatureTakesItsOwnControllerAndWalksAtThePaceOfItsBattleState) {
    SceneObject& creature = Spawn(R"({"position": [0, 0.1, 0], "Animator": {}, "CharacterController": {},
        "THC1_ctrl": {}})");
    // Gives the creature time to settle, and shows that it does not walk by itself.
    StepSeconds(0.5F);
    const float start = PlaceOf(creature).z;
    EXPECT_NEAR(start, 0, 0.01F);

    // The second state runs at its designed run speed, 3 times the speed of 6.
    InputFeed::KeyPress(Key::Digit2);
    InputFeed::KeyPress(Key::Up);
    StepSeconds(1);
    EXPECT_NEAR(PlaceOf(creature).z - start, 18, 1);
    InputFeed::KeyRelease(Key::Digit2);

    // The fourth stands.
    InputFeed::KeyPress(Key::Digit4);
    // A short pause lets the change of state take hold before the resting place is measured.
    StepSeconds(0.2F);
    const float standing = PlaceOf(creature).z;
    StepSeconds(1);
    InputFeed::KeyRelease(Key::Digit4);
    InputFeed::KeyRelease(Key::Up);
    EXPECT_NEAR(PlaceOf(creature).z, standing, 0.01F);
}

TEST_F(Props, AShotKnocksTheBallAwayFromTheFaceItHitsWithALiftThatShrinksWithHeight) {
    // As a shot from a roof to the south lands on its top: the push goes north and down, less the lift.
    const auto knock = [&](float height) {
        // Gravity is off so that the velocity after one step comes from the hit alone.
        SceneObject& ball = Place("props/Football", {0, height, 0}, R"("Rigidbody": {"useGravity": false})");
        const Vector3 normal = Vector3{0, 1, -1}.Normalized();
        ball.GetComponent<SoccerBall>()->Takehit(40, PlaceOf(ball) + normal * 0.11F, normal, -normal);
        Step();
        const Vector3 velocity = ball.GetComponent<Rigidbody>()->Velocity();
        // Removes the ball before the next knock; the velocity was copied out beforehand.
        Destroy(ball);
        return velocity;
    };
    const Vector3 low = knock(0.5F);
    const Vector3 level = knock(6);
    EXPECT_GT(low.z, 0);
    // Both balls get the same hit, so the difference in upward speed is the lift, which is larger
    // near the ground.
    EXPECT_GT(low.y, level.y);
    // At the height of six metres the push is the very opposite of the normal.
    EXPECT_NEAR(level.Normalized().y, -level.Normalized().z, 1e-3F);
    EXPECT_NEAR(level.Normalized().z, std::sqrt(0.5F), 1e-3F);
}

TEST_F(Props, CityMaterialWaitsForTheCityAndSwapsOnlyItsActiveRenderersTheFrameAfter) {
    AddResource("Brick", R"({"type": "Material", "shader": "Standard"})");
    AddResource("Glass", R"({"type": "Material", "shader": "Standard"})");
    const SceneObject& swap = Spawn(R"({"CityMaterial": {"_original": "Brick", "_newMaterial": "Glass"}})");
    // No city exists yet, so the component has to survive this step and keep waiting.
    Step();
    ASSERT_TRUE(swap.GetComponent<CityMaterial>());
    const SceneObject& city = Spawn(R"({"City": {}, "children": {"On": {"MeshRenderer": {"material": "Brick"}},
        "Off": {"active": false, "MeshRenderer": {"material": "Brick"}}}})");
    const auto material = [&](std::string_view name) {
        return city.GetTransform().Find(name)->GetComponent<Renderer>()->SharedMaterial();
    };
    const Ref<Material> brick = Resources::Load<Material>("Brick");
    // The first step after the city appears still shows the old material; the swap is visible
    // after the second, and by the third the component has removed itself.
    Step();
    EXPECT_EQ(material("On"), brick);
    Step();
    EXPECT_EQ(material("On"), Resources::Load<Material>("Glass"));
    EXPECT_EQ(material("Off"), brick);
    Step();
    EXPECT_FALSE(swap.GetComponent<CityMaterial>());
}

// Both take their starting state when they are made, before their first frame and even while switched off.
TEST_F(Props, GraffitiAndHookTakeTheirStartWhenTheyAreMade) {
    AddResource("Paint", R"({"type": "Material", "shader": "Standard"})");
    const Ref<Material> paint = Resources::Load<Material>("Paint");
    // A value other than zero, so that the zero read below proves the component reset it.
    paint->SetFloat("_Width", 0.7F);
    Spawn(R"({"GraffitiImage": {"enabled": false, "_material": "Paint", "_time": 1}})");
    Step();
    EXPECT_EQ(paint->GetFloat("_Width"), 0);

    const SceneObject& crane = Spawn(R"({"children": {"Anchor": {"position": [0, 5, 0]},
        "Hook": {"position": [1, 3, 0], "Hook": {"_anchor": "Anchor"}}}})");
    Transform& anchor = *crane.GetTransform().Find("Anchor");
    // Moved before the first step on purpose. The hook hung 2 below the anchor when made, so it
    // belongs at 10 - 2 = 8. Measured only in the first frame, the drop would be 7 and the height
    // 3. Sideways it takes the anchor's x of 4 and drops its own offset of 1.
    anchor.SetPosition({4, 10, 0});
    Step();
    EXPECT_EQ(crane.GetTransform().Find("Hook")->Position(), Vector3(4, 8, 0));
}

}  // namespace
}  // namespace karvex::world
