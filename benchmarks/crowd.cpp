/*
 * Measures the cost of one engine frame in a loaded city with walkers and cars. Crowd seeds the
 * random generator, places the city, then adds people on a ring of waypoints and a closed road
 * round them. A hand-driven clock gives each frame the same time step, and two simulated seconds
 * pass before timing starts.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/content/resources.h"
#include "engine/math/random.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "game/world/movement/linked_waypoint.h"
#include "game/world/movement/wander.h"
#include "game/world/vehicles/car_path.h"
#include "game/world/vehicles/car_path_agent.h"

namespace karvex::world {
namespace {

constexpr int Cars = 10;
constexpr int Waypoints = 8;
constexpr int PeoplePerTarget = 10;

// Turns the forward vector about the vertical axis, so index 0 lies straight ahead and index 2 of
// 8 at 90 degrees. The count must not be zero.
Vector3 OnRing(int index, int count, float radius) {
    return Quaternion::Euler(0, 360.0F * static_cast<float>(index) / static_cast<float>(count), 0) * Vector3::Forward *
           radius;
}

template <class T>
std::vector<Ref<T>> Ring(int count, float radius, const Ref<Transform>& parent = {}) {
    std::vector<Ref<T>> points;
    for (int index = 0; index < count; ++index) {
        SceneObject& point = SceneObject::Create("Point", parent);
        point.GetTransform().SetPosition(OnRing(index, count, radius));
        points.emplace_back(&point.AddComponent<T>());
    }
    return points;
}

void AddStrollers(int count) {
    const std::vector<Ref<LinkedWaypoint>> waypoints = Ring<LinkedWaypoint>(Waypoints, 8);
    // One way on from each point, three places further: 0, 3, 6, 1, 4, 7, 2, 5 and back to 0. As 3
    // and 8 share no factor, the route takes in the whole ring.
    for (int index = 0; index < Waypoints; ++index) waypoints[index]->GoToList() = {waypoints[(index + 3) % Waypoints]};
    for (int index = 0; index < count; ++index) {
        const Ref<SceneObject> kind =
            Resources::Load<SceneObject>(index % PeoplePerTarget == 0 ? "people/Target" : "people/Bystander");
        Instantiate(kind, OnRing(index, count, 6), Quaternion::Identity)->AddComponent<WanderWaypoint>().Enable();
    }
}

void AddTraffic() {
    SceneObject& road = SceneObject::Create("Road");
    const std::vector<Ref<NPCarPathNode>> nodes = Ring<NPCarPathNode>(2 * Cars, 28, &road.GetTransform());
    // The modulo closes the road: with 20 nodes, node 19 leads back to node 0.
    for (std::size_t index = 0; index < nodes.size(); ++index) nodes[index]->AddNext(nodes[(index + 1) % nodes.size()]);
    NPCarPath& path = road.AddComponent<NPCarPath>();
    // Equal Min and Max leave no room for chance in the number of cars asked for.
    ReadJson(JsonValue::Object({{"_carTemplate", "vehicles/PathCar"},
                                {"_nodeSpawnCoolDown", 1},
                                {"_numOfCars", JsonValue::Object({{"Min", Cars}, {"Max", Cars}})}}),
             path);
}

/// A frame's logic in a city square, with people who find their own paths and traffic round them.
void Crowd(benchmark::State& state) {
    const auto clock = std::make_shared<ManualClock>();
    Engine engine({.clock = clock});
    const auto frame = [&] {
        clock->Advance(1.0 / 60);
        engine.RunFrame();
    };
    // Seeded before the city, people and cars are made, so that random draws during their creation
    // start from the same state in every run.
    Random::Seed(1);
    Instantiate(Resources::Load<SceneObject>("cities/Greywater"));
    AddStrollers(static_cast<int>(state.range(0)));
    AddTraffic();
    for (int warmUp = 0; warmUp < 120; ++warmUp) frame();
    for (auto _ : state) frame();
    // Counts the agents present at the end, which may differ from the number asked for.
    state.counters["cars"] = static_cast<double>(FindObjectsOfType<NPCarPathAgent>().size());
}
BENCHMARK(Crowd)->Arg(60)->Arg(240)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace karvex::world
