#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/content/content_library.h"
#include "engine/content/content_source.h"
#include "engine/content/resources.h"
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "game/app/app_state.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/tournament/tournament_in_game_controller.h"
#include "game/level/controller/event_manager.h"
#include "game/level/controller/game_time.h"
#include "game/level/controller/level_controller.h"
#include "game/level/hud/hud.h"
#include "game/mods/effects/freeze_shot_mod.h"
#include "game/mods/effects/gold_headshot_feedback.h"
#include "game/mods/effects/level_mods.h"
#include "game/mods/effects/stat_mods.h"
#include "game/mods/level/mod_hud_list.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_manager.h"
#include "game/shooting/impacts/explosion.h"
#include "game/shooting/killcam/kill_cam.h"
#include "game/shooting/player/character_shooter.h"
#include "game/shooting/weapon/hit_info.h"
#include "game/shooting/weapon/weapon_variants.h"
#include "game/weapons/model/weapon_data.h"
#include "game/world/people/person.h"
#include "support/game/game_test.h"

namespace karvex::mods {
namespace {

using level::LevelController;

/// A campaign mission played as a tournament's, with mods equipped.
class ModsInLevels : public GameTest {
protected:
    void SetUp() override {
        Boot({.primaryMissions = 3});
        App::User().SetHasSeenModsTutorial(true);
    }

    static ModManager& Manager() { return App::ModManager(); }
    static ModItemPtr Equip(const char* id, int level) {
        Manager().AddOwnedMod(*Manager().GetModFromId(id), level, 0);
        for (const ModItemPtr& mod : Manager().OwnedMods()) {
            if (mod->ModInfo()->UniqueId() != id) continue;
            Manager().EquipMod(mod, true, true);
            return mod;
        }
        return nullptr;
    }
    static LevelController& Level() { return *LevelController::Instance(); }

