/*
 * Checks the hit list's missions in two settings. HitListTexts needs only the engine: it builds
 * responses by hand, mostly passes them through ApplyHitListSpecializations as a whole, and checks
 * the targets, texts, rewards, comparisons and time formats that result. HitListServer boots a
 * game against the test server, calls handlers directly as the player and reads progress back from
 * the server. Its tests wait for the service to be ready before they use it, and judge heart-beats
 * by differences in the number of recorded requests.
 */
#include <cmath>

#include "backend/backend.h"
#include "backend/world.h"
#include "base/json.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scene_runtime.h"
#include "framework/core/services/service_locator.h"
#include "framework/localization/localization.h"
#include "framework/net/socket/json_adapter.h"
#include "game/challenges/hit_list_service.h"
#include "game/challenges/hitlist/hit_list_constants.h"
#include "game/challenges/hitlist/hit_list_entries.h"
#include "game/challenges/hitlist/hit_list_service_impl.h"
#include "support/engine/engine_test.h"
#include "support/game/game_test.h"

namespace karvex::challenges::hitlist {
namespace {

using localization::Localization;

/// Texts and formats need an engine for their language files.
class HitListTexts : public EngineTest {};

// Specialization works on a whole response, so the challenge is wrapped as the only daily one and
// a copy of the processed result is returned. The flag withMetadata assigns metadata even when it
// is empty, which keeps that case apart from metadata that was not given.
Challenge Make(std::string type, int value, int progress, OrderedMap<std::string, std::string> metadata = {},
               bool withMetadata = false) {
    Challenge challenge;
    // The id is built before type is moved from on the next line; for example "pvpWins" with 1
    // becomes "pvpWins1".
    challenge.id = type + std::to_string(value);
    challenge.type = std::move(type);
    challenge.value = value;
    challenge.progress = progress;
    if (withMetadata || !metadata.empty()) challenge.metadata = std::move(metadata);
    HitListResponse response;
    response.hitList = HitList{.daily = Daily{}, .weekly = Weekly{}};
    response.hitList->daily->challenges.push_back(challenge);
    HitListConstants::ApplyHitListSpecializations(response);
    return response.hitList->daily->challenges.front();
}

TEST_F(HitListTexts, ATimeMissionCountsMinutesAndATargetOfZeroDrawsAnEmptyBar) {
    const Challenge time = Make("timeSpentPlayingInSeconds", 1800, 930);
    // The raw values are seconds: 1800 / 60 gives 30, and 930 / 60 = 15.5 is shown as 15, the
    // started minute being dropped.
    EXPECT_EQ(time.DisplayValue(), 30);
    EXPECT_EQ(time.DisplayProgress(), 15);
    EXPECT_FALSE(time.IsCompleted());
    EXPECT_TRUE(Make("timeSpentPlayingInSeconds", 1800, 1800).IsCompleted());

    const Challenge none = Make("completeMission", 0, 0);
    EXPECT_TRUE(none.IsCompleted()) << "a target of 0 is reached";
    EXPECT_EQ(none.NormalizedProgress(), 0) << "and its bar is empty, not NaN";
    EXPECT_FALSE(std::isnan(Make("completeMission", 0, 3).NormalizedProgress()));
    // Progress beyond the target is not clamped: 6 / 4 gives 1.5, so whoever draws the bar must
    // expect values above 1.
    EXPECT_FLOAT_EQ(Make("completeMission", 4, 6).NormalizedProgress(), 1.5F);

    Challenge premium = Make("pvpWins", 1, 0);
    premium.level = "Premium";
    EXPECT_FALSE(premium.IsPremium()) << "compared exactly";
    premium.level = "premiumPlus";
    EXPECT_TRUE(premium.IsPremiumPlus());
}

TEST_F(HitListTexts, MissionTextsFollowTheirTypesAndAFaultyOneStaysAsLocalized) {
    // The rows cover the choices made in the wording. A target of 1 takes the singular, while 0
    // takes the plural "0 arena matches". An empty "type" reads like a missing one, and an
    // unrelated key changes nothing. "top" counts from zero, so "2" is shown as 3; when it cannot
    // be parsed, the placeholders {0} and {1} stay in the text. Seconds become minutes, so 600
    // reads as 10.
    const struct {
        Challenge challenge;
        std::string text;
    } cases[] = {
        {Make("completeMission", 3, 0, {{"type", "normal"}}), "Win 3 primary missions"},
        {Make("completeMission", 1, 0), "Win a mission"},
        {Make("completeMission", 4, 0, {{"type", ""}}), "Win 4 missions"},
        {Make("completeMission", 1, 0, {{"type", "repetition"}}), "Win a repeat mission"},
        {Make("pvpWins", 1, 0), "Win an arena match"},
        {Make("pvpWins", 0, 0), "Win 0 arena matches"},
        {Make("dailyDealsFreeGiftCollectedTimes", 0, 0), "Collect the daily free gift"},
        {Make("rankTopInPvp", 1, 0, {{"top", "2"}}), "Finish in the top 3 of an arena match"},
        {Make("rankTopInPvp", 2, 0, {{"top", "two"}}), "Finish in the top {0} of {1} arena matches"},
        {Make("timeSpentPlayingInSeconds", 600, 0), "Play for 10 minutes"},
        {Make("upgradeWeapon", 1, 0, {{"id", ""}}), "Upgrade any weapon"},
        {Make("openSupplyCache", 2, 0, {}, true), "Open 2 supply caches"},
        {Make("useAnySpecialBulletInBattle", 1, 0), "Fire special bullets in battle"},
        {Make("headShotsInTheCampaign", 5, 0, {{"extra", "x"}}), "Land 5 headshots in the campaign"},
        // Targets from four digits on are grouped, in the generic texts and in those built for their type.
        {Make("headShotsInTheCampaign", 2500, 0), "Land 2,500 headshots in the campaign"},
        {Make("pvpWins", 1000, 0), "Win 1,000 arena matches"},
        {Make("completeMission", 1500, 0, {{"type", "normal"}}), "Win 1,500 primary missions"},
    };
    std::vector<LogLevel> faults;
    // Keeps only the messages that carry this method's tag, so other logging cannot upset the
    // comparison. It writes to faults by reference and therefore must be declared after it, so
    // that it is destroyed first.
    const LogListener listener([&](LogLevel level, std::string_view message) {
        if (message.find("[HitListMissionEntryView:FillMissionParams]") != std::string_view::npos)
            faults.push_back(level);
    });
    for (const auto& test : cases) {
        // The localization key is the prefix followed by the mission's raw type. FillMissionParams
        // then fills the text in place.
        std::string text = Localization::Get("HitListMission" + test.challenge.type);
        HitListMissionEntryView::FillMissionParams(text, test.challenge);
        EXPECT_EQ(text, test.text) << test.challenge.type;
    }
    // The "top" that is no number is the one fault, and it is logged as an exception.
    EXPECT_EQ(faults, std::vector<LogLevel>{LogLevel::Exception});
    EXPECT_EQ(TakeLogged("[HitListMissionEntryView:FillMissionParams]"), 1);
}

// The reveal's noise replaces every character but the blanks, in whatever script the name is written.
TEST_F(HitListTexts, TheNoiseOfAMissionNameTakesEveryCharacterButItsBlanks) {
    // Only the noise is asked of it: a bare entry, kept inactive, has none of its template's parts to draw on.
    SceneObject& object = SceneObject::Create("Entry");
    // The object is switched off before the component is added, so the entry is at no time part of
    // an active object.
    object.SetActive(false);
    const auto& entry = object.AddComponent<HitListMissionEntryView>();
    const std::u32string tokens = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (const std::string name : {"WIN 3 PRIMARY MISSIONS", "ВЫИГРАЙТЕ 3 МИССИИ", "\u8d62\u5f97 3 \u573a"}) {
        // Compared as UTF-32, so that one index is one character. In UTF-8 a Cyrillic letter takes
        // two bytes and a Chinese one three, and byte positions in name and noise would not line
        // up.
        const std::u32string clear = ToUtf32(name);
        const std::u32string noise = ToUtf32(entry.EncodeMission(name));
        // Fatal because the loop indexes noise by the length of clear.
        ASSERT_EQ(noise.size(), clear.size()) << name;
        for (std::size_t i = 0; i < clear.size(); ++i) {
            if (clear[i] == U' ') {
                EXPECT_EQ(noise[i], U' ') << name;
            } else {
                // Only membership in the token set is required, not a difference from the
                // original: a Latin letter or digit may happen to be replaced by itself.
                EXPECT_NE(tokens.find(noise[i]), std::u32string::npos) << name << " at " << i;
            }
        }
    }
    Destroy(object);
}

TEST_F(HitListTexts, RewardsAreMultipliedForShowAndBecomeEntriesInTheirOrder) {
    Challenge challenge;
    challenge.reward = {.gems = 3, .gold = 15, .tokens = 2, .xpPoints = 40};
    challenge.reward.weapons = {"Kestrel"};
    challenge.reward.specialBullets = {{"Frost", 4}};
    challenge.reward.genericCurrencies.insert_or_assign("SkullCoins", 7);
    HitListResponse response;
    response.hitList = HitList{.daily = Daily{}, .weekly = Weekly{}};
    response.hitList->weekly->challenges = {challenge};
    HitListConstants::ApplyHitListSpecializations(response);
    const Reward& shown = response.hitList->weekly->challenges.front().reward;
    // 3 gems times the factor of 10 gives 30.
    EXPECT_EQ(shown.gems, 30) << "the display factor of hard currency";
    EXPECT_EQ(shown.gold, 15) << "no store multiplier without an application";

    using enum GlobalIconProviderType;
    // The order is that of the entries, not of the reward's fields: gold comes before gems, then
    // tokens, weapons, special bullets and the generic currencies. A weapon has no amount of its
    // own and counts as 1. The 40 experience points yield no entry.
    const std::vector<HitListMissionRewardEntry> expected{{Currency, "SoftCurrency", 15},
                                                          {Currency, "HardCurrency", 30},
                                                          {Currency, "PvpCurrency", 2},
                                                          {Weapon, "Kestrel", 1},
                                                          {GlobalIconProviderType::SpecialBullet, "Frost", 4},
                                                          {Currency, "SkullCoins", 7}};
    EXPECT_EQ(HitListExtensions::ToRewardEntries(shown), expected);
    EXPECT_TRUE(HitListExtensions::ToRewardEntries(Reward{.xpPoints = 10}).empty()) << "experience is shown apart";
}

TEST_F(HitListTexts, OnlyChallengesWhoseProgressGrewAreFoundDailyFirst) {
    // Builds a specialized response from pairs of id and progress. The target is 5 throughout, so
    // only the progress tells two lists apart.
    const auto list = [](std::vector<std::pair<std::string, int>> daily,
                         std::vector<std::pair<std::string, int>> weekly) {
        HitListResponse response;
        response.hitList = HitList{.daily = Daily{}, .weekly = Weekly{}};
        for (const auto& [id, progress] : daily)
            response.hitList->daily->challenges.push_back({.id = id, .value = 5, .progress = progress});
        for (const auto& [id, progress] : weekly)
            response.hitList->weekly->challenges.push_back({.id = id, .value = 5, .progress = progress});
        return HitListConstants::ApplyHitListSpecializations(response);
    };
    // From the first list to the second, "a" goes from 2 to 3 and "w" from 0 to 1, so both are
    // found. "b" stays at 1. "new" has progress 4 but no earlier entry to compare with, so it is
    // left out.
    const HitListResponse before = list({{"a", 2}, {"b", 1}}, {{"w", 0}});
    const HitListResponse after = list({{"a", 3}, {"b", 1}}, {{"w", 1}, {"new", 4}});
    std::vector<std::string> ids;
    for (const Challenge& challenge : HitListService::FindProgressedChallenges(&before, after))
        ids.push_back(challenge.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "w"}));
    EXPECT_TRUE(HitListService::FindProgressedChallenges(nullptr, after).empty()) << "a first list toasts nothing";
}

