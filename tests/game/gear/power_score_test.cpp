#include <gtest/gtest.h>

#include "backend/backend.h"
#include "backend/routes/power_score.h"
#include "backend/world.h"
#include "engine/content/resources.h"
#include "engine/device/preferences.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/gear/powerscore/power_score_animation.h"
#include "game/gear/powerscore/power_score_service.h"
#include "game/gear/powerscore/power_score_views.h"
#include "game/metagame/records/player_profile.h"
#include "game/metagame/sync/server_sync.h"
#include "game/store/rewards/profile_reward_applier.h"
#include "support/game/game_test.h"

namespace karvex::gear {
namespace {

class PowerScores : public GameTest {
protected:
    static PowerScoreService& Service() { return App::ServicesProvider().GetPowerScoreService(); }
    static PowerScoreDataFetcherOrchestrator& Orchestrator() { return Service().Orchestrator(); }

    /// The stand-in's player owns a weapon with two part levels and a field cap two levels up.
    void GiveThePlayerItems() {
        Game().Server().WithWorld([](backend::World& world) {
            backend::Player& player = *world.FindPlayer(App::UserIdWithDashes());
            player.GrantWeapon("Osprey").upgrades["Muzzle"].level = 2;
            player.GrantGear("6ea20010").upgradeLevel = 2;
        });
    }

