#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/content/resources.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/math/scalar.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/image.h"
#include "game/app/app.h"
#include "game/campaign/model/region_data.h"
#include "game/graphics/quality/karvex_quality_settings.h"
#include "game/level/controller/event_manager.h"
#include "game/level/controller/level_controller.h"
#include "game/level/hud/goal_ui_feedback.h"
#include "game/level/hud/hud.h"
#include "game/level/scripting/vip.h"
#include "game/shooting/camera/sight_control.h"
#include "game/shooting/player/character_shooter.h"
#include "game/weapons/model/weapon_data.h"
#include "game/world/movement/movement.h"
#include "game/world/people/person.h"
#include "game/world/people/person_target.h"
#include "game/world/props/scenery.h"
#include "game/world/vehicles/car_path_agent.h"
#include "game/world/vehicles/npc_car.h"
#include "support/game/game_test.h"

namespace karvex::campaign {
namespace {

using app::App;

/// What to shoot, in order, and how long to wait before each shot.
struct Solution {
    const char* level;
    std::vector<const char*> shots;
    float pause = 1.6F;
};

/// The journeys play the first city; these are the missions that they do not reach.
const Solution Solutions[] = {
    {"MarketDay", {"Collector1/Head", "Collector2/Head"}},
    {"Harbourmaster", {"Hitman/Head"}},
    {"Siesta", {"Heavy1/Head", "Heavy2/Head"}},
    {"SaltAndFire", {"Barrel"}, 0},
    {"SeaBreeze", {"Signalman/Head"}},
    {"NightTide", {"Docker0/Head", "Docker0/Head", "Docker0/Head", "Docker0/Head"}, 7.3F},
    {"TheAdmiral", {"Guard/Head", "Admiral/Head"}},
    {"PortSorrelBounties", {"Smuggler/Head"}},
};

/// The drop depends on the distance under the reticle, so the aim is corrected a few times.
void ShootAt(drive::Driver& game, std::string_view name) {
    game.Aim(name);
    const Ref sight = FindObjectOfType<shooting::SightControl>();
    for (int correction = 0; correction < 2 && sight->GetShootOffset() != Vector2(); ++correction) {
        game.Aim(name, sight->GetShootOffset());
    }
    game.PressKey(Key::Space);
}

class ShippedMission : public GameTest, public testing::WithParamInterface<Solution> {
protected:
    static void Equip(std::string_view name) {
        auto* weapon = App::User().Inventory().FindUniqueId(name).As<weapons::WeaponData>();
        weapon->SetAmount(1);
        App::User().SetSelectedWeapon(weapon);
    }

    void Shoot(std::string_view name) { ShootAt(Game(), name); }
};

TEST_P(ShippedMission, CanBeWon) {
    Boot({.region = 1, .primaryMissions = 3});
    Equip("Peregrine");
    Play(*App::User().Regions().FindUniqueIdLevel(GetParam().level));
    Game().Wait("Briefing/Start");
    Game().Seconds(1);
    Game().Tap("Briefing/Start");
    Game().Seconds(1);
    Game().Drag("ZoomArea", {0, 260});
    for (const char* target : GetParam().shots) {
        Game().Seconds(GetParam().pause);
        Shoot(target);
    }
    // The won screen may come under the headshot challenge's popup or a level-up.
    EXPECT_TRUE(Game().RunUntil(
        [] {
            return level::LevelController::Instance()->MissionResult() ==
                   level::LevelController::MissionResultState::Win;
        },
        15));
    EXPECT_TRUE(Game().RunUntil([&] { return bool(Game().Find("WinChooser")); }, 15));
}

INSTANTIATE_TEST_SUITE_P(Campaign, ShippedMission, testing::ValuesIn(Solutions),
                         [](const auto& info) { return info.param.level; });

/// What moves about the missions besides their people: Port Sorrel's harbour and the night depot's lamps.
class MissionScenery : public GameTest {
protected:
    /// With the player's own rifle unless one is named.
    void Start(std::string_view level, std::string_view rifle = {}) {
        Boot({.region = 1, .primaryMissions = 3});
        if (!rifle.empty()) {
            auto* weapon = App::User().Inventory().FindUniqueId(rifle).As<weapons::WeaponData>();
            weapon->SetAmount(1);
            App::User().SetSelectedWeapon(weapon);
        }
        Play(*App::User().Regions().FindUniqueIdLevel(level));
        Game().Wait("Briefing/Start");
        Game().Seconds(1);
        Game().Tap("Briefing/Start");
        Game().Seconds(1);
    }

    Transform& Object(std::string_view name) { return Game().Find(name)->GetTransform(); }

    /// Zoomed in.
    void Shoot(std::string_view name) { ShootAt(Game(), name); }

    static bool Faces(const Transform& head, const Vector3& point) {
        return Vector3::Dot(head.Forward(), (point - head.Position()).Normalized()) > 0.98F;
    }