TEST_F(HitListTexts, TheSectionReadsItsHeartBeatOrKeepsTenSeconds) {
    // Follows the path of a remote section: the JSON is read into the payload class, and Convert
    // turns that into the configuration, where a missing interval ends up as 10 seconds.
    const auto read = [](const char* json) {
        return net::JsonObjectInterfaceAdapter::ToClass<HitListRemoteConfigPayload>(JsonValue::Parse(json)).Convert();
    };
    const HitListRemoteConfig plain = read(R"({"enabled": true})");
    EXPECT_TRUE(plain.Enabled);
    EXPECT_EQ(plain.HeartBeat.TimerDelayInSeconds, 10);
    const HitListRemoteConfig beating =
        read(R"({"enabled": true, "heartBeat": {"enabled": true, "timerDelayInSeconds": 4}})");
    EXPECT_EQ(beating.HeartBeat.TimerDelayInSeconds, 4);
    const HitListRemoteConfig noInterval = read(R"({"enabled": true, "heartBeat": {"enabled": true}})");
    EXPECT_TRUE(noInterval.HeartBeat.Enabled);
    EXPECT_EQ(noInterval.HeartBeat.TimerDelayInSeconds, 10) << "a heart-beat without its interval does not beat on end";
    // The comparison is by content: another interval makes a difference, a configuration does not
    // differ from itself, and a null predecessor counts as different.
    EXPECT_TRUE(beating.IsDifferent(&plain));
    EXPECT_FALSE(plain.IsDifferent(&plain));
    EXPECT_TRUE(plain.IsDifferent(nullptr));
    // 1440 + 120 + 3 minutes are one day, two hours and three minutes. Each unit is followed by a
    // blank, the last one included.
    EXPECT_EQ(HitListConstants::FormatDateLocalizedNoSecondsToUpper(TimeSpan::FromMinutes(24 * 60 + 2 * 60 + 3)),
              "1D 2H 3M ");
}

