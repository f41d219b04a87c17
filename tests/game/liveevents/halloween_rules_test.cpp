#include <gtest/gtest.h>

#include "base/json.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/model/live_event_data.h"
#include "game/liveevents/model/reward_view_info.h"
#include "game/liveevents/seasonal/end_match.h"
#include "game/liveevents/seasonal/halloween/halloween_handler.h"
#include "game/liveevents/seasonal/halloween/match/config.h"
#include "game/liveevents/seasonal/halloween/match/finish.h"
#include "game/liveevents/seasonal/halloween/match/score.h"
#include "game/liveevents/seasonal/halloween/match/spawning.h"
#include "game/liveevents/seasonal/halloween/ui/briefing.h"
#include "game/liveevents/seasonal/halloween/ui/widgets.h"
#include "game/shooting/weapon/hit_info.h"
#include "support/engine/engine_test.h"
#include "support/game/held_communication.h"
#include "support/game/match_document.h"

namespace karvex::liveevents::halloween {
namespace {

using HalloweenRules = EngineTest;

/// The document read into its record and turned into the configuration, as the start of a match does.
HalloweenConfigParse Parse(const JsonValue& document) {
    std::string error;
    const auto payload = HalloweenLiveEventGameplayConfigPayload::Read(document, error);
    if (!payload) return {.config = std::nullopt, .error = error};
    return HalloweenConfigParse::FromPayload(*payload);
}

/// What the streak counter is told was killed: it counts the kill record alone.
struct AnyTarget {};
constexpr AnyTarget anyTarget;

/// A complete match document, with the kinds in the order the stand-in sends them.
JsonValue Document() {
    return JsonValue::Parse(R"({
        "matchTimerConfig": {"matchTimeSeconds": 75},
        "playerStatusConfig": {"maxHealth": 100, "headshotDamageMultiplier": 2.5},
        "zombieConfig": {
            "a": {"maxHealth": 250, "damage": 1, "scorePoints": 10, "movementSpeed": 1.4, "zombieType": "normalZombie"},
            "b": {"maxHealth": 150, "damage": 1, "scorePoints": 15, "zombieType": "runnerZombie"},
            "c": {"maxHealth": 900, "damage": 3, "canExplode": true, "scorePoints": 40, "zombieType": "tankZombie"}},
        "zombieSpawnConfig": {"spawnedLimit": 8, "spawnInterval": 2.5,
            "weight": {"normalZombie": 60, "runnerZombie": 30, "tankZombie": 10},
            "hordes": [{"timeToHappenInSeconds": 15, "amount": {"normalZombie": 4, "runnerZombie": 2, "tankZombie": 1}}]},
        "matchHudConfig": {"showScore": true, "showPlayerSpot": false},
        "scoreConfig": {"noDamageScore": 50, "scorePercentLostByDeath": 0.25},
        "headshotKillStreakConfig": {"headshotNumber": [3, 8, 15], "streakMultiplier": [1.5, 2, 3]},
        "matchEffectConfig": {"showFog": true, "showDecorations": false}})");
}

/// The configuration's first answer reaches every waiting caller once; the report carries the mode's kills beside the
/// base record's members.
TEST_F(HalloweenRules, TheProxyAnswersItsCallersOnceAndReportsTheKillsInsideTheReport) {
    metagame::HeldCommunication server;
    HalloweenEventProxyHandler proxy(server, "halloween-night");
    std::vector<std::string> heard;
    const auto listen = [&](std::string who) {
        return [&heard, who](const std::string& code, const auto& config) {
            heard.push_back(who + (config ? "+" : "-") + code);
        };
    };
    proxy.FetchGameplayData(listen("caller"));
    proxy.FetchGameplayData(listen("second"));
    ASSERT_EQ(server.held.size(), 2U);
    EXPECT_EQ(server.held[0].route, "metagame.halloweenLiveEventHandler.fetchGameplayConfigData");
    server.Answer(0, "KVX-200", JsonValue::Object({{"data", Document()}}));
    server.Answer(1, "KVX-200", JsonValue::Object({{"data", Document()}}));
    EXPECT_EQ(heard, (std::vector<std::string>{"caller+", "second+"}));

    HalloweenLiveEventReportGameplayData report;
    report.damageTaken = 12;
    report.weaponId = "rifle-1";
    report.kills = {{.targetType = "tankZombie", .headshotKillStreak = 1}};
    proxy.ReportGameplayData(::karvex::ToJson(report), [](const std::string&) {});
    ASSERT_EQ(server.held.size(), 3U);
    EXPECT_EQ(server.held[2].route, "metagame.halloweenLiveEventHandler.reportGameplayData");
    const JsonValue sent = server.held[2].payload["reportData"];
    EXPECT_EQ(sent["damageTaken"].AsInt(), 12);
    EXPECT_EQ(sent["weaponId"].AsString(), "rifle-1");
    EXPECT_EQ(sent["kills"].At(0)["targetType"].AsString(), "tankZombie");
    EXPECT_EQ(sent["kills"].At(0)["headshotKillStreak"].AsInt(), 1);
}

/// A listener asks for nothing: it hears the next caller's answer once, beside the caller, and nothing once its owner
/// has taken it off.
TEST_F(HalloweenRules, AListenerOfTheConfigurationHearsTheNextAnswerOnceUntilItsOwnerLeaves) {
    metagame::HeldCommunication server;
    HalloweenEventProxyHandler proxy(server, "halloween-night");
    std::vector<std::string> heard;
    Tracked stays;
    Tracked leaves;
    const auto listen = [&](std::string who) {
        return [&heard, who](const std::string& code, const auto& config) {
            heard.push_back(who + (config ? "+" : "-") + code);
        };
    };
    proxy.SubscribeFetchGameplayData(&stays, listen("stays"));
    proxy.SubscribeFetchGameplayData(&leaves, listen("leaves"));
    EXPECT_TRUE(server.held.empty()) << "a listener asks for nothing";
    proxy.UnsubscribeFetchGameplayData(&leaves);
    proxy.FetchGameplayData(listen("caller"));
    ASSERT_EQ(server.held.size(), 1U);
    server.Answer(0, "KVX-503");
    EXPECT_EQ(heard, (std::vector<std::string>{"stays-KVX-503", "caller-KVX-503"}));

    heard.clear();
    proxy.FetchGameplayData(listen("again"));
    server.Answer(1, "KVX-200", JsonValue::Object({{"data", Document()}}));
    EXPECT_EQ(heard, (std::vector<std::string>{"again+"})) << "a listener hears one answer";
}

/// Disposed as the shared single-player proxy it also is, the Halloween proxy lets its configuration's callers go with
/// the report's: answers that come later reach nobody.
TEST_F(HalloweenRules, ADisposedProxyAnswersNoCallerEvenWhenDisposedAsTheSharedProxy) {
    metagame::HeldCommunication server;
    HalloweenEventProxyHandler proxy(server, "halloween-night");
    std::vector<std::string> heard;
    proxy.FetchGameplayData([&](const std::string&, const auto&) { heard.emplace_back("config"); });
    proxy.KeepWinStreak([&](const std::string&) { heard.emplace_back("streak"); });
    ASSERT_EQ(server.held.size(), 2U);
    LocalSingleplayerGameplayEventProxyHandler& shared = proxy;
    shared.Dispose();
    server.Answer(0, "KVX-200", JsonValue::Object({{"data", Document()}}));
    server.Answer(1, "KVX-200");
    EXPECT_TRUE(heard.empty()) << heard.front();
}

TEST_F(HalloweenRules, ACompleteDocumentBecomesTheMatchsRecords) {
    const HalloweenConfigParse parse = Parse(Document());
    ASSERT_TRUE(parse.config) << parse.error;
    const HalloweenLiveEventGameplayConfig& config = *parse.config;
    EXPECT_FLOAT_EQ(config.matchTimerConfig.MatchTimeSeconds, 75);
    EXPECT_EQ(config.zombieConfigMap.Count(), 3);
    EXPECT_EQ(config.zombieConfigMap.Find(ZombieType::Bigger)->ScorePoints, 40);
    EXPECT_TRUE(config.zombieConfigMap.Find(ZombieType::Bigger)->CanExplode);
    // The spawner is never told to stop: the match ends by its timer.
    EXPECT_EQ(config.zombieSpawnConfig.SpawnLeft, 999999999);
    EXPECT_EQ(config.zombieSpawnConfig.BiggerZombieWeight, 10);
    ASSERT_EQ(config.zombieSpawnConfig.HordeConfigs.size(), 1U);
    EXPECT_EQ(config.zombieSpawnConfig.HordeConfigs[0].BiggerZombiesAmount, 1);
    EXPECT_FALSE(config.matchEffectConfig.ShowDecorations);
}

TEST_F(HalloweenRules, ADocumentThatLacksAnyObjectOrArrayIsRefused) {
    const struct {
        const char* path;
    } cases[] = {{"matchTimerConfig"},
                 {"playerStatusConfig"},
                 {"zombieConfig"},
                 {"zombieSpawnConfig"},
                 {"zombieSpawnConfig/weight"},
                 {"zombieSpawnConfig/hordes"},
                 {"matchHudConfig"},
                 {"scoreConfig"},
                 {"headshotKillStreakConfig"},
                 {"headshotKillStreakConfig/headshotNumber"},
                 {"headshotKillStreakConfig/streakMultiplier"},
                 {"matchEffectConfig"}};
    for (const auto& each : cases) {
        const std::string path = each.path;
        const HalloweenConfigParse parse = Parse(WithoutMember(Document(), path));
        EXPECT_FALSE(parse.config) << path;
        EXPECT_FALSE(parse.error.empty()) << path;
    }
    EXPECT_FALSE(Parse(JsonValue()).config);
    // An object of another kind is refused as well, with its place named.
    JsonValue document = Document();
    document.Set("matchTimerConfig", JsonValue(90));
    const HalloweenConfigParse mistyped = Parse(document);
    EXPECT_FALSE(mistyped.config);
    EXPECT_NE(mistyped.error.find("matchTimerConfig"), std::string::npos) << mistyped.error;
}

TEST_F(HalloweenRules, KindsAreReadByTheirTextsAndMayNotComeTwice) {
    JsonValue document = Document();
    JsonValue zombies = document["zombieConfig"];
    zombies.Set("b", JsonValue::Parse(R"({"scorePoints": 15, "zombieType": "ghoul"})"));
    document.Set("zombieConfig", zombies);
    // An unknown kind is a normal zombie, and then the document names the normal kind twice.
    const HalloweenConfigParse duplicate = Parse(document);
    EXPECT_FALSE(duplicate.config);
    EXPECT_NE(duplicate.error.find("twice"), std::string::npos);

    zombies.Remove("a");
    document.Set("zombieConfig", zombies);
    const HalloweenConfigParse unknown = Parse(document);
    ASSERT_TRUE(unknown.config);
    EXPECT_EQ(unknown.config->zombieConfigMap.Find(ZombieType::Normal)->ScorePoints, 15);
    EXPECT_FALSE(unknown.config->zombieConfigMap.Contains(ZombieType::Runner));
}

TEST_F(HalloweenRules, AStreakWithFewerMultipliersThanThresholdsIsRefused) {
    JsonValue document = Document();
    document.Set("headshotKillStreakConfig",
                 JsonValue::Parse(R"({"headshotNumber": [3, 8, 15], "streakMultiplier": [1.5, 2]})"));
    EXPECT_FALSE(Parse(document).config);

    // The counter itself never reads past its multipliers, whatever it is given.
    HeadshotStreakCounter counter;
    counter.SetStreakConfig({.HeadshotNumber = {1, 2, 3}, .StreakMultiplier = {2}});
    for (int kill = 0; kill < 5; ++kill) counter.OnZombieKilled(anyTarget, ZombieKilledInfo{.IsHeadshot = true});
    EXPECT_EQ(counter.CurrentStreak(), 0);
    EXPECT_FLOAT_EQ(counter.StreakMultiplier(), 2);
}

/// A spawner that shows its count reports what is left once it is enabled; one that does not stays silent, and a
/// spawner's end drops every listener.
TEST_F(HalloweenRules, ASpawnerReportsItsCountOnlyWhenItShowsItAndItsEndDropsTheListeners) {
    std::vector<std::pair<std::string, std::string>> reports;
    HalloweenLiveEventTimedSpawner::OnCountUpdate().Subscribe(
        [&](const std::string& caption, const std::string& count) { reports.emplace_back(caption, count); });
    const auto spawner = [&](bool shows) -> HalloweenLiveEventTimedSpawner& {
        SceneObject& object = Spawn(std::string(R"({"HalloweenLiveEventWeightObjectPool": {},
            "HalloweenLiveEventTimedSpawner": {"objectPool": ".", "_hudCaptionKey": "Zombies", "_showCountOnHUD": )") +
                                    (shows ? "true" : "false") + "}}");
        return *object.GetComponent<HalloweenLiveEventTimedSpawner>();
    };
    HalloweenLiveEventTimedSpawner& silent = spawner(false);
    silent.SetSpawnLeft(7);
    silent.Enable();
    EXPECT_TRUE(reports.empty());
    HalloweenLiveEventTimedSpawner& shown = spawner(true);
    shown.SetSpawnLeft(1200);
    shown.Enable();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::make_pair(std::string("Zombies"), std::string("1200"))) << "a plain number";

    Destroy(silent.GetSceneObject());
    Step();
    shown.FireCountUpdateEvent(3);
    EXPECT_EQ(reports.size(), 1u) << "the end of any spawner drops the listeners";
}

TEST_F(HalloweenRules, HeadshotKillsClimbTheStreaksTiersAndAMissLosesThem) {
    HeadshotStreakCounter counter;
    counter.SetStreakConfig({.HeadshotNumber = {3, 8, 15}, .StreakMultiplier = {1.5F, 2, 3}});
    const struct {
        int kills;
        int tier;
        float multiplier;
        int streakKills;
        int next;
    } steps[] = {{0, -1, 1, 0, 3}, {2, -1, 1, 2, 3}, {3, 0, 1.5F, 0, 5},
                 {8, 1, 2, 0, 7},  {15, 2, 3, 7, 7}, {17, 2, 3, 9, 7}};
    int made = 0;
    for (const auto& step : steps) {
        for (; made < step.kills; ++made) counter.OnZombieKilled(anyTarget, ZombieKilledInfo{.IsHeadshot = true});
        const HeadshotStreakCounter::StreakInfo info = counter.GetStreakInfo();
        EXPECT_EQ(counter.CurrentStreak(), step.tier) << step.kills;
        EXPECT_FLOAT_EQ(info.StreakMultiplier, step.multiplier) << step.kills;
        EXPECT_EQ(info.CurrentStreakKills, step.streakKills) << step.kills;
        EXPECT_EQ(info.NextStreakKills, step.next) << step.kills;
    }
    int lost = 0;
    counter.StreakLost.Subscribe([&](const HeadshotStreakCounter::StreakInfo&) { ++lost; });
    counter.OnShotMiss({});
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(counter.CurrentStreak(), -1);
    EXPECT_FLOAT_EQ(counter.StreakMultiplier(), 1);
    // A body-shot kill counts nothing towards the streak: a hit that is no killing headshot then has no streak to end.
    counter.OnZombieKilled(anyTarget, ZombieKilledInfo{.IsHeadshot = false});
    EXPECT_EQ(counter.GetStreakInfo().CurrentStreakKills, 0);
    counter.OnShotHit({});
    EXPECT_EQ(lost, 1);
}

TEST_F(HalloweenRules, TheWinStreakAfterAMatchRisesOnAWinAndFallsToItsTiersStartOnALoss) {
    HalloweenLiveEventData data;
    data.winStreakTierMultipliers = {1, 1.5F, 2};
    data.winStreakTierBucket = 3;
    const struct {
        int streak;
        bool died;
        bool kept;
        int tier;
        int bars;
        bool last;
    } cases[] = {
        {2, false, false, 2, 0, false},  // the third win opens the second tier
        {9, false, false, 3, 0, true},   // capped at the top
        {6, true, false, 2, 0, false},   // a loss on a tier's first bar falls to the tier below
        {7, true, false, 3, 0, false},  {0, true, false, 1, 0, false},
        {7, true, true, 3, 1, true},  // bought back: the streak as it was
    };
    for (const auto& each : cases) {
        data.winStreak = each.streak;
        const WinStreakConfig config = MatchResultCreator::WinStreakAfterMatch(data, each.died, each.kept);
        EXPECT_EQ(config.Tier, each.tier) << each.streak << each.died;
        EXPECT_EQ(config.CurrentStreak, each.bars) << each.streak << each.died;
        EXPECT_EQ(config.IsInLastTier, each.last) << each.streak << each.died;
        EXPECT_EQ(config.TotalStreaks, 3);
    }
}

TEST_F(HalloweenRules, TheKillPointsLeftAfterADeathLoseTheWholePointsOfThePenalty) {
    // The penalty is cut to whole points before it comes off, where the Christmas eve cuts the points left.
    const struct {
        int score;
        float lost;
        bool died;
        int left;
    } cases[] = {
        {45, 0.25F, true, 34},   // 45 less 11, not 33.75 cut to 33
        {7, 0.3F, true, 5},      // 7 less 2
        {200, 0.5F, true, 100},  // a whole half
        {0, 0.25F, true, 0},     // nothing to lose
        {45, 0.25F, false, 45},  // a night survived loses nothing
    };
    for (const auto& each : cases) {
        EXPECT_EQ(MatchResultCreator::KillPointsAfterMatch(each.score, each.lost, each.died), each.left)
            << each.score << " " << each.lost << " " << each.died;
    }
}

TEST_F(HalloweenRules, AMatchsPointsAreItsBaseTimesOneAndTheWeaponsAndTheGearsMultipliers) {
    const ScoreConfig config{.NoDamageScore = 50,
                             .ScorePercentLostByDeath = 0.5F,
                             .KillZombieScoreMultiplier = 1.5F,
                             .WeaponUpgradesBasePointsMultiplier = 0.01F,
                             .GearUpgradesBasePointsMultiplier = 0.2F};
    // Unhurt: 200 kill points and 1.5 times the 50 of no damage make a base of 275; ten upgrades add 27.5, the gear 55.
    const float unhurtBase = MatchResultCreator::TotalScoreWithoutBonus(200, false, false, config);
    EXPECT_FLOAT_EQ(unhurtBase, 275);
    const MatchResultData unhurt = MatchResultCreator::ScoreAfterMatch(200, unhurtBase, false, false, config, 10);
    EXPECT_EQ(unhurt.TotalScore, 357);
    EXPECT_EQ(unhurt.WeaponAndGearsBonus, 82);
    EXPECT_EQ(unhurt.NormalScore, 275);
    EXPECT_EQ(unhurt.BonusWeaponScore, 27);
    EXPECT_FLOAT_EQ(unhurt.BonusWeaponMultiplier, 0.1F);
    EXPECT_EQ(unhurt.BonusGearScore, 55);
    EXPECT_FLOAT_EQ(unhurt.BonusGearMultiplier, 0.2F);
    EXPECT_EQ(unhurt.NoDamageScore, 50) << "the configured bonus, without its multiplier";
    EXPECT_EQ(unhurt.ZombieKilledScore, 200);
    EXPECT_FALSE(unhurt.HasDied);
    EXPECT_FALSE(unhurt.TookDamage);

    // Dead and hurt: half the kill points go, and there is no no-damage bonus; no upgrades, the gear's fifth alone.
    const float deadBase = MatchResultCreator::TotalScoreWithoutBonus(200, true, true, config);
    EXPECT_FLOAT_EQ(deadBase, 100);
    const MatchResultData dead = MatchResultCreator::ScoreAfterMatch(200, deadBase, true, true, config, 0);
    EXPECT_EQ(dead.ZombieKilledScore, 100);
    EXPECT_EQ(dead.ZombieKilledScoreLostDueDeath, 200);
    EXPECT_FLOAT_EQ(dead.ZombieKilledScorePercentLostDueDeath, 0.5F);
    EXPECT_EQ(dead.NormalScore, 100);
    EXPECT_EQ(dead.TotalScore, 120);
    EXPECT_EQ(dead.WeaponAndGearsBonus, 20);
    EXPECT_TRUE(dead.HasDied);
    EXPECT_TRUE(dead.TookDamage);
}

TEST_F(HalloweenRules, TheDeathPenaltyShowsAsAWholePercentRoundedNotCut) {
    const struct {
        float fraction;
        const char* shown;
    } cases[] = {
        {0.25F, "25"},    // the usual quarter
        {0.6667F, "67"},  // two thirds round up, not down to 66
        {0.125F, "13"},   // a half percent rounds up
        {0.0999F, "10"},  // just under a tenth is a tenth
        {0.0F, "0"},      // no penalty
        {1.0F, "100"},    // everything lost
    };
    for (const auto& each : cases)
        EXPECT_EQ(seasonal::EndMatchPopupFiller::Percent(each.fraction), each.shown) << each.fraction;
}

TEST_F(HalloweenRules, TheMilestoneAfterAMatchCountsItsPointsAndAnEventWithoutMilestonesHasNone) {
    LiveEvent event = FromJsonText<LiveEvent>(
        R"({"id": "h", "progress": 250, "milestones": {"hasMilestones": true, "milestones": [
            {"pointsToReach": 300, "reward": {"gold": 1000}}, {"pointsToReach": 900, "reward": {"gems": 15}}]}})");
    const MilestoneConfig second = seasonal::SeasonalMatchFinishRules::MilestoneAfterMatch(&event, 100);
    EXPECT_EQ(second.CurrentMilestone, 2);
    EXPECT_EQ(second.TotalMilestones, 2);
    EXPECT_EQ(second.CurrentPoints, 350);
    EXPECT_EQ(second.PointsToNextMilestone, 900);
    const MilestoneConfig past = seasonal::SeasonalMatchFinishRules::MilestoneAfterMatch(&event, 5000);
    EXPECT_EQ(past.CurrentMilestone, 2);
    EXPECT_EQ(past.PointsToNextMilestone, 900);

    event.milestones.reset();
    const MilestoneConfig none = seasonal::SeasonalMatchFinishRules::MilestoneAfterMatch(&event, 100);
    EXPECT_EQ(none.TotalMilestones, 0);
    EXPECT_EQ(none.PointsToNextMilestone, 0);
    EXPECT_EQ(seasonal::SeasonalMatchFinishRules::MilestoneAfterMatch(nullptr, 100).CurrentMilestone, 0);
}

