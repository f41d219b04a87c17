#include <gtest/gtest.h>

#include "backend/backend.h"
#include "base/json.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "game/app/app.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/mods/views/special_bullets_drawer.h"
#include "game/pvp/analytics/arena_player_analytics.h"
#include "game/pvp/arena/arena_level_controller.h"
#include "game/pvp/arena/arena_opponent.h"
#include "game/pvp/arena/damage_counter.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/screens/arena_screens.h"
#include "game/shooting/player/character_shooter.h"
#include "game/shooting/weapon/hit_info.h"
#include "game/weapons/model/special_bullets_config.h"
#include "support/game/game_test.h"

namespace karvex::pvp {
namespace {

/// High over the far side of the plaza, seen from the player's roof.
constexpr Vector3 SkyOverThePlaza{0, 45, 40};

class ArenaBullets : public GameTest {
protected:
    Ref<ArenaLevelController> Match() { return ArenaLevelController::ArenaInstance(); }
    static mods::SpecialBulletManager& Bullets() { return App::SpecialBulletManager(); }

    void SetUp() override {
        GameTest::SetUp();
        weapons::SpecialBulletsConfig config;
        config.enabled = true;
        config.StoreCards.emplace();
        weapons::SpecialBulletsConfig::DefaultFactory().Override = config;
    }
    void TearDown() override {
        weapons::SpecialBulletsConfig::DefaultFactory().Override.reset();
        GameTest::TearDown();
    }
    /// Gives the player `amount` of every equipped bullet, on the server as in the game.
    void Own(int amount) {
        std::vector<std::string> ids;
        for (const Ref<mods::SpecialBulletData>& bullet : Bullets().GetEquippedSpecialBullets()) {
            bullet->SetAmount(amount);
            ids.push_back(bullet->UniqueId());
        }
        Game().Server().WithWorld([&](backend::World& world) {
            for (auto& [id, player] : world.players) {
                for (const std::string& bullet : ids) player.consumables[bullet] = amount;
            }
        });
    }

    void Battle() {
        Game().Show("pvp/ArenaTestEntry");
        Game().Tap("Battle");
        ASSERT_TRUE(Game().RunUntil([this] { return bool(Match()); }, 30));
        ASSERT_TRUE(
            Game().RunUntil([this] { return Match()->MatchPhase() == ArenaLevelController::Phase::Running; }, 30));
        Game().Wait("ArenaHudPanel");
        Game().Seconds(0.5);
    }