TEST_F(HitListTexts, AnArabicTimeLeftPutsEachUnitLeftOfItsCountAndTheDaysRightmost) {
    AddResource("Localization/ar",
                R"({"DaysAbbreviation": "ي", "HoursAbbreviation": "س", "MinutesAbbreviation": "د"})");
    Localization::SetLanguage(Localization::Arabic);
    // Lets the engine take a step after the language change before texts are read.
    Step();
    const std::string d = Localization::Get("DaysAbbreviation"), h = Localization::Get("HoursAbbreviation"),
                      m = Localization::Get("MinutesAbbreviation");
    // Makes sure the Arabic abbreviations are in force; with the English ones still active, the
    // comparison below would say nothing about Arabic.
    ASSERT_NE(d, "d");
    // The expected text is the English layout mirrored: minutes first, days last, each unit before
    // its count, and the closing blank moved to the front. It is built from what Get returns, so
    // it uses the same form of the letters as the formatter.
    EXPECT_EQ(HitListConstants::FormatDateLocalizedNoSecondsToUpper(TimeSpan::FromMinutes(24 * 60 + 2 * 60 + 3)),
              " " + m + "3 " + h + "2 " + d + "1");
    // The language is global, so English is restored for the tests that follow.
    Localization::SetLanguage(Localization::English);
    Step();
}