    /// Zoomed on an object, into the folder that KARVEX_SHOTS names, when it is set.
    void Photograph(std::string_view name, std::string_view file) {
        const char* folder = std::getenv("KARVEX_SHOTS");
        if (!folder) return;
        Game().Aim(name);
        Game().Drag("ZoomArea", {0, 200});
        Game().Seconds(1);
        Game().Aim(name);
        Game().Screenshot(std::filesystem::path(folder) / file);
    }
};

// The guarded one's bar blinks one cycle at a time: three blinks of 0.1 s lit and 0.1 s out, then 0.5 s of rest, and a
// hit before the rest is over starts no other.
TEST_F(MissionScenery, TheGuardedOnesBarBlinksOneCycleAtATime) {
    Start("Harbourmaster");
    level::VIP& vip = *FindObjectOfType<level::VIP>();
    const Image& bar = *level::LevelController::Instance()->HUD()->VIPHealth();
    const Color original = bar.GetColor();
    std::string seen;
    vip.DoInstantDamage(1);
    Game().Seconds(0.05F);
    for (int tenth = 0; tenth < 11; ++tenth) {
        seen += bar.GetColor() == original ? '-' : 'B';
        if (tenth == 7) vip.DoInstantDamage(1);
        Game().Seconds(0.1F);
    }
    vip.DoInstantDamage(1);
    Game().Seconds(0.05F);
    seen += bar.GetColor() == original ? '-' : 'B';
    EXPECT_EQ(seen, "B-B-B------B");
    EXPECT_FLOAT_EQ(vip.Health(), 97);
}

TEST_F(MissionScenery, PortSorrelsBoatsRideTheWavesAndItsSharkCruises) {
    Start("Harbourmaster");
    // The second boat is filler, which the lowest tier leaves out.
    EXPECT_EQ(static_cast<bool>(Game().Find("Skiff")), App::Quality().CurrentQualityDescriptor().CityFillers());
    const Transform& boat = Object("Launch");
    const Transform& shark = Object("Shark");
    const Vector3 sharkStart = shark.Position();
    float lowest = boat.Position().y;
    float highest = lowest;
    for (int sample = 0; sample < 20; ++sample) {
        Game().Seconds(0.25F);
        lowest = std::min(lowest, boat.Position().y);
        highest = std::max(highest, boat.Position().y);
    }
    // Near the shore the map's waves reach 0.18 each way.
    EXPECT_GT(highest - lowest, 0.2F);
    EXPECT_LT(highest, -0.3F);
    EXPECT_GT(lowest, -0.7F);
    EXPECT_NEAR(Vector3::Distance(shark.Position(), sharkStart), 0.5F * 5, 0.3F);
    EXPECT_NEAR(shark.Position().y, sharkStart.y, 1e-4F);
    Photograph("Launch", "harbour_boat.png");
    Photograph("Shark", "harbour_shark.png");
}

TEST_F(MissionScenery, PortSorrelsRadarsTurnAndItsGullsFlyAtTheShootersRoofAtTheFirstShot) {
    // The first landing in the city, where nobody kills against the clock.
    Start("Landfall");
    const Vector3 radar = Object("Launch/Model/Radar").Right();
    Game().Seconds(0.5F);
    EXPECT_NEAR(Vector3::Dot(Object("Launch/Model/Radar").Right(), radar), std::cos(70 * DegreesToRadians), 0.05F);
    Transform& gull = Object("Gull1");
    const Vector3 perch = gull.Position();
    Photograph("Gull1", "harbour_gulls.png");
    Game().Drag("ZoomArea", {0, 260});
    Game().Seconds(1);
    Game().Aim("Shark");
    Game().PressKey(Key::Space);
    Game().Seconds(1);
    EXPECT_GT(gull.Position().y, perch.y + 0.3F);
    const Vector3 player = FindObjectOfType<level::LevelController>()->Player()->GetTransform().Position();
    EXPECT_LT(Vector3::Distance(gull.Position(), player), Vector3::Distance(perch, player) - 1);
    EXPECT_TRUE(Game().RunUntil([&] { return !gull.GetSceneObject().ActiveInHierarchy(); }, 20));
}

TEST_F(MissionScenery, TheNightDepotsLampFailsNowAndThenAndThePatrolCarFlashesOnceAShotFollowsTheAlarm) {
    Start("NightShift");
    if (const char* folder = std::getenv("KARVEX_SHOTS")) {
        Game().Screenshot(std::filesystem::path(folder) / "night_depot_yard.png");
    }
    const Transform& lamp = Object("FailingLamp");
    const Transform& bar = Object("Patrol/LightBar");
    const auto shown = [](const Transform& parent, const char* name) {
        return parent.Find(name)->GetSceneObject().ActiveSelf();
    };
    const auto dark = [&] {
        return !shown(bar, "Red") && !shown(bar, "Blue") && !shown(bar, "RedFill") && !shown(bar, "BlueFill");
    };
    // A shot before the alarm, while no docker is out yet to raise it, leaves the patrol dark.
    Game().Drag("ZoomArea", {0, 260});
    Game().Seconds(0.5F);
    Game().PressKey(Key::Space);
    int lampChanges = 0;
    bool lit = shown(lamp, "Light");
    for (int frame = 0; frame < 60 * 9; ++frame) {
        Game().Frames(1);
        EXPECT_TRUE(dark());
        lampChanges += std::exchange(lit, shown(lamp, "Light")) != lit;
    }
    // Its curve goes out three times in eight seconds.
    EXPECT_GE(lampChanges, 6);

    // The alarm alone is not enough: the patrol waits for a shot after it.
    level::EventManager::ThrowEvent(level::EventType::Custom, nullptr, {"DepotAlarm"});
    Game().Seconds(1);
    EXPECT_TRUE(dark());
    Game().PressKey(Key::Space);
    ASSERT_TRUE(Game().RunUntil([&] { return !dark(); }, 1));
    int flashes = 0;
    bool red = shown(bar, "Red");
    for (int frame = 0; frame < 60 * 5; ++frame) {
        Game().Frames(1);
        EXPECT_NE(shown(bar, "Red"), shown(bar, "Blue"));
        EXPECT_EQ(shown(bar, "Red"), shown(bar, "RedFill"));
        flashes += std::exchange(red, shown(bar, "Red")) != red;
    }
    // The lamps take turns about every 0.35 s.
    EXPECT_NEAR(flashes, 5 / 0.35F, 3);
    if (const char* folder = std::getenv("KARVEX_SHOTS")) {
        Game().Drag("ZoomArea", {0, -400});
        Game().Seconds(1);
        Game().Screenshot(std::filesystem::path(folder) / "night_depot_patrol.png");
    }

    // The city's paint has been swapped for the night's.
    const Ref<Material> day = Resources::Load<Material>("cities/GreywaterModel#Paint");
    int repainted = 0;
    for (const Ref<Renderer>& renderer : FindObjectOfType<world::City>()->GetComponentsInChildren<Renderer>()) {
        EXPECT_NE(renderer->SharedMaterial(), day);
        repainted += renderer->SharedMaterial() && renderer->SharedMaterial()->MainColor() == *Color::Parse("#8e98b8");
    }
    EXPECT_GT(repainted, 10);

    // The depot's pallets stand one on another, each a step higher and turned a step further.
    const Transform& fifth = Object("PalletStack/Stack/P5");
    ASSERT_EQ(fifth.ChildCount(), 1);
    EXPECT_EQ(fifth.GetChild(0).Name(), "PalletStackBody(Clone)");
    EXPECT_NEAR(fifth.GetChild(0).Position().y, 0.14F * 5, 1e-3F);
    EXPECT_NEAR(fifth.GetChild(0).Position().z, 6, 1e-3F);
    EXPECT_NEAR(fifth.LocalEulerAngles().y, 6 * 4, 0.01F);
    Photograph("PalletStack/Stack/P3", "depot_pallets.png");

    // The yard's floodlights are lit at night.
    for (const char* pole : {"YardLights/West", "YardLights/East"}) {
        EXPECT_TRUE(Object(pole).Find("Head/Lit")->GetSceneObject().ActiveInHierarchy()) << pole;
    }

    // The depot's door swung open before the first docker came out, to within its last frame's turn.
    EXPECT_NEAR(Object("DepotDoor").EulerAngles().y, 260, 2);
    Photograph("DepotDoor/Panel", "night_depot_door.png");

    // By now the camera over the gate has turned to the shooter.
    const Transform& camera = Object("GateCamera/Head");
    const Vector3 player = FindObjectOfType<level::LevelController>()->Player()->GetTransform().Position();
    EXPECT_GT(Vector3::Dot(camera.Forward(), (player - camera.Position()).Normalized()), 0.98F);
}

TEST_F(MissionScenery, TheNightDepotsTaggerSpraysHisCrownOnTheWallFromTheLeftInHalfAMinute) {
    Start("NightShift");
    const Ref<Material> paint = Resources::Load<Material>("props/GraffitiPaint");
    ASSERT_TRUE(paint);
    // A second into the mission, a thirtieth of it.
    EXPECT_NEAR(paint->GetFloat("_Width"), 1.0F / 30, 0.01F);
    Game().Seconds(14);
    EXPECT_NEAR(paint->GetFloat("_Width"), 0.5F, 0.01F);
    Photograph("Tag", "night_depot_tag_half.png");
    Game().Seconds(20);
    const float done = paint->GetFloat("_Width");
    EXPECT_GE(done, 1);
    EXPECT_LT(done, 1.01F);
    Game().Seconds(1);
    EXPECT_EQ(paint->GetFloat("_Width"), done) << "finished, it stays";
}

TEST_F(MissionScenery, PowderKegsFirstBarrelBlowsItsLidSpinningIntoTheAirAndTheSecondSetsOffTheFireAlarm) {
    Start("PowderKeg");
    Transform& lid = Object("Barrel1Lid");
    Game().Drag("ZoomArea", {0, 260});
    Game().Seconds(1);
    Game().Aim("Barrel1");
    Game().PressKey(Key::Space);
    float highest = lid.Position().y;
    for (int frame = 0; frame < 90; ++frame) {
        Game().Frames(1);
        highest = std::max(highest, lid.Position().y);
    }
    EXPECT_GT(highest, 2.5F);
    ASSERT_TRUE(Game().RunUntil([&] { return lid.Position().y < 0.3F; }, 10));
    const SceneObject& fire = Object("Barrel1Fire").GetSceneObject();
    EXPECT_TRUE(fire.ActiveSelf());
    // Under the overcast day the yard's floodlights are off.
    EXPECT_FALSE(Object("YardLights/West").Find("Head/Lit")->GetSceneObject().ActiveSelf());

    // The depot's fire alarm waits for the second barrel.
    const SceneObject& alarm = Object("FireAlarm").Find("Lit")->GetSceneObject();
    EXPECT_FALSE(alarm.ActiveInHierarchy());
    Shoot("Barrel2");
    ASSERT_TRUE(Game().RunUntil([&] { return alarm.ActiveInHierarchy(); }, 3));
    if (const char* folder = std::getenv("KARVEX_SHOTS")) {
        Game().Seconds(0.5F);
        Game().Screenshot(std::filesystem::path(folder) / "powder_keg_alarm.png");
    }
    // The first barrel's fire dies down after ten seconds and goes out a quarter of a minute after it went up.
    EXPECT_TRUE(fire.ActiveSelf());
    const ParticleSystem& flames = *fire.GetComponent<ParticleSystem>();
    EXPECT_GT(flames.startSpeed.max, 1);
    EXPECT_TRUE(Game().RunUntil([&] { return flames.startSpeed.max == 0.4F; }, 10));
    EXPECT_EQ(flames.startSpeed.min, 0.4F);
    EXPECT_TRUE(fire.ActiveSelf());
    EXPECT_TRUE(Game().RunUntil([&] { return !fire.ActiveSelf(); }, 6));
}

TEST_F(MissionScenery, SeaBreezesTrainStopsAtTheCraneAndItsDriverClimbsDown) {
    Start("SeaBreeze");
    const Transform& engine = Object("Railway/Engine");
    const std::size_t before = FindObjectsOfType<world::Person>().size();
    // From -120 to -48 at 6 a second, the last stretch at half speed.
    ASSERT_TRUE(Game().RunUntil([&] { return FindObjectsOfType<world::Person>().size() > before; }, 40));
    EXPECT_NEAR(engine.Position().x, -48, 0.8F);
    EXPECT_NEAR(engine.Position().z, 26, 0.3F);
    Photograph("Railway/Engine", "sea_breeze_train.png");
}

TEST_F(MissionScenery, SeaBreezesWindFreshensAndDropsWhileTheMissionRunsAndStandsStillInThePause) {
    Start("SeaBreeze");
    const Ref level = level::LevelController::Instance();
    float lowest = 0;
    float highest = -10;
    for (int step = 0; step < 90; ++step) {
        Game().Seconds(0.5F);
        lowest = std::min(lowest, level->Wind());
        highest = std::max(highest, level->Wind());
    }
    EXPECT_NEAR(lowest, -4, 0.1F);
    EXPECT_NEAR(highest, -2, 0.1F);
    level->OnPause();
    const float paused = level->Wind();
    Game().Seconds(5);
    EXPECT_EQ(level->Wind(), paused);
}

/// Whether the Harbourmaster's plaza has its traffic, played after two fails in a row with that rifle.
class RetriedMission : public MissionScenery, public testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(RetriedMission, TheHarbourmastersTrafficStaysAwayAfterTwoFailsWithARifleShortOfItsNeeds) {
    Boot({.region = 1, .primaryMissions = 3});
    auto* rifle = App::User().Inventory().FindUniqueId(GetParam().first).As<weapons::WeaponData>();
    rifle->SetAmount(1);
    App::User().SetSelectedWeapon(rifle);
    campaign::LevelData& level = *App::User().Regions().FindUniqueIdLevel("Harbourmaster");
    level.Fail();
    level.Fail();
    Play(level);
    Game().Wait("Briefing/Start");
    EXPECT_EQ(bool(Game().Find("CityTraffic")), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Rifles, RetriedMission,
                         testing::Values(std::pair{"Badger", false}, std::pair{"Peregrine", true}),
                         [](const auto& info) { return std::string(info.param.first); });

TEST_F(MissionScenery, TheHarbourmastersThugBeatsHimDownOnTheHudUntilHeFalls) {
    Start("Harbourmaster", "Peregrine");
    const Image& health = *Game().Find("VipHealth/Bar/Fill")->GetComponent<Image>();
    EXPECT_EQ(health.FillAmount(), 1);
    Game().Drag("ZoomArea", {0, 260});
    Game().Seconds(8);
    // With the gunman down, the thug is all that stands between the harbourmaster and the win.
    Shoot("Hitman/Head");
    ASSERT_TRUE(Game().RunUntil([&] { return health.FillAmount() < 0.85F; }, 15));
    if (const char* folder = std::getenv("KARVEX_SHOTS")) {
        Game().Screenshot(std::filesystem::path(folder) / "harbourmaster_thug.png");
    }
    EXPECT_EQ(level::LevelController::Instance()->MissionResult(), level::LevelController::MissionResultState::None);
    Shoot("Thug/Head");
    EXPECT_TRUE(Game().RunUntil(
        [] {
            return level::LevelController::Instance()->MissionResult() ==
                   level::LevelController::MissionResultState::Win;
        },
        5));
}

TEST_F(MissionScenery, TheHarbourmastersGunmanSetsOffAtAMomentOfHisOwn) {
    Start("Harbourmaster");
    const Transform& hitman = Object("Hitman");
    const Vector3 start = hitman.Position();
    Game().Seconds(1.5F);
    EXPECT_LT(Vector3::Distance(hitman.Position(), start), 0.05F);
    // Then his path's first wait of 3 s.
    ASSERT_TRUE(Game().RunUntil([&] { return Vector3::Distance(hitman.Position(), start) > 1; }, 9));
}

TEST_F(MissionScenery, MarketDaysCollectorsMustFallBeforeTheirRoundIsDone) {
    Start("MarketDay");
    // Its limit is the level's target time, which the daily missions' results measure against.
    EXPECT_EQ(level::LevelController::Instance()->TargetTime(), 90);
    Game().ExpectText("Targets left");
    Game().ExpectText("Time left");
    Game().ExpectText("1:2");
    if (const char* folder = std::getenv("KARVEX_SHOTS")) {
        Game().Screenshot(std::filesystem::path(folder) / "market_day_clock.png");
    }
    ASSERT_TRUE(Game().RunUntil(
        [] {
            return level::LevelController::Instance()->MissionResult() ==
                   level::LevelController::MissionResultState::Fail;
        },
        95));
    EXPECT_EQ(level::LevelController::Instance()->ResultParameter(), "TimeUp");
}

TEST_F(MissionScenery, TheAdmiralsGuardPutsTheDotOfHisSightOnTheShooterOnceHeHasSpottedThem) {
    Start("TheAdmiral", "Peregrine");
    const Transform& sight = Object("Guard/LaserSight");
    const SceneObject& beam = sight.Find("Beam")->GetSceneObject();
    const Vector3 player = FindObjectOfType<level::LevelController>()->Player()->GetTransform().Position();
    Game().Drag("ZoomArea", {0, 260});
    Game().Seconds(2);
    EXPECT_FALSE(beam.ActiveSelf());
    // His boss falls beside him.
    Game().Aim("Guard/Head");
    Shoot("Admiral/Head");
    ASSERT_TRUE(Game().RunUntil([&] { return beam.ActiveSelf(); }, 20));
    Game().Frames(20);
    EXPECT_GT(Vector3::Dot(sight.Forward(), (player - sight.Position()).Normalized()), std::cos(2 * DegreesToRadians));
    // The beam comes from the pistol in his right hand, wherever his aiming puts it.
    const Ref<Transform> grip = Object("Guard").FindDescendant("RightGrip");
    ASSERT_TRUE(grip);
    EXPECT_LT(Vector3::Distance(sight.Position(), grip->Position()), 0.01F);
    EXPECT_GT(Vector3::Distance(sight.Position(), Object("Guard").Position() + Vector3(0, 1.45F, 0)), 0.1F);
    if (const char* folder = std::getenv("KARVEX_SHOTS")) {
        Game().Screenshot(std::filesystem::path(folder) / "admiral_guard_sight.png");
    }
}

TEST_F(MissionScenery, TheNightDepotsFirstAlarmTellsThePlayerThatItIsOnAlertOnce) {
    Start("NightShift");
    level::EventManager::ThrowEvent(level::EventType::Custom, nullptr, {"DepotAlarm"});
    Game().Seconds(0.5F);
    Game().ExpectText("The depot is on alert");
    if (const char* folder = std::getenv("KARVEX_SHOTS")) {
        Game().Screenshot(std::filesystem::path(folder) / "night_depot_alert.png");
    }
    const Transform& root = Game().Find("UI Root")->GetTransform();
    const int shown = root.ChildCount();
    level::EventManager::ThrowEvent(level::EventType::Custom, nullptr, {"DepotAlarm"});
    Game().Frames(2);
    EXPECT_EQ(root.ChildCount(), shown);
    Game().Seconds(4);
    EXPECT_FALSE(Game().ShowsText("The depot is on alert"));
}

TEST_F(MissionScenery, TheNightDepotsSearchlightFindsTheShooterOnceASecondDockerHasFallen) {
    Start("NightShift");
    const Transform& head = Object("Searchlight/Head");
    const Vector3 player = FindObjectOfType<level::LevelController>()->Player()->GetTransform().Position();
    Game().Drag("ZoomArea", {0, 260});
    Game().Seconds(6.3F);
    Shoot("Docker0/Head");
    Game().Seconds(2);
    EXPECT_FALSE(Faces(head, player));
    Game().Seconds(5.3F);
    Shoot("Docker0/Head");
    ASSERT_TRUE(Game().RunUntil([&] { return Faces(head, player); }, 3));
    Photograph("Searchlight/Head", "night_depot_searchlight.png");
}

TEST_F(MissionScenery, AGetawayDroneShadowsTheForgerWithItsCameraOnHimAndStaysOverHimWhereHeFalls) {
    Start("Getaway");
    const Transform& forger = Object("Forger");
    const Transform& drone = Object("Drone");
    const Transform& camera = Object("Drone/Gimbal");
    const Vector3 start = forger.Position();
    Game().Seconds(6);
    ASSERT_GT(Vector3::Distance(forger.Position(), start), 3);
    const auto above = [&] {
        const Vector3 toDrone = drone.Position() - forger.Position();
        return std::pair(toDrone.y, Vector3(toDrone.x, 0, toDrone.z).Length());
    };
    EXPECT_NEAR(above().first, 4.5F, 0.3F);
    EXPECT_LT(above().second, 4.5F);
    EXPECT_LT(Vector3::Dot(drone.Position() - forger.Position(), forger.Forward()), 0);
    EXPECT_TRUE(Faces(camera, forger.Position()));
    if (const char* folder = std::getenv("KARVEX_SHOTS")) {
        Game().Aim("Forger");
        Game().Drag("ZoomArea", {0, 60});
        Game().Seconds(0.5F);
        Game().Aim("Forger", {0, -60});
        Game().Screenshot(std::filesystem::path(folder) / "getaway_drone.png");
    }

    Game().Drag("ZoomArea", {0, 260});
    Shoot("Forger/Head");
    Game().Seconds(5);
    EXPECT_NEAR(above().first, 4.5F, 0.3F);
    // Its offset behind him, and no more than his fall.
    EXPECT_LT(above().second, 3.5F);
    EXPECT_TRUE(Faces(camera, forger.Position()));
}

TEST_F(MissionScenery, TheFirstShotLightsAWindowOverTheNightDepot) {
    Start("NightShift");
    const SceneObject& lit = Object("OfficeWindow").Find("Lit")->GetSceneObject();
    Game().Seconds(2);
    EXPECT_FALSE(lit.ActiveSelf());
    Game().Drag("ZoomArea", {0, 260});
    Game().Seconds(0.5F);
    Game().Aim("OfficeWindow", {0, 120});
    Game().PressKey(Key::Space);
    EXPECT_TRUE(Game().RunUntil([&] { return lit.ActiveSelf(); }, 1));
    Photograph("OfficeWindow", "night_depot_window.png");
}

TEST_F(MissionScenery, DeadlinesAdviceOnTheBarrelComesAtTheStartOnceItHasBeenFailedTwice) {
    Boot({.region = 1, .primaryMissions = 3});
    campaign::LevelData& level = *App::User().Regions().FindUniqueIdLevel("Deadline");
    level.Fail();
    level.Fail();
    Play(level);
    Game().Wait("Briefing/Start");
    Game().Seconds(1);
    EXPECT_FALSE(Game().Find("DialogPopup"));
    Game().Tap("Briefing/Start");
    Game().Wait("DialogPopup", 5);
    Game().ExpectText("One shot into it takes them all at once.");
    if (const char* folder = std::getenv("KARVEX_SHOTS")) {
        Game().Screenshot(std::filesystem::path(folder) / "deadline_advice.png");
    }
}

TEST_F(MissionScenery, CrosswindsTurbineTurnsItsRotor) {
    Start("Crosswind");
    const Transform& rotor = Object("Turbine/Rotor");
    const Vector3 up = rotor.Up();
    Game().Seconds(1);
    // 110 degrees a second about the way it faces.
    EXPECT_NEAR(Vector3::Dot(rotor.Up(), up), std::cos(110 * DegreesToRadians), 0.1F);
    Photograph("Turbine/Nacelle", "crosswind_turbine.png");
}

TEST_F(MissionScenery, TheLookoutsFriendRunsToHimWhenHeFallsAndStaysByHim) {
    Start("Lookouts");
    Transform& friendOf = Object("Friend");
    const Vector3 start = friendOf.Position();
    Game().Seconds(2);
    EXPECT_LT(Vector3::Distance(friendOf.Position(), start), 0.1F);
    Game().Drag("ZoomArea", {0, 260});
    Game().Aim("Lookout1/Head");
    Game().PressKey(Key::Space);
    ASSERT_TRUE(Game().RunUntil(
        [&] { return Vector3::Distance(friendOf.Position(), Object("Lookout1").Position()) < 1.6F; }, 12));
    Game().Seconds(2);
    EXPECT_TRUE(friendOf.GetSceneObject().ActiveInHierarchy());
    EXPECT_LT(Vector3::Distance(friendOf.Position(), Object("Lookout1").Position()), 1.6F);
    Photograph("Friend", "lookouts_friend.png");
}

// A first-timer's mission: both lookouts share the scope at its middle zoom, and the second, who sees the first fall,
// looks for the shooter for ten seconds before he runs.
TEST_F(MissionScenery, TheLookoutsShareTheScopeAtItsMiddleZoomAndTheSecondRunsTenSecondsAfterTheFirstFalls) {
    Start("Lookouts");
    Game().Drag("ZoomArea", {0, 130});
    Game().Seconds(0.5);
    ASSERT_LT(FindObjectOfType<shooting::SightControl>()->ZoomFactor(), 4);
    // Aimed between them, both heads are inside the scope's circle, which the screen's height holds.
    SceneObject& between = SceneObject::Create("Between");
    between.GetTransform().SetPosition((Object("Lookout1/Head").Position() + Object("Lookout2/Head").Position()) / 2);
    Game().Aim("Between");
    const Ref<Camera> eye = Camera::Main();
    for (const char* head : {"Lookout1/Head", "Lookout2/Head"}) {
        const Vector3 point = eye->WorldToViewportPoint(Object(head).Position());
        EXPECT_LT(std::hypot((point.x - 0.5F) * Screen::Aspect(), point.y - 0.5F), 0.45F) << head;
    }

    const Ref<world::Person> first = Game().Find("Lookout1")->GetComponent<world::Person>();
    ShootAt(Game(), "Lookout1/Head");
    ASSERT_TRUE(Game().RunUntil([&] { return !first->IsAlive(); }, 5));
    const Transform& second = Object("Lookout2");
    const Vector3 stand = second.Position();
    float waited = 0;
    while (Vector3::Distance(second.Position(), stand) < 1 && waited < 20) {
        Game().Seconds(0.25F);
        waited += 0.25F;
    }
    EXPECT_GE(waited, 9.5F) << "he ran too soon for a first-timer";
    EXPECT_LT(waited, 20) << "he never ran";
}

TEST_F(MissionScenery, TheFerrymansWatcherGoesToWhereAShotLandsAndTheChauffeurRunsForTheShootersBuilding) {
    Start("TheFerryman");
    const Transform& watcher = Object("Watcher");
    const Transform& chauffeur = Object("Chauffeur");
    const Vector3 chauffeurStart = chauffeur.Position();
    Game().Drag("ZoomArea", {0, 260});
    // On the pavement by the shops, where nobody stands.
    Game().Aim("NorthWest");
    const Vector3 miss = Object("NorthWest").Position();
    const float before = Vector3::Distance(watcher.Position(), miss);
    Game().PressKey(Key::Space);
    Game().Seconds(8);
    EXPECT_LT(Vector3::Distance(watcher.Position(), miss), before - 15);
    Photograph("Watcher", "ferryman_watcher.png");
    // Gone indoors at the foot of the building.
    ASSERT_TRUE(Game().RunUntil([&] { return !chauffeur.GetSceneObject().ActiveInHierarchy(); }, 15));
    EXPECT_LT(chauffeur.Position().z, chauffeurStart.z - 8);
}

TEST_F(MissionScenery, TheParksWalkersStrollItsWalksAndTheSearcherKeepsToHisLawnUntilAShotSendsHimRunning) {
    Start("LongShot");
    std::vector<const Transform*> walkers = {&Object("Walker1"), &Object("Walker2"), &Object("Walker3")};
    const Transform& searcher = Object("Searcher/Man");
    const Vector3 lawn = Object("Searcher").Position();
    std::vector<Vector3> starts;
    for (const Transform* walker : walkers) starts.push_back(walker->Position());
    float widest = 0;
    for (int step = 0; step < 40; ++step) {
        Game().Seconds(0.5F);
        widest = std::max(widest, Vector3::Distance(searcher.Position(), lawn));
    }
    for (std::size_t index = 0; index < walkers.size(); ++index) {
        EXPECT_GT(Vector3::Distance(walkers[index]->Position(), starts[index]), 3) << index;
        // Always on the park's block.
        EXPECT_LT(std::abs(walkers[index]->Position().x + 56), 22) << index;
        EXPECT_LT(std::abs(walkers[index]->Position().z), 22) << index;
    }
    EXPECT_LT(widest, 7.5F);
    Photograph("Walker2", "park_walker.png");
    // The distance lesson holds the trigger for a while after the first zoom.
    Game().Drag("ZoomArea", {0, 260});
    Game().Seconds(8);
    Game().Aim("NorthWest");
    Game().PressKey(Key::Space);
    ASSERT_TRUE(Game().RunUntil([&] { return Vector3::Distance(searcher.Position(), lawn) > 12; }, 10));
}

TEST_F(MissionScenery, TheParksKeeperKicksTheBallBackAndAGoalFlashesTheBanner) {
    Start("LongShot");
    Transform& ball = Object("Ball");
    // Rolled at the keeper, it comes back.
    const Ref<Rigidbody> body = ball.GetComponent<Rigidbody>();
    const Vector3 keeper = Object("Keeper").Position();
    body->SetPosition(keeper + Vector3{0, 0.3F, -3});
    body->SetVelocity({0, 0, 8});
    ASSERT_TRUE(Game().RunUntil([&] { return body->Velocity().z < -1; }, 3));

    // Over the line.
    const Ref<level::GoalUIFeedback> banner = FindObjectOfType<level::GoalUIFeedback>(true);
    ASSERT_FALSE(banner->GetSceneObject().ActiveSelf());
    body->SetPosition(Object("Goal/Line").Position() + Vector3{1, 0, 0});
    body->SetVelocity({});
    Game().Frames(3);
    EXPECT_TRUE(banner->GetSceneObject().ActiveSelf());
}

TEST_F(MissionScenery, SeaBreezesCraneSwingsItsContainerOverTheWaterAndDropsIt) {
    Start("SeaBreeze");
    const Transform& container = Object("Crane/Container");
    const Transform& hook = Object("Crane/Hook");
    const Transform& tip = Object("Crane/Slewing/HookAnchor");
    const Transform& cable = Object("Crane/Hook/Cable");
    const float hookHeight = hook.Position().y;
    Game().Seconds(5);
    // The hook keeps under the tip (a frame behind its slewing) at its own height, upright, and carries the container;
    // the cable reaches the tip.
    EXPECT_NEAR(hook.Position().x, tip.Position().x, 0.1F);
    EXPECT_NEAR(hook.Position().z, tip.Position().z, 0.1F);
    EXPECT_NEAR(hook.Position().y, hookHeight, 0.01F);
    EXPECT_NEAR(hook.Up().y, 1, 1e-4F);
    EXPECT_EQ(container.Parent(), &hook);
    EXPECT_NEAR(cable.LocalScale().z, 20 * Vector3::Distance(cable.Position(), tip.Position()), 0.01F);
    // Its motor hums higher while the hook travels, and settles back once the jib stands.
    const AudioSource& motor = *hook.GetSceneObject().GetComponent<AudioSource>();
    EXPECT_TRUE(motor.IsPlaying());
    EXPECT_GT(motor.Pitch(), 0.85F);
    Game().Seconds(6);
    // Dropped over the water, west of the quay's edge.
    ASSERT_TRUE(Game().RunUntil([&] { return container.Position().y < 2; }, 5));
    EXPECT_LT(container.Position().x, -34);
    EXPECT_GT(container.Position().z, 34);
    Game().Seconds(5);
    EXPECT_NEAR(motor.Pitch(), 0.7F, 0.02F);
    Photograph("Crane/Slewing/Cab", "sea_breeze_crane.png");
}

TEST_F(MissionScenery, TheCouriersTrafficGoesRoundThePlazaAndStartsAgainAtAnEntryAfterLeavingIt) {
    Start("TheCourier");
    const std::vector<Ref<world::NPCarPathAgent>> cars = FindObjectsOfType<world::NPCarPathAgent>(true);
    ASSERT_GE(cars.size(), 4U);
    ASSERT_LE(cars.size(), 6U);
    // The lanes round the plaza, and on from its corners to the edges of the map.
    const auto onTheStreets = [](Vector3 at) {
        return (std::abs(std::abs(at.z) - 25.5F) < 3 && std::abs(at.x) < 112) ||
               (std::abs(at.x - 25.5F) < 3 && std::abs(at.z) < 112) ||
               (std::abs(at.x + 25.5F) < 3 && std::abs(at.z) < 28);
    };
    std::vector<Vector3> last;
    for (const Ref<world::NPCarPathAgent>& car : cars) last.push_back(car->GetTransform().Position());
    std::vector<float> driven(cars.size());
    int restarts = 0;
    for (int step = 0; step < 120; ++step) {
        Game().Seconds(0.25F);
        for (std::size_t index = 0; index < cars.size(); ++index) {
            if (!cars[index]->GetSceneObject().ActiveInHierarchy()) continue;
            const Vector3 at = cars[index]->GetTransform().Position();
            EXPECT_TRUE(onTheStreets(at)) << index << " at " << at.x << ", " << at.z;
            const float moved = Vector3::Distance(at, last[index]);
            // Nine metres a second at most: more is a new start at an entry.
            if (moved > 4)
                ++restarts;
            else
                driven[index] += moved;
            last[index] = at;
        }
    }
    for (std::size_t index = 0; index < cars.size(); ++index) EXPECT_GT(driven[index], 60) << index;
    EXPECT_GE(restarts, 2);
    // The whole plaza, unzoomed, with the network's northern corners in view.
    if (const char* folder = std::getenv("KARVEX_SHOTS")) {
        Game().Aim("CornerNorthEast");
        Game().Screenshot(std::filesystem::path(folder) / "city_traffic.png");
    }
}

/// Whether the plaza's straight traffic drives in a mission that shares the plaza's life.
class PlazaTraffic : public MissionScenery, public testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(PlazaTraffic, StaysOutOfTheMissionsWhoseCarsGoRoundThePlaza) {
    Start(GetParam().first);
    const Ref<Transform> traffic = Object("Life").Find("Traffic");
    ASSERT_TRUE(traffic);
    EXPECT_EQ(traffic->GetSceneObject().ActiveSelf(), GetParam().second);
    // Only the cars round the plaza drive where the straight ones stay away, and only the straight ones elsewhere.
    const std::vector<Ref<world::NPCar>> street = FindObjectsOfType<world::NPCar>(false);
    const std::vector<Ref<world::NPCarPathAgent>> round = FindObjectsOfType<world::NPCarPathAgent>(false);
    EXPECT_EQ(street.empty(), !GetParam().second);
    EXPECT_EQ(round.empty(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Missions, PlazaTraffic,
                         testing::Values(std::pair{"TheCourier", false}, std::pair{"Harbourmaster", false},
                                         std::pair{"CleanSweep", true}),
                         [](const auto& info) { return std::string(info.param.first); });

TEST_F(MissionScenery, SeaBreezesShuntingEngineBringsItsWagonsAlongTheQuayAndSlowsForTheLastStretch) {
    Start("SeaBreeze");
    const Transform& engine = Object("Railway/Engine");
    const Transform& wagon = Object("Railway/Wagon2");
    const auto along = [](const Transform& car) { return car.Position().x; };
    const float start = along(engine);
    Game().Seconds(3);
    const float fast = (along(engine) - start) / 3;
    EXPECT_NEAR(fast, 6, 1.5F);
    // The cars stay in line on the track, their length along it.
    for (const Transform* car : {&engine, &wagon}) {
        EXPECT_NEAR(car->Position().z, 26, 0.2F);
        EXPECT_GT(car->Right().x, 0.99F);
    }
    EXPECT_NEAR(along(engine) - along(wagon), 17.5F, 2);
    ASSERT_TRUE(Game().RunUntil([&] { return along(engine) > -60; }, 20));
    const float before = along(engine);
    Game().Seconds(1);
    EXPECT_NEAR(along(engine) - before, fast / 2, 1) << "half speed past the slow waypoint";
    Game().Seconds(8);
    Photograph("Railway/Wagon1", "quay_train.png");
    // It stands at the end of the track, short of the buffer stop.
    EXPECT_NEAR(along(engine), -48, 1);
    const float parked = along(engine);
    Game().Seconds(2);
    EXPECT_NEAR(along(engine), parked, 0.05F);
    EXPECT_LT(along(engine) + 3.5F, -41.3F);
    // Its driver has climbed down beside the cab, on the town's side.
    const auto driver = [&] {
        for (const Ref<world::Person>& person : FindObjectsOfType<world::Person>()) {
            const Vector3 at = person->GetTransform().Position();
            if (std::abs(at.x - (parked - 2.2F)) < 0.5F && std::abs(at.z - 24.1F) < 0.5F) return true;
        }
        return false;
    };
    EXPECT_TRUE(driver());
}

TEST_F(MissionScenery, TheQuayTrainKnocksDownWhoeverStandsOnItsTrack) {
    Start("SeaBreeze");
    Ref<world::Person> passer;
    for (const Ref<world::Person>& person : FindObjectsOfType<world::Person>()) {
        if (!person->GetComponent<world::PersonTarget>()) passer = person;
    }
    ASSERT_TRUE(passer);
    SceneObject& walker = passer->GetSceneObject();
    for (const Ref<world::Movement>& movement : walker.GetComponents<world::Movement>()) movement->Disable();
    walker.GetTransform().SetPosition({-100, 0, 26});
    const Ref<Animator> animator = walker.GetComponentInChildren<Animator>();
    ASSERT_TRUE(animator);
    EXPECT_FALSE(animator->CurrentState().IsName("KillBody"));
    ASSERT_TRUE(Game().RunUntil([&] { return animator->CurrentState().IsName("KillBody"); }, 15));
    EXPECT_NEAR(Object("Railway/Engine").Position().x + 3.5F, -100, 1) << "as the engine reaches him";
    EXPECT_TRUE(passer->IsAlive());
    // The train goes on: nothing is to happen on a collision.
    EXPECT_TRUE(Game().RunUntil([&] { return Object("Railway/Engine").Position().x > -80; }, 10));
}

TEST_F(MissionScenery, TheGunClubsStartLightsCountEachClayInAndItsStationsThrowInTurn) {
    Start("GunClub");
    const SceneObject& lights = Object("StartLights").GetSceneObject();
    const auto lit = [&](const char* light, const char* look) {
        return Object("StartLights").Find(light)->Find(look)->GetSceneObject().ActiveSelf();
    };
    Transform& skeet = Object("Skeet");
    const auto station = [&](int number) -> SceneObject& {
        return skeet.Find("Station" + std::to_string(number))->GetSceneObject();
    };
    const Transform& clay1 = *skeet.Find("Station1/Clay");
    const Vector3 onTrap = clay1.Position();
    // A second into the countdown the first light is red, and the rifle does not fire.
    EXPECT_TRUE(lights.ActiveInHierarchy());
    EXPECT_TRUE(lit("First", "Red"));
    EXPECT_TRUE(lit("Second", "Off"));
    Game().Drag("ZoomArea", {0, 260});
    const int shells = FindObjectOfType<shooting::CharacterShooter>()->CurrentAmmo();
    Game().PressKey(Key::Space);
    Game().Frames(5);
    EXPECT_EQ(FindObjectOfType<shooting::CharacterShooter>()->CurrentAmmo(), shells);
    EXPECT_FALSE(station(1).ActiveSelf());

    // On green the first station opens and throws; the lights go away.
    ASSERT_TRUE(Game().RunUntil([&] { return Vector3::Distance(clay1.Position(), onTrap) > 2; }, 5));
    EXPECT_FALSE(lights.ActiveInHierarchy());
    EXPECT_FALSE(station(2).ActiveSelf());
    Game().Seconds(0.5F);
    if (const char* folder = std::getenv("KARVEX_SHOTS")) {
        Game().Aim("Station1/Clay");
        Game().Screenshot(std::filesystem::path(folder) / "skeet_clay.png");
    }
    Shoot("Station1/Clay");
    EXPECT_TRUE(Game().RunUntil([&] { return !clay1.GetSceneObject().ActiveSelf(); }, 1));

    // The round's end reloads and counts the next clay in; only then does the second station open.
    ASSERT_TRUE(Game().RunUntil([&] { return lights.ActiveInHierarchy(); }, 4));
    if (const char* folder = std::getenv("KARVEX_SHOTS")) {
        Game().Frames(70);
        Game().Screenshot(std::filesystem::path(folder) / "skeet_lights.png");
    }
    EXPECT_FALSE(station(2).ActiveSelf());
    ASSERT_TRUE(Game().RunUntil([&] { return station(2).ActiveSelf(); }, 6));
    EXPECT_FALSE(station(1).ActiveSelf());
    Game().Seconds(1);
    Shoot("Station2/Clay");
    ASSERT_TRUE(Game().RunUntil([&] { return station(3).ActiveSelf(); }, 10));
    Game().Seconds(1);
    Shoot("Station3/Clay");
    EXPECT_TRUE(Game().RunUntil(
        [] {
            return level::LevelController::Instance()->MissionResult() ==
                   level::LevelController::MissionResultState::Win;
        },
        5));
}

TEST_F(MissionScenery, AGunClubClayThatFallsUnbrokenLosesTheRound) {
    Start("GunClub");
    EXPECT_TRUE(Game().RunUntil(
        [] {
            return level::LevelController::Instance()->MissionResult() ==
                   level::LevelController::MissionResultState::Fail;
        },
        15));
    EXPECT_TRUE(Game().RunUntil([&] { return Game().ShowsText("A clay fell unbroken"); }, 10));
}

}  // namespace
}  // namespace karvex::campaign