TEST_F(HalloweenRules, TheBriefingNamesTheMissionOfTheMilestoneWorkedTowards) {
    const struct {
        int current;
        int total;
        int number;
    } cases[] = {{3, 5, 2}, {5, 5, 4}, {12, 12, 1}, {1, 1, 0}};
    for (const auto& each : cases) {
        const BriefingPresenter presenter(nullptr, {.CurrentMilestone = each.current, .TotalMilestones = each.total});
        EXPECT_EQ(presenter.GetLocalizationNumber(), each.number) << each.current << "/" << each.total;
    }
}

/// The title's own colour and bold marks go, whatever their case, and the title is black in upper case.
TEST_F(HalloweenRules, TheBriefingsTitleLosesItsColourAndBoldMarksAndIsBlackInUpperCase) {
    EXPECT_EQ(seasonal::BriefingTitle("[b]Night[/b] of the [ff8800]dead[-]"), "[000000]NIGHT OF THE DEAD[-]");
}

/// A row of bars grows from its template as it needs and never shrinks: bars past the count are only hidden. Lit and
/// unlit show one face each, and lighting one bar alone unlights the rest, all of them for an index off the row.
TEST_F(HalloweenRules, ARowOfBarsOnlyGrowsAndLightsWhatItIsTold) {
    SceneObject& row = Spawn(R"({
        "BarListView": {"barItemTemplate": "Template", "barItems": ["A", "B", "C"]},
        "children": {
            "Template": {"active": false, "BarItem": {"itemEnabledObject": "On", "itemDisabledObject": "Off"},
                         "children": {"On": {}, "Off": {}}},
            "A": {"BarItem": {"itemEnabledObject": "On", "itemDisabledObject": "Off"}, "children": {"On": {}, "Off": {}}},
            "B": {"BarItem": {"itemEnabledObject": "On", "itemDisabledObject": "Off"}, "children": {"On": {}, "Off": {}}},
            "C": {"BarItem": {"itemEnabledObject": "On", "itemDisabledObject": "Off"},
                  "children": {"On": {}, "Off": {}}}}})");
    Step();
    BarListView& bars = *row.GetComponent<BarListView>();
    const auto shown = [&] {
        std::string faces;
        for (const Ref<BarItem>& item : bars.Items()) {
            const Transform& bar = item->GetTransform();
            faces += !item->GetSceneObject().ActiveSelf() ? '-'
                     : bar.Find("On")->GetSceneObject().ActiveSelf() && !bar.Find("Off")->GetSceneObject().ActiveSelf()
                         ? 'o'
                     : !bar.Find("On")->GetSceneObject().ActiveSelf() && bar.Find("Off")->GetSceneObject().ActiveSelf()
                         ? '.'
                         : '?';
        }
        return faces;
    };
    bars.SetNumberOfItems(5);
    ASSERT_EQ(bars.Items().size(), 5U) << "two made for the three wired";
    bars.TurnOnItems(2);
    EXPECT_EQ(shown(), "oo...");
    bars.SetNumberOfItems(2);
    EXPECT_EQ(bars.Items().size(), 5U);
    EXPECT_EQ(shown(), "oo---");
    bars.SetNumberOfItems(5);
    bars.TurnOnItems(9);
    EXPECT_EQ(shown(), "ooooo");
    bars.TurnOnItems(0);
    EXPECT_EQ(shown(), ".....");
    bars.TurnOnSpecificItem(3);
    EXPECT_EQ(shown(), "...o.");
    bars.TurnOnSpecificItem(7);
    EXPECT_EQ(shown(), ".....");
    bars.SetNumberOfItems(0);
    EXPECT_EQ(shown(), "-----");
}