    /// What the outfit that every player starts in adds to the server's gear total, beside the cap.
    std::int64_t OutfitScore() {
        std::int64_t total = 0;
        Game().Server().WithWorld([&](backend::World& world) {
            for (const backend::Gear& gear : world.FindPlayer(App::UserIdWithDashes())->gears) {
                if (gear.gearId != "6ea20010") total += backend::OwnedGearPowerScore(world, gear).value_or(0);
            }
        });
        return total;
    }
};

TEST_F(PowerScores, TheFirstConnectionLoadsEverythingAndAnOfflineRelaunchStillShowsIt) {
    CreateApp();
    Connect();
    GiveThePlayerItems();
    // The first connection's fetch came before the items: the next one, after a failed answer, brings them.
    Orchestrator().Fetch();
    ASSERT_TRUE(Game().RunUntil([] { return Orchestrator().IsDataFetched(); }, 10));
    const std::int64_t weapon = Service().GetWeaponPowerScore("Osprey", true);
    const std::int64_t cap = Service().GetGearPowerScore("6ea20010", true);
    const std::int64_t outfit = OutfitScore();
    EXPECT_GT(weapon, 0);
    EXPECT_GT(cap, 0);
    EXPECT_GT(outfit, 0);
    EXPECT_EQ(Service().GetTotalWeaponPowerScore(), weapon);
    EXPECT_EQ(Service().GetTotalGearPowerScore(), cap + outfit);
    EXPECT_EQ(Service().GetTotalPowerScore(), weapon + cap + outfit);
    EXPECT_EQ(Orchestrator().GetError(), "");

    Preferences::Save();
    Relaunch();
    EXPECT_EQ(Service().GetTotalPowerScore(), weapon + cap + outfit);
    EXPECT_TRUE(Service().HasWeaponPowerScore("Osprey", true));
}

TEST_F(PowerScores, AnUpgradeAnswerShowsItsScoreAtOnceAndBringsTheTotals) {
    CreateApp();
    Connect();
    GiveThePlayerItems();
    ASSERT_TRUE(Game().RunUntil([] { return Orchestrator().IsDataFetched(); }, 10));
    int weaponEvents = 0;
    int totalEvents = 0;
    Service().WeaponPowerScoreUpdated.Subscribe([&] { ++weaponEvents; });
    Service().TotalPowerScoreUpdated.Subscribe([&] { ++totalEvents; });

    metagame::PlayerWeaponInfo info{.weaponId = "Osprey", .powerScore = 4200};
    App::MetagameServerSync().WeaponUpgradeBought(true, info);
    EXPECT_EQ(Service().GetWeaponPowerScore("Osprey", true), 4200);
    EXPECT_EQ(weaponEvents, 1);
    // Both totals are stored, one announcement each.
    ASSERT_TRUE(Game().RunUntil([&] { return totalEvents == 2; }, 10));
    EXPECT_GT(Service().GetTotalWeaponPowerScore(), 0);

    // A failed upgrade changes nothing and asks for nothing.
    info.powerScore = 1;
    App::MetagameServerSync().WeaponUpgradeBought(false, info);
    Game().Seconds(1);
    EXPECT_EQ(Service().GetWeaponPowerScore("Osprey", true), 4200);
    EXPECT_EQ(totalEvents, 2);
}

TEST_F(PowerScores, AWeaponGivenRatherThanBoughtBringsTheTotalsAtOnce) {
    CreateApp();
    Connect();
    GiveThePlayerItems();
    Orchestrator().Fetch();
    ASSERT_TRUE(Game().RunUntil([] { return Orchestrator().IsDataFetched(); }, 10));
    Game().Seconds(2);
    const std::int64_t before = Service().GetTotalWeaponPowerScore();
    ASSERT_GT(before, 0);

    // As the vault gives a weapon: the server has it first, and the game then adds it to the collection.
    Game().Server().WithWorld(
        [](backend::World& world) { world.FindPlayer(App::UserIdWithDashes())->GrantWeapon("Saker"); });
    store::ProfileRewardApplier().GiveWeapon("Saker");
    ASSERT_TRUE(Game().RunUntil([&] { return Service().GetTotalWeaponPowerScore() > before; }, 10))
        << "the collection's total counts the new weapon without a relaunch";
}

TEST_F(PowerScores, AnItemWithoutAScoreIsAskedForAndAnAnswerWithoutItsScoresIsAFailure) {
    CreateApp();
    Connect();
    ASSERT_TRUE(Game().RunUntil([] { return Orchestrator().IsDataFetched(); }, 10));

    // Not owned: its base score, marked as under way meanwhile.
    EXPECT_FALSE(Service().HasWeaponPowerScore("Condor", false));
    EXPECT_EQ(Orchestrator().WeaponFetcher().GetError(), "");
    ASSERT_TRUE(Game().RunUntil([] { return Service().HasWeaponPowerScore("Condor", false); }, 10));
    EXPECT_GT(Service().GetWeaponPowerScore("Condor", false), 0);

    // A success without its list is a failure, retried after 2 s and then 4 s.
    Game().Server().Script("metagame.powerScoreHandler.getAllGearsPowerScore",
                           backend::Reply::Answer(JsonValue::Object({{"code", "KVX-200"}, {"msg", ""}})).Times(2));
    int failures = 0;
    Orchestrator().GearFetcher().FetchFailed.Subscribe([&] { ++failures; });
    Orchestrator().GearFetcher().Fetch();
    ASSERT_TRUE(Game().RunUntil([&] { return failures == 1; }, 5));
    EXPECT_EQ(Orchestrator().GearFetcher().GetError(), "Failed to Fetch All Gears Power Score");
    EXPECT_FLOAT_EQ(Orchestrator().GearFetcher().WaitTimeFetch(), 2);
    ASSERT_TRUE(Game().RunUntil([&] { return Orchestrator().GearFetcher().IsDataFetched(); }, 10));
    EXPECT_EQ(failures, 2);
    EXPECT_FLOAT_EQ(Orchestrator().GearFetcher().WaitTimeFetch(), 1);
    EXPECT_EQ(Orchestrator().GetError(), "");
}

// A gear item that the server has not worked out yet counts 0 and is asked for again after 2 s, then 4 s; the score
// that comes then stops the asking, and the wait starts again from the beginning.
TEST_F(PowerScores, AGearScoreNotWorkedOutYetIsAskedForAgainAfterADoublingWait) {
    CreateApp();
    Connect();
    GiveThePlayerItems();
    ASSERT_TRUE(Game().RunUntil([] { return Orchestrator().IsDataFetched(); }, 10));
    const JsonValue notYet =
        JsonValue::Parse(R"({"code": "KVX-200", "msg": "", "itemScore": {"id": "6ea20010", "score": 0}})");
    Game().Server().Script("metagame.powerScoreHandler.getGearPowerScore", backend::Reply::Answer(notYet).Times(2));
    Game().Server().ForgetRequests();
    const auto asked = [this] { return Game().Server().Requests("getGearPowerScore").size(); };
    int failures = 0;
    int announcements = 0;
    Orchestrator().GearFetcher().FetchFailed.Subscribe([&] { ++failures; });
    Service().GearPowerScoreUpdated.Subscribe([&] { ++announcements; });

    Orchestrator().FetchGearPowerScore("6ea20010", true);
    ASSERT_TRUE(Game().RunUntil([&] { return failures == 1; }, 5));
    EXPECT_EQ(Orchestrator().GearFetcher().GetError(), "Power Score not calculated");
    EXPECT_EQ(announcements, 1) << "the 0 is stored as a score";
    EXPECT_TRUE(PowerScoreDictionary("PowerScoresGears").Has("6ea20010"));
    // Each wait is measured from the answer that failed.
    const auto waitsFor = [&](double seconds, std::size_t requests) {
        Game().Seconds(seconds - 0.1);
        EXPECT_EQ(asked(), requests - 1) << "asked again before " << seconds << " s";
        EXPECT_TRUE(Game().RunUntil([&] { return asked() == requests; }, 0.5)) << "not asked after " << seconds << " s";
    };
    EXPECT_EQ(asked(), 1U);
    waitsFor(2, 2);
    ASSERT_TRUE(Game().RunUntil([&] { return failures == 2; }, 5));
    waitsFor(4, 3);
    ASSERT_TRUE(Game().RunUntil([] { return Orchestrator().GearFetcher().GetError().empty(); }, 5));
    EXPECT_GT(Service().GetGearPowerScore("6ea20010", true), 0);
    EXPECT_EQ(failures, 2);
    Game().Seconds(9);
    EXPECT_EQ(asked(), 3U) << "a score stops the asking";
}

TEST_F(PowerScores, AStoredMapThatIsNotAnObjectOfIntegersStartsEmpty) {
    CreateApp({.offline = true});
    for (const char* stored : {"not json", "[1, 2]", R"({"Osprey": "12"})", R"({"Osprey": 1.5})"}) {
        Preferences::SetString("PowerScoresWeapons", stored);
        const PowerScoreDictionary scores("PowerScoresWeapons");
        EXPECT_TRUE(scores.Scores().empty()) << stored;
    }
    // A marker stored by an earlier run is no score: the next query fetches it.
    Preferences::SetString("PowerScoresWeapons", R"({"Osprey": -40, "Condor": 12})");
    const PowerScoreDictionary scores("PowerScoresWeapons");
    EXPECT_FALSE(scores.Has("Osprey"));
    EXPECT_EQ(scores.Get("Osprey"), -40);
    EXPECT_TRUE(scores.Has("Condor"));
    EXPECT_EQ(scores.Get("Absent"), 0);
}

TEST_F(PowerScores, AWholeListAnswerStoresAndAnnouncesEachScoreInTurn) {
    CreateApp();
    Connect();
    ASSERT_TRUE(Game().RunUntil([] { return Orchestrator().IsDataFetched(); }, 10));
    const JsonValue answer = JsonValue::Parse(R"({"code": "KVX-200", "msg": "", "scores": [
        {"id": "gearA", "score": 5}, {"id": "gearB", "score": 7}, {"id": "gearC", "score": 0}]})");
    Game().Server().Script("metagame.powerScoreHandler.getAllGearsPowerScore", backend::Reply::Answer(answer));
    int announcements = 0;
    Service().GearPowerScoreUpdated.Subscribe([&] { ++announcements; });
    Orchestrator().GearFetcher().Fetch();
    ASSERT_TRUE(Game().RunUntil([] { return Orchestrator().GearFetcher().IsDataFetched(); }, 10));