    void Open(campaign::LevelType type) {
        campaign::LevelData& level = *App::User().Regions().FindUniqueIdLevel("RushHour");
        level.SetLevelType(type);
        // A tournament's missions are started from its screen, whose top bar puts the game in its mode.
        if (type == campaign::LevelType::WorldTour) App::SetCurrentGameMode(app::GameMode::ZivazAru);
        Play(level);
        Game().Wait("Briefing/Start");
        Game().Seconds(1);
        Game().Tap("Briefing/Start");
        Game().Seconds(1);
    }
    /// Kills the bystanders one by one, each scoring as a tournament's target does so that the mission goes on, until
    /// one is frozen; answers that one, or none.
    static Ref<world::Person> KillBystandersUntilOneFreezes() {
        for (const Ref<world::Person>& person : FindObjectsOfType<world::Person>()) {
            if (person->IsTarget() || !person->IsAlive()) continue;
            person->GetSceneObject().AddComponent<challenges::TournamentTargetReward>();
            person->TakeDamages(person->CurrentHealth() + 1, false, false);
            if (person->IsFrozen()) return person;
        }
        return nullptr;
    }
    static int PlainClip() { return Level().PlayerWeapon()->GetUpgradedParamsForPart({}, 0).ClipSize(); }
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS"))
            Game().Screenshot(std::string(folder) + "/" + name + ".png");
    }
};

TEST_F(ModsInLevels, StatModsChangeTheTournamentsNumbersInSlotOrderAndLeaveTheCampaignsAlone) {
    Equip("mod_evenmorebullets", 1);
    Equip("mod_morebullets", 3);
    Open(campaign::LevelType::WorldTour);
    // Doubled, then three more: the other way round it would be eight more.
    EXPECT_EQ(Level().PlayerWeapon()->UpgradedParams().ClipSize(), PlainClip() * 2 + 3);
    EXPECT_EQ(Level().PlayerWeapon()->GetParamsByContext(app::GameMode::Default).ClipSize(), PlainClip());
}

TEST_F(ModsInLevels, RapidFireInATournamentQuickensTheRifleAndCutsItsReloadButNeverBelowASecond) {
    Equip("mod_rapidfire", 20);
    Equip("mod_morebullets", 3);
    Open(campaign::LevelType::WorldTour);
    const weapons::Params plain = Level().PlayerWeapon()->GetUpgradedParamsForPart({}, 0);
    const weapons::Params modded = Level().PlayerWeapon()->UpgradedParams();
    // At its top level the mod fires five times as fast and reloads in a tenth of the time, but in a second at least:
    // the rifle's own reload is longer than a second, so a tenth of it would be shorter.
    ASSERT_GT(plain.ReloadTime(), 1);
    EXPECT_FLOAT_EQ(modded.ReloadTime(), std::max(1.0F, plain.ReloadTime() * 0.1F));
    EXPECT_FLOAT_EQ(modded.FireRate(), plain.FireRate() * 5);
    // The next slot's mod still acts on the set that rapid fire handed on.
    EXPECT_EQ(modded.ClipSize(), plain.ClipSize() + 3);
    EXPECT_FLOAT_EQ(Level().PlayerWeapon()->GetParamsByContext(app::GameMode::Default).ReloadTime(),
                    plain.ReloadTime());
}

TEST_F(ModsInLevels, InATournamentMissionTheMagazineDoublesTheSplitShotFiresPelletsAndTheHudShowsTheMods) {
    Equip("mod_evenmorebullets", 1);
    const ModItemPtr split = Equip("mod_splitshot", 1);
    Open(campaign::LevelType::WorldTour);

    EXPECT_EQ(Level().Player()->CurrentAmmo(), PlainClip() * 2);
    EXPECT_TRUE(dynamic_cast<shooting::WeaponSpread*>(Level().Player()->Weapon().Get()));
    // The pellet component makes a flash of its own at the muzzle, beside the rifle's.
    EXPECT_EQ(Level().Player()->Weapon()->Muzzle()->ChildCount(), 2);
    EXPECT_EQ(Level().PlayerWeapon()->UpgradedParams().ShotCount(), 6);
    // The kill cam flies the mod's pellets.
    std::vector<std::string> bullets;
    const Transform& killCam = Level().KillCam()->GetTransform();
    for (int i = 0; i < killCam.ChildCount(); ++i) bullets.push_back(killCam.GetChild(i).GetSceneObject().Name());
    const auto holds = [&](std::string_view name) { return std::ranges::find(bullets, name) != bullets.end(); };
    EXPECT_TRUE(holds("KillCamPellets(Clone)")) << testing::PrintToString(bullets);
    EXPECT_FALSE(holds("KillCamBullet(Clone)"));
    const Ref<ModHudUIList> hud = FindObjectOfType<ModHudUIList>();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->GetComponentsInChildren<ModHudUIItem>().size(), 2U);
    Shot("mods_hud");

    // The kill cam ends the split: the rifle fires its own single bullet through its own component, the only one on.
    const int ownShots = Level().PlayerWeapon()->GetUpgradedParamsForPart({}, 0).ShotCount();
    Level().SetState(level::LevelController::LevelState::KillCam);
    const Ref<shooting::Weapon> rifle = Level().Player()->Weapon();
    EXPECT_FALSE(dynamic_cast<shooting::WeaponSpread*>(rifle.Get()));
    EXPECT_EQ(Level().PlayerWeapon()->UpgradedParams().ShotCount(), ownShots);
    const auto enabledWeapons = [&] {
        return std::ranges::count_if(rifle->GetComponents<shooting::Weapon>(),
                                     [](const Ref<shooting::Weapon>& weapon) { return weapon && weapon->Enabled(); });
    };
    EXPECT_EQ(enabledWeapons(), 1);
    Game().Frames(1);
    EXPECT_EQ(rifle->GetComponents<shooting::Weapon>().size(), 1U);
}

