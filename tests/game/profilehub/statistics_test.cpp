#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/widgets/label.h"
#include "framework/core/save/save_document.h"
#include "framework/core/save/save_value.h"
#include "framework/net/mqtt/mqtt_log.h"
#include "game/app/app.h"
#include "game/campaign/model/region_data.h"
#include "game/level/controller/level_controller.h"
#include "game/menus/menus_screen.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/profile/profile.h"
#include "game/profile/region_list.h"
#include "game/profilehub/nest/nest_frame.h"
#include "game/profilehub/nest/weapons_tab.h"
#include "game/profilehub/statistics/metric_requests.h"
#include "game/profilehub/statistics/player_metrics.h"
#include "game/profilehub/statistics/player_statistics.h"
#include "game/pvp/arena/arena_level_controller.h"
#include "game/pvp/arena/arena_player.h"
#include "game/weapons/model/weapon_data.h"
#include "support/game/game_test.h"
#include "support/game/held_communication.h"

namespace karvex::profilehub {
namespace {

class Statistics : public GameTest {
protected:
    void Open(std::string_view uniqueId) {
        Play(*App::User().Regions().FindUniqueIdLevel(uniqueId));
        Game().Wait("Briefing/Start");
        Game().Seconds(1);
        Game().Tap("Briefing/Start");
        Game().Seconds(1);
        Game().Drag("ZoomArea", {0, 260});
        Game().Seconds(1);
    }

    void Shoot(std::string_view name) {
        Game().Aim(name);
        Game().Hold("Fire");
        Game().Frames(2);
        Game().Release();
        Game().Seconds(2);
    }