TEST_F(HitListTexts, TheTypewriterShowsWholeCharactersFromWhereTheTextIsRead) {
    // The limit counts characters, not bytes: these four take five bytes in UTF-8, and a cut after
    // four bytes would split the last letter.
    EXPECT_EQ(HitListConstants::Typed("Caf\u00e9s", 4), "Caf\u00e9");
    // A limit beyond the end gives the whole text.
    EXPECT_EQ(HitListConstants::Typed("Caf\u00e9s", 9), "Caf\u00e9s");
    // Shaped Arabic is in display order, so its first words stand at its end.
    const std::string arabic = "\uFE8F\uFE8E\uFE91 12";
    EXPECT_EQ(HitListConstants::Typed(arabic, 2), "12");
    // Four characters counted from the end are "2", "1", the blank and the letter next to it; they
    // keep their stored order.
    EXPECT_EQ(HitListConstants::Typed(arabic, 4), "\uFE91 12");
    EXPECT_EQ(HitListConstants::Typed(arabic, 0), "");
}

/// The stand-in's hit list, as a connected game sees it.
class HitListServer : public GameTest {
protected:
    // May be null while the game is still starting, which is why the waits below test the pointer
    // before calling IsReady.
    static Ref<IHitListService> Service() { return core::ServiceLocator::GetService<IHitListService>(); }

    // Takes the first player of the server's world, so a game must have been booted and a player
    // must exist.
    std::string UserId() {
        std::string id;
        Game().Server().WithWorld([&](backend::World& world) { id = world.players.begin()->second.info.userId; });
        return id;
    }

    // Asks the server for the list as the player, so it shows what the server has counted and not
    // what the game holds. It looks through the daily and then the weekly challenges; -1 means
    // that the id is in neither, as distinct from a progress of 0.
    int Progress(const std::string& id) {
        const JsonValue list = Game().Server().ActAs(UserId(), "metagame.hitListHandler.getHitList");
        for (const char* set : {"daily", "weekly"}) {
            for (const JsonValue& challenge : list["hitList"][set]["challenges"].Items()) {
                if (challenge["id"].AsString() == id) return challenge["progress"].AsInt();
            }
        }
        return -1;
    }
};