// The row has an icon for each open slot, empty beyond the equipped mods, and a second showing reuses the icons.
TEST_F(ModsInLevels, TheHudsModRowShowsEveryOpenSlotAndReusesItsIconsWhenShownAgain) {
    Equip("mod_splitshot", 1);
    Open(campaign::LevelType::WorldTour);
    const Ref<ModHudUIList> row = FindObjectOfType<ModHudUIList>();
    ASSERT_TRUE(row);
    const int slots = Manager().AvailableModSlotCount();
    ASSERT_GE(slots, 2);
    const auto showsIcons = [&] {
        std::vector<bool> shown;
        for (const Ref<ModHudUIItem>& item : row->GetComponentsInChildren<ModHudUIItem>())
            shown.push_back(item->GetTransform().FindDescendant("Icon")->GetSceneObject().ActiveSelf());
        return shown;
    };
    std::vector<bool> expected(slots, false);
    expected.front() = true;
    EXPECT_EQ(showsIcons(), expected) << "the mod, then empty slots";
    const std::vector<Ref<ModHudUIItem>> before = row->GetComponentsInChildren<ModHudUIItem>();
    row->GetSceneObject().SetActive(false);
    row->GetSceneObject().SetActive(true);
    EXPECT_EQ(row->GetComponentsInChildren<ModHudUIItem>(), before) << "no icon made twice";
    EXPECT_EQ(showsIcons(), expected);
}

// A mod's signal shows its feedback object, and flashes its icon only when it asks to; a hidden row hears none.
TEST_F(ModsInLevels, TheHudsModRowShowsAModsFeedbackAndFlashesItsIconOnlyWhenAsked) {
    const ModItemPtr frenzy = Equip("mod_frenzy", 1);
    Open(campaign::LevelType::WorldTour);
    const Ref<ModHudUIList> row = FindObjectOfType<ModHudUIList>();
    ASSERT_TRUE(row);
    ModData& data = *frenzy->ModInfo();
    const Ref<SceneObject> feedback = &Level().HUD()->GetTransform().FindDescendant("FrenzyFeedback")->GetSceneObject();
    const Ref<SceneObject> flash =
        &row->GetComponentsInChildren<ModHudUIItem>().front()->GetTransform().FindDescendant("Flash")->GetSceneObject();
    ASSERT_FALSE(flash->ActiveSelf());

    data.ShowModUIFeedback(data, false);
    EXPECT_TRUE(feedback->ActiveSelf());
    EXPECT_FALSE(flash->ActiveSelf()) << "no flash asked";
    data.DismissModUIFeedback(data, false);
    EXPECT_FALSE(feedback->ActiveSelf());
    data.ShowModUIFeedback(data, true);
    EXPECT_TRUE(flash->ActiveSelf());

    data.DismissModUIFeedback(data, true);
    flash->SetActive(false);
    row->GetSceneObject().SetActive(false);
    data.ShowModUIFeedback(data, true);
    EXPECT_FALSE(feedback->ActiveSelf()) << "the hidden row let go of the mod";
    row->GetSceneObject().SetActive(true);
    data.ShowModUIFeedback(data, true);
    EXPECT_TRUE(feedback->ActiveSelf());
    EXPECT_TRUE(flash->ActiveSelf());
}

TEST_F(ModsInLevels, WithAShotgunInHandTheSplitShotLeavesItsPelletsAlone) {
    // The shotgun fires 8 pellets of its own; the mod at level 5 would fire 10.
    const Ref<weapons::WeaponData> shotgun = Resources::Load<weapons::WeaponData>("weapons/Badger");
    shotgun->SetAmount(1);
    App::User().SetSelectedWeapon(shotgun);
    Equip("mod_splitshot", 5);
    Open(campaign::LevelType::WorldTour);

    ASSERT_EQ(Level().PlayerWeapon()->WeaponCategory(), weapons::Category::Shotgun);
    SplitShotMod* split = nullptr;
    ASSERT_TRUE(Manager().CheckEquippedMod(&split));
    EXPECT_FALSE(split->CanApplySplit());
    EXPECT_EQ(Level().PlayerWeapon()->UpgradedParams().ShotCount(), 8);
    const Ref<shooting::Weapon> own = Level().Player()->Weapon();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->GetComponents<shooting::Weapon>().size(), 1U);
}

TEST_F(ModsInLevels, AnInstantReloadTakesTheModsTimeAndFlashesItsIcon) {
    Equip("mod_instantreload", 20);
    Open(campaign::LevelType::WorldTour);
    InstantReloadMod* reload = nullptr;
    ASSERT_TRUE(Manager().CheckEquippedMod(&reload));
    // The draw is the game's own: the reload that the roll wins is the one that follows.
    for (int i = 0; i < 50 && !reload->MustInstaReload(); ++i) reload->RollReloadChance();
    ASSERT_TRUE(reload->MustInstaReload());
    EXPECT_TRUE(Game().Find("ModHudItem(Clone)/Flash"));

    Level().Player()->Reload();
    Game().Seconds(reload->InstaReloadTime() + 0.1F);
    EXPECT_EQ(Level().Player()->CurrentAmmo(), PlainClip());
    EXPECT_FALSE(reload->MustInstaReload());
}