    static int KillCount() {
        int total = 0;
        for (const auto& [key, data] : App::PlayerStats().KillStats().Data) total += data.Kills;
        return total;
    }
    static const KillData* Kills(const std::string& mission, const std::string& weapon) {
        return App::PlayerStats().KillStats().Data.Find(MissionWeaponId{mission, weapon});
    }
    static const HeadshotData* Headshots(const std::string& mission, const std::string& weapon) {
        return App::PlayerStats().HeadshotStats().Data.Find(MissionWeaponId{mission, weapon});
    }
};

/// Three loaders down in one run, one of them by the head: the mission and the rifle hold 3 kills and 1 headshot,
/// the weapon's details in the Nest say so, and a relaunch keeps them.
TEST_F(Statistics, AMissionsKillsAndHeadshotsAreCountedShownAndKeptAcrossARelaunch) {
    Boot(Veteran);
    const std::string weapon = App::User().SelectedWeapon()->UniqueId();
    Open("Deadline");
    Shoot("Loader1/Head");
    // A shot to the body may only wound: again, until that target is down.
    for (const char* body : {"Loader2/BodyHit", "Loader3/BodyHit"}) {
        const int before = KillCount();
        for (int shot = 0; shot < 3 && KillCount() == before; ++shot) Shoot(body);
    }
    Game().Seconds(3);
    ASSERT_NE(Kills("Deadline", weapon), nullptr);
    EXPECT_EQ(Kills("Deadline", weapon)->Kills, 3);
    EXPECT_EQ(Kills("Deadline", weapon)->BestKillCount, 3);
    ASSERT_NE(Headshots("Deadline", weapon), nullptr);
    EXPECT_EQ(Headshots("Deadline", weapon)->Headshots, 1);

    Relaunch();
    ASSERT_NE(Kills("Deadline", weapon), nullptr);
    EXPECT_EQ(Kills("Deadline", weapon)->Kills, 3);
    EXPECT_EQ(Headshots("Deadline", weapon)->Headshots, 1);

    GotoMenus(menus::MenusScreen::Home);
    Game().Wait("TopBarView/Left/Profile");
    Game().Tap("TopBarView/Left/Profile");
    Game().Wait("Tabs/Weapons");
    Game().Tap("Tabs/Weapons");
    // The slots keep their template's name: once the tier's blocks are shown, the slot of that weapon is named after
    // it here, to be tapped.
    const auto nameSlot = [&] {
        const Ref<profilehub::DezivesNestWeaponsTabView> tab =
            FindObjectOfType<profilehub::DezivesNestWeaponsTabView>(true);
        if (!tab || tab->Categories().IsChangingCategories()) return false;
        bool named = false;
        for (const Ref<profilehub::WeaponCategoryView>& block : tab->Categories().ActiveCategories()) {
            if (!block) continue;
            for (const Ref<profilehub::WeaponCategorySlotView>& slot : block->Slots()) {
                if (!slot || !slot->Weapon() || slot->Weapon()->UniqueId() != weapon) continue;
                slot->GetSceneObject().SetName("Slot" + weapon);
                named = slot->GetSceneObject().ActiveInHierarchy();
            }
        }
        return named;
    };
    ASSERT_TRUE(Game().RunUntil(nameSlot, 30));
    Game().Seconds(0.3F);
    ASSERT_TRUE(nameSlot());
    Game().Tap("Slot" + weapon);
    Game().Wait("WeaponsOverlay/Info/Figures/Kills");
    Game().Seconds(1);
    Game().Screenshot("/tmp/nest_weapon_overlay.png");
    EXPECT_TRUE(Game().ShowsText("3"));
    const auto shown = [this](const char* path) { return Game().Find(path)->GetComponent<Label>()->Text(); };
    EXPECT_EQ(shown("WeaponsOverlay/Info/Figures/Kills/Info"), "3");
    EXPECT_EQ(shown("WeaponsOverlay/Info/Figures/Headshots/Info"), "1");
}

/// What the file holds, key by key, and what a damaged section keeps.
TEST_F(Statistics, TheSectionWritesEachEntryByNumberAndADamagedPartLeavesTheRest) {
    CreateApp();
    PlayerStatistics statistics;
    statistics.KillStats().Data[MissionWeaponId{"M", "W"}] = {3, 3};
    statistics.KillStats().Data[MissionWeaponId{"M2", "W"}] = {2, 2};
    statistics.HeadshotStats().Data[MissionWeaponId{"M", "W"}] = {1, 1};
    core::SaveDocument document;
    const core::SaveValue saved = statistics.Save(document);
    const core::SaveObject& kills = saved.AsObject()["KillStats"].AsObject();
    EXPECT_EQ(kills["DataCount"].AsInt(), 2);
    EXPECT_EQ(kills["MissionId1"].AsString(), "M2");
    EXPECT_EQ(kills["Kills0"].AsInt(), 3);
    EXPECT_EQ(saved.AsObject()["HeadshotStats"].AsObject()["BestHeadshotCount0"].AsInt(), 1);

    PlayerStatistics loaded;
    loaded.Load(saved, document);
    EXPECT_EQ(loaded.KillStats().Data.size(), 2U);
    EXPECT_EQ(loaded.KillStats().Data.begin()->first.MissionId, "M");
    EXPECT_EQ(loaded.HeadshotStats().Data.at(MissionWeaponId{"M", "W"}).Headshots, 1);

    // No "DataCount" in the kills: those in memory stay, the headshots still load.
    core::SaveObject damaged;
    damaged.Set("KillStats", core::SaveObject().Set("Kills0", 9));
    damaged.Set("HeadshotStats",
                core::SaveObject().Set("DataCount", 1).Set("MissionId0", "X").Set("Headshots0", "two"));
    loaded.Load(damaged, document);
    EXPECT_EQ(loaded.KillStats().Data.size(), 2U);
    ASSERT_EQ(loaded.HeadshotStats().Data.size(), 1U);
    EXPECT_EQ(loaded.HeadshotStats().Data.begin()->first.MissionId, "X");
    EXPECT_EQ(loaded.HeadshotStats().Data.begin()->second.Headshots, 0);
}

/// The four local metrics answer at once from the statistics; the others wait for the server's answer.
TEST_F(Statistics, LocalMetricsAnswerInsideTheCallAndTheServersOnesWhenItAnswers) {
    Boot(Veteran);
    PlayerStatistics& statistics = App::PlayerStats();
    statistics.KillStats().Data[MissionWeaponId{"A", "Kestrel"}] = {2, 2};
    statistics.KillStats().Data[MissionWeaponId{"B", "Kestrel"}] = {5, 5};
    statistics.HeadshotStats().Data[MissionWeaponId{"A", "Kestrel"}] = {1, 1};
    int total = -1;
    int byWeapon = -1;
    int unused = -1;
    int headshots = -1;
    int fatal = -1;
    PlayerMetrics metrics;
    metrics.Get({std::make_shared<TotalKillsRequest>([&](int value) { total = value; }),
                 std::make_shared<KillsByWeaponRequest>("Kestrel", [&](int value) { byWeapon = value; }),
                 std::make_shared<KillsByWeaponRequest>("Hornet", [&](int value) { unused = value; }),
                 std::make_shared<TotalHeadShotsRequest>([&](int value) { headshots = value; }),
                 std::make_shared<PvpFatalHeadshotsRequest>([&](int value) { fatal = value; })});
    EXPECT_EQ(total, 7);
    EXPECT_EQ(byWeapon, 7);
    EXPECT_EQ(unused, 0);
    EXPECT_EQ(headshots, 1);
    EXPECT_EQ(fatal, -1);
    ASSERT_TRUE(Game().RunUntil([&] { return fatal >= 0; }, 10));
    EXPECT_EQ(fatal, 0);
}

/// In an arena match only the local player's kills count, and a headshot kill counts a fatal headshot as well.
TEST_F(Statistics, AnArenaMatchCountsTheLocalPlayersKillsAndHeadshotKillsOnly) {
    Boot(Veteran);
    Game().Show("pvp/ArenaTestEntry");
    Game().Tap("Battle");
    const auto match = [] { return pvp::ArenaLevelController::ArenaInstance(); };
    ASSERT_TRUE(Game().RunUntil(
        [&] { return match() && match()->MatchPhase() == pvp::ArenaLevelController::Phase::Running; }, 30));
    const pvp::IArenaPlayer* local = match()->LocalPlayer();
    const pvp::IArenaPlayer* other = nullptr;
    for (const auto& player : match()->Players())
        if (player.get() != local) other = player.get();
    ASSERT_TRUE(local && other);
    const auto headshots = [] {
        int total = 0;
        for (const auto& [key, data] : App::PlayerStats().HeadshotStats().Data) total += data.Headshots;
        return total;
    };
    const int kills = KillCount();
    const int fatal = headshots();
    match()->OnArenaPlayerKill(*other, *local, true);
    EXPECT_EQ(KillCount(), kills);
    EXPECT_EQ(headshots(), fatal);
    match()->OnArenaPlayerKill(*local, *other, false);
    EXPECT_EQ(KillCount(), kills + 1);
    EXPECT_EQ(headshots(), fatal);
    match()->OnArenaPlayerKill(*local, *other, true);
    EXPECT_EQ(KillCount(), kills + 2);
    EXPECT_EQ(headshots(), fatal + 1);
}

/// Keeps what the network layer's log is given.
class KeptLog final : public net::mqtt::ILog {
public:
    explicit KeptLog(std::vector<std::string>& lines) : _lines(lines) {}
    void Write(std::string_view message) override { _lines.emplace_back(message); }
    void Write(net::mqtt::LogLevel, std::string_view message) override { _lines.emplace_back(message); }
    net::mqtt::LogLevel LoggingLevel() const override { return net::mqtt::LogLevel::DEV; }
    void SetLoggingLevel(net::mqtt::LogLevel) override {}

private:
    std::vector<std::string>& _lines;
};

/// The server's metrics are asked in one request; what its reply leaves out, or a reply that cannot be read, goes to
/// the network layer's log as "Metrics not found: " and the names, and those callbacks never run.
TEST_F(Statistics, TheServersMetricsAreAskedTogetherAndThoseItLeavesOutAreLoggedAsNotFound) {
    Boot(Veteran);
    ASSERT_TRUE(Game().RunUntil([] { return App::MetagameStatus().IsConnected(); }, 10));
    std::vector<std::string> lines;
    net::mqtt::Log::SetSink(std::make_unique<KeptLog>(lines));
    // The game's connection decides when to ask; the request itself is held here to be answered by hand.
    metagame::HeldCommunication communication;
    PlayerMetrics metrics(App::PlayerStats(), &communication);
    int kills = -1;
    int silver = -1;
    int gold = -1;
    const auto ask = [&] {
        metrics.Get({std::make_shared<ZivazAruKillsRequest>([&](int value) { kills = value; }),
                     std::make_shared<ZivazAruSilverPlayerCountRequest>([&](int value) { silver = value; }),
                     std::make_shared<ZivazAruGoldPlayerCountRequest>([&](int value) { gold = value; })});
    };

    ask();
    ASSERT_EQ(communication.held.size(), 1U);
    EXPECT_EQ(communication.held[0].route, "metagame.metricsHandler.getMetrics");
    EXPECT_EQ(communication.held[0].payload.Dump(), R"({"metrics":{"zaru_kills":[],"zaru_silver":[],"zaru_gold":[]}})");
    // A failure code does not keep back the metrics that the reply carries.
    communication.Answer(0, "KVX-500", JsonValue::Object({{"metrics", JsonValue::Object({{"zaru_kills", "12"}})}}));
    EXPECT_EQ(kills, 12);
    EXPECT_EQ(silver, -1);
    EXPECT_EQ(gold, -1);
    ask();
    communication.Answer(1, "KVX-200");
    EXPECT_EQ(lines, (std::vector<std::string>{"RemoteMetricsResponse code: KVX-500",
                                               "Metrics not found: zaru_silver zaru_gold ",
                                               "Metrics not found: zaru_kills zaru_silver zaru_gold "}));
    net::mqtt::Log::SetSink(nullptr);
}

}  // namespace
}  // namespace karvex::profilehub