    EXPECT_EQ(announcements, 3) << "one announcement a score, as each is stored";
    const PowerScoreDictionary readBack("PowerScoresGears");
    EXPECT_EQ(readBack.Get("gearB"), 7);
    EXPECT_TRUE(readBack.Has("gearC")) << "0 is a score the server has not worked out yet";

    // A marker is neither written nor announced.
    PowerScoreDictionary scores("PowerScoresGears");
    scores.PowerScoreUpdated.Subscribe([&] { ++announcements; });
    scores.Set("gearA", -1);
    EXPECT_EQ(announcements, 3);
    EXPECT_EQ(PowerScoreDictionary("PowerScoresGears").Get("gearA"), 5);
}

// A view that is set up without a handler takes clicks and does nothing with them; a handler given later runs once a
// click, and none after the view is disposed.
TEST_F(PowerScores, AViewSetUpWithoutAHandlerIgnoresClicksUntilItIsGivenOne) {
    CreateApp({.offline = true});
    const Ref<SceneObject> root = Game().Show("ui/UiRoot");
    const Ref<SceneObject> object = Instantiate(Resources::Load<SceneObject>("gear/powerscore/GearPowerScoreView"));
    object->GetTransform().SetParent(&root->GetTransform(), false);
    GearPowerScoreView& view = *object->GetComponent<GearPowerScoreView>();

    view.Setup(Service());
    view.OnButtonClicked();
    int clicks = 0;
    view.Setup(Service(), [&] { ++clicks; });
    view.OnButtonClicked();
    EXPECT_EQ(clicks, 1);
    view.Dispose();
    view.OnButtonClicked();
    EXPECT_EQ(clicks, 1);
}

TEST(PowerScoreCountUp, TakesAFifthOfASecondAndUpToASecondForARiseOf2990OrMore) {
    const struct {
        std::int64_t delta;
        float seconds;
    } table[] = {{-5, 0.2F}, {0, 0.2F}, {10, 0.20268F}, {299, 0.28F}, {1495, 0.6F}, {2990, 1}, {100000, 1}};
    for (const auto& row : table) {
        EXPECT_NEAR(PowerScoreAnimation::GetAnimationTime(row.delta), row.seconds, 1e-4) << row.delta;
        // The plate's own timing follows the same rule.
        EXPECT_NEAR(PowerScoreTextView::GetAnimationTime(row.delta), row.seconds, 1e-4) << row.delta;
    }
}

}  // namespace
}  // namespace karvex::gear