TEST_F(ModsInLevels, TheArmsPlayAnInstantReloadInTheModsTimeAndTheNextReloadInTheWeaponsOwn) {
    // The shipped weapons leave their reloads to the hands' motion: this model has arms that play it.
    const std::string path = "weapons/models/KestrelHand.json";
    std::string hand = ContentLibrary::Shipped().ReadBytes(path).value();
    hand.replace(hand.find("\"children\": {"), 13,
                 R"("children": {"ArmsRig": {"Animator": {"controller": "shooting/WeaponAnimator"}},)");
    ContentLibrary::Shipped().AddSource(
        std::make_unique<MemorySource>(std::map<std::string, std::string>{{path, hand}}));
    const auto kestrel = Resources::Load<weapons::WeaponData>("weapons/Kestrel");
    kestrel->SetAmount(1);
    App::User().SetSelectedWeapon(kestrel);
    Equip("mod_instantreload", 20);
    Open(campaign::LevelType::WorldTour);

    shooting::CharacterShooter& shooter = *Level().Player();
    const auto arms = std::ranges::find_if(shooter.WeaponAnimation(),
                                           [](const Ref<Animator>& animator) { return animator->Name() == "ArmsRig"; });
    ASSERT_NE(arms, shooter.WeaponAnimation().end());
    InstantReloadMod* instant = nullptr;
    ASSERT_TRUE(Manager().CheckEquippedMod(&instant));
    // The draws are left out, so that each reload is the one this test asks for.
    shooter.StartReloading.UnsubscribeAll(instant);
    const float weaponsTime = kestrel->UpgradedParams().ReloadTime();
    const auto reload = [&](bool isInstant) {
        for (int roll = 0; isInstant && roll < 50 && !instant->MustInstaReload(); ++roll) instant->RollReloadChance();
        ASSERT_EQ(instant->MustInstaReload(), isInstant);
        shooter.Reload();
        Game().Frames(4);
        const float seconds = isInstant ? instant->InstaReloadTime() : weaponsTime;
        EXPECT_NEAR((*arms)->Speed(), (*arms)->CurrentState().length / seconds, 1e-4F) << "instant: " << isInstant;
        Game().Seconds(seconds + 0.1F);
        EXPECT_FALSE(shooter.IsReloading());
    };
    reload(false);
    reload(true);
    reload(true);
    reload(false);
}

TEST_F(ModsInLevels, AWonSlowMotionSlowsTimeOnlyThroughTheScopeAndThePauseScreenKeepsTimeStopped) {
    Equip("mod_slowmotion", 1);
    Open(campaign::LevelType::WorldTour);
    // In hip view the mod holds time at its normal speed, but never under the pause screen.
    Level().OnPause();
    Game().Frames(5);
    EXPECT_EQ(Time::TimeScale(), 0);
    Level().OnResume();
    Game().Frames(2);
    EXPECT_EQ(Time::TimeScale(), 1);

    // Three headshots in ten win a slow motion, on the game's own draws: forty leave none unwon.
    for (int i = 0; i < 40; ++i) Level().HeadshotScored();
    Game().Frames(5);
    EXPECT_EQ(Time::TimeScale(), 1) << "nothing slows before the player aims";
    for (int step = 0; step < 5; ++step) Game().PressKey(Key::W);
    Game().Seconds(0.5);
    ASSERT_TRUE(Level().Player()->CameraMovement()->IsAiming());
    const float slowed = Time::TimeScale();
    EXPECT_LT(slowed, 0.9F);
    EXPECT_EQ(level::GameTime::TimeScale(), slowed);

    // Paused through the scope: time stops, and resuming gives back the slow motion's speed.
    Level().OnPause();
    Game().Frames(3);
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_LT(level::GameTime::TimeScale(), 0.9F);
    Level().OnResume();
    Game().Frames(1);
    EXPECT_GT(Time::TimeScale(), 0);
    EXPECT_LT(Time::TimeScale(), 0.9F);
}

