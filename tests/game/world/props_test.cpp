#include "game/shooting/impacts/explosion.h"
#include "game/world/props/exploder.h"
#include "game/world/vehicles/car_path_agent.h"
#include "game/world/vehicles/npc_car.h"
#include "street.h"

namespace karvex::world {
namespace {

using Traffic = Street;
using Props = Street;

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
    EXPECT_NEAR(slow.Position().z, -39, 1);
    EXPECT_NEAR(slow.Forward().z, 1, 0.001F);
}

class Network : public Street {
protected:
    std::vector<Ref<NPCarPathAgent>> Open(int cars) {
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
    EXPECT_EQ(Open(5).size(), 2U);
}

TEST_F(Network, CarStopsForAPersonAndIsSentBackWhenStuck) {
    Place("Passerby", {});
    const Ref<NPCarPathAgent> car = Open(1).front();
    ASSERT_TRUE(StepUntil(
        [&] { return PlaceOf(*car).z > -20 && PlaceOf(*car).z < 0 && car->Velocity().Length() < 0.01F; }, 15));
    EXPECT_LT(PlaceOf(*car).z, -3);
    StepSeconds(4.2F);
    EXPECT_NEAR(PlaceOf(*car).z, -49.5F, 0.6F);
}

TEST_F(Props, ExploderThrowsItsPiecesEachTimeItIsReused) {
    AddResource("Burst", R"({"Exploder": {"_explosionDirection": [0, 5, 0], "_duration": 0.5, "_showChance": 1},
        "children": {"Shard": {"position": [0, 1, 0], "Rigidbody": {"useGravity": false}, "BoxCollider": {}}}})");
    core::SceneObjectPool pool;
    const auto run = [&](int frames) {
        for (; frames > 0; --frames) {
            Step();
            pool.Process();
        }
    };
    for (int use = 0; use < 2; ++use) {
        const Ref<SceneObject> burst = pool.Instantiate(Resources::Load<SceneObject>("Burst"));
        const Transform& shard = burst->GetTransform().GetChild(0);
        run(20);
        EXPECT_NEAR(shard.Position().y, 2.9F, 0.25F);
        run(15);
        EXPECT_FALSE(burst->ActiveSelf());
        EXPECT_EQ(shard.Parent(), &burst->GetTransform());
        EXPECT_EQ(shard.LocalPosition(), Vector3::Up);
    }
}

TEST_F(Props, BlastKillsInsideItsRadiusOnlyAndLeavesTheBodiesOnTheGround) {
    const Person& near = PlacePerson("Passerby", {2, 0, 0});
    const Person& far = PlacePerson("Passerby", {0, 0, 5.1F});
    const Person& sheltered = PlacePerson("Passerby", {-1, 0, 0}, R"("tag": "Armoured")");
    SceneObject& barrel = Place("ExplosiveBarrel", {}, R"("Explosion": {"ignoreTagList": ["Armoured"]})");
    barrel.GetComponent<shooting::Explosion>()->Explode();
    EXPECT_FALSE(near.IsAlive());
    EXPECT_TRUE(far.IsAlive() && sheltered.IsAlive());

    barrel.SendMessage("DoFeedback");
    EXPECT_FALSE(barrel.ActiveSelf());
    StepSeconds(10);
    EXPECT_GT(PlaceOf(*near.BodyHitCollider()).x, 3);
    EXPECT_NEAR(PlaceOf(*near.BodyHitCollider()).y, 0.2F, 0.15F);
}

TEST_F(Props, RotorSpinsOnPastTheVertical) {
    const Transform& rotor = Spawn(R"({"TurnHelices": {"_xRotation": 180}})").GetTransform();
    StepFrames(50);
    EXPECT_NEAR(rotor.Up().y, -1, 0.01F);
}

}  // namespace
}  // namespace karvex::world