/// A streak view sizes its row to the tier's bars and lights those below the streak; maxed out, its line stands in for
/// the row, and the row comes back once it is not.
TEST_F(HalloweenRules, AStreakViewLightsTheBarsOfItsTierOrShowsItsMaxedOutLine) {
    SceneObject& view = Spawn(R"({
        "StreakView": {"maxedOutText": "Maxed", "barListView": "Bars"},
        "children": {
            "Maxed": {"Label": {}},
            "Bars": {"BarListView": {"barItemTemplate": "Template"},
                     "children": {"Template": {"active": false,
                                               "BarItem": {"itemEnabledObject": "On", "itemDisabledObject": "Off"},
                                               "children": {"On": {}, "Off": {}}}}}}})");
    Step();
    StreakView& streak = *view.GetComponent<StreakView>();
    BarListView& bars = *view.GetTransform().Find("Bars")->GetComponent<BarListView>();
    const auto lit = [&] {
        std::string faces;
        for (const Ref<BarItem>& item : bars.Items()) {
            faces += !item->GetSceneObject().ActiveSelf()                             ? '-'
                     : item->GetTransform().Find("On")->GetSceneObject().ActiveSelf() ? 'o'
                                                                                      : '.';
        }
        return faces;
    };
    const struct {
        int total;
        int active;
        const char* shown;
    } cases[] = {{5, 0, "....."}, {5, 5, "ooooo"}, {3, 7, "ooo--"}, {5, 2, "oo..."}};
    for (const auto& each : cases) {
        streak.SetBars(each.total, each.active);
        EXPECT_EQ(lit(), each.shown) << each.total << " bars, " << each.active << " lit";
    }
    const SceneObject& maxed = view.GetTransform().Find("Maxed")->GetSceneObject();
    streak.SetMaxedOut(true);
    EXPECT_TRUE(maxed.ActiveSelf());
    EXPECT_FALSE(bars.GetSceneObject().ActiveSelf());
    streak.SetMaxedOut(false);
    EXPECT_FALSE(maxed.ActiveSelf());
    EXPECT_TRUE(bars.GetSceneObject().ActiveSelf()) << "the bars come back";
}

TEST_F(HalloweenRules, APrizeListTakesTheItemsFirstAndStopsAtItsLimit) {
    // Without a profile the weapon is nobody's, so only the currencies are listed: gems before gold.
    const Reward reward = FromJsonText<Reward>(R"({"gold": 4000, "gems": 30, "weapons": ["Condor"]})");
    const auto all = EventHubRewardsViewDataBuilder::BuildViewInfo(reward, 3);
    ASSERT_EQ(all.size(), 2U);
    EXPECT_EQ(all[0].RewardType, RewardType::Gem);
    EXPECT_EQ(all[1].RewardType, RewardType::Gold);
    EXPECT_EQ(all[1].Amount, 4000);
    EXPECT_EQ(EventHubRewardsViewDataBuilder::BuildViewInfo(reward, 1).size(), 1U);
    EXPECT_EQ(EventHubRewardsViewDataBuilder::BuildViewInfo(reward, -1).size(), 2U);
}

}  // namespace
}  // namespace karvex::liveevents::halloween