TEST_F(ModsInLevels, AHeadshotMayPayCoinsByTheModsLevelAndTheFurthestCity) {
    Equip("mod_goldheadshot", 4);
    Open(campaign::LevelType::WorldTour);
    GoldHeadshotMod* gold = nullptr;
    ASSERT_TRUE(Manager().CheckEquippedMod(&gold));
    EXPECT_EQ(gold->SoftCurAmount(), 20);  // 5 a level, in the first city
    const std::int64_t before = App::User().SoftCurrency();
    int paid = 0;
    for (int i = 0; i < 40; ++i) {
        const std::int64_t was = App::User().SoftCurrency();
        Level().HeadshotScored();
        if (App::User().SoftCurrency() != was) ++paid;
    }
    // Three headshots in ten pay, on the game's own draws.
    EXPECT_GT(paid, 3);
    EXPECT_LT(paid, 25);
    EXPECT_EQ(App::User().SoftCurrency() - before, 20 * paid);

    // Each payment sends a coin of its own from the middle of the HUD into the row of mods.
    EXPECT_EQ(static_cast<int>(FindObjectsOfType<GoldCoin>().size()), paid);
    const Ref<GoldHeadshotModFeedback> feedback = FindObjectOfType<GoldHeadshotModFeedback>(true);
    ASSERT_TRUE(feedback);
    EXPECT_FALSE(feedback->GetSceneObject().ActiveSelf()) << "ready for the next payment";
    const Vector3 origin = Game().Find("HUD/CoinOrigin")->GetTransform().Position();
    const Vector3 end = Game().Find("HUD/Mods")->GetTransform().Position();
    Game().Seconds(0.5);
    const std::vector<Ref<GoldCoin>> coins = FindObjectsOfType<GoldCoin>();
    ASSERT_FALSE(coins.empty());
    const Ref<GoldCoin> coin = coins.front();
    EXPECT_EQ(coin->CoinText(), "+20");
    const Vector3 at = coin->GetTransform().Position();
    EXPECT_LT(Vector3::Distance(at, end), Vector3::Distance(origin, end));
    EXPECT_GT(Vector3::Distance(at, origin), 1.0F);
    Shot("mods_gold_coin");
    Game().Seconds(1.5);
    EXPECT_TRUE(FindObjectsOfType<GoldCoin>().empty());
}

TEST_F(ModsInLevels, AKillingHitMayFreezeATargetButNeverAnyoneElse) {
    Equip("mod_freezeshot", 20);
    Open(campaign::LevelType::WorldTour);
    FreezeShotMod* freeze = nullptr;
    ASSERT_TRUE(Manager().CheckEquippedMod(&freeze));
    EXPECT_FLOAT_EQ(freeze->SuccessRate(), 0.8F);
    world::Person& target = *Level().TargetList().front()->GetComponent<world::Person>();
    // A campaign's target scores nothing in a tournament, and so never freezes.
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(freeze->RollFreezeChance(target));
    target.GetSceneObject().AddComponent<challenges::TournamentTargetReward>();
    bool frozen = false;
    for (int i = 0; i < 20 && !frozen; ++i) frozen = freeze->RollFreezeChance(target);
    ASSERT_TRUE(frozen);
    Game().Frames(2);
    EXPECT_EQ(freeze->FrozenCount(), 1U);

    for (const Ref<world::Person>& person : FindObjectsOfType<world::Person>()) {
        if (person->IsTarget()) continue;
        for (int i = 0; i < 10; ++i) EXPECT_FALSE(freeze->RollFreezeChance(*person));
        break;
    }
}

