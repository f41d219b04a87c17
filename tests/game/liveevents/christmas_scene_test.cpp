#include <algorithm>
#include <cstdint>
#include <map>
#include <ostream>
#include <vector>

#include "backend/backend.h"
#include "engine/audio/audio_source.h"
#include "engine/math/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"
#include "game/level/controller/level_controller.h"
#include "game/level/scripting/timed_spawner.h"
#include "game/liveevents/seasonal/christmas/match/enemy.h"
#include "game/liveevents/seasonal/christmas/match/level_controller.h"
#include "game/liveevents/seasonal/christmas/match/vehicles.h"
#include "game/liveevents/seasonal/halloween/match/player_status.h"
#include "game/world/movement/fly_path.h"
#include "game/world/people/killer.h"
#include "support/game/seasonal_match_test.h"

namespace karvex::liveevents::christmas {
namespace {

/// One of the sledge's three routes, and a seed of the game's random numbers that draws it when set on the event's
/// screen, before the match's scene loads.
struct Route {
    const char* name;
    int index;
    std::uint64_t seed;
};

void PrintTo(const Route& route, std::ostream* out) {
    *out << route.name;
}

constexpr Route Routes[] = {{"North", 0, 3}, {"West", 1, 1}, {"Roofs", 2, 6}};

/// The gunmen's square, where they stop, and how far from its middle they may stand.
const Vector3 Square(0, 0, 6);
constexpr float SquareRadius = 9;

/// A Christmas night under way on one route of the sledge.
class ChristmasScene : public seasonal::SeasonalMatchTest, public testing::WithParamInterface<Route> {
protected:
    ChristmasScene() : SeasonalMatchTest("christmas", "christmas-eve") {}

    /// Who hurts the player: the server's document, or one in which nobody does, or only the rockets.
    enum class Hurting { AsServed, Nobody, OnlyRockets };

    void StartMatch(Hurting hurting) {
        OpenEvent();
        if (hurting != Hurting::AsServed) {
            Game().Server().Script("metagame.xmasEventHandler.startGameplay",
                                   backend::Reply::Answer(JsonValue::Object(
                                       {{"gameplayData", JsonValue::Object({{"config", Document(hurting)}})}})));
        }
        Random::Seed(GetParam().seed);
        Game().Tap("Go");
        Game().Wait("Briefing/Start", 60);
        ASSERT_TRUE(Level());
        ASSERT_EQ(Level()->SledgePathIndex(), GetParam().index) << "the seed draws the route";
        Level()->MatchTimer().TimerUpdated.Subscribe(
            &_listener,
            [this](const ChristmasLiveEventMatchTimer::TimeUpdatedInfo& info) { _timeLeft = info.TimeLeft; });
        Level()->EnemySpawned.Subscribe(&_listener, [this](Enemy& enemy) {
            if (enemy.EnemyType() != EnemyType::Jeep) _cameAt[&enemy].push_back(_timeLeft);
        });
        Game().Tap("Briefing/Start");
        Game().Wait("ChristmasHUDView(Clone)", 30);
    }

    JsonValue Document(Hurting hurting) {
        JsonValue document;
        Game().Server().WithWorld(
            [&](backend::World& world) { document = world.Content("backend/christmas.json")["gameplay"]; });
        JsonValue enemies = document["enemiesConfig"];
        for (const JsonMember& enemy : enemies.Members()) {
            if (hurting == Hurting::OnlyRockets && enemy.key == "rocket") continue;
            JsonValue harmless = enemy.value;
            harmless.Set("damage", 0);
            enemies.Set(enemy.key, harmless);
        }
        document.Set("enemiesConfig", enemies);
        return document;
    }

    static Ref<ChristmasLiveEventLevelController> Level() {
        return ChristmasLiveEventLevelController::ChristmasInstance();
    }

    static std::vector<Ref<Enemy>> Gunmen() {
        std::vector<Ref<Enemy>> gunmen;
        for (const Ref<Enemy>& enemy : FindObjectsOfType<Enemy>()) {
            if (enemy->EnemyType() != EnemyType::Jeep) gunmen.push_back(enemy);
        }
        return gunmen;
    }

    /// The match's time left as its timer last told it; 0 before the match starts.
    float TimeLeft() const { return _timeLeft; }

