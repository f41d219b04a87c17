/*
 * Exercises the Christmas event's rules on an engine fixture, with no real server: a JSON document
 * becomes a match configuration, requests are answered by hand, and streaks and results are
 * computed from fixed numbers. Parse and Document feed the configuration tests, and Data supplies
 * the streak tests with one fixed tier table. The proxy and handler tests share a pattern: each
 * request is held in the order it was sent, then answered by its position in that list, so the
 * indexes keep rising through a test. Callbacks write short strings into a local list, and
 * comparing the whole list checks order, repetition and silence at once. Where the Halloween mode
 * offers a counterpart, some tests use it to show that the two modes do not share routes,
 * listeners or texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fields.h"
#include "base/json.h"
#include "engine/device/preferences.h"
#include "engine/scene/scene_object.h"
#include "framework/localization/localization.h"
#include "game/liveevents/seasonal/christmas/christmas_data.h"
#include "game/liveevents/seasonal/christmas/christmas_handler.h"
#include "game/liveevents/seasonal/christmas/match/config.h"
#include "game/liveevents/seasonal/christmas/match/finish.h"
#include "game/liveevents/seasonal/christmas/match/score.h"
#include "game/liveevents/seasonal/christmas/match/spawning.h"
#include "game/liveevents/seasonal/christmas/ui/briefing.h"
#include "game/liveevents/seasonal/halloween/halloween_handler.h"
#include "game/liveevents/seasonal/halloween/ui/briefing.h"
#include "support/engine/engine_test.h"
#include "support/game/held_communication.h"
#include "support/game/match_document.h"

namespace karvex::liveevents::christmas {
namespace {

using ChristmasRules = EngineTest;

/// The document read into its record and turned into the configuration, as the start of a match does.
ChristmasConfigParse Parse(const JsonValue& document) {
    // A document can be refused at two points: when its record is read, or when that record is
    // turned into the configuration. Both give an empty config, so a test that only checks for
    // refusal need not know which stage refused.
    std::string error;
    const auto payload = ChristmasLiveEventGameplayConfigPayload::Read(document, error);
    if (!payload) return {.config = std::nullopt, .error = error};
    return ChristmasConfigParse::FromPayload(*payload);
}

/// A complete match document, as the stand-in sends it.
JsonValue Document() {
    // The values are uneven on purpose of the checks below: only entry "b" has an attack delay,
    // "ghost" is no known kind, and the second spawn list omits the rifles. Key spellings,
    // "interstiscialSpawns" included, are part of the format, and the refusal test repeats them as
    // paths.
    return JsonValue::Parse(R"({
        "headshotKillStreakConfig": {"headshotsToUnlockTier": [3, 8], "streakMultiplier": [1.5, 2]},
        "matchTimeConfig": {"matchTimeSeconds": 75},
        "playerStatusConfig": {"maxHealth": 100, "headshotDamageMultiplier": 2.5},
        "scoreConfig": {"scorePercentLostByDeath": 0.25},
        "enemiesConfig": {
            "a": {"maxHealth": 200, "damage": 1, "scorePoints": 10, "enemyType": "pistolEnemy"},
            "b": {"maxHealth": 300, "damage": 2, "scorePoints": 15, "attackDelaySeconds": 2, "enemyType": "assaultEnemy"},
            "c": {"maxHealth": 400, "damage": 5, "canExplode": true, "scorePoints": 30, "enemyType": "rocketEnemy"}},
        "enemiesSpawnConfig": {
            "hordeSpawns": [{"timeInSeconds": 12, "enemyAmounts": {"pistolEnemy": 3, "assaultEnemy": 2, "rocketEnemy": 1}}],
            "interstiscialSpawns": [{"timeInSeconds": 2, "enemyAmounts": {"pistolEnemy": 2, "ghost": 9}}]}})");
}

// Three multipliers and three wins to a tier make the tier streak / 3 + 1, the lit bars streak %
// 3, and the highest streak 3 * 3 = 9. The expected values in the streak tests follow from these
// numbers.
ChristmasLiveEventData Data(int winStreak) {
    ChristmasLiveEventData data;
    data.winStreakTierMultipliers = {1, 1.5F, 2};
    data.winStreakTierBucket = 3;
    data.winStreak = winStreak;
    data.winStreakProgressionConfig = {5, 10};
    return data;
}

TEST_F(ChristmasRules, ADocumentBecomesTheMatchsRecordsAndAJeepReadsTheRiflesEntry) {
    const ChristmasConfigParse parse = Parse(Document());
    // The config is dereferenced on the next line, so a refused document has to end the test here,
    // with the parse error printed.
    ASSERT_TRUE(parse.config) << parse.error;
    const ChristmasLiveEventGameplayConfig& config = *parse.config;
    EXPECT_EQ(config.matchTimerConfig.MatchTimeSeconds, 75);
    EXPECT_EQ(config.enemyConfigMap.Count(), 3);
    // The count above stays at 3 although a jeep can be looked up: the lookup leads to the rifle's
    // entry, and no fourth one is stored.
    EXPECT_EQ(config.enemyConfigMap.Find(EnemyType::Jeep), config.enemyConfigMap.Find(EnemyType::Rifle));
    // Entry "b" is the only one with a delay, so a 2 here can come from no other enemy.
    EXPECT_FLOAT_EQ(config.enemyConfigMap.Find(EnemyType::Jeep)->AttackDelaySeconds, 2);
    ASSERT_EQ(config.enemySpawnsConfig.HordeConfigs.size(), 1U);
    EXPECT_EQ(config.enemySpawnsConfig.HordeConfigs[0].RocketEnemiesAmount, 1);
    // A missing kind is none, and a name the mode does not know is left out.
    ASSERT_EQ(config.enemySpawnsConfig.InterstiscialEnemiesConfig.size(), 1U);
    // The 9 ghosts add nothing. Were the unknown name counted as a pistol, as EnemyTypeConverter
    // reads one, the 2 could not stand.
    EXPECT_EQ(config.enemySpawnsConfig.InterstiscialEnemiesConfig[0].PistolEnemiesAmount, 2);
    // The effect section is optional: its absence leaves an empty value, whereas the objects and
    // arrays listed in the refusal test must be present.
    EXPECT_FALSE(config.matchEffectConfig) << "the document has no effect section";
    EXPECT_EQ(config.enemySpawnsConfig.InterstiscialEnemiesConfig[0].RifleEnemiesAmount, 0);
    EXPECT_EQ(config.headshotKillStreakConfig.HeadshotNumber, (std::vector<int>{3, 8}));
}

TEST_F(ChristmasRules, KindTextsAndDuplicatesFollowTheModesRules) {
    // Any text outside the three known names falls back to a pistol, the empty text and
    // "jeepEnemy" included. Text and kind therefore do not round-trip for a jeep: it is written as
    // "assaultEnemy" and would be read back as a rifle.
    const struct {
        std::string_view text;
        EnemyType type;
    } cases[] = {{"pistolEnemy", EnemyType::Pistol}, {"assaultEnemy", EnemyType::Rifle},
                 {"rocketEnemy", EnemyType::Rocket}, {"jeepEnemy", EnemyType::Pistol},
                 {"snowman", EnemyType::Pistol},     {"", EnemyType::Pistol}};
    for (const auto& each : cases) EXPECT_EQ(EnemyTypeConverter::FromString(each.text), each.type) << each.text;
    EXPECT_EQ(EnemyTypeConverter::ToString(EnemyType::Jeep), "assaultEnemy") << "a jeep is reported as a rifle";

    // A kind named twice keeps its first entry.
    JsonValue document = Document();
    JsonValue enemies = document["enemiesConfig"];
    // The key "d" comes after "a" both alphabetically and by insertion, so this is the later
    // pistol entry in either order. It also lacks health and damage, and the document is still
    // accepted: missing numbers do not refuse it.
    enemies.Set("d", JsonValue::Parse(R"({"scorePoints": 99, "enemyType": "pistolEnemy"})"));
    document.Set("enemiesConfig", enemies);
    const ChristmasConfigParse parse = Parse(document);
    ASSERT_TRUE(parse.config);
    // 10 is the score of entry "a"; 99 would mean that the later entry had replaced it.
    EXPECT_EQ(parse.config->enemyConfigMap.Find(EnemyType::Pistol)->ScorePoints, 10);
}

TEST_F(ChristmasRules, ADocumentThatLacksAnyObjectOrArrayIsRefused) {
    // A slash leads into a nested member, so the list covers both the sections and the arrays
    // inside them. A section added to the required set belongs here too.
    const char* paths[] = {"headshotKillStreakConfig",
                           "headshotKillStreakConfig/headshotsToUnlockTier",
                           "headshotKillStreakConfig/streakMultiplier",
                           "matchTimeConfig",
                           "playerStatusConfig",
                           "scoreConfig",
                           "enemiesConfig",
                           "enemiesSpawnConfig",
                           "enemiesSpawnConfig/hordeSpawns",
                           "enemiesSpawnConfig/interstiscialSpawns"};
    for (const std::string path : paths) {
        EXPECT_FALSE(Parse(WithoutMember(Document(), path)).config) << path;
    }
    EXPECT_FALSE(Parse(JsonValue()).config);
    // Nothing is missing here, but three headshot thresholds face a single multiplier. Tiers
    // without a multiplier of their own make the document unusable, so it is refused as a whole.
    JsonValue shortStreak = Document();
    shortStreak.Set("headshotKillStreakConfig",
                    JsonValue::Parse(R"({"headshotsToUnlockTier": [3, 8, 15], "streakMultiplier": [1.5]})"));
    EXPECT_FALSE(Parse(shortStreak).config);
}

/// Every caller waiting on an action hears its first answer once, whatever comes after; a failure always carries a
/// code; and a disposed proxy reaches nobody.
TEST_F(ChristmasRules, TheProxyCallsEveryWaitingCallerOnceWithTheFirstAnswer) {
    metagame::HeldCommunication server;
    ChristmasLiveEventProxyHandler proxy(server, "christmas-eve");
    std::vector<std::string> heard;
    const auto listen = [&](std::string who) {
        // The name is captured by value because it is a parameter of the outer lambda and is gone
        // by the time an answer arrives; the list outlives the calls and is captured by reference.
        // "+" marks a delivered configuration and "-" a missing one.
        return [&heard, who](const std::string& code,
                             const std::shared_ptr<ChristmasLiveEventGameplayConfigPayload>& config) {
            heard.push_back(who + (config ? "+" : "-") + code);
        };
    };
    proxy.StartGameplay("rifle-1", listen("first"));
    proxy.StartGameplay("rifle-1", listen("second"));
    // Two calls for the same action send two requests; they are not merged, even though one answer
    // will serve both callers.
    ASSERT_EQ(server.held.size(), 2U);
    EXPECT_EQ(server.held[0].route, "metagame.xmasEventHandler.startGameplay");
    EXPECT_EQ(server.held[0].payload["weaponId"].AsString(), "rifle-1");
    EXPECT_EQ(server.held[0].payload["eventId"].AsString(), "christmas-eve");
    // A success without the match's data reaches everyone with no configuration.
    server.Answer(0, "KVX-200");
    // This answer does carry a full configuration, so a second delivery would show up as "first+"
    // or "second+". The first answer has already emptied the waiting list, and nobody is left to
    // hear it.
    server.Answer(1, "KVX-200", JsonValue::Object({{"gameplayData", JsonValue::Object({{"config", Document()}})}}));
    // Callers are answered in the order they asked. Nothing follows the "-" because a success
    // reaches the callback as an empty code, not as "KVX-200".
    EXPECT_EQ(heard, (std::vector<std::string>{"first-", "second-"}));

    heard.clear();
    proxy.KeepWinStreak([&](const std::string& code) { heard.push_back("kept " + code); });
    // An empty code from the server counts as a failure. As an empty code means success to a
    // callback, it has to be replaced, here by "KVX-000", or the caller would take the failure for
    // a success.
    server.Answer(2, "");
    proxy.ReportGameplayData({}, [&](const std::string& code, const auto& result) {
        heard.push_back("reported " + code + (result ? "+" : "-"));
    });
    server.Answer(3, "KVX-503");
    EXPECT_EQ(heard, (std::vector<std::string>{"kept KVX-000", "reported KVX-503-"}))
        << "a failure without a code of its own still reads as one";

    heard.clear();
    proxy.StartGameplay("rifle-1", listen("gone"));
    // The request is already on its way when the proxy is disposed, so the answer below still
    // arrives. It is a complete success, which leaves disposal as the only reason for the silence.
    proxy.Dispose();
    server.Answer(4, "KVX-200", JsonValue::Object({{"gameplayData", JsonValue::Object({{"config", Document()}})}}));
    EXPECT_TRUE(heard.empty());
}

/// A caller of either mode's handler that wants no answer leaves the callback out; the request still goes and its
/// answer is taken in quietly.
TEST_F(ChristmasRules, HandlerRequestsMayLeaveTheirCallbackOut) {
    metagame::HeldCommunication server;
    // Unlike the proxy, which is bound to one event when it is built, the handler keeps no event
    // and takes the id with each call.
    const ChristmasLiveEventHandler christmas(server);
    christmas.KeepWinStreak("christmas-eve");
    christmas.FetchEventData("christmas-eve");
    christmas.StartGameplay("christmas-eve", "rifle-1");
    christmas.ReportGameplayResult("christmas-eve", {});
    halloween::HalloweenHandler halloween(server);
    halloween.FetchEventData("night");
    halloween.KeepWinStreak("night");
    halloween.ReportGameplayData("night", JsonValue::Object());
    std::vector<std::string> routes;
    for (const auto& request : server.held) routes.push_back(request.route);
    // The two modes differ in more than the handler's name: Christmas reports through
    // reportGameplayResult, Halloween through reportGameplayData.
    EXPECT_EQ(routes, (std::vector<std::string>{
                          "metagame.xmasEventHandler.keepWinStreak", "metagame.xmasEventHandler.fetchEventData",
                          "metagame.xmasEventHandler.startGameplay", "metagame.xmasEventHandler.reportGameplayResult",
                          "metagame.halloweenLiveEventHandler.fetchEventData",
                          "metagame.halloweenLiveEventHandler.keepWinStreak",
                          "metagame.halloweenLiveEventHandler.reportGameplayData"}));
    // Even positions succeed and odd ones fail, so both kinds of answer meet an absent callback.
    // There is nothing to compare afterwards; the test passes if no answer tries to call one.
    for (std::size_t index = 0; index < routes.size(); ++index) server.Answer(index, index % 2 ? "KVX-503" : "KVX-200");
}

/// Each action's listeners ask for nothing: they hear the next answer to that action once, beside its caller, and
/// nothing once their owner has taken them off.
TEST_F(ChristmasRules, ListenersOfEachActionHearItsNextAnswerOnceUntilTheirOwnerLeaves) {
    metagame::HeldCommunication server;
    ChristmasLiveEventProxyHandler proxy(server, "christmas-eve");
    std::vector<std::string> heard;
    // The two objects serve as owners: a subscription is filed under its owner's address, and the
    // same address takes it off again.
    Tracked stays;
    Tracked leaves;
    proxy.SubscribeFetchGameplayData(&stays,
                                     [&](const std::string& code, const auto&) { heard.push_back("match " + code); });
    proxy.SubscribeFetchGameplayData(&leaves, [&](const std::string&, const auto&) { heard.push_back("gone"); });
    proxy.SubscribeReportGameplayData(&stays, [&](const std::string& code, const auto& result) {
        heard.push_back("report " + code + (result ? "+" : "-"));
    });
    proxy.SubscribeReportGameplayData(&leaves, [&](const std::string&, const auto&) { heard.push_back("gone"); });
    proxy.SubscribeKeepWinStreak(&stays, [&](const std::string& code) { heard.push_back("keep " + code); });
    proxy.SubscribeKeepWinStreak(&leaves, [&](const std::string&) { heard.push_back("gone"); });
    EXPECT_TRUE(server.held.empty()) << "listeners ask for nothing";
    // Each action keeps its own listeners, so an owner has to leave all three. One forgotten call
    // would put "gone" into the list.
    proxy.UnsubscribeFetchGameplayData(&leaves);
    proxy.UnsubscribeReportGameplayData(&leaves);
    proxy.UnsubscribeKeepWinStreak(&leaves);

    proxy.StartGameplay("rifle-1", [&](const std::string& code, const auto&) { heard.push_back("caller " + code); });
    proxy.ReportGameplayData({}, [](const std::string&, const auto&) {});
    proxy.KeepWinStreak([](const std::string&) {});
    ASSERT_EQ(server.held.size(), 3U);
    server.Answer(0, "KVX-503");
    server.Answer(1, "KVX-200", JsonValue::Object({{"result", JsonValue::Object({{"totalPoints", 90}})}}));
    server.Answer(2, "KVX-409");
    // A listener is told before the caller of the same action, and failures reach it as well.
    // "report +" has no code since that answer succeeded, and its "+" comes from the result object
    // in the payload.
    EXPECT_EQ(heard, (std::vector<std::string>{"match KVX-503", "caller KVX-503", "report +", "keep KVX-409"}));

    heard.clear();
    // The same owner is still alive and never unsubscribed, yet hears nothing: the first answer
    // used up the subscription, and it would have to subscribe again for another.
    proxy.KeepWinStreak([](const std::string&) {});
    server.Answer(3, "KVX-200");
    EXPECT_TRUE(heard.empty()) << "a listener hears one answer";
}

TEST_F(ChristmasRules, TheHighScoreIsKeptPerEventAndIsZeroForAnEventNeverPlayed) {
    metagame::HeldCommunication server;
    ChristmasLiveEventProxyHandler eve(server, "christmas-eve");
    EXPECT_EQ(eve.GetHighScore(), 0);
    eve.SetHighScore(420);
    // The event's id is part of the stored key, which keeps events apart. Changing any piece of
    // this text would make scores already saved on a device read as 0.
    EXPECT_EQ(Preferences::GetInt("ChristmasLiveEventProxyHandler::christmas-eve::HighScore", 0), 420);
    // A newly built proxy finds the score, so it is read from the preferences and not only
    // remembered by the object that set it.
    EXPECT_EQ(ChristmasLiveEventProxyHandler(server, "christmas-eve").GetHighScore(), 420);
    EXPECT_EQ(ChristmasLiveEventProxyHandler(server, "new-year").GetHighScore(), 0);
}

/// The gangs' spawner never runs out, whatever its scene says: running out would stop it, and every gang after that
/// would place nothing.
TEST_F(ChristmasRules, TheSpawnerStartsWithUnlimitedSpawnsWhateverItsSceneSays) {
    // Minimum and maximum are both 2, so a spawner that obeyed its scene would have exactly 2
    // spawns, with no chance involved.
    SceneObject& object = Spawn(R"({"ChristmasLiveEventWeightObjectPool": {},
        "ChristmasLiveEventTimedSpawner": {"objectPool": ".", "_spawnTotal": {"Min": 2, "Max": 2}}})");
    Step();
    const auto& spawner = *object.GetComponent<ChristmasLiveEventTimedSpawner>();
    // This mode's spawner offers no reader of its spawn-left count; the shared spawner's does.
    EXPECT_EQ(static_cast<const halloween::HalloweenLiveEventTimedSpawner&>(spawner).SpawnLeft(), 999999999);
    EXPECT_EQ(spawner.TotalCount(), 999999999);
}

/// Each spawner class reports its counts to its own listeners, and destroying one of its spawners drops them.
TEST_F(ChristmasRules, TheSpawnerReportsItsCountsToItsOwnClassesListeners) {
    SceneObject& object = Spawn(R"({"ChristmasLiveEventWeightObjectPool": {},
        "ChristmasLiveEventTimedSpawner": {"objectPool": ".", "_showCountOnHUD": true, "_hudCaptionKey": "Gangs"}})");
    Step();
    std::vector<std::string> christmas;
    int halloween = 0;
    // The event belongs to the class, not to a spawner, so listeners can be added without the
    // object. They are added before Enable because that call sends the count at once.
    ChristmasLiveEventTimedSpawner::OnCountUpdate().Subscribe(
        [&](const std::string& caption, const std::string& count) { christmas.push_back(caption + " " + count); });
    halloween::HalloweenLiveEventTimedSpawner::OnCountUpdate().Subscribe(
        [&](const std::string&, const std::string&) { ++halloween; });
    object.GetComponent<ChristmasLiveEventTimedSpawner>()->Enable();
    EXPECT_EQ(christmas, std::vector<std::string>{"Gangs 999999999"});
    EXPECT_EQ(halloween, 0);

    Destroy(object);
    Step();
    // Only the Christmas event is emptied by the spawner's end. The Halloween listener stays,
    // which shows that the two classes hold separate lists although one derives from the other.
    EXPECT_FALSE(ChristmasLiveEventTimedSpawner::OnCountUpdate().HasSubscribers());
    EXPECT_TRUE(halloween::HalloweenLiveEventTimedSpawner::OnCountUpdate().HasSubscribers());
}

TEST_F(ChristmasRules, TheWinStreakCountsTiersAndBarsAndIsCappedAtItsLastTier) {
    // At 4 wins the tier is 4 / 3 + 1 = 2 with 4 % 3 = 1 bar lit. At 9 the same sum would give
    // tier 4, so the tier is held at 3, while the bars restart at 0.
    const struct {
        int streak;
        int tier;
        float multiplier;
        int bars;
        bool last;
    } current[] = {{0, 1, 1, 0, false}, {4, 2, 1.5F, 1, false}, {7, 3, 2, 1, true}, {9, 3, 2, 0, true}};
    for (const auto& each : current) {
        const WinStreakConfig config = Data(each.streak).GetWinStreakConfig();
        EXPECT_EQ(config.Tier, each.tier) << each.streak;
        EXPECT_FLOAT_EQ(config.Multiplier, each.multiplier) << each.streak;
        EXPECT_EQ(config.CurrentStreak, each.bars) << each.streak;
        EXPECT_EQ(config.IsInLastTier, each.last) << each.streak;
        EXPECT_EQ(config.TotalStreaks, 3);
    }
    EXPECT_EQ(Data(8).GetIncrementedWinStreakConfig().Tier, 3);
    EXPECT_EQ(Data(8).GetIncrementedWinStreakConfig().CurrentStreak, 0);
    // The streak itself is kept within 0 to 9: 9 + 1 stays 9, 3 - 5 becomes 0, and 0 + 20 stops at
    // 9.
    EXPECT_EQ(Data(9).GetIncrementedWinStreak(1), 9);
    EXPECT_EQ(Data(3).GetIncrementedWinStreak(-5), 0);
    EXPECT_EQ(Data(0).GetIncrementedWinStreak(20), 9);

    // After the match: a win adds one, a kept loss keeps it, a loss drops to the tier below when no bar was lit.
    EXPECT_EQ(MatchResultCreator::WinStreakAfterMatch(Data(2), false, false).Tier, 2);
    // A streak of 6 is tier 3 with no bar lit, so the loss costs a tier; 7 has one bar lit and
    // stays in tier 3. A streak of 0 has no tier below it and remains in tier 1.
    EXPECT_EQ(MatchResultCreator::WinStreakAfterMatch(Data(6), true, false).Tier, 2);
    EXPECT_EQ(MatchResultCreator::WinStreakAfterMatch(Data(7), true, false).Tier, 3);
    EXPECT_EQ(MatchResultCreator::WinStreakAfterMatch(Data(0), true, false).Tier, 1);
    EXPECT_EQ(MatchResultCreator::WinStreakAfterMatch(Data(7), true, true).CurrentStreak, 1);

    // Prices and tiers out of range are clamped, never read outside their lists.
    ChristmasLiveEventData odd = Data(4);
    // No costs were filled in, so any index lies outside the list and the price is 0.
    odd.winStreakCostIndex = 7;
    EXPECT_EQ(odd.GetWinStreakCost(), 0);
    // A bucket of 0 must not reach a division, and with no multipliers there is no last tier to
    // cap at. The fallback is tier 1 with a multiplier of 1, which leaves points unchanged.
    odd.winStreakTierBucket = 0;
    odd.winStreakTierMultipliers.clear();
    EXPECT_EQ(odd.GetWinStreakConfig().Tier, 1);
    EXPECT_FLOAT_EQ(odd.GetWinStreakMultiplier(), 1);
    EXPECT_EQ(odd.GetGameModeFromEnergyType(), GameMode::Default);
    odd.energyType = "arena";
    EXPECT_EQ(odd.GetGameModeFromEnergyType(), GameMode::PVP);
}

TEST_F(ChristmasRules, TheEnergysTypeNamesTheGameModeAndAnyOtherIsTheCampaigns) {
    // "christmas" is no energy type of its own here: it ends at the default like the empty text,
    // so an unknown type never leaves the mode undecided.
    const struct {
        const char* energy;
        GameMode mode;
    } cases[] = {{"singlePlayer", GameMode::Default},
                 {"arena", GameMode::PVP},
                 {"zivazAru", GameMode::ZivazAru},
                 {"christmas", GameMode::Default},
                 {"", GameMode::Default}};
    for (const auto& each : cases) {
        ChristmasLiveEventData data;
        data.energyType = each.energy;
        EXPECT_EQ(data.GetGameModeFromEnergyType(), each.mode) << each.energy;
    }
}

TEST_F(ChristmasRules, TheServersPointsReplaceTheEstimateSourceBySource) {
    const auto load = [](std::string_view answer) {
        ChristmasLiveEventReportGameplayResponseData data;
        // EXPECT is used because an ASSERT may only stand in a function that returns nothing, and
        // this lambda returns the result.
        EXPECT_TRUE(ReadJson(JsonValue::Parse(answer), data));
        // The estimate is 77 throughout, a number that appears in none of the answers, so a field
        // still holding it was left alone by Load.
        MatchResultData result{
            .HasDied = false, .EnemyKilledScore = 77, .EnemyKilledScoreLostDueDeath = 77, .TotalScore = 77};
        result.Load(data);
        return result;
    };
    const MatchResultData won = load(R"({"totalPoints": 190, "pointsSources": {
        "kills": {"value": 120}, "winstreak": {"delta": 30}, "gear_and_weapons": {"delta": 40}}})");
    // The win streak's bonus is folded into the kill points, 120 + 30 = 150, while the gear bonus
    // of 40 stays separate. Together they make the total of 190.
    EXPECT_EQ(won.EnemyKilledScore, 150);
    EXPECT_EQ(won.GearAndWeaponUpgradeBonus, 40);
    EXPECT_EQ(won.NormalScore, 150);
    EXPECT_EQ(won.TotalScore, 190);

    const MatchResultData lost = load(R"({"totalPoints": 90, "pointsSources": {
        "kills": {"value": 120}, "lose": {"value": 0.25, "pointsAfter": 90, "delta": -30}}})");
    // The loss takes 120 * 0.25 = 30 points and leaves 90. The next field holds the 120 from
    // before the penalty, not the 30 that were lost. HasDied starts as false, so it is the "lose"
    // source that brings these values in.
    EXPECT_EQ(lost.EnemyKilledScore, 90);
    EXPECT_EQ(lost.EnemyKilledScoreLostDueDeath, 120);
    EXPECT_FLOAT_EQ(lost.EnemyKilledScorePercentLostDueDeath, 0.25F);

    // Without kills or a death penalty, the client's kill points stand.
    const MatchResultData bare = load(R"({"totalPoints": 60, "pointsSources": {}})");
    EXPECT_EQ(bare.EnemyKilledScore, 77);
    // The total is taken from the answer and not added up from its parts, so it may differ from
    // the 77 kill points beside it.
    EXPECT_EQ(bare.TotalScore, 60);
}

/// Each mode's briefing names its own missions: milestone 3 of 5 is the third mission of the mode's texts.
TEST_F(ChristmasRules, TheBriefingNamesTheModesOwnMission) {
    using localization::Localization;
    // Milestones count from 1 and the text keys from 0, so milestone 3 reads the texts numbered 2.
    const MilestoneConfig third{.CurrentMilestone = 3, .TotalMilestones = 5};
    // The texts depend on the milestone alone, so the presenter can be asked for them with a null
    // first argument.
    const BriefingPresenter christmas(nullptr, third);
    EXPECT_EQ(christmas.GetSubtitle(), Localization::Get("LiveEventChristmasMission2Title"));
    EXPECT_EQ(christmas.GetDescription(), Localization::Get("LiveEventChristmasMission2Description"));
    EXPECT_NE(christmas.GetSubtitle(), halloween::BriefingPresenter(nullptr, third).GetSubtitle());
}

}  // namespace
}  // namespace karvex::liveevents::christmas