TEST_F(ModsInLevels, AFrozenBodyTurnsToIceAndAShotDuringTheKillCamShattersItWithItsBlastShownWhenTheKillCamEnds) {
    Equip("mod_freezeshot", 20);
    Open(campaign::LevelType::WorldTour);
    const Ref<world::Person> frozen = KillBystandersUntilOneFreezes();
    ASSERT_TRUE(frozen);
    Game().Frames(2);

    const Ref<FreezeController> ice = frozen->GetComponentInChildren<FreezeController>();
    ASSERT_TRUE(ice);
    EXPECT_EQ(ice->GetTransform().LocalPosition(), Vector3::Zero);
    const Ref<SceneObject> smoke = Game().Find("IceSmoke");
    ASSERT_TRUE(smoke);
    EXPECT_TRUE(smoke->ActiveInHierarchy());
    const Shader& iceShader = Shader::Find("Ice");
    int bodyMaterials = 0;
    for (const Ref<Renderer>& renderer : frozen->GetComponentsInChildren<Renderer>()) {
        if (renderer->GetSceneObject().Layer() != Layers::NameToLayer("People")) continue;
        for (const Ref<Material>& material : renderer->OwnMaterials()) {
            EXPECT_EQ(&material->GetShader(), &iceShader);
            ++bodyMaterials;
        }
    }
    EXPECT_GT(bodyMaterials, 0);
    Shot("mods_freeze_ice");

    // Over the freeze's 1.2 s the body takes the ice tint, which it reaches at half of that, and its animation winds
    // down to a stop; then it is a statue and leaves the fade.
    FreezeShotMod* freeze = nullptr;
    ASSERT_TRUE(Manager().CheckEquippedMod(&freeze));
    EXPECT_EQ(freeze->FrozenCount(), 1U);
    const Ref<Animator> animator = frozen->GetComponentInChildren<Animator>();
    const float startSpeed = animator ? animator->Speed() : 0;
    Game().Seconds(1.5);
    EXPECT_EQ(freeze->FrozenCount(), 0U);
    if (animator) EXPECT_LT(animator->Speed(), 0.05F * startSpeed + 1e-6F);
    int tinted = 0;
    for (const Ref<Renderer>& renderer : frozen->GetComponentsInChildren<Renderer>()) {
        for (const Ref<Material>& material : renderer->OwnMaterials()) {
            if (!material->HasProperty(PropertyId("_Color"))) continue;
            const Color color = material->MainColor();
            EXPECT_NEAR(color.r, 0.6F, 1e-4F);
            EXPECT_NEAR(color.g, 0.85F, 1e-4F);
            EXPECT_NEAR(color.b, 1.0F, 1e-4F);
            ++tinted;
        }
    }
    EXPECT_GT(tinted, 0);

    // A shot on the statue while the kill cam runs: the blast goes off now, the statue breaks when the cam is over.
    Level().SetState(level::LevelController::LevelState::KillCam);
    frozen->ShatterFrozen();
    EXPECT_FALSE(frozen->IsAlive());
    EXPECT_FALSE(smoke->ActiveInHierarchy());
    Game().Frames(3);
    EXPECT_TRUE(frozen->GetSceneObject().ActiveInHierarchy());
    level::EventManager::ThrowEvent(level::EventType::KillCamEnded);
    EXPECT_FALSE(frozen->GetSceneObject().ActiveInHierarchy());
    // A second end of a kill cam finds nothing left to show.
    level::EventManager::ThrowEvent(level::EventType::KillCamEnded);
}

TEST_F(ModsInLevels, AFreezeWonJustBeforeTheKillCamLeavesTheBodyFrozenWithoutItsIce) {
    Equip("mod_freezeshot", 20);
    Open(campaign::LevelType::WorldTour);
    FreezeShotMod* freeze = nullptr;
    ASSERT_TRUE(Manager().CheckEquippedMod(&freeze));
    const Ref<world::Person> frozen = KillBystandersUntilOneFreezes();
    ASSERT_TRUE(frozen);
    // The kill cam starts in the frame of the freeze, before the body is dressed in ice the frame after.
    Level().SetState(level::LevelController::LevelState::KillCam);
    Game().Frames(3);

    EXPECT_TRUE(frozen->IsFrozen());
    EXPECT_FALSE(frozen->GetComponentInChildren<FreezeController>());
    EXPECT_EQ(freeze->FrozenCount(), 0U);
    const Shader& iceShader = Shader::Find("Ice");
    for (const Ref<Renderer>& renderer : frozen->GetComponentsInChildren<Renderer>()) {
        for (const Ref<Material>& material : renderer->OwnMaterials()) EXPECT_NE(&material->GetShader(), &iceShader);
    }
}