    /// The match's time left when the gunman last came out of his pool.
    float CameAt(const Enemy& enemy) {
        const auto found = _cameAt.find(&enemy);
        return found == _cameAt.end() ? 0 : found->second.back();
    }

private:
    Tracked _listener;
    float _timeLeft = 0;
    std::map<const Enemy*, std::vector<float>> _cameAt;
};

TEST_P(ChristmasScene, GunmenComeFromTheRoutesStreetsAndStayInTheSquareShootingAtThePlayer) {
    StartMatch(Hurting::Nobody);
    std::vector<Vector3> jeepsStart;
    for (const Ref<Enemy>& jeep : Level()->Jeeps()) jeepsStart.push_back(jeep->GetTransform().Position());
    ASSERT_FALSE(jeepsStart.empty()) << "each of the route's roads has its jeep";
    // The first gunman comes out of one of the route's streets, far from the sledge.
    ASSERT_TRUE(Game().RunUntil([] { return !Gunmen().empty(); }, 10));
    const Vector3 sledge = Level()->GetPlayerStatus().GetTransform().Position();
    for (const Ref<Enemy>& gunman : Gunmen()) {
        EXPECT_GT(Vector3::Distance(gunman->GetTransform().Position().WithY(0), sledge.WithY(0)), 40);
    }
    int attacks = 0;
    Tracked counter;
    Level()->GetPlayerStatus().HealthChanged.Subscribe(&counter, [&](auto&&...) { ++attacks; });

    // By the second gang's arrival none has been killed, so each one that came is still there: every target of the
    // level is a gunman or a jeep in the scene. Those who came out long enough ago stand in the square and shoot.
    Game().Seconds(45);
    const std::vector<Ref<SceneObject>> targets = Level()->TargetList();
    EXPECT_GE(targets.size(), 12U);
    for (const Ref<SceneObject>& target : targets) EXPECT_TRUE(target && target->ActiveInHierarchy());
    EXPECT_EQ(FindObjectsOfType<Enemy>().size(), targets.size());
    const float now = TimeLeft();
    int arrived = 0;
    for (const Ref<Enemy>& gunman : Gunmen()) {
        if (CameAt(*gunman) - now < 25) continue;
        ++arrived;
        EXPECT_LT(Vector3::Distance(gunman->GetTransform().Position().WithY(0), Square), SquareRadius + 1)
            << gunman->GetSceneObject().Name() << " came " << CameAt(*gunman) - now << " s ago";
        const Ref<world::Killer> killer = gunman->GetComponent<world::Killer>();
        EXPECT_TRUE(killer && killer->IsShooting()) << gunman->GetSceneObject().Name() << " aims at the player";
    }
    EXPECT_GE(arrived, 6);
    EXPECT_GE(attacks, arrived) << "each gunman in the square has hit the player";
    // Each jeep drives its road, and its gunner shoots from it.
    ASSERT_EQ(Level()->Jeeps().size(), jeepsStart.size());
    for (std::size_t i = 0; i < jeepsStart.size(); ++i) {
        const Enemy& jeep = *Level()->Jeeps()[i];
        EXPECT_NEAR(jeep.GetTransform().Position().y, jeepsStart[i].y, 0.5F) << "on the ground";
        EXPECT_GT(Vector3::Distance(jeep.GetTransform().Position(), jeepsStart[i]), 30) << "down its road";
        const Ref<world::Killer> gunner = jeep.GetComponentInChildren<world::Killer>();
        EXPECT_TRUE(gunner && gunner->IsShooting());
    }
    EXPECT_EQ(Level()->State(), level::LevelController::LevelState::Sniping);
    // A gunman shot dead is counted, under his kind only.
    const Ref<Enemy> dead = Gunmen().front();
    const EnemyType kind = dead->EnemyType();
    dead->GetComponentInChildren<world::Person>()->TakeDamages(dead->MaxHealth() * 2, false, false);
    Game().Frames(2);
    const PlayerScoreCounter& score = Level()->GetPlayerScoreCounter();
    EXPECT_EQ(score.ZombiesKilled(), 1);
    EXPECT_EQ(score.NormalZombiesKilled(), kind == EnemyType::Pistol ? 1 : 0);
    EXPECT_EQ(score.RunnerZombiesKilled(), kind == EnemyType::Rifle ? 1 : 0);
    EXPECT_EQ(score.BiggerZombiesKilled(), kind == EnemyType::Rocket ? 1 : 0);
}

/// Of the level's three routes only the drawn one stays, with the streets and the roads that it lists; when the night
/// ends, its sledge stops where it is.
TEST_P(ChristmasScene, OnlyTheDrawnRouteWithItsStreetsAndRoadsStaysAndTheNightsEndStopsItsSledge) {
    StartMatch(Hurting::Nobody);
    const std::vector<Ref<SledgePath>> routes = FindObjectsOfType<SledgePath>();
    ASSERT_EQ(routes.size(), 1U) << "the other routes are gone";
    const Ref<SledgePath> route = routes.front();
    const auto listed = [](const auto& list, const auto& item) { return std::ranges::find(list, item) != list.end(); };
    const std::vector<Ref<level::TargetGenerator>> streets = FindObjectsOfType<level::TargetGenerator>();
    EXPECT_FALSE(streets.empty());
    for (const Ref<level::TargetGenerator>& street : streets) {
        EXPECT_TRUE(listed(route->TargetGenerators(), street)) << street->GetSceneObject().Name();
    }
    const std::vector<Ref<JeepPath>> roads = FindObjectsOfType<JeepPath>();
    EXPECT_EQ(roads.size(), route->JeepPaths().size());
    for (const Ref<JeepPath>& road : roads) EXPECT_TRUE(listed(route->JeepPaths(), road)) << road->Index();

    const Ref<world::FlyPath> ride = route->GetComponent<world::FlyPath>();
    ASSERT_TRUE(ride);
    EXPECT_GT(ride->MoveSpeed(), 0);
    const Vector3 riding = Level()->GetPlayerStatus().GetTransform().Position();
    Game().Seconds(1);
    ASSERT_GT(Vector3::Distance(Level()->GetPlayerStatus().GetTransform().Position(), riding), 0.5F)
        << "the sledge carries the player along the route";
    Level()->GetPlayerStatus().SetCurrentHealth(0);
    ASSERT_TRUE(Game().RunUntil(
        [] { return Level()->MissionResult() == level::LevelController::MissionResultState::Fail; }, 5));
    EXPECT_FLOAT_EQ(ride->MoveSpeed(), 0);
    const Vector3 stopped = Level()->GetPlayerStatus().GetTransform().Position();
    Game().Seconds(1);
    EXPECT_LT(Vector3::Distance(Level()->GetPlayerStatus().GetTransform().Position(), stopped), 0.1F)
        << "the sledge stands";
}

TEST_P(ChristmasScene, APlayerWhoDoesNothingLosesTheNightBeforeItsTimeRunsOut) {
    StartMatch(Hurting::AsServed);
    // The veteran's gear gives him 5 health; the night is lost with the document's 100 of a player without gear too.
    ASSERT_TRUE(Game().RunUntil([] { return Level()->GetPlayerStatus().MaxHealth() > 0; }, 5));
    constexpr int health = 100;
    Level()->GetPlayerStatus().SetCurrentHealth(health);
    ASSERT_TRUE(Game().RunUntil([] { return Level()->GetPlayerStatus().CurrentHealth() < health; }, 30))
        << "the gunmen hurt the player";
    ASSERT_TRUE(Game().RunUntil([] { return Level()->GetPlayerStatus().IsDead(); }, 75));
    EXPECT_GT(TimeLeft(), 0);
    EXPECT_TRUE(Game().RunUntil(
        [] { return Level()->MissionResult() == level::LevelController::MissionResultState::Fail; }, 5));
}

TEST_P(ChristmasScene, TheRocketGunmensRocketsFlyAtTheSledgeAndHurtThePlayerWhereTheyHit) {
    StartMatch(Hurting::OnlyRockets);
    ASSERT_TRUE(Game().RunUntil([] { return Level()->GetPlayerStatus().MaxHealth() > 0; }, 5));
    Level()->GetPlayerStatus().SetCurrentHealth(100);
    // The first gang brings a rocket gunman; his rockets are seen flying, and one that reaches the sledge hurts.
    bool flying = false;
    std::vector<Vector3> seen;
    std::map<std::uint64_t, Vector3> firstSeen;
    ASSERT_TRUE(Game().RunUntil(
        [&] {
            for (const Ref<ChristmasRocket>& rocket : FindObjectsOfType<ChristmasRocket>()) {
                const Vector3 at = rocket->GetTransform().Position();
                const auto [first, added] = firstSeen.try_emplace(rocket->Identity(), at);
                flying = flying || (!added && (at - first->second).Length() > 0.1F);
                seen.push_back(at);
            }
            return Level()->GetPlayerStatus().CurrentHealth() < 100;
        },
        45));
    EXPECT_TRUE(flying);
    // Its blast is heard from where it hit, close to where the rocket was last seen.
    Ref<AudioSource> blast;
    for (const Ref<AudioSource>& source : FindObjectsOfType<AudioSource>())
        if (source->GetSceneObject().Name() == "RocketExplosionSound") blast = source;
    ASSERT_TRUE(blast) << "the hit plays its sound at its own place";
    EXPECT_TRUE(blast->IsPlaying());
    const Vector3 at = blast->GetTransform().Position();
    EXPECT_TRUE(std::ranges::any_of(seen, [&](const Vector3& p) { return (p - at).Length() < 2; }))
        << at.x << " " << at.y << " " << at.z;
}

INSTANTIATE_TEST_SUITE_P(Routes, ChristmasScene, testing::ValuesIn(Routes),
                         [](const testing::TestParamInfo<Route>& info) { return info.param.name; });

}  // namespace
}  // namespace karvex::liveevents::christmas
