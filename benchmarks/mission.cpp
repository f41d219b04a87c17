/*
 * Plays campaign missions in the real game to measure the logic of a crowded frame, and the
 * objects and memory that remain after many retries. Each benchmark boots a session and opens a
 * mission past its briefing. The crowd and traffic helpers then add to whatever the running level
 * already holds, so they must come after the opening. Frame and retry counts shrink to one in a
 * run that only checks that the benchmarks work.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/content/resources.h"
#include "engine/scene/scene_object.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/level/controller/level_controller.h"
#include "game/world/movement/linked_waypoint.h"
#include "game/world/movement/wander.h"
#include "game/world/vehicles/car_path.h"
#include "game/world/vehicles/car_path_agent.h"
#include "once.h"
#include "support/game/game_test.h"

namespace karvex {
namespace {

// A total for the mission, not a number to add: cars already there count towards it.
constexpr int Cars = 10;
constexpr int Waypoints = 8;
constexpr int StatsFrames = 600;

/// The real game, booted for a player who is past the tutorial.
class Session : public GameTest {
public:
    Session() { Boot(Veteran, {.offline = true}); }
    void TestBody() override {}

    // Leaves the mission in play, with the briefing dismissed. The lookup's result is dereferenced
    // unchecked, so the id must name an existing level.
    void Open(std::string_view uniqueId) {
        App::User().RefillEnergy();
        Play(*App::User().Regions().FindUniqueIdLevel(uniqueId));
        Game().Wait("Briefing/Start");
        Game().Seconds(1);
        Game().Tap("Briefing/Start");
        Game().Seconds(1);
    }

    using GameTest::Game;
};

// The offset of one of `count` evenly spaced points from the ring's centre. Index 2 of 8 is turned
// 90 degrees about the vertical axis. Callers keep the index below the count, so the count is
// never zero here.
Vector3 OnRing(int index, int count, float radius) {
    return Quaternion::Euler(0, 360.0F * static_cast<float>(index) / static_cast<float>(count), 0) * Vector3::Forward *
           radius;
}

// Points come back in order of their angle, which the callers rely on when they link them by
// index.
template <class T>
std::vector<Ref<T>> Ring(int count, float radius, Vector3 centre, const Ref<Transform>& parent = {}) {
    std::vector<Ref<T>> points;
    for (int index = 0; index < count; ++index) {
        SceneObject& point = SceneObject::Create("Point", parent);
        point.GetTransform().SetPosition(centre + OnRing(index, count, radius));
        points.emplace_back(&point.AddComponent<T>());
    }
    return points;
}

/// Bystanders who stroll between waypoints round the mission's first target, until the mission has that many people.
void FillWithPeople(int people) {
    // Needs a running level with at least one target, since neither is checked.
    level::LevelController& level = *level::LevelController::Instance();
    const Vector3 centre = level.TargetList().front()->GetTransform().Position();
    const std::vector<Ref<world::LinkedWaypoint>> waypoints = Ring<world::LinkedWaypoint>(Waypoints, 8, centre);
    // Each waypoint leads to the third one after it: 0, 3, 6, 1, 4, 7, 2, 5 and back to 0. As 3
    // and 8 share no factor, the route passes through all eight and cuts across the ring instead
    // of following its edge.
    for (int index = 0; index < Waypoints; ++index) waypoints[index]->GoToList() = {waypoints[(index + 3) % Waypoints]};
    const Ref<SceneObject> bystander = Resources::Load<SceneObject>("people/Bystander");
    // With 25 people present and 60 asked for, 35 are added. If the mission already has enough,
    // the number is zero or negative and the loop adds nobody.
    const int missing = people - static_cast<int>(level.PersonList().size());
    for (int index = 0; index < missing; ++index) {
        Instantiate(bystander, centre + OnRing(index, missing, 6), Quaternion::Identity)
            ->AddComponent<world::WanderWaypoint>()
            .Enable();
    }
}

/// A road round the square with as many cars as the mission lacks.
void FillWithTraffic() {
    const int missing = Cars - static_cast<int>(FindObjectsOfType<world::NPCarPathAgent>().size());
    if (missing <= 0) return;
    SceneObject& road = SceneObject::Create("Road");
    // Two nodes for each missing car: ten cars give twenty nodes, 18 degrees apart.
    const std::vector<Ref<world::NPCarPathNode>> nodes =
        Ring<world::NPCarPathNode>(2 * missing, 28, {}, &road.GetTransform());
    // The remainder joins the last node to the first, which closes the road into a loop.
    for (std::size_t index = 0; index < nodes.size(); ++index) nodes[index]->AddNext(nodes[(index + 1) % nodes.size()]);
    world::NPCarPath& path = road.AddComponent<world::NPCarPath>();
    // Equal bounds leave a single possible number of cars, so runs can be compared.
    ReadJson(JsonValue::Object({{"_carTemplate", "vehicles/PathCar"},
                                {"_nodeSpawnCoolDown", 1},
                                {"_numOfCars", JsonValue::Object({{"Min", missing}, {"Max", missing}})}}),
             path);
}

/// The logic of a frame of a campaign mission while sniping, with the screens up, its people and its traffic.
void Mission(benchmark::State& state) {
    Session session;
    session.Open("RushHour");
    FillWithPeople(static_cast<int>(state.range(0)));
    FillWithTraffic();
    // Keeps the first moments of the added people and cars out of the figures.
    session.Game().Seconds(3);
    drive::FrameStats stats;
    for (auto _ : state) stats = session.Game().Stats(bench::Times(StatsFrames));
    state.counters["logic_ms"] = stats.logicMilliseconds;
    // Counted in the level after the measurement, so the figure is what was really there and not
    // the number asked for.
    state.counters["people"] = static_cast<double>(level::LevelController::Instance()->PersonList().size());
    state.counters["cars"] = static_cast<double>(FindObjectsOfType<world::NPCarPathAgent>().size());
}
BENCHMARK(Mission)->Arg(60)->Arg(240)->Unit(benchmark::kMillisecond)->Iterations(1);

/// What a mission leaves behind each time it is retried from its pause screen.
void Retries(benchmark::State& state) {
    Session session;
    drive::Driver& game = session.Game();
    session.Open("Lookouts");
    // Begins and ends with the mission in play, so calls can follow one another directly.
    const auto retry = [&] {
        game.PressKey(Key::Escape);
        game.Wait("Paused/Retry");
        game.Tap("Paused/Retry");
        game.Wait("Briefing/Start");
        game.Seconds(1);
        game.Tap("Briefing/Start");
        game.Seconds(1);
    };
    const int retries = static_cast<int>(state.range(0));
    // The baseline is taken after these rounds, so whatever the first retries load for good does
    // not count as growth.
    for (int warmUp = 0; warmUp < bench::Times(5); ++warmUp) retry();
    const drive::FrameStats before = game.Stats(1);
    const int startsBefore = App::CurrentLevel()->NumberOfStarts();
    for (auto _ : state) {
        for (int run = 0; run < retries; ++run) {
            App::User().RefillEnergy();
            retry();
        }
    }
    const drive::FrameStats after = game.Stats(1);
    // Only starts since the baseline, to be set against the number of retries asked for.
    state.counters["starts"] = App::CurrentLevel()->NumberOfStarts() - startsBefore;
    state.counters["objects_before"] = before.objects;
    state.counters["objects_after"] = after.objects;
    state.counters["rss_mb_before"] = before.residentMegabytes;
    state.counters["rss_mb_after"] = after.residentMegabytes;
}
// The argument is the number of retries within the single iteration. It is worked out while the
// benchmarks register, before main runs.
BENCHMARK(Retries)->Arg(bench::Times(50))->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace karvex