TEST_F(ModsInLevels, AKilledTournamentTargetMayBlowUpButABomberOrAnyoneElseCancelsTheBlast) {
    Equip("mod_bodyblow", 20);
    Open(campaign::LevelType::WorldTour);
    BodyBlowMod* blow = nullptr;
    ASSERT_TRUE(Manager().CheckEquippedMod(&blow));
    EXPECT_FLOAT_EQ(blow->SuccessRate(), 0.6F);
    // Bystanders, so that the mission's target stays: one scores as a tournament's target would, one is a bomber
    // that would score too.
    std::vector<Ref<world::Person>> bystanders;
    for (const Ref<world::Person>& person : FindObjectsOfType<world::Person>()) {
        if (!person->IsTarget() && person->IsAlive()) bystanders.push_back(person);
    }
    ASSERT_GE(bystanders.size(), 3U);
    world::Person& scorer = *bystanders[0];
    scorer.GetSceneObject().AddComponent<challenges::TournamentTargetReward>();
    world::Person& bomber = *bystanders[1];
    bomber.GetSceneObject().AddComponent<challenges::TournamentTargetReward>();
    bomber.GetSceneObject().AddComponent<shooting::Explosion>();
    const auto hitOn = [](world::Person& person) {
        shooting::HitInfo hit;
        hit.person = &person;
        return std::vector<shooting::HitInfo>{hit};
    };

    // A hit that does not kill decides nothing.
    for (int i = 0; i < 20; ++i) blow->RollExplosionChance(hitOn(scorer));
    EXPECT_FALSE(blow->MustExplode());
    scorer.Kill();
    for (int i = 0; i < 30 && !blow->MustExplode(); ++i) blow->RollExplosionChance(hitOn(scorer));
    ASSERT_TRUE(blow->MustExplode());
    // A later hit on a bomber, or on someone who scores nothing, cancels the blast before it goes off.
    blow->RollExplosionChance(hitOn(bomber));
    EXPECT_FALSE(blow->MustExplode());
    for (int i = 0; i < 30 && !blow->MustExplode(); ++i) blow->RollExplosionChance(hitOn(scorer));
    ASSERT_TRUE(blow->MustExplode());
    blow->RollExplosionChance(hitOn(*bystanders[2]));
    EXPECT_FALSE(blow->MustExplode());

    // One that is due goes off at the body on the next frame. (Here the bystander's death ends the mission.)
    const std::size_t blastsBefore = FindObjectsOfType<shooting::Explosion>().size();
    for (int i = 0; i < 30 && !blow->MustExplode(); ++i) blow->RollExplosionChance(hitOn(scorer));
    ASSERT_TRUE(blow->MustExplode());
    // The blast throws the body: where it goes off is where the body lay.
    const Vector3 body = scorer.GetTransform().Position();
    Game().Frames(3);

    EXPECT_FALSE(blow->MustExplode());
    const std::vector<Ref<shooting::Explosion>> blasts = FindObjectsOfType<shooting::Explosion>();
    EXPECT_EQ(blasts.size(), blastsBefore + 1);
    bool atTheBody = false;
    for (const Ref<shooting::Explosion>& blast : blasts) {
        const Vector3 offset = blast->GetTransform().Position() - body;
        if (blast.Get() != bomber.GetComponent<shooting::Explosion>().Get() && offset.Length() < 0.5F) atTheBody = true;
    }
    EXPECT_TRUE(atTheBody);
    Shot("mods_body_blow");
}

TEST_F(ModsInLevels, OutsideTournamentsModsDoNothing) {
    Equip("mod_evenmorebullets", 1);
    Equip("mod_splitshot", 1);
    Open(campaign::LevelType::Normal);
    EXPECT_EQ(Level().Player()->CurrentAmmo(), PlainClip());
    EXPECT_FALSE(dynamic_cast<shooting::WeaponSpread*>(Level().Player()->Weapon().Get()));
    EXPECT_FALSE(Game().Find("ModHudList"));
}

}  // namespace
}  // namespace karvex::mods