    Ref<mods::SpecialBulletsDrawer> Drawer() {
        return Game().Find("ArenaHudPanel/Bullets")->GetComponent<mods::SpecialBulletsDrawer>();
    }
    /// Turns the view onto a point of the arena, through a mark left there.
    void LookAt(Vector3 point) {
        SceneObject& mark = SceneObject::Create("LookMark");
        mark.GetTransform().SetPosition(point);
        try {
            Game().Aim("LookMark");
        } catch (...) {
            Destroy(mark);
            throw;
        }
        Destroy(mark);
    }
    void Fire() {
        Game().Hold("Fire");
        Game().Frames(2);
        Game().Release();
    }
    bool CanFire() { return Game().Find("Fire") && Game().Find("Fire")->ActiveInHierarchy(); }
    /// Fires, zoomed in, at a point of the arena; an opponent may shoot the player down on the way, and the player
    /// then tries again once he is back on the roof.
    void FireAt(Vector3 point) {
        for (int tries = 0; tries < 6; ++tries) {
            ASSERT_TRUE(Game().RunUntil([this] { return CanFire(); }, 20));
            Game().Seconds(0.5);
            try {
                LookAt(point);
            } catch (const drive::DriveError&) {
                continue;
            }
            Game().Drag("ZoomArea", {0, 260});
            Game().Seconds(1);
            if (!CanFire()) continue;
            return Fire();
        }
        FAIL() << "the player never stood long enough to fire";
    }
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS"))
            Game().Screenshot(std::string(folder) + "/" + name + ".png");
    }
};

// The match-found push tells how many of each equipped bullet the server counts, and the game takes its word.
TEST_F(ArenaBullets, TheMatchFoundSetsEachEquippedBulletToTheServersCount) {
    Boot(Veteran);
    const std::vector<Ref<mods::SpecialBulletData>> equipped = Bullets().GetEquippedSpecialBullets();
    ASSERT_GE(equipped.size(), 2U);
    Own(4);
    equipped[0]->SetAmount(9);  // spent or won here, unknown to the server
    equipped[1]->SetAmount(0);
    Battle();
    for (const Ref<mods::SpecialBulletData>& bullet : equipped) EXPECT_EQ(bullet->Amount(), 4) << bullet->UniqueId();
}

TEST_F(ArenaBullets, TheDrawerSelectsABulletEachShotUsesOneAndAtNoneThePlainBulletIsBack) {
    Boot(Veteran);
    const std::vector<Ref<mods::SpecialBulletData>> equipped = Bullets().GetEquippedSpecialBullets();
    ASSERT_GE(equipped.size(), 2U);
    Own(1);
    Battle();
    const Ref<mods::SpecialBulletsDrawer> drawer = Drawer();
    ASSERT_TRUE(drawer && drawer->GetSceneObject().ActiveInHierarchy());
    const float unfolded = 118 + 87 * static_cast<float>(equipped.size());
    EXPECT_TRUE(drawer->Folded());
    EXPECT_EQ(drawer->FoldedSize().x, 118);
    EXPECT_EQ(drawer->UnfoldedSize().x, unfolded);

    std::vector<Color> announced;
    drawer->OnBulletSwitch.Subscribe([&announced](Color color) { announced.push_back(color); });
    drawer->OnTap();
    Game().Seconds(0.7);
    EXPECT_FALSE(drawer->Folded());
    EXPECT_EQ(drawer->GetComponent<RectTransform>()->Size().x, unfolded);
    Shot("bullet_drawer_open");

    // A, then B: A is let go, B is fired, and the main icon shows B.
    const Ref<mods::SpecialBulletData> a = equipped[0];
    const Ref<mods::SpecialBulletData> b = equipped[1];
    drawer->IconOf(a->UniqueId())->OnTap();
    EXPECT_TRUE(drawer->Folded());
    EXPECT_EQ(Match()->SelectedBullet(), a->UniqueId());
    drawer->OnTap();
    Game().Seconds(0.7);
    drawer->IconOf(b->UniqueId())->OnTap();
    EXPECT_EQ(Match()->SelectedBullet(), b->UniqueId());
    EXPECT_FALSE(a->arenaSelected);
    EXPECT_TRUE(b->arenaSelected);
    EXPECT_TRUE(drawer->IconOf(a->UniqueId())->ShowingSpecialBullet());
    EXPECT_FALSE(drawer->IconOf(b->UniqueId())->ShowingSpecialBullet());
    ASSERT_EQ(announced.size(), 2U);
    EXPECT_EQ(announced.back(), b->IconColor());
    Game().Seconds(0.7);
    Shot("bullet_drawer_selected");

    // The same again returns to the plain bullet.
    drawer->IconOf(b->UniqueId())->OnTap();
    EXPECT_EQ(Match()->SelectedBullet(), "");
    EXPECT_EQ(announced.back(), drawer->DefaultBullet()->IconColor());

    // B's only bullet, fired: it is used up as the shot is told, and the drawer hands back to plain bullets for
    // good before the next shot, which goes as a plain one rather than name a bullet that the server has no more of.
    drawer->IconOf(b->UniqueId())->OnTap();
    ASSERT_EQ(Match()->SelectedBullet(), b->UniqueId());
    std::vector<int> consumed;
    b->OnBulletConsumed.Subscribe([&consumed](int left) { consumed.push_back(left); });
    // What the next shot would fire, as the match has told the server of this one and before any answer.
    std::vector<std::string> nextBullet;
    Match()->PlayerShot.Subscribe([&](const std::string&, const std::vector<shooting::HitInfo>&) {
        nextBullet.push_back(Match()->SelectedBullet() + "/" + std::to_string(b->Amount()));
    });
    // Into the sky over the plaza, where nothing stops the shot: a miss, which the server is told of.
    const int told = Match()->PlayerAnalytics()->ShotsFired();
    FireAt(SkyOverThePlaza);
    Game().Frames(3);
    Shot("bullet_tracer");
    ASSERT_TRUE(Game().RunUntil([&] { return b->Amount() == 0; }, 10));
    EXPECT_EQ(nextBullet, std::vector<std::string>({"/0"}));
    EXPECT_EQ(consumed, std::vector<int>({0}));
    EXPECT_EQ(Match()->SelectedBullet(), "");
    EXPECT_FALSE(b->arenaSelected);
    EXPECT_TRUE(drawer->IconOf(b->UniqueId())->ShowingSpecialBullet());
    EXPECT_FALSE(drawer->IconOf(b->UniqueId())->GetButton()->Interactable());
    EXPECT_EQ(announced.back(), drawer->DefaultBullet()->IconColor());
    EXPECT_TRUE(drawer->IconOf(a->UniqueId())->GetButton()->Interactable());
    // Both shots reach the server, which answers each.
    FireAt(SkyOverThePlaza);
    ASSERT_TRUE(Game().RunUntil([&] { return Match()->PlayerAnalytics()->ShotsFired() == told + 2; }, 10));
    EXPECT_EQ(nextBullet, std::vector<std::string>({"/0", "/0"}));
    EXPECT_EQ(b->Amount(), 0);
    EXPECT_EQ(consumed, std::vector<int>({0}));
}

TEST_F(ArenaBullets, AHitShowsItsDamageOverTheTargetInTheBulletsOwnCounterWhenItsEffectTookHold) {
    Boot(Veteran, {.population = 40});
    Own(5);
    Battle();
    const Ref<DamageCounterPresenter> counters = FindObjectOfType<DamageCounterPresenter>();
    ASSERT_TRUE(counters);
    const Ref<mods::SpecialBulletData> piercer = Bullets().GetBulletById("sb_piercer");
    ASSERT_TRUE(piercer && piercer->CustomDamageCounter());
    const Ref<SceneObject> standard = counters->CounterFor("", false);
    ASSERT_TRUE(standard);
    EXPECT_EQ(counters->CounterFor("sb_piercer", false), standard);
    EXPECT_EQ(counters->CounterFor("sb_piercer", true), piercer->CustomDamageCounter());
    // The plain bullet has no counter of its own.
    EXPECT_EQ(counters->CounterFor(mods::SpecialBulletData::DEFAULT_BULLET_ID, true), standard);

    // The piercer's extra damage takes hold with every hit, and the server says so.
    const Ref<mods::SpecialBulletsDrawer> drawer = Drawer();
    drawer->OnTap();
    Game().Seconds(0.7);
    drawer->IconOf("sb_piercer")->OnTap();
    ASSERT_EQ(Match()->SelectedBullet(), "sb_piercer");
    ArenaPlayer* bot = nullptr;
    for (const auto& player : Match()->Players()) {
        if (!player->isLocal) bot = player.get();
    }
    ASSERT_TRUE(bot && bot->figure);
    Game().Drag("ZoomArea", {0, 260});
    Game().Seconds(1);
    Ref<SceneObject> shown;
    for (int shots = 0; !shown && shots < 12; ++shots) {
        ASSERT_TRUE(Game().RunUntil([bot] { return bot->alive && bot->exposed; }, 20));
        Game().Seconds(0.6);
        Game().Aim(bot->figure->GetSceneObject().Name() + "/Head");
        const int health = bot->health;
        Game().Hold("Fire");
        Game().Frames(2);
        Game().Release();
        Game().RunUntil([&] { return shown = Game().Find("PiercerDamageCounter"); }, 1);
        if (shown) {
            EXPECT_EQ(shown->GetComponentInChildren<Label>()->Text(), std::to_string(health - bot->health));
            Game().Frames(10);
            Shot("bullet_damage_counter");
        }
    }
    ASSERT_TRUE(shown);
    EXPECT_FALSE(Game().Find("DamageCounter"));
    // It rises, fades and goes.
    EXPECT_TRUE(Game().RunUntil([&] { return !shown; }, 2));
}

TEST_F(ArenaBullets, AShotStoppedByTheGroundOrAWallTellsTheServerNothingAndUsesUpNoBullet) {
    Boot(Veteran);
    Own(3);
    Battle();
    const Ref<mods::SpecialBulletsDrawer> drawer = Drawer();
    const Ref<mods::SpecialBulletData> bullet = Bullets().GetEquippedSpecialBullets().front();
    drawer->OnTap();
    Game().Seconds(0.7);
    drawer->IconOf(bullet->UniqueId())->OnTap();
    ASSERT_EQ(Match()->SelectedBullet(), bullet->UniqueId());
    std::vector<shooting::HitInfo> firstHits;
    Match()->PlayerShot.Subscribe([&](const std::string&, const std::vector<shooting::HitInfo>& hits) {
        if (!hits.empty()) firstHits.push_back(hits.front());
    });
    const int told = Match()->PlayerAnalytics()->ShotsFired();

    // The plaza's floor at the foot of the roof, where no opponent stands.
    FireAt({0, 0, -20});
    Game().Seconds(2);
    ASSERT_EQ(firstHits.size(), 1U);
    ASSERT_TRUE(firstHits[0].collider && !firstHits[0].person) << "the shot was stopped by something in the way";
    EXPECT_EQ(bullet->Amount(), 3);
    EXPECT_EQ(Match()->PlayerAnalytics()->ShotsFired(), told);
    EXPECT_EQ(Match()->SelectedBullet(), bullet->UniqueId()) << "still chosen for the next shot";

    // Into the sky the same bullet goes as a miss, and is used.
    FireAt(SkyOverThePlaza);
    ASSERT_TRUE(Game().RunUntil([&] { return Match()->PlayerAnalytics()->ShotsFired() == told + 1; }, 10));
    ASSERT_EQ(firstHits.size(), 2U);
    EXPECT_FALSE(firstHits[1].collider);
    EXPECT_EQ(bullet->Amount(), 2);
}

// Every shot told to the server carries the weapon's own damage and the bullet it fired; a bullet still chosen but with
// none left fires nothing special: the shot names none and looks plain.
TEST_F(ArenaBullets, AShotCarriesTheWeaponsDamageAndOnlyABulletItCouldUse) {
    Boot(Veteran);
    Own(2);
    Battle();
    const Ref<mods::SpecialBulletsDrawer> drawer = Drawer();
    const Ref<mods::SpecialBulletData> bullet = Bullets().GetEquippedSpecialBullets().front();
    drawer->OnTap();
    Game().Seconds(0.7);
    drawer->IconOf(bullet->UniqueId())->OnTap();
    ASSERT_EQ(Match()->SelectedBullet(), bullet->UniqueId());
    const Ref<shooting::CharacterShooter>& shooter = Match()->Player();
    ASSERT_TRUE(shooter && shooter->Weapon());
    const double damage = shooter->Weapon()->WeaponDamage(false);
    ASSERT_GT(damage, 0);
    const auto shotsTold = [this] {
        std::vector<JsonValue> shots;
        for (const backend::Request& request : Game().Server().Requests("playerGameMessage")) {
            if (request.body["msg"]["subtype"].AsString() == "match.shotMsg") shots.push_back(request.body["msg"]);
        }
        return shots;
    };

    Game().Server().ForgetRequests();
    FireAt(SkyOverThePlaza);
    ASSERT_TRUE(Game().RunUntil([&] { return shotsTold().size() == 1; }, 10));
    EXPECT_EQ(shotsTold()[0]["bulletId"].AsString(), bullet->UniqueId());
    EXPECT_DOUBLE_EQ(shotsTold()[0]["damage"].AsDouble(), damage);
    EXPECT_TRUE(shooter->CustomBulletVFX().tracingParticle) << "the fired bullet's tracer";

    // Spent elsewhere while it stays chosen.
    bullet->SetAmount(0);
    ASSERT_TRUE(bullet->arenaSelected);
    Game().Server().ForgetRequests();
    FireAt(SkyOverThePlaza);
    ASSERT_TRUE(Game().RunUntil([&] { return shotsTold().size() == 1; }, 10));
    EXPECT_EQ(shotsTold()[0]["bulletId"].AsString(), "");
    EXPECT_DOUBLE_EQ(shotsTold()[0]["damage"].AsDouble(), damage);
    EXPECT_FALSE(shooter->CustomBulletVFX().tracingParticle) << "a plain tracer";
    EXPECT_EQ(bullet->Amount(), 0);
}

// The server's word on a shot of the player's is counted under its bullet only when that bullet went into the match.
TEST_F(ArenaBullets, AShotIsCountedUnderItsBulletOnlyWhenThePlayerTookThatBulletIn) {
    Boot(Veteran);
    Own(2);
    Battle();
    const std::string taken = Bullets().GetEquippedSpecialBullets().front()->UniqueId();
    const ArenaPlayer* local = Match()->LocalPlayer();
    ASSERT_TRUE(local);
    const int told = Match()->PlayerAnalytics()->ShotsFired();
    for (const std::string& bullet : {taken, std::string("sb_left_at_home")}) {
        const JsonValue shot = JsonValue::Object({{"subtype", "match.shotMsg"},
                                                  {"shooter", local->publicId},
                                                  {"target", ""},
                                                  {"bulletId", bullet},
                                                  {"hit", false}});
        Game().Server().PushToMatch(
            Match()->MatchId(), "match.gameMessage",
            JsonValue::Object({{"type", "gameMessage"}, {"args", JsonValue::Object({{"msg", shot}})}}));
    }
    ASSERT_TRUE(Game().RunUntil([&] { return Match()->PlayerAnalytics()->ShotsFired() == told + 2; }, 5));
    const auto& counted = Match()->PlayerAnalytics()->SpecialBulletsShots();
    EXPECT_EQ(counted.size(), 1U);
    EXPECT_TRUE(counted.contains(taken));
}

TEST_F(ArenaBullets, ABulletWithNoneLeftIsShownButCannotBeChosen) {
    Boot(Veteran);
    Own(0);
    Battle();
    const Ref<mods::SpecialBulletsDrawer> drawer = Drawer();
    for (const Ref<mods::SpecialBulletData>& bullet : Bullets().GetEquippedSpecialBullets()) {
        const Ref<mods::SpecialBulletsIcon> icon = drawer->IconOf(bullet->UniqueId());
        ASSERT_TRUE(icon);
        EXPECT_TRUE(icon->GetSceneObject().ActiveInHierarchy());
        EXPECT_FALSE(icon->GetButton()->Interactable());
    }
}

}  // namespace
}  // namespace karvex::pvp
