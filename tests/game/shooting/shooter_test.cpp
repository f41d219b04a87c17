#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "game/level/controller/event_manager.h"
#include "game/shooting/impacts/hitable.h"
#include "game/shooting/killcam/kill_cam.h"
#include "game/shooting/weapon/weapon_bob.h"
#include "game/shooting/weapon/weapon_variants.h"
#include "game/world/actions/play_sfx.h"
#include "shooting_fixture.h"

namespace karvex::shooting {
namespace {

using Shots = ShootingTest;
using Replay = ShootingTest;

TEST_F(Shots, KeepTheFireRateAndTheReloadTime) {
    Begin("TheCourier");
    PointAt(Ahead(10));
    Game().PressKey(Key::Space);
    EXPECT_EQ(Shooter().CurrentAmmo(), 4) << "a rifle does not fire from the hip";

    ZoomIn();
    std::vector<float> shots;
    Shooter().ShotMiss.Subscribe(&Level(), [&] { shots.push_back(Time::Now()); });
    for (int press = 0; press < 200 && shots.size() < 5; ++press) Game().PressKey(Key::Space);

    ASSERT_EQ(shots.size(), 5U);
    EXPECT_NEAR(shots[1] - shots[0], 1.25, 0.08);
    EXPECT_NEAR(shots[3] - shots[2], 1.25, 0.08);
    EXPECT_NEAR(shots[4] - shots[3], 0.7 + 2.8 + 0.06, 0.08);
    EXPECT_EQ(Shooter().CurrentAmmo(), 3);
}

TEST_F(Shots, ReloadOnRequestLeavesTheScopeAndComesBack) {
    Begin("TheCourier");
    PointAt(Ahead(10));
    ZoomIn();
    Game().PressKey(Key::R);
    EXPECT_FALSE(Shooter().IsReloading());

    Game().PressKey(Key::Space);
    Game().PressKey(Key::R);
    EXPECT_TRUE(Shooter().IsReloading());
    EXPECT_FALSE(Game().Find("Frame/Scope"));
    Game().Seconds(3.2);
    EXPECT_EQ(Shooter().CurrentAmmo(), 4);
    EXPECT_TRUE(Game().Find("Frame/Scope"));
}

TEST_F(Shots, AReloadAskedDuringOneOnlyEmptiesTheClipThatTheRunningOneRefills) {
    Begin("TheCourier");
    PointAt(Ahead(10));
    ZoomIn();
    Game().PressKey(Key::Space);
    Game().Seconds(0.2);
    std::vector<int> ammo;
    int starts = 0;
    int ends = 0;
    Shooter().CurrentAmmoChanged.Subscribe(&Level(), [&](int left) { ammo.push_back(left); });
    Shooter().StartReloading.Subscribe(&Level(), [&] { ++starts; });
    Shooter().EndReloading.Subscribe(&Level(), [&] { ++ends; });

    Game().PressKey(Key::R);
    Game().Seconds(1);
    Shooter().Reload();
    EXPECT_EQ(ammo, (std::vector{0, 0})) << "the second request empties the clip again and reports it";
    EXPECT_TRUE(Shooter().IsReloading());

    Game().Seconds(2.5);
    EXPECT_EQ(starts, 1) << "no second reload runs beside the first";
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(ammo.back(), 4) << "the first reload refills the clip";
    EXPECT_FALSE(Shooter().IsReloading());
}

TEST_F(Shots, ProceduralReloadLowersTheHandsAndRaisesThemByItsEnd) {
    Begin("TheCourier");
    Weapon& weapon = *Shooter().Weapon();
    weapon.SetField("_useProceduralReload", JsonValue(true));
    PointAt(Ahead(10));
    ZoomIn();
    Game().PressKey(Key::Space);
    Game().Seconds(1.3);
    const Transform& pivot = *View().WeaponBob()->GetTransform().Find("ReloadPivot");
    const Vector3 rest = pivot.LocalPosition();
    Game().PressKey(Key::R);
    ASSERT_TRUE(Shooter().IsReloading());

    Game().Seconds(1);  // lowered within 0.45 s, and held there
    EXPECT_LT(Vector3::Distance(pivot.LocalPosition(), weapon.ReloadingPos()), 0.001F);
    Game().Seconds(2.2);  // raised again in the last 0.45 s of 2.8
    EXPECT_FALSE(Shooter().IsReloading());
    EXPECT_LT(Vector3::Distance(pivot.LocalPosition(), rest), 0.001F);
}

// Each reload takes the pivot's pose as it finds it, and brings the rifle back there.
TEST_F(Shots, AReloadReturnsThePivotToWhereItBegan) {
    Begin("TheCourier");
    Weapon& weapon = *Shooter().Weapon();
    weapon.SetField("_useProceduralReload", JsonValue(true));
    PointAt(Ahead(10));
    ZoomIn();
    Game().PressKey(Key::Space);
    Game().Seconds(1.3);
    Transform& pivot = *View().WeaponBob()->GetTransform().Find("ReloadPivot");
    const Vector3 moved = pivot.LocalPosition() + Vector3{0.01F, 0.02F, 0};
    const Quaternion turned = pivot.LocalRotation() * Quaternion::Euler(0, 5, 0);
    pivot.SetLocalPosition(moved);
    pivot.SetLocalRotation(turned);

    Game().PressKey(Key::R);
    Game().Seconds(1);
    EXPECT_LT(Vector3::Distance(pivot.LocalPosition(), weapon.ReloadingPos()), 0.001F);
    Game().Seconds(2.2);
    ASSERT_FALSE(Shooter().IsReloading());
    EXPECT_LT(Vector3::Distance(pivot.LocalPosition(), moved), 0.001F);
    EXPECT_LT(Quaternion::Angle(pivot.LocalRotation(), turned), 0.1F);
}

// The whole reload is one sound, on the player's source as the reload begins; the rifle's own source stays quiet, as no
// reload animation of ours calls it.
TEST_F(Shots, AReloadPlaysItsSoundOnThePlayersSourceAsItBegins) {
    Begin("TheCourier");
    PointAt(Ahead(10));
    ZoomIn();
    Game().PressKey(Key::Space);
    Game().Seconds(1.3);
    const AudioSource& player = *Shooter().GetComponent<AudioSource>();
    const AudioSource& rifle = *Shooter().Weapon()->GetComponent<AudioSource>();
    const AudioClip& reload = *Resources::Load<AudioClip>("Sounds/reload");

    Game().PressKey(Key::R);
    const float start = Time::Now();
    std::optional<float> heard;
    bool isRifleHeard = false;
    while (Shooter().IsReloading()) {
        if (!heard && player.IsPlaying(reload)) heard = Time::Now() - start;
        isRifleHeard = isRifleHeard || rifle.IsPlaying();
        Game().Frames(1);
    }
    ASSERT_TRUE(heard);
    EXPECT_NEAR(*heard, 0, 0.1);
    EXPECT_FALSE(isRifleHeard);
}

TEST_F(Shots, TheRifleModelPlaysOnlyTheReloadSoundsItsListHas) {
    Begin("TheCourier");
    Weapon& weapon = *Shooter().Weapon();
    world::PlaySFX& sounds = *weapon.GetComponent<world::PlaySFX>();
    const AudioSource& rifle = *weapon.GetComponent<AudioSource>();
    ASSERT_EQ(weapon.AnimatedReloadingSounds().size(), 2U);
    for (const int outside : {-1, 2, 40}) {
        sounds.Play(outside);
        EXPECT_FALSE(rifle.IsPlaying()) << outside;
    }
    sounds.Play(1);
    EXPECT_TRUE(rifle.IsPlaying(*Resources::Load<AudioClip>("Sounds/bolt")));
    EXPECT_FALSE(rifle.IsPlaying(*Resources::Load<AudioClip>("Sounds/reload_in")));
    // By name, as a reload animation's event calls it.
    weapon.SendMessage("Play", 0);
    EXPECT_TRUE(rifle.IsPlaying(*Resources::Load<AudioClip>("Sounds/reload_in")));
}

TEST_F(Shots, AutomaticFireLastsFromPressToRelease) {
    Begin("PowderKeg", "Hornet");
    PointAt(Ahead(10));
    Game().Hold("Fire");
    Game().Seconds(1);
    Game().Release();
    const int left = Shooter().CurrentAmmo();
    EXPECT_NEAR(20 - left, 7, 1);
    EXPECT_GT(Shooter().Weapon()->SpreadAmount(), 0.9F);
    Game().Seconds(1);
    EXPECT_EQ(Shooter().CurrentAmmo(), left);
    EXPECT_EQ(Shooter().Weapon()->SpreadAmount(), 0);
}

// The spread grows by the rifle's sensitivity with each shot, up to the last key of its curve (0.2 a shot up to 1 for
// this one), and falls back at its recovery speed (1.5 a second) to nothing, never below.
TEST_F(Shots, SpreadGrowsWithEachShotUpToItsCurvesEndAndFallsBackToNothing) {
    Begin("PowderKeg", "Hornet");
    Weapon& weapon = *Shooter().Weapon();
    for (const float expected : {0.2F, 0.4F, 0.6F, 0.8F, 1.0F, 1.0F, 1.0F}) {
        weapon.IncreaseSpread();
        EXPECT_NEAR(weapon.SpreadAmount(), expected, 1e-5);
    }
    Game().Seconds(0.4);
    EXPECT_NEAR(weapon.SpreadAmount(), 0.4, 0.03);
    Game().Seconds(0.6);
    EXPECT_EQ(weapon.SpreadAmount(), 0);
}

TEST_F(Shots, PassThroughPeopleIntoAnExplosiveWhoseBlastKeepsToItsRadius) {
    Begin("TheCourier");
    PointAt(Ahead(10));
    ZoomIn();
    const world::Person& first = PlacePerson(8);
    const world::Person& second = PlacePerson(11);
    const Ref<Hitable> barrel = Place("ExplosiveBarrel", Ahead(20) + Vector3::Down * 0.4F).GetComponent<Hitable>();
    const world::Person& near = PlacePerson(20, 3);
    const world::Person& far = PlacePerson(20, 6);
    const world::Person& behind = PlacePerson(28);
    Game().PressKey(Key::Space);

    const std::vector<HitInfo> hits = Shooter().LastHits();
    ASSERT_EQ(hits.size(), 3U);
    EXPECT_EQ(hits[0].person.Get(), &first);
    EXPECT_EQ(hits[1].person.Get(), &second);
    EXPECT_EQ(hits[2].hitable, barrel);
    EXPECT_TRUE(hits[0].killed && hits[1].killed);
    Game().Seconds(0.2);
    EXPECT_FALSE(near.IsAlive());
    EXPECT_TRUE(far.IsAlive());
    EXPECT_TRUE(behind.IsAlive());
}

TEST_F(Shots, TracerFliesAtItsSpeedAndLeavesAHoleInWhatItHits) {
    Begin("TheCourier");
    ZoomIn();
    SceneObject& board = SceneObject::Create("Board");
    board.GetTransform().SetPosition(Ahead(60));
    board.AddComponent<BoxCollider>().SetSize({4, 4, 0.2F});
    PointAt(Ahead(60));
    Game().PressKey(Key::Space);
    ASSERT_EQ(Shooter().LastHits().at(0).hitType, FakeBullet::HitType::Concrete);

    // Two frames before the tracer leaves, two more at the muzzle, then 59 m at 500 m/s.
    int frames = 0;
    for (; !Game().Find("BulletHole") && frames < 60; ++frames) Game().Frames(1);
    EXPECT_NEAR(frames, 4 + 7, 2);
    EXPECT_EQ(Game().Find("BulletHole")->GetTransform().Parent(), &board.GetTransform()) << "it moves with the board";
    EXPECT_TRUE(Game().Find("Impact"));
    Game().Seconds(3.1);
    EXPECT_FALSE(Game().Find("Impact"));
    EXPECT_TRUE(Game().Find("BulletHole"));
}

TEST_F(Shots, SkipTheDeadAndEndFarAwayWhenNothingIsHit) {
    Begin("TheCourier");
    world::Person& person = PlacePerson(8);
    Game().Frames(1);
    Weapon& weapon = *Shooter().Weapon();
    const Ray ray(Ahead(1), Vector3::Forward);
    const LayerMask people = LayerMask::GetMask({"PersonHit"});
    ASSERT_EQ(weapon.ShootTest(ray, people).size(), 1U);
    EXPECT_EQ(weapon.ShootTest(ray, people)[0].hitType, FakeBullet::HitType::Flesh);

    person.TakeDamage(1e6);
    const HitInfo miss = weapon.ShootTest(ray, people).at(0);
    EXPECT_EQ(miss.hitType, FakeBullet::HitType::None);
    EXPECT_NEAR(miss.point.z, Ahead(1).z + 6000, 0.01);

    weapon.SetHeadshotWeaponDamageOverride(7);
    EXPECT_GT(weapon.WeaponDamage(true), 7);
    weapon.SetWeaponDamageOverride(5);
    EXPECT_EQ(weapon.WeaponDamage(true), 7);
    EXPECT_EQ(weapon.WeaponDamage(false), 5);
}

// With one-hit kills on, a hit deals the health that is left and one more, so that even the toughest falls to it.
TEST_F(Shots, OneHitKillsDealTheHealthLeftAndOneMore) {
    Begin("TheCourier");
    PointAt(Ahead(10));
    ZoomIn();
    world::Person& tough = PlacePerson(8);
    tough.SetCurrentHealth(1e6);
    Game().PressKey(Key::Space);
    ASSERT_EQ(Shooter().LastHits().at(0).person.Get(), &tough);
    EXPECT_FALSE(Shooter().LastHits()[0].killed);
    EXPECT_TRUE(tough.IsAlive());

    // The wounded one runs; another as tough stands further aside.
    Level().SetHitKillEnabled(true);
    Game().Seconds(1.5);
    world::Person& tougher = PlacePerson(8, 3);
    tougher.SetCurrentHealth(1e6);
    PointAt(Ahead(10) + Vector3{3.75F, 0, 0});
    Game().PressKey(Key::Space);
    ASSERT_EQ(Shooter().LastHits().at(0).person.Get(), &tougher);
    EXPECT_TRUE(Shooter().LastHits()[0].killed);
    EXPECT_FALSE(tougher.IsAlive());
}

// When targets come first, a shot through a bystander into a target hurts the target only; with no target on its way
// the shot is left as it was.
TEST_F(Shots, WhenTargetsComeFirstABystanderInFrontIsSpared) {
    Begin("TheCourier");
    SceneObject& board = SceneObject::Create("Board");
    board.GetTransform().SetPosition(Ahead(30));
    board.AddComponent<BoxCollider>().SetSize({4, 4, 0.2F});
    PointAt(Ahead(30));
    ZoomIn();
    Shooter().SetPrioritizeTargets(true);
    const world::Person& first = PlacePerson(8);
    const world::Person& second = PlacePerson(11);
    Game().PressKey(Key::Space);
    ASSERT_EQ(Shooter().LastHits().size(), 3U);
    EXPECT_EQ(Shooter().LastHits()[0].person.Get(), &first);
    EXPECT_EQ(Shooter().LastHits()[1].person.Get(), &second);
    EXPECT_EQ(Shooter().LastHits()[2].collider->GetSceneObject().Name(), "Board");

    Game().Seconds(1.5);
    const world::Person& bystander = PlacePerson(9);
    const world::Person& target =
        *Place("people/Target", Ahead(12) + Vector3{0, -1.25F, 0}).GetComponent<world::Person>();
    Game().PressKey(Key::Space);
    ASSERT_EQ(Shooter().LastHits().size(), 1U);
    EXPECT_EQ(Shooter().LastHits()[0].person.Get(), &target);
    EXPECT_FALSE(target.IsAlive());
    EXPECT_TRUE(bystander.IsAlive());
}

// The mission hears a shot when its bullet would get there: the delay a metre times the way to where the shot ended.
TEST_F(Shots, TheMissionHearsAShotWhenItsBulletWouldArrive) {
    Begin("TheCourier");
    PointAt(Ahead(50) + Vector3{0, 40, 0});
    ZoomIn();
    Shooter().SetField("_killDelay", JsonValue(0.0001));
    std::vector<std::pair<level::EventType, float>> heard;
    level::EventManager::Instance()->NotifEvent.Subscribe(&Level(), [&](const level::Event& event) {
        if (event.eventType == level::EventType::Fired || event.eventType == level::EventType::ShotNoise) {
            heard.emplace_back(event.eventType, Time::Now());
        }
    });
    float shotAt = -1;
    Shooter().ShotMiss.Subscribe(&Level(), [&] { shotAt = Time::Now(); });
    Game().PressKey(Key::Space);
    ASSERT_GE(shotAt, 0);
    ASSERT_EQ(Shooter().LastHits().at(0).hitType, FakeBullet::HitType::None);
    // 6000 m into the sky at 0.1 ms a metre.
    EXPECT_NEAR(Shooter().KillDelay(), 0.6, 0.001);
    EXPECT_TRUE(heard.empty());

    Game().Seconds(1);
    ASSERT_EQ(heard.size(), 2U);
    EXPECT_EQ(heard[0].first, level::EventType::ShotNoise);
    EXPECT_EQ(heard[1].first, level::EventType::Fired);
    // Two frames after the shot the tracer leaves, and the delay starts.
    EXPECT_NEAR(heard[1].second - shotAt, 0.6 + 2.0 / 60, 0.02);
}

TEST_F(Shots, OfAShotgunPickThePeopleInTheCone) {
    Begin("PowderKeg", "Badger");
    PointAt(Ahead(10));
    // At 8 m the cone of 1.5 degrees is 4.5 times as wide: 0.95 m to either side.
    const world::Person& inside = PlacePerson(8, 0.7F);
    const world::Person& outside = PlacePerson(8, -1.4F);
    // A special bullet lends the pellets its speed, not its tracer.
    Shooter().CustomBulletVFX().tracingParticle = Resources::Load<SceneObject>("shooting/KillCamPellets");
    Game().PressKey(Key::Space);

    ASSERT_EQ(Shooter().LastHits().size(), 8U);
    EXPECT_EQ(Shooter().LastHits()[0].person.Get(), &inside);
    EXPECT_TRUE(Shooter().LastHits()[1].IsMiss());
    EXPECT_TRUE(outside.IsAlive());
    // A stray pellet's direction is the shot's plus its offset across it, not scaled back to unit length; one that
    // meets nothing keeps the shot's own direction, and ends 6000 of its pellet's direction away.
    const Vector3 shot = Shooter().OffsetRay().direction;
    for (std::size_t pellet = 1; pellet < Shooter().LastHits().size(); ++pellet) {
        const HitInfo& hit = Shooter().LastHits()[pellet];
        EXPECT_NEAR(Vector3::Dot(hit.direction, shot), 1, 1e-5F) << pellet;
        if (!hit.collider) EXPECT_NEAR(Vector3::Dot(hit.point - hit.origin, shot), Weapon::TestDistance, 0.01F);
    }
    Game().Frames(2);
    EXPECT_TRUE(Game().Find("Tracer"));
    EXPECT_FALSE(Game().Find("KillCamPellets"));
    EXPECT_FLOAT_EQ(WeaponSpread::MultiplySpreadByTargetDistanceFromPlayer(2, 4), 12.5F);
    EXPECT_FLOAT_EQ(WeaponSpread::MultiplySpreadByTargetDistanceFromPlayer(2, 40), 2);
}

// A pellet deals the weapon's damage times its falloff curve read at 1 - angle / spread: all of the curve's end on the
// shot ray, its start at the cone's edge and beyond, and at a third of the way out the curve at two thirds (as near as
// a float comes to it, the way the shared linear transfer gives it).
TEST_F(Shots, OfAShotgunEachHitFallsOffFromTheConesCentreToItsEdge) {
    Begin("PowderKeg", "Badger");
    Weapon& weapon = *Shooter().Weapon();
    const weapons::WeaponData& data = *weapon.Data();
    ASSERT_EQ(data.UpgradedParams().Spread(), 1.5F);
    for (const auto& [angle, closeness] : {std::pair{0.0F, 1.0F}, {1.5F, 0.0F}, {3.0F, -1.0F}, {0.5F, 2.0F / 3}}) {
        Hitable& crate = *Place("props/Crate", Ahead(8)).GetComponent<Hitable>();
        crate.SetField("_hitPointMultiplier", JsonValue(1000));
        Game().Frames(1);
        const double before = crate.HitPoints();
        HitInfo hit;
        hit.hitable = &crate;
        hit.point = crate.GetTransform().Position();
        hit.angle = angle;
        std::vector<HitInfo> hits{hit};
        weapon.PerformDamages(hits);
        const float distance = Vector3::Distance(hit.point, Shooter().GetTransform().Position());
        const double expected = weapon.WeaponDamage(false) * data.DamageFalloffCurve().Evaluate(closeness) *
                                data.DamageOverDistanceCurve().Evaluate(distance);
        EXPECT_NEAR(before - crate.HitPoints(), expected, 1e-7) << angle;
        Destroy(crate.GetSceneObject());
    }
}

TEST_F(Shots, OfALauncherHitEverybodyAroundTheImpact) {
    Begin("TheCourier");
    SceneObject& model = SceneObject::Create("Launcher");
    model.SetActive(false);
    auto& launcher = model.AddComponent<WeaponAreaDamage>();
    const LayerMask ground = LayerMask::GetMask({"Ground"});
    const world::Person& courier = PersonNamed("Courier");
    const Ray beside(courier.GetTransform().Position() + Vector3{1, 5, 0}, Vector3::Down);

    launcher.SetField("_radius", JsonValue(1.2));
    EXPECT_EQ(launcher.ShootTest(beside, ground).at(0).person.Get(), &courier);
    const Vector3 impact = launcher.LastHitPos();
    EXPECT_NEAR(Vector3::Distance(impact, beside.origin + Vector3::Down * 5), 0, 0.3F);
    launcher.SetField("_radius", JsonValue(0.8));
    EXPECT_EQ(launcher.ShootTest(beside, ground).at(0).hitType, FakeBullet::HitType::None);
    EXPECT_EQ(launcher.LastHitPos(), impact) << "it landed there again, by nobody";

    const std::vector<HitInfo> skywards = launcher.ShootTest(Ray(beside.origin, Vector3::Up), ground);
    ASSERT_EQ(skywards.size(), 1U);
    EXPECT_EQ(skywards[0].hitType, FakeBullet::HitType::None);
    EXPECT_EQ(launcher.LastHitPos(), impact) << "a shot that meets nothing lands nowhere";
}

// The shipped launcher: its grenade leaves the tube, flies to where the shot lands and bursts there, and everyone
// within its radius falls, though the shot's line touched only the first.
TEST_F(Shots, TheLaunchersGrenadeFliesToTheImpactAndDownsEveryoneAroundIt) {
    Begin("PowderKeg", "Shrike");
    // From the hip, so that the model is seen as it fires.
    PointAt(Ahead(25));
    const world::Person& struck = PlacePerson(20);
    const world::Person& beside = PlacePerson(20, 2.5F);
    const world::Person& beyond = PlacePerson(20, 7);
    Game().Frames(2);
    const Ref<WeaponAreaDamage> launcher = Shooter().Weapon().As<WeaponAreaDamage>();
    ASSERT_TRUE(launcher);
    const Ref<Transform> tube = launcher->GetTransform().FindDescendant("Projectile");
    ASSERT_TRUE(tube);
    const Ref<SceneObject> loaded(&tube->GetSceneObject());
    Game().PressKey(Key::Space);

    std::vector<const world::Person*> hit;
    for (const HitInfo& info : Shooter().LastHits()) hit.push_back(info.person.Get());
    EXPECT_EQ(hit, (std::vector<const world::Person*>{&struck, &beside}));
    // The shot is seen and heard two frames after it is tested.
    Game().Frames(3);
    EXPECT_FALSE(loaded->ActiveSelf()) << "the grenade has left the tube";
    Game().Frames(5);
    const Ref<SceneObject> grenade = Game().Find("Grenade");
    ASSERT_TRUE(grenade) << "it flies";
    const float flown = grenade->GetTransform().Position().z - Ahead(0).z;
    EXPECT_GT(flown, 1);
    EXPECT_LT(flown, 15);
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::filesystem::path(folder) / "launcher_grenade.png");
    ASSERT_TRUE(Game().RunUntil([&] { return !Game().Find("Grenade"); }, 2));
    EXPECT_TRUE(Game().Find("GrenadeBlast"));
    Game().Seconds(0.3);
    EXPECT_FALSE(struck.IsAlive());
    EXPECT_FALSE(beside.IsAlive());
    EXPECT_TRUE(beyond.IsAlive());
    // Its one round is reloaded at once, and a grenade sits in the tube again.
    ASSERT_TRUE(Game().RunUntil([&] { return loaded->ActiveSelf(); }, 6));
}

// The shipped crossbow shows its bow slack and its bolt gone from the shot until the reload ends.
TEST_F(Shots, TheCrossbowsBowIsSlackAndItsBoltGoneFromTheShotUntilTheReload) {
    Begin("PowderKeg", "Kite");
    const Ref<WeaponCrossbow> crossbow = Shooter().Weapon().As<WeaponCrossbow>();
    ASSERT_TRUE(crossbow);
    const Ref<Transform> bow = crossbow->GetTransform().FindDescendant("BowLoaded");
    const Ref<Transform> slack = crossbow->GetTransform().FindDescendant("BowUnloaded");
    const Ref<Transform> quarrel = crossbow->GetTransform().FindDescendant("CrossbowBolt");
    ASSERT_TRUE(bow && slack && quarrel);
    const Ref<SceneObject> loaded(&bow->GetSceneObject());
    const Ref<SceneObject> bolt(&quarrel->GetSceneObject());
    EXPECT_FALSE(slack->GetSceneObject().ActiveSelf());
    PointAt(Ahead(30));
    Game().PressKey(Key::Space);
    ASSERT_EQ(Shooter().LastHits().size(), 1U) << "it fires from the hip";
    Game().Frames(3);
    EXPECT_FALSE(loaded->ActiveSelf());
    EXPECT_TRUE(slack->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(bolt->ActiveSelf());
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::filesystem::path(folder) / "crossbow_fired.png");
    ASSERT_TRUE(Game().RunUntil([&] { return loaded->ActiveSelf(); }, 6));
    EXPECT_FALSE(slack->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(bolt->ActiveSelf());
}

// A destructible object holds as many hit points as the rifle the mission asks for is expected to deal, times its
// own multiplier.
TEST_F(Shots, ADestructibleObjectHoldsTheMissionsExpectedDamageTimesItsMultiplier) {
    Begin("TheCourier");
    const double expected = Level().LevelData()->WeaponRequirements().ExpDamage();
    ASSERT_GT(expected, 1);
    for (const float multiplier : {0.5F, 1.0F, 3.0F}) {
        Hitable& crate = *Place("props/Crate", Ahead(30)).GetComponent<Hitable>();
        crate.SetField("_hitPointMultiplier", JsonValue(multiplier));
        Game().Frames(1);
        EXPECT_DOUBLE_EQ(crate.HitPoints(), expected * multiplier) << multiplier;
        crate.Takehit(crate.HitPoints(), crate.GetTransform().Position(), Vector3::Back, Vector3::Forward);
        EXPECT_TRUE(crate.Destroyed()) << "exactly its hit points destroy it";
    }
}

TEST_F(Shots, ShowAnObjectsDestructionWhereTheLastShotHitIt) {
    Begin("TheCourier");
    ZoomIn();
    SceneObject& board = SceneObject::Create("Board");
    board.GetTransform().SetPosition(Ahead(30));
    board.AddComponent<BoxCollider>().SetSize({4, 4, 0.2F});
    Hitable& hitable = board.AddComponent<Hitable>();
    ASSERT_TRUE(hitable.SetField("_destroyFeedback", JsonValue("shooting/KillCamPellets")));
    ASSERT_TRUE(hitable.SetField("_hitPointMultiplier", JsonValue(1000)));
    PointAt(Ahead(30));
    hitable.ExecuteDestroyedFeedback();
    EXPECT_FALSE(Game().Find("KillCamPellets")) << "no shot has hit it";

    Game().PressKey(Key::Space);
    const HitInfo shot = Shooter().LastHits().at(0);
    ASSERT_EQ(shot.hitable.Get(), &hitable);
    // A later hit of another kind does not move where the shot's destruction is shown.
    hitable.Takehit(1, shot.point + Vector3{1, 1, 0}, Vector3::Up, Vector3::Down);
    hitable.ExecuteDestroyedFeedback();
    const Ref<SceneObject> effect = Game().Find("KillCamPellets");
    ASSERT_TRUE(effect);
    EXPECT_LT(Vector3::Distance(effect->GetTransform().Position(), shot.point), 0.001F);
}

TEST_F(Replay, FollowsAHeadshotOnAWalkingTargetToTheWonScreen) {
    Begin("TheCourier");
    const std::int64_t cash = App::User().SoftCurrency();
    Game().Seconds(4);
    Game().Aim("Courier/Head");
    ZoomIn();
    Game().Aim("Courier/Head");
    Game().Tap("Fire");
    Game().Seconds(0.5);
    EXPECT_TRUE(Level().KillCam()->Running());
    EXPECT_LT(Time::TimeScale(), 0.2F);
    // The bullet is on its way, slowed, between the muzzle and the head of the one it follows.
    EXPECT_GT(Level().KillCam()->NormalPosition(), 0);
    EXPECT_LT(Level().KillCam()->NormalPosition(), 1);
    EXPECT_TRUE(PersonNamed("Courier").IsOnKillCam());

    Game().Seconds(8);
    Game().ExpectText("Mission complete");
    EXPECT_EQ(Level().Headshots(), 1);
    EXPECT_GT(Level().HeadshotsReward(), 0);
    EXPECT_GT(App::User().SoftCurrency(), cash + Level().HeadshotsReward());
    EXPECT_NEAR(Time::TimeScale(), 1, 0.01);
}

TEST_F(Replay, FollowsTheShotThatSetsOffTheLastBlast) {
    Begin("PowderKeg", "Goshawk");
    ZoomIn();
    for (const std::string_view barrel : {"Barrel1", "Barrel2"}) {
        Game().Seconds(1.1);
        Game().Aim(barrel);
        Game().Tap("Fire");
    }
    Game().Seconds(0.5);
    EXPECT_TRUE(Level().KillCam()->Running());
    Game().Seconds(8);
    Game().ExpectText("Mission complete");
}

TEST_F(Replay, FinishesWhenItsTargetIsDestroyedInFlight) {
    Begin("TheCourier");
    ZoomIn();
    PointAt(PersonNamed("Courier").HeadHitCollider()->WorldBounds().center);
    Game().Tap("Fire");
    int finished = 0;
    Level().KillCam()->Finished.Subscribe(&Level(), [&] { ++finished; });
    Game().Seconds(1);
    ASSERT_TRUE(Level().KillCam()->Running());
    Destroy(Game().Wait("Courier"));

    Game().Seconds(8);
    EXPECT_EQ(finished, 1);
    Game().ExpectText("Mission complete");
}

// The replay's impact still lands and the mission still ends when the rifle it followed is gone by then.
TEST_F(Replay, EndsWhenTheRifleIsGoneBeforeTheImpact) {
    Begin("TheCourier");
    ZoomIn();
    PointAt(PersonNamed("Courier").HeadHitCollider()->WorldBounds().center);
    Game().Tap("Fire");
    Game().Seconds(1);
    ASSERT_TRUE(Level().KillCam()->Running());
    Destroy(Ref<SceneObject>(&Shooter().Weapon()->GetSceneObject()));

    ASSERT_TRUE(Game().RunUntil([&] { return !Level().KillCam()->Running(); }));
    Game().Seconds(8);
    EXPECT_FALSE(Shooter().Weapon());
    Game().ExpectText("Mission complete");
}

// Once the impact is past, a replay whose target is gone stands still rather than drift round where it was.
TEST_F(Replay, StandsStillAfterTheImpactOnceItsTargetIsGone) {
    Begin("TheCourier");
    ZoomIn();
    PointAt(PersonNamed("Courier").HeadHitCollider()->WorldBounds().center);
    Game().Tap("Fire");
    const KillCam& killCam = *Level().KillCam();
    const auto cameraPlace = [&] { return killCam.MainCamera()->GetTransform().Position(); };
    Game().Seconds(1);
    ASSERT_TRUE(killCam.Running());
    ASSERT_TRUE(Game().RunUntil([&] { return !killCam.Running(); }));
    Game().Seconds(0.1);
    const Vector3 drifting = cameraPlace();
    Game().Seconds(0.2);
    EXPECT_GT(Vector3::Distance(cameraPlace(), drifting), 0) << "it drifts while its target is there";

    Destroy(Game().Wait("Courier"));
    Game().Seconds(0.1);
    const Vector3 stopped = cameraPlace();
    Game().Seconds(0.5);
    EXPECT_EQ(cameraPlace(), stopped);
}

}  // namespace
}  // namespace karvex::shooting