TEST_F(HitListServer, ItCountsReportsAndBeatsAndAFailureBreaksARun) {
    Boot(Veteran);
    ASSERT_TRUE(Game().RunUntil([] { return Service() && Service()->IsReady(); }, 20));
    const std::string user = UserId();
    // Sends the result straight to the server's handler, so no mission has to be played.
    const auto report = [&](const char* type, bool won) {
        Game().Server().ActAs(user, "metagame.missionReporterHandler.reportMissionResult",
                              JsonValue::Object({{"missionType", type}, {"wasSuccessful", won}}));
    };
    report("normal", true);
    report("special", true);
    // After one normal and one special win, the primary contract has counted 1, the special one 1,
    // and the two that accept either kind have counted 2.
    EXPECT_EQ(Progress("win-missions"), 1) << "only primary missions";
    EXPECT_EQ(Progress("weekly-spec-ops"), 1);
    EXPECT_EQ(Progress("weekly-missions"), 2) << "any kind";
    EXPECT_EQ(Progress("weekly-clean"), 2);
    report("normal", false);
    EXPECT_EQ(Progress("weekly-clean"), 0) << "a failed mission ends the run";

    // A flood of beats earns no more than the time between them.
    const int before = Progress("play-time");
    for (int beat = 0; beat < 5; ++beat) Game().Server().ActAs(user, "metagame.hitListHandler.doHeartBeat");
    // Five beats worth a full ten-second interval each would add 50; the bound of 10 shows that
    // sending more of them does not add up.
    EXPECT_LE(Progress("play-time") - before, 10);
    EXPECT_GT(Game().Server().Requests("hitListHandler.doHeartBeat").size(), 0u) << "the game beats by itself";

    const JsonValue early = Game().Server().ActAs(user, "metagame.claimableHandler.applyClaim",
                                                  JsonValue::Object({{"claimableId", "hitList:nothing:here"}}));
    EXPECT_EQ(early["code"].AsString(), "KVX-404");
    // Fatal because the list is dereferenced on the next line.
    ASSERT_TRUE(Service()->HitList());
    // Relies on the last daily challenge being a premium one; a change to the order of the daily
    // list would make the claim below test something else.
    const std::string premium = Service()->HitList()->DailyChallenges().back().claimableId;
    // Five more primary wins are reported before the claim, and the answer must still be the
    // refusal for the missing subscription.
    for (int win = 0; win < 5; ++win) report("normal", true);
    const JsonValue locked = Game().Server().ActAs(user, "metagame.claimableHandler.applyClaim",
                                                   JsonValue::Object({{"claimableId", premium}}));
    EXPECT_EQ(locked["code"].AsString(), "KVX-HL-003") << "a premium contract needs its subscription on the server too";
}

// While the play-time contract is unfinished the game beats once at the start, then once an interval; a pause of the
// application stops the beats, and the return from it beats at once.
TEST_F(HitListServer, TheHeartBeatKeepsItsIntervalStopsInAPauseAndBeatsOnReturn) {
    Boot(Veteran);
    ASSERT_TRUE(Game().RunUntil([] { return Service() && Service()->IsReady(); }, 20));
    ASSERT_TRUE(HitListHeartBeatBehaviour::Instance()) << "the play-time contract is unfinished";
    // The number of requests only accumulates, so the checks below compare it with counts taken
    // earlier.
    const auto beats = [&] { return Game().Server().Requests("hitListHandler.doHeartBeat").size(); };
    const std::size_t first = beats();
    ASSERT_GT(first, 0u) << "the first beat goes out as the heart-beat starts";
    ASSERT_EQ(Service()->HeartBeatInterval(), 10);
    // Just after a beat, one interval and a little bring exactly one more.
    ASSERT_TRUE(Game().RunUntil([&] { return beats() > first; }, 12));
    const std::size_t synced = beats();
    // One beat is due after 10 seconds and the next only after 20, so 10.5 leaves room for exactly
    // one.
    Game().Seconds(10.5);
    EXPECT_EQ(beats(), synced + 1);

    SceneRuntime::Get().SendPause(true);
    // Counted after the pause has been sent, so a beat that went out just before it is not
    // mistaken for one during the pause.
    const std::size_t paused = beats();
    // Long enough for two intervals, so a timer that kept running would be noticed.
    Game().Seconds(25);
    EXPECT_EQ(beats(), paused) << "no beat while the application is paused";
    SceneRuntime::Get().SendPause(false);
    // Two seconds are far less than an interval, so a timer started afresh on return could not
    // account for this beat.
    EXPECT_TRUE(Game().RunUntil([&] { return beats() == paused + 1; }, 2)) << "the return beats at once";
    // Five seconds stay below the interval of 10, so a second beat here would mean that the return
    // had not restarted the wait.
    Game().Seconds(5);
    EXPECT_EQ(beats(), paused + 1) << "and the next one waits its interval";
}

}  // namespace
}  // namespace karvex::challenges::hitlist
