/*
 * Exercises the arena's leagues from small value types up to the hub running in a whole game
 * against a test server. The early tests drive parsers, interactors, fetchers and presenters
 * directly through small fakes that record what they are told or hold a callback until the test
 * answers it. The later ones use the PvpLeagues fixture: they boot a game, set trophies on the
 * server, open the hub afresh so that it fetches, then tap by scene path and check popups,
 * balances and recorded requests. Order matters there, since a promotion is told only against a
 * league remembered by an earlier visit, and the request log is cleared just before the action it
 * should prove. Popups that would cover the next tap are closed first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/backend.h"
#include "backend/routes/pvp_hub.h"
#include "backend/world.h"
#include "engine/input/input.h"
#include "engine/render/texture.h"
#include "engine/scene/transform.h"
#include "engine/sdk/reporting.h"
#include "engine/sdk/sdk.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/save/save_document.h"
#include "framework/core/save/save_value.h"
#include "framework/core/services/player_prefs.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/motion/gradients.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/widget_utils.h"
#include "framework/ui/toasts/toast_service.h"
#include "framework/ui/windows/window_view.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/app/services/service_provider.h"
#include "game/campaign/model/level_data.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/challenges/tournament/tournament_rewards.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/home/booth/dezive_model.h"
#include "game/menus/menus_screen.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/menus/widgets/patent_util.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/metagame/handlers/progress_handlers.h"
#include "game/profile/profile.h"
#include "game/profilehub/ranking_reward.h"
#include "game/pvp/arena/arena_advisories.h"
#include "game/pvp/arena/arena_level_controller.h"
#include "game/pvp/hub/data/hub_fetchers.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/hub/onboarding/pvp_menu_onboarding.h"
#include "game/pvp/hub/ranking/ranking_screen.h"
#include "game/pvp/hub/screens/feature_availability.h"
#include "game/pvp/hub/screens/pvp_arena_screen.h"
#include "game/pvp/hub/screens/pvp_hub_view.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"
#include "game/pvp/leagues/data/league_providers.h"
#include "game/pvp/leagues/gears/gears_tab.h"
#include "game/pvp/leagues/league_interactor.h"
#include "game/pvp/leagues/ui/arena_status_tab.h"
#include "game/pvp/leagues/ui/league_info_popup.h"
#include "game/pvp/leagues/ui/league_progress_bar.h"
#include "game/pvp/leagues/ui/league_promotion.h"
#include "game/pvp/leagues/ui/league_rewards.h"
#include "game/pvp/leagues/ui/legacy_league_promotion.h"
#include "game/pvp/leagues/ui/squad_wars_button.h"
#include "game/pvp/legacy/league_emblems.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/pvp/rewards/multiplayer_reward_repository.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/multipliers.h"
#include "game/weapons/model/params.h"
#include "game/weapons/model/weapon_data.h"
#include "support/engine/engine_test.h"
#include "support/framework/logged_events.h"
#include "support/game/authored_mission.h"
#include "support/game/game_test.h"
#include "support/game/held_communication.h"
#include "support/game/pvp_hub_test.h"

namespace karvex::pvp {
namespace {

/// A league record from the server's JSON form of it.
LeaguePlayerInfo RecordOf(const JsonValue& json, bool isPlayer = false) {
    // Whether the record is the player's own is no field of the JSON, so the caller says it;
    // records parsed here count as somebody else's unless the flag is given.
    return LeaguePlayerInfo(FromJson<FormattedLeaguePlayerInfo>(json), isPlayer);
}

// Preferences held in one map of texts, so numbers and strings share their keys: SetInt(k, 3)
// reads back as "3" through GetString. The map is public because tests seed a stored value before
// the code under test runs and look at what it wrote afterwards.
class MemoryPrefs final : public core::IPlayerPrefs {
public:
    bool HasKey(std::string_view key) const override { return values.contains(std::string(key)); }
    // An absent key gives the default, but a present one goes through std::stoi, which throws on
    // text that does not start with a number. A key written by SetString must therefore hold a
    // number before it is read here.
    int GetInt(std::string_view key, int defaultValue) const override {
        return HasKey(key) ? std::stoi(values.at(std::string(key))) : defaultValue;
    }
    void SetInt(std::string_view key, int value) override { values[std::string(key)] = std::to_string(value); }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return HasKey(key) ? values.at(std::string(key)) : std::string(defaultValue);
    }
    void SetString(std::string_view key, std::string value) override { values[std::string(key)] = std::move(value); }

    std::map<std::string, std::string> values;
};

// Answers with whatever league the test last assigned, so one field stands for the player's move
// between two visits.
class FixedLeague final : public IPlayerLeagueProvider {
public:
    PlayerLeague GetPlayerLeague() const override { return league; }
    PlayerLeague league;
};

PlayerLeague League(LeagueType league, LeagueDivisionType division) {
    return {league, division};
}

// Each case plays a stored league against the present one. Gold_TWO to Gold_ONE is a rise because
// division one is the top of a league, while Platinum_FIVE to Gold_ONE is a fall because the
// league is compared before the division. An absent key, an empty text, half a name, an unknown
// division and wrong letter case are all treated as no earlier visit, so nothing is told.
TEST(LeagueUpdate, AChangeBetweenVisitsIsToldOnceAndAnUnreadableOneIsAFirstVisit) {
    using enum LeagueType;
    using enum LeagueDivisionType;
    // An absent optional leaves the key out of the preferences altogether, which is a different
    // case from a key that is present with an empty text.
    struct Case {
        std::optional<std::string> stored;
        PlayerLeague now;
        std::string expected;
    } cases[] = {
        {std::nullopt, League(Gold, TWO), ""},
        {"Gold_TWO", League(Gold, TWO), ""},
        {"Gold_TWO", League(Gold, ONE), "up Gold_ONE"},
        {"Gold_ONE", League(Gold, TWO), "down Gold_TWO from Gold_ONE"},
        {"Platinum_ONE", League(Master, NONE), "up Master_NONE"},
        {"Master_NONE", League(Platinum, ONE), "down Platinum_ONE from Master_NONE"},
        {"Platinum_FIVE", League(Gold, ONE), "down Gold_ONE from Platinum_FIVE"},
        // What no check ever wrote reads as a first visit.
        {"", League(Gold, TWO), ""},
        {"Gold", League(Gold, TWO), ""},
        {"Gold_SIX", League(Gold, TWO), ""},
        {"gold_two", League(Silver, ONE), ""},
    };
    // Preferences, provider and update are made anew for each case, so that a league stored by one
    // case cannot become the previous league of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(none)") + " -> " + c.now.ToString());
        MemoryPrefs prefs;
        if (c.stored) prefs.values["leagueUpdateKey"] = *c.stored;
        FixedLeague provider;
        provider.league = c.now;
        LeagueUpdate update(provider, prefs);
        // Both callbacks append to this one text. Comparing it whole proves that the right one ran
        // with the right leagues, that it ran once, and that the other stayed silent.
        std::string told;
        update.ShowLeaguePromotion = [&](const PlayerLeague& league) { told += "up " + league.ToString(); };
        update.ShowLeagueDemotion = [&](const PlayerLeague& league, const PlayerLeague& old) {
            told += "down " + league.ToString() + " from " + old.ToString();
        };
        // The check compares the stored league with the provider's, so both have to be in place
        // before this call.
        update.CheckForLeagueUpdate();
        EXPECT_EQ(told, c.expected);
        // The present league is written in every case, including a first visit and an unreadable
        // entry. That is what lets the next change be noticed after a damaged value.
        EXPECT_EQ(prefs.values["leagueUpdateKey"], c.now.ToString());
        // Stored before it told: a second check finds nothing new.
        told.clear();
        update.CheckForLeagueUpdate();
        EXPECT_EQ(told, "");
    }
}

// The older counterpart of FixedLeague: its answer is one step of the single ladder, with league
// and division in one enumerator, instead of a pair.
class FixedLadderLeague final : public ILegacyPlayerLeagueProvider {
public:
    PvpLeague GetPlayerLeague() const override { return league; }
    PvpLeague league = PvpLeague::Steel_V;
};

// The older check compares steps of the single ladder, so Gold_II to Gold_I is a rise and
// GrandMaster to Steel_V a fall across the whole ladder. Its stored text is the enumerator's name
// with a Roman numeral; "Gold_TWO", the form the newer check stores, does not read here and counts
// as a first check.
TEST(LegacyLeaguePromotion, TheLadderNumberMovedSinceTheLastCheckIsToldOnce) {
    using enum PvpLeague;
    struct Case {
        std::optional<std::string> stored;
        PvpLeague now;
        std::string expected;
    } cases[] = {
        {std::nullopt, Gold_II, ""},
        {"Gold_II", Gold_II, ""},
        {"Gold_II", Gold_I, "up Gold_I"},
        {"Gold_I", Gold_II, "down Gold_II"},
        {"Platinum_I", Master, "up Master"},
        {"GrandMaster", Steel_V, "down Steel_V"},
        // What no check wrote reads as a first check.
        {"", Gold_II, ""},
        {"Gold_TWO", Gold_I, ""},
    };
    for (const Case& c : cases) {
        // The failing case is named by its stored and present step, since the assertions inside
        // the loop are the same lines for every case.
        SCOPED_TRACE(c.stored.value_or("(none)") + " -> " + std::string(EnumName(c.now)));
        MemoryPrefs prefs;
        if (c.stored) prefs.values["leaguePromotionOldLeagueKey"] = *c.stored;
        FixedLadderLeague provider;
        provider.league = c.now;
        LegacyLeaguePromotion promotion(provider, prefs);
        std::string told;
        promotion.ShowLeaguePromotion = [&](PvpLeague league) { told += "up " + std::string(EnumName(league)); };
        // The demotion callback gets the new step alone, unlike the newer check, which passes the
        // old league as well. The expected texts therefore have no "from" part.
        promotion.ShowLeagueDemotion = [&](PvpLeague league) { told += "down " + std::string(EnumName(league)); };
        promotion.CheckForLeaguePromotion();
        EXPECT_EQ(told, c.expected);
        // This check keeps its own key, separate from the newer one's, and overwrites it even when
        // the earlier text did not read.
        EXPECT_EQ(prefs.values["leaguePromotionOldLeagueKey"], EnumName(c.now));
        told.clear();
        // The present step was stored by the first check, so this one compares the step with
        // itself and stays silent.
        promotion.CheckForLeaguePromotion();
        EXPECT_EQ(told, "");
    }
}

// League first, then division with the smaller number on top: Platinum FIVE outranks Gold ONE
// although five is the lowest division. Equal pairs are not greater than each other, which keeps
// the comparison strict.
TEST(PlayerLeagueOrder, ABetterLeagueOrASmallerDivisionIsHigher) {
    using enum LeagueType;
    using enum LeagueDivisionType;
    EXPECT_TRUE(League(Gold, ONE) > League(Gold, TWO));
    EXPECT_TRUE(League(Gold, TWO) < League(Gold, ONE));
    EXPECT_TRUE(League(Platinum, FIVE) > League(Gold, ONE));
    EXPECT_FALSE(League(Gold, ONE) > League(Gold, ONE));
    EXPECT_EQ(League(Master, NONE), League(Master, NONE));
    // The text form with NONE parses back to a league without a division, so what ToString wrote
    // for Master survives a round trip through the preferences.
    EXPECT_EQ(PlayerLeague::Parse("Master_NONE"), League(Master, NONE));
    EXPECT_EQ(LeagueUtils::GetPlayerLeague(PvpLeague::Gold_III), League(Gold, THREE));
    EXPECT_EQ(LeagueUtils::GetPlayerLeague(PvpLeague::Master), League(Master, NONE));
    // A number far past the ladder's end falls back to its lowest step here. LeaguePlayerInfo
    // behaves differently: it keeps such a number as it was sent.
    EXPECT_EQ(LeagueOfLadder(99), PvpLeague::Steel_V);
}

// The hash is the division's number xor the league's number times 397, which the exact values
// below pin down.
TEST(PlayerLeagueOrder, TheHashMixesTheDivisionWithTheLeagueTimes397) {
    using enum LeagueType;
    using enum LeagueDivisionType;
    const std::hash<PlayerLeague> hash;
    EXPECT_EQ(hash(League(Steel, NONE)), 0u);
    // Gold counts 3 and TWO counts 2: 3 * 397 is 1191, and 1191 xor 2 is 1189. Division ONE would
    // give 1190, so neighbouring divisions do not collide.
    EXPECT_EQ(hash(League(Gold, TWO)), static_cast<std::size_t>(2 ^ (3 * 397)));
    // NONE counts 0, so a league without divisions hashes to its number times 397: 6 * 397 is 2382
    // for GrandMaster.
    EXPECT_EQ(hash(League(GrandMaster, NONE)), static_cast<std::size_t>(6 * 397));
    EXPECT_NE(hash(League(Gold, ONE)), hash(League(Gold, TWO)));
}

// Ids compare as plain text, without folding case or trimming blanks. A claim is matched to its
// reward by this comparison, so "league-4" and "League-4" are two rewards.
TEST(PvpProgressRewardId, TwoIdsAreEqualOnlyWhenTheirTextsAreCaseAndAll) {
    using Id = PvpProgressReward::Id;
    EXPECT_EQ(Id("league-4"), Id(std::string("league-4")));
    EXPECT_FALSE(Id("league-4") == Id("League-4"));
    EXPECT_FALSE(Id("league-4") == Id("league-4 "));
    EXPECT_EQ(Id().Value, "");
}

// A series text is a kind, an underscore and one digit per match: 2 is a win, 1 a loss, 0 a match
// still to play. Kind 1 needs three digits and kind 2 five. "2_2120" has one too few and gives no
// series, while "1_2101" has one too many and the surplus is dropped.
TEST(LeaguePlayerInfo, SeriesTextsEmblemsAndTrophiesWithinTheStep) {
    using enum StreakBattleResults;
    // In "1_2x1" a character that is no known digit counts as a pending match and leaves the
    // others in place. A second underscore or a kind other than 1 or 2, as in "1_21_0", "3_210"
    // and "x_210", spoils the whole text.
    const std::pair<std::string, std::vector<StreakBattleResults>> series[] = {
        {"1_210", {Win, Lost, Pending}},
        {"2_21201", {Win, Lost, Win, Pending, Lost}},
        {"2_2120", {}},
        {"3_210", {}},
        {"1_2x1", {Win, Pending, Lost}},
        {"1_2101", {Win, Lost, Pending}},
        {"", {}},
        {"1_21_0", {}},
        {"x_210", {}},
    };
    for (const auto& [text, results] : series) EXPECT_EQ(LeaguePlayerInfo::ParseStreakInfo(text), results) << text;

    const LeaguePlayerInfo silver = RecordOf(JsonValue::Parse(
        R"({"publicId":"p1","name":"Ana","trophies":2530,"currentLeague":12,"matchesInLeague":5,"winStreak":3})"));
    // Step 12 starts at 1200 trophies, 100 for each step below it, so 2530 leaves 1330 within the
    // step.
    EXPECT_EQ(silver.Trophies(), 1330);
    // Five matches in the step still make a Novice, and a streak of three puts the player on fire.
    // The two emblems are flags and can be held together.
    EXPECT_EQ(silver.LeagueEmblems(), LeagueEmblems::Novice | LeagueEmblems::OnFire);
    const LeaguePlayerInfo veteran = RecordOf(JsonValue::Parse(R"({"matchesInLeague":20,"winStreak":2})"));
    // Twenty matches make a Veteran, and a streak of two is one short of OnFire.
    EXPECT_EQ(veteran.LeagueEmblems(), LeagueEmblems::Veteran);
    const LeaguePlayerInfo plain = RecordOf(JsonValue::Parse(R"({"matchesInLeague":6,"winStreak":0})"));
    // Six matches are past the Novice limit and still short of Veteran, so no flag is set.
    EXPECT_EQ(plain.LeagueEmblems(), LeagueEmblems::None);
    // The list cannot draw characters beyond the basic plane.
    const std::string named = R"({"publicId":"p2","name":"Zoë)"
                              "\U0001F600"
                              R"(!"})";
    // The emoji sits in a separate ordinary literal because a raw string does not process escapes.
    // The ë is kept, being within the basic plane; the emoji is dropped and its neighbours close
    // up.
    EXPECT_EQ(RecordOf(JsonValue::Parse(named)).Name(), "Zoë!");
}

// Follows one record through SaveParameters and FromSaveObject. Values that depend on others, such
// as trophies within the step and emblems, have to agree with the loaded raw values afterwards.
TEST(LeaguePlayerInfo, ASavedRecordComesBackWholeWithItsSeriesAndAMissingOneIsEmpty) {
    using enum StreakBattleResults;
    LeaguePlayerInfo sent =
        RecordOf(JsonValue::Parse(R"({"publicId":"p1","name":"Ana","trophies":2530,"currentPatent":3,
        "currentLeague":12,"wins":40,"matchesInLeague":5,"extraBtMult":1.5,"winStreak":3,"streakInfo":"2_21201"})"),
                 true);
    // The position is part of the saved record, while DeltaPosition, set beside it, is
    // deliberately given a value other than 0 to show that it is left out.
    sent.SetPosition(4);
    sent.DeltaPosition = 2;
    const core::SaveObject saved = sent.SaveParameters();
    const LeaguePlayerInfo loaded = LeaguePlayerInfo::FromSaveObject(saved);
    EXPECT_TRUE(loaded.IsPlayer());
    EXPECT_EQ(loaded.PublicId(), "p1");
    EXPECT_EQ(loaded.Name(), "Ana");
    EXPECT_EQ(loaded.Position(), 4);
    EXPECT_EQ(loaded.DeltaPosition, 0) << "not saved";
    EXPECT_EQ(loaded.RawTrophies(), 2530);
    // Again 2530 less 12 * 100: the loaded step and the raw count together still give the trophies
    // within the step.
    EXPECT_EQ(loaded.Trophies(), 1330);
    EXPECT_EQ(loaded.Rank(), static_cast<Patent>(3));
    // Each league with divisions takes five steps, from V up to I: Steel has 0 to 4, Copper 5 to 9
    // and Silver 10 to 14, which makes 12 Silver III.
    EXPECT_EQ(loaded.CurrentLeague(), PvpLeague::Silver_III);
    EXPECT_EQ(loaded.TotalWins(), 40);
    EXPECT_EQ(loaded.MatchesInLeague(), 5);
    EXPECT_FLOAT_EQ(loaded.ExtraBattleTokensMultiplier(), 1.5F);
    // Emblems follow from the 5 matches and the streak of 3, so both of these numbers have to come
    // through the save.
    EXPECT_EQ(loaded.LeagueEmblems(), LeagueEmblems::Novice | LeagueEmblems::OnFire);
    EXPECT_EQ(loaded.StreakMatchesResults(), (std::vector<StreakBattleResults>{Win, Lost, Win, Pending, Lost}));

    // A save holds the results one by one, however many: two come back as two.
    core::SaveObject two = saved;
    // The save uses the same codes as the series text, 2 for a win and 1 for a loss, but as an
    // array. No count of three or five is demanded here, so a short list is not thrown away as a
    // short text would be.
    two.Set(LeaguePlayerInfo::SaveTags::MatchesResult, core::SaveArray::Of(std::vector<int>{2, 1}));
    EXPECT_EQ(LeaguePlayerInfo::FromSaveObject(two).StreakMatchesResults(),
              (std::vector<StreakBattleResults>{Win, Lost}));

    // An object without any of the fields loads as a record of defaults instead of failing: step 0
    // is Steel V, and there is no series.
    const LeaguePlayerInfo empty = LeaguePlayerInfo::FromSaveObject(core::SaveObject{});
    EXPECT_EQ(empty.PublicId(), "");
    EXPECT_EQ(empty.CurrentLeague(), PvpLeague::Steel_V);
    EXPECT_EQ(empty.StreakMatchesCount(), 0);
    EXPECT_EQ(empty.LeagueEmblems(), LeagueEmblems::Novice) << "no match in the step yet";
}

// A step the ladder does not have is kept as the server sent it, through the save too: it reads as Steel with no
// division, and its trophies within the step are the raw count less 100 a step, as for any other.
TEST(LeaguePlayerInfo, AStepBeyondTheLadderIsKeptAsSentAndHasNoDivision) {
    // The ladder ends with GrandMaster at 26, so 27 is the first number past it, 30 lies further
    // out and -1 is below its start.
    for (const int step : {27, 30, -1}) {
        const LeaguePlayerInfo sent = RecordOf(
            JsonValue::Parse(R"({"publicId":"p1","trophies":3100,"currentLeague":)" + std::to_string(step) + "}"));
        const LeaguePlayerInfo loaded = LeaguePlayerInfo::FromSaveObject(sent.SaveParameters());
        // The same checks run on the record as received and on its copy from the save, so that a
        // load which corrected the step would show up at once.
        for (const LeaguePlayerInfo& record : {sent, loaded}) {
            EXPECT_EQ(static_cast<int>(record.CurrentLeague()), step);
            // For step 27 this is 3100 - 2700 = 400, for step 30 it is 100, and for step -1 the
            // subtraction adds: 3200.
            EXPECT_EQ(record.Trophies(), 3100 - 100 * step) << step;
            EXPECT_EQ(LeagueUtils::LeagueEnumToDivision(record.CurrentLeague()), -1) << step;
            const PlayerLeague league = LeagueUtils::GetPlayerLeague(record.CurrentLeague());
            EXPECT_EQ(league.League, LeagueType::Steel) << step;
            // The unknown step reads as Steel with NONE, which is not Steel V: it has no numeral
            // to show.
            EXPECT_EQ(league.Division, LeagueDivisionType::NONE) << step;
        }
    }
}

// The division number counts down towards the top of a league, and -1 marks a step that has none.
TEST(LeagueUtils, DivisionsNextStepsAndNumerals) {
    EXPECT_EQ(LeagueUtils::LeagueEnumToDivision(PvpLeague::Gold_II), 2);
    EXPECT_EQ(LeagueUtils::LeagueEnumToDivision(PvpLeague::Master), -1);
    EXPECT_EQ(LeagueUtils::LeagueNameFromEnum(PvpLeague::Platinum_IV), "Platinum");
    EXPECT_EQ(LeagueUtils::LeagueNameFromEnum(PvpLeague::GrandMaster), "GrandMaster");
    // The top of the ladder is its own successor, so a caller that asks for the next step there
    // does not run off the end.
    EXPECT_EQ(LeagueUtils::GetNextLeague(PvpLeague::GrandMaster), PvpLeague::GrandMaster);
    EXPECT_EQ(LeagueUtils::GetNextLeague(PvpLeague::Steel_I), PvpLeague::Copper_V);
    // Numerals exist for 1 to 5; the numbers on either side, 0 and 6, give an empty text that can
    // be shown as it is.
    EXPECT_EQ(LeagueUtils::ConvertDivisionToRoman(0), "");
    EXPECT_EQ(LeagueUtils::ConvertDivisionToRoman(4), "IV");
    EXPECT_EQ(LeagueUtils::ConvertDivisionToRoman(6), "");
}

// The league type is found by the step's name and the division by its numeral. An unknown step has
// neither, which gives Steel and NONE in the last row.
TEST(LeagueUtils, NewerLeaguesFollowTheStepsNamesAndAStepBeyondTheLadderIsSteelWithoutDivision) {
    // The division is listed twice, as the newer enum and as the older number, because the two
    // conversions are separate functions that have to agree. NONE goes with -1.
    struct Case {
        PvpLeague step;
        LeagueType type;
        LeagueDivisionType division;
        int divisionNumber;
    };
    const PvpLeague beyond = static_cast<PvpLeague>(30);
    for (const Case& c : {Case{PvpLeague::Gold_II, LeagueType::Gold, LeagueDivisionType::TWO, 2},
                          Case{PvpLeague::Steel_V, LeagueType::Steel, LeagueDivisionType::FIVE, 5},
                          Case{PvpLeague::Platinum_I, LeagueType::Platinum, LeagueDivisionType::ONE, 1},
                          Case{PvpLeague::Master, LeagueType::Master, LeagueDivisionType::NONE, -1},
                          Case{PvpLeague::GrandMaster, LeagueType::GrandMaster, LeagueDivisionType::NONE, -1},
                          Case{beyond, LeagueType::Steel, LeagueDivisionType::NONE, -1}}) {
        // The conversion is repeated for six steps that cover both ends of the ladder, a middle
        // step, the edge of Platinum and one value outside it.
        const PlayerLeague league = LeagueUtils::GetPlayerLeague(c.step);
        EXPECT_EQ(league.League, c.type) << EnumName(c.step);
        EXPECT_EQ(league.Division, c.division) << EnumName(c.step);
        // Asked twice: the second answer comes from the memo and must be the same.
        EXPECT_EQ(LeagueUtils::LeagueEnumToDivision(c.step), c.divisionNumber) << EnumName(c.step);
        EXPECT_EQ(LeagueUtils::LeagueEnumToDivision(c.step), c.divisionNumber) << EnumName(c.step);
    }
    EXPECT_EQ(LeagueUtils::GetLocalizedDivision(beyond), "");
    // A number is no league's name, though the enum reader would take it for one.
    EXPECT_EQ(LeagueUtils::GetLeagueType("3"), LeagueType::Steel);
    EXPECT_EQ(LeagueUtils::GetLeagueType("Platinum"), LeagueType::Platinum);
    // A name that is no league falls back to Steel, the same answer as for a number or a step
    // beyond the ladder.
    EXPECT_EQ(LeagueUtils::GetLeagueType("Bronze"), LeagueType::Steel);
}

// The saved record is a map of texts from which the numbers are parsed. Id, index and rank are
// required; a record without one of them gives no prize, since a prize with a guessed tier could
// be granted wrongly.
TEST(MultiplayerRewardRepository, APendingPrizeIsReadBackFromItsSavedRecordOnlyWhenWhole) {
    using Record = std::map<std::string, std::string>;
    const Record whole{{"id", "prize-7"}, {"index", "2"}, {"rank", "41"}, {"tournament", "week-12"}};
    const auto prize = MultiplayerRewardRepository::CreateRewardResource(&whole);
    ASSERT_TRUE(prize);
    EXPECT_EQ(prize->Id, "prize-7");
    EXPECT_EQ(prize->Index, 2);
    EXPECT_EQ(prize->Position, 41);
    EXPECT_EQ(prize->TournamentId, "week-12");

    // Index "0" is a real tier and not a sign of absence, so the check for a whole record must
    // look for the key and not for a number above zero. The tournament is the one field that may
    // be left out, and it then reads as empty.
    const Record withoutTournament{{"id", "prize-8"}, {"index", "0"}, {"rank", "3"}};
    const auto second = MultiplayerRewardRepository::CreateRewardResource(&withoutTournament);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->TournamentId, "");
    EXPECT_EQ(second->Position, 3);

    // A null record is an accepted argument and means that no prize was saved.
    EXPECT_FALSE(MultiplayerRewardRepository::CreateRewardResource(nullptr));
    for (const char* missing : {"id", "index", "rank"}) {
        // Each round starts again from the whole record, so exactly one field is absent at a time.
        Record partial = whole;
        partial.erase(missing);
        EXPECT_FALSE(MultiplayerRewardRepository::CreateRewardResource(&partial)) << "without " << missing;
    }
}

// Here the prize goes through the save objects and back, and then single numbers in the saved
// object are damaged. Text that does not parse rejects the whole prize.
TEST(MultiplayerRewardRepository, ASavedPrizeComesBackWholeAndADamagedNumberHoldsNoPrize) {
    metagame::TournamentRewardResource kept;
    kept.Id = "prize-9";
    kept.Index = 3;
    kept.Position = 57;
    kept.TournamentId = "week-4";
    const auto loaded = MultiplayerRewardRepository::LoadRewardResource(
        core::SaveValue(MultiplayerRewardRepository::SaveRewardResource(kept)));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Id, "prize-9");
    EXPECT_EQ(loaded->Index, 3);
    EXPECT_EQ(loaded->Position, 57);
    EXPECT_EQ(loaded->TournamentId, "week-4");

    // A number that does not read would otherwise count 0: the first tier, the best prize.
    struct Damage {
        const char* field;
        const char* text;
    };
    for (const Damage& damage : {Damage{"index", "x2"}, Damage{"index", ""}, Damage{"rank", "forty"}}) {
        // A fresh record is saved for each damage, so the fields that are not named stay valid and
        // only the damaged one can be the cause of the refusal.
        core::SaveObject record = MultiplayerRewardRepository::SaveRewardResource(kept);
        record.Set(damage.field, damage.text);
        EXPECT_FALSE(MultiplayerRewardRepository::LoadRewardResource(core::SaveValue(record)))
            << damage.field << " = '" << damage.text << "'";
    }
}

/// Answers from what the test puts in, and counts what it is asked.
class ScriptedLeagues final : public ILeagueHandler {
public:
    // The callback runs inside the call. An interactor using this handler has its answer before
    // its own method returns, which lets the tests check results without stepping frames.
    void GetLeaguePlayerInfo(std::function<void(bool, const LeaguePlayerInfo*)> callback) override {
        ++infoRequests;
        // A failure passes null in place of the record, so a listener has to look at the success
        // flag before it uses the pointer.
        callback(succeed, succeed ? &local : nullptr);
    }
    void GetLeaguePlayerSample(std::function<void(bool, const LeaguePlayerSample*)> callback) override {
        ++sampleRequests;
        // The sample lives only for the length of this call. Whoever wants to keep players from it
        // has to copy them in the callback.
        const LeaguePlayerSample sample{local, others};
        callback(succeed, succeed ? &sample : nullptr);
    }

    // Fills in only the id, the trophies and the step; what the list is sorted by follows from the
    // last two.
    static LeaguePlayerInfo Record(const std::string& id, int trophies, int step, bool isPlayer = false) {
        FormattedLeaguePlayerInfo record;
        record.publicId = id;
        record.trophies = trophies;
        record.currentLeague = step;
        return LeaguePlayerInfo(record, isPlayer);
    }

    bool succeed = true;
    int infoRequests = 0;
    int sampleRequests = 0;
    // The default player stands at step 15, Gold V, with 150 trophies in it: 1650 less 15 * 100.
    LeaguePlayerInfo local = Record("me", 1650, 15, true);
    std::vector<LeaguePlayerInfo> others;
};

/// A trusted clock that the test sets.
struct SetClock : core::NaiveAppDateTime {
    DateTime now{2025, 3, 10, 0, 30, 0, DateTimeKind::Utc};

    // Registers its own address as the game's clock, so the object has to stay where it is for as
    // long as the clock is asked. The fixture holds it as a member, which puts it in place before
    // SetUp makes the interactor.
    SetClock() { core::TrustedClock::Set(this); }
    DateTime UtcNow() const override { return now; }
};

// Puts a LeagueInteractor on top of the scripted handler and collects the step changes it tells.
// The handler is shared, so a test can alter its answers between two fetches.
class LeagueService : public EngineTest {
protected:
    void SetUp() override {
        handler = std::make_shared<ScriptedLeagues>();
        leagues = std::make_unique<LeagueInteractor>();
        leagues->SetHandler(handler);
        // The subscription is made under the interactor itself as listener, before the first
        // fetch, so `changes` holds every step change of the test.
        leagues->OnLeagueChanged.Subscribe(leagues.get(),
                                           [this](PvpLeague old, PvpLeague now) { changes.emplace_back(old, now); });
    }

    // Writes each player as id, place and places gained, for example "me@1+3" or "c@2-1". The plus
    // sign is added by hand for zero and above; a minus already comes with the number.
    std::vector<std::string> Order() const {
        std::vector<std::string> ids;
        for (const LeaguePlayerInfo& player : leagues->UpdatedOrderedLeaguePlayers())
            ids.push_back(player.PublicId() + "@" + std::to_string(player.Position()) +
                          (player.DeltaPosition >= 0 ? "+" : "") + std::to_string(player.DeltaPosition));
        return ids;
    }

    SetClock clock;
    std::shared_ptr<ScriptedLeagues> handler;
    std::unique_ptr<LeagueInteractor> leagues;
    std::vector<std::pair<PvpLeague, PvpLeague>> changes;
};

// Follows the held record through its life: fetched on the first ask, answered from memory on the
// second, replaced by later fetches, and kept when a fetch fails.
TEST_F(LeagueService, AHeldRecordAnswersAtOnceAndAFetchedStepChangeIsTold) {
    int answers = 0;
    // The second argument is false, which accepts a held record; nothing is held yet, so this one
    // ask goes to the handler. `answers` grows only for a success that also carries a record.
    leagues->GetLocalPlayerInfo([&](bool success, const LeaguePlayerInfo* info) { answers += success && info; }, false);
    EXPECT_EQ(handler->infoRequests, 1);
    // The first record raises no change.
    EXPECT_TRUE(changes.empty());
    leagues->GetLocalPlayerInfo([&](bool success, const LeaguePlayerInfo* info) { answers += success && info; }, false);
    // Still one request: the second ask was answered from what the first one brought.
    EXPECT_EQ(handler->infoRequests, 1);
    EXPECT_EQ(answers, 2);

    // The same step again is no change, so a refresh alone must not raise the event.
    handler->local = ScriptedLeagues::Record("me", 1650, 15, true);
    leagues->UpdatePlayerInfoAsync();
    EXPECT_TRUE(changes.empty());
    // Brings in the list and with it the snapshot that the later step change has to drop. An empty
    // callback is accepted.
    leagues->GetOtherPlayersInLeague({}, true);
    ASSERT_TRUE(leagues->SavedLeaguePlayers());

    // 1720 trophies at step 16 move the player from Gold V to Gold IV.
    handler->local = ScriptedLeagues::Record("me", 1720, 16, true);
    // The change is told before the new record is held, and before the record is told as fetched.
    std::vector<std::string> heard;
    Tracked listener;
    leagues->OnLeagueChanged.Subscribe(&listener, [&](PvpLeague, PvpLeague) {
        // Reads the interactor's held record from inside the event. It still answers Gold V there,
        // so a listener can compare the old record with the new step it was passed.
        heard.push_back("changed, holding " + EnumName(leagues->PlayerLeague()->CurrentLeague()));
    });
    leagues->OnPlayerLeagueInfoFetched.Subscribe(&listener, [&](const LeaguePlayerInfo& record) {
        heard.push_back("fetched " + EnumName(record.CurrentLeague()));
    });
    leagues->UpdatePlayerInfoAsync();
    // Two entries in this order: a listener of the change runs before the one that hears of the
    // fetched record.
    EXPECT_EQ(heard, (std::vector<std::string>{"changed, holding Gold_V", "fetched Gold_IV"}));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_pair(PvpLeague::Gold_V, PvpLeague::Gold_IV));
    // A new step drops the snapshot of the old one.
    EXPECT_FALSE(leagues->SavedLeaguePlayers());

    // A failure keeps what is held.
    handler->succeed = false;
    bool failed = false;
    // True demands a fetch although a record is held, and so the failure reaches the caller
    // instead of being hidden by the held answer.
    leagues->GetLocalPlayerInfo([&](bool success, const LeaguePlayerInfo*) { failed = !success; }, true);
    EXPECT_TRUE(failed);
    ASSERT_TRUE(leagues->PlayerLeague());
    // The failed fetch neither cleared the record nor put it back to the earlier step.
    EXPECT_EQ(leagues->PlayerLeague()->CurrentLeague(), PvpLeague::Gold_IV);
}

// The sort uses the trophies within each player's own step and not the raw count. So b, with the
// highest raw count of 1720, is second with 120, behind c with 150.
TEST_F(LeagueService, TheListSortsByTrophiesWithinTheStepAndCountsPlacesGainedSinceTheSnapshot) {
    handler->local = ScriptedLeagues::Record("me", 1600, 15, true);
    handler->others = {ScriptedLeagues::Record("a", 1600, 15), ScriptedLeagues::Record("b", 1720, 16),
                       ScriptedLeagues::Record("c", 1650, 15)};
    leagues->GetOtherPlayersInLeague({}, true);
    // c has 150 within the step, a and the player 100 each (the player after a), b 120.
    EXPECT_EQ(Order(), (std::vector<std::string>{"c@1+0", "b@2+0", "a@3+0", "me@4+0"}));

    // The snapshot lasts its period: the next list counts the places gained against it.
    handler->local = ScriptedLeagues::Record("me", 1690, 15, true);
    // d joins with nothing in its step, 1500 less 15 * 100, and it was not in the first list, so
    // there is no earlier place to compare with.
    handler->others.push_back(ScriptedLeagues::Record("d", 1500, 15));
    leagues->GetOtherPlayersInLeague({}, true);
    // The player now has 190 and goes from place 4 to 1, a gain of 3, while c, b and a each drop
    // one. d shows a gain of 0, being new to the snapshot.
    EXPECT_EQ(Order(), (std::vector<std::string>{"me@1+3", "c@2-1", "b@3-1", "a@4-1", "d@5+0"}));

    // A held list answers at once, and again with the server's answer.
    int answers = 0;
    leagues->GetOtherPlayersInLeague([&](bool, const std::vector<LeaguePlayerInfo>*) { ++answers; }, false);
    // Both answers arrive within the call because the scripted handler replies at once: first the
    // held list, then the fetched one.
    EXPECT_EQ(answers, 2);
}

// Saves one interactor and loads its data into a second that has no handler, so what the second
// one shows can only come from the save.
TEST_F(LeagueService, TheRecordAndTheSnapshotComeBackFromTheSave) {
    handler->others = {ScriptedLeagues::Record("a", 1700, 15)};
    leagues->GetOtherPlayersInLeague({}, true);
    const core::SaveDocument document(core::SaveObject{});
    const core::SaveValue saved = leagues->Save(document);

    LeagueInteractor loaded;
    loaded.Load(saved, document);
    ASSERT_TRUE(loaded.PlayerLeague());
    EXPECT_EQ(loaded.PlayerLeague()->PublicId(), "me");
    EXPECT_EQ(loaded.PlayerLeague()->CurrentLeague(), PvpLeague::Gold_V);
    ASSERT_TRUE(loaded.SavedLeaguePlayers());
    // Two entries: the other player with 200 in the step and the player himself with 150, in the
    // order of the list and with their places.
    ASSERT_EQ(loaded.SavedLeaguePlayers()->size(), 2u);
    EXPECT_EQ((*loaded.SavedLeaguePlayers())[0].PublicId(), "a");
    EXPECT_EQ((*loaded.SavedLeaguePlayers())[0].Position(), 1);
    EXPECT_EQ((*loaded.SavedLeaguePlayers())[1].Position(), 2);

    // A step that changed while the game was closed is told at the first fetch.
    std::vector<std::pair<PvpLeague, PvpLeague>> told;
    // The listener is added after Load, which shows that the change is raised by the later fetch
    // and not by loading.
    loaded.OnLeagueChanged.Subscribe(&loaded, [&](PvpLeague old, PvpLeague now) { told.emplace_back(old, now); });
    auto later = std::make_shared<ScriptedLeagues>();
    // 1450 trophies at step 14 are Silver I, one step below the saved Gold V.
    later->local = ScriptedLeagues::Record("me", 1450, 14, true);
    loaded.SetHandler(later);
    loaded.UpdatePlayerInfoAsync();
    // The loaded record serves as the old side of the comparison. Without it this would be a first
    // record, and a first record raises no change.
    EXPECT_EQ(told, (std::vector<std::pair<PvpLeague, PvpLeague>>{{PvpLeague::Gold_V, PvpLeague::Silver_I}}));

    // What is no save object leaves everything as it was.
    LeagueInteractor untouched;
    // A number in place of the saved object is ignored without an error, and the interactor stays
    // as if nothing had been fetched.
    untouched.Load(core::SaveValue(3), document);
    EXPECT_FALSE(untouched.PlayerLeague());
}

// The onboarding asks whether the player has reached the first best-of-3 and whether he is past
// its first match. Both answers rest on the all-time best trophies and on the state of the Steel
// IV series.
TEST(LeagueProgressModel, FirstRewardsSeriesAndTheOnboardingQuestions) {
    const auto reward = [](const std::string& id, int points, LeagueType league, const std::string& division) {
        LeagueReward made;
        made.RewardId = id;
        made.PointsToUnlock = points;
        made.League = league;
        made.Division = division;
        return made;
    };
    LeagueProgress progress;
    // b and c tie at 100 points, so the list order decides between them. a is Steel but division
    // III, b is division IV but Copper, and c writes its numeral in lower case, so none of them is
    // the first best-of-3.
    progress.LeagueRewards = {reward("a", 300, LeagueType::Steel, "III"), reward("b", 100, LeagueType::Copper, "IV"),
                              reward("c", 100, LeagueType::Steel, "iv")};
    // The first of the tied fewest points.
    ASSERT_TRUE(progress.GetFirstReward());
    EXPECT_EQ(progress.GetFirstReward()->RewardId, "b");
    // Only Steel "IV", exactly.
    EXPECT_FALSE(progress.GetFirstBestOf3());
    EXPECT_FALSE(progress.HasEverReachedFirstBo3());
    progress.LeagueRewards.push_back(reward("d", 150, LeagueType::Steel, "IV"));
    ASSERT_TRUE(progress.GetFirstBestOf3());
    EXPECT_EQ(progress.GetFirstBestOf3()->RewardId, "d");

    // The best ever equals the threshold of 150 exactly, and reaching it is enough.
    progress.AllTimeHighestProgress = 150;
    // The reference points into the vector, so no reward may be added while it is in use.
    LeagueReward& bo3 = progress.LeagueRewards.back();
    bo3.PromotionSeries.IsActive = true;
    EXPECT_TRUE(progress.HasEverReachedFirstBo3());
    // An open series without a played match counts as reached but not as past its first match.
    EXPECT_FALSE(progress.HasPastFirstMatchOfFirstBo3());
    bo3.PromotionSeries.NumberOfPlayedMatches = 1;
    EXPECT_TRUE(progress.HasPastFirstMatchOfFirstBo3());
    bo3.PromotionSeries = {};
    // With the series closed again and the best trophies at its threshold, the first match must
    // lie behind the player, so the answer stays true.
    EXPECT_TRUE(progress.HasPastFirstMatchOfFirstBo3());
    // One trophy short of 150 the series has not been reached, and a closed series then means that
    // it has not begun.
    progress.AllTimeHighestProgress = 149;
    EXPECT_FALSE(progress.HasPastFirstMatchOfFirstBo3());

    // The lookup gives a pointer to the element in the list itself and not to a copy, and null for
    // an id that differs in case.
    EXPECT_EQ(progress.GetLeagueReward("c"), &progress.LeagueRewards[2]);
    EXPECT_FALSE(progress.GetLeagueReward("C"));
}

/// Keeps each request waiting for the test to answer it.
class HeldProgress final : public ILeagueProgressProvider {
public:
    // Hands out the address of the public member, so a change the test makes to `progress` is seen
    // at the next ask.
    const LeagueProgress* GetProgress() const override { return &progress; }
    LeagueProgress progress;
};

/// The league handler's answers, given by the test when it chooses.
class HeldLeagueHandler final : public ILeagueHandler {
public:
    // Callbacks are stored in the order of the requests. The size of the list therefore counts the
    // requests sent, and answering one by its index lets a test leave a fetch on its way.
    void GetLeaguePlayerInfo(std::function<void(bool, const LeaguePlayerInfo*)> callback) override {
        waiting.push_back(std::move(callback));
    }
    // A sample request is dropped without an answer; the fetcher under test asks for the record
    // alone.
    void GetLeaguePlayerSample(std::function<void(bool, const LeaguePlayerSample*)>) override {}

    std::vector<std::function<void(bool, const LeaguePlayerInfo*)>> waiting;
};

// The fetcher lets one request out at a time. An answer, good or bad, frees it for the next fetch,
// and a failure leaves the last record readable.
TEST(LegacyPlayerLeagueDataFetcher, OneRequestAtATimeAndAFailureKeepsTheLastRecord) {
    auto handler = std::make_shared<HeldLeagueHandler>();
    LegacyPlayerLeagueDataFetcher fetcher(handler);
    int succeeded = 0;
    int failed = 0;
    fetcher.FetchSucceeded.Subscribe(&fetcher, [&] { ++succeeded; });
    fetcher.FetchFailed.Subscribe(&fetcher, [&] { ++failed; });
    fetcher.Fetch();
    fetcher.Fetch();
    ASSERT_EQ(handler->waiting.size(), 1u) << "a second fetch on the way sends nothing";
    // Having a request on its way is not the same as having data: the flag turns true only with a
    // successful answer.
    EXPECT_FALSE(fetcher.IsDataFetched());
    const LeaguePlayerInfo record =
        RecordOf(JsonValue::Parse(R"({"publicId": "p1", "trophies": 1650, "currentLeague": 16})"));
    // Answers the one request held. The record is local to the test, and the fetcher's copy of it
    // is what the following lines read.
    handler->waiting[0](true, &record);
    EXPECT_EQ(succeeded, 1);
    ASSERT_TRUE(fetcher.LeaguePlayerInfo().has_value());
    EXPECT_EQ(fetcher.LeaguePlayerInfo()->CurrentLeague(), PvpLeague::Gold_IV);
    EXPECT_EQ(fetcher.LeaguePlayerInfo()->RawTrophies(), 1650);

    fetcher.Fetch();
    // The second request went out, which proves that the first answer lifted the hold on new
    // fetches.
    ASSERT_EQ(handler->waiting.size(), 2u);
    handler->waiting[1](false, nullptr);
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(fetcher.IsDataFetched());
    EXPECT_EQ(fetcher.LeaguePlayerInfo()->PublicId(), "p1");

    // Disposed: neither outcome reaches the former listeners.
    fetcher.Dispose();
    fetcher.Fetch();
    // A fetch after Dispose still sends its request, and it may still be answered; the success
    // count staying at 1 shows that the former listener was let go.
    handler->waiting[2](true, &record);
    EXPECT_EQ(succeeded, 1);
}

/// Answers each progress request when the test says so.
class HeldArenaStatsHandler final : public IArenaStatsHandler {
public:
    // Keeps both outcomes of a request as a pair: `first` answers it with progress and `second`
    // fails it.
    void GetProgress(std::function<void(const LeagueProgress&)> onSuccess, std::function<void()> onFail) override {
        waiting.push_back({std::move(onSuccess), std::move(onFail)});
    }
    void CollectLeagueReward(const LeagueReward&, std::function<void(const LeagueReward&)>,
                             std::function<void()>) override {}
    void CollectFeatureUnlockReward(const UnlockableFeature&, std::function<void(const UnlockableFeature&)>,
                                    std::function<void()>) override {}

    std::vector<std::pair<std::function<void(const LeagueProgress&)>, std::function<void()>>> waiting;
};

// This fetcher also carries the rewards claimed elsewhere: an update replaces the element of the
// same id within the cached progress and tells its own event. Unlike the older league fetcher, it
// lets several requests be under way together.
TEST(LeagueProgressDataFetcher, KeepsTheLastGoodProgressReplacesClaimsInPlaceAndDisposesOnlyTheFetchsListeners) {
    HeldArenaStatsHandler handler;
    LeagueProgressDataFetcher fetcher(handler);
    int succeeded = 0;
    int failed = 0;
    std::vector<std::string> rewardsTold;
    std::vector<std::string> featuresTold;
    fetcher.FetchSucceeded.Subscribe(&fetcher, [&] { ++succeeded; });
    fetcher.FetchFailed.Subscribe(&fetcher, [&] { ++failed; });
    fetcher.LeagueRewardUpdated.Subscribe(
        &fetcher, [&](const LeagueReward& reward) { rewardsTold.push_back(reward.RewardId.Value); });
    fetcher.LeagueUnlockedFeatureUpdated.Subscribe(
        &fetcher, [&](const UnlockableFeature& feature) { featuresTold.push_back(feature.RewardId.Value); });

    // Two fetches on their way at once: each answer is taken.
    fetcher.Fetch();
    fetcher.Fetch();
    ASSERT_EQ(handler.waiting.size(), 2u);
    LeagueProgress progress;
    // The trophy count is the mark by which the two answers are told apart: 450 in the first and
    // 500 in the second.
    progress.CurrentTrophyCount = 450;
    for (const char* id : {"a", "b", "c"}) {
        LeagueReward reward;
        reward.RewardId = id;
        progress.LeagueRewards.push_back(reward);
    }
    UnlockableFeature squads;
    squads.RewardId = "squads";
    progress.FeatureUnlockedRewards.push_back(squads);
    handler.waiting[0].first(progress);
    EXPECT_EQ(succeeded, 1);
    EXPECT_TRUE(fetcher.IsDataFetched());
    progress.CurrentTrophyCount = 500;
    // The later answer replaces the first one whole, so the cache holds 500 from here on.
    handler.waiting[1].first(progress);
    EXPECT_EQ(succeeded, 2);
    EXPECT_EQ(fetcher.LeagueProgress()->CurrentTrophyCount, 500);

    // A failure after a success leaves the last good progress readable.
    fetcher.Fetch();
    handler.waiting[2].second();
    EXPECT_EQ(failed, 1);
    // Fetched stays true after a failure: it says that some good progress is held, not that the
    // latest attempt worked.
    EXPECT_TRUE(fetcher.IsDataFetched());
    EXPECT_EQ(fetcher.LeagueProgress()->CurrentTrophyCount, 500);

    // A claimed reward takes the place of its id; an unknown id changes nothing and tells nothing.
    LeagueReward collected;
    // Only the id and the flag are set. The update swaps in the whole reward by its id and does
    // not merge single fields.
    collected.RewardId = "b";
    collected.HasCollected = true;
    fetcher.UpdateLeagueReward(collected);
    LeagueReward unknown;
    unknown.RewardId = "z";
    unknown.HasCollected = true;
    // The id "z" is in no reward. It must neither be appended to the list, which stays at three,
    // nor be told to the listeners.
    fetcher.UpdateLeagueReward(unknown);
    const auto& rewards = fetcher.LeagueProgress()->LeagueRewards;
    ASSERT_EQ(rewards.size(), 3u);
    // The claimed reward keeps its place in the middle. The bar draws the rewards in list order,
    // so moving it would reorder the track.
    EXPECT_EQ(rewards[1].RewardId, "b");
    EXPECT_TRUE(rewards[1].HasCollected);
    EXPECT_FALSE(rewards[0].HasCollected);
    EXPECT_FALSE(rewards[2].HasCollected);
    EXPECT_EQ(rewardsTold, std::vector<std::string>{"b"});
    squads.HasCollected = true;
    fetcher.UpdateFeatureUnlock(squads);
    EXPECT_TRUE(fetcher.LeagueProgress()->FeatureUnlockedRewards[0].HasCollected);
    EXPECT_EQ(featuresTold, std::vector<std::string>{"squads"});

    // Disposed: neither outcome reaches its former listeners, but a claim is still told, and the cache stays.
    fetcher.Dispose();
    fetcher.Fetch();
    // Request 3 was sent after Dispose; its good answer leaves the success count at 2.
    handler.waiting[3].first(progress);
    fetcher.Fetch();
    // Request 4 checks the other outcome in the same way, and the failure count stays at 1.
    handler.waiting[4].second();
    EXPECT_EQ(succeeded, 2);
    EXPECT_EQ(failed, 1);
    fetcher.UpdateLeagueReward(collected);
    // The same claim is told a second time: an update is announced whenever its id is found, even
    // if the reward was already marked as collected.
    EXPECT_EQ(rewardsTold, (std::vector<std::string>{"b", "b"}));
    EXPECT_TRUE(fetcher.LeagueProgress().has_value());
}

/// A league claim reads the game's purchase multiplier, so the claims run in a game, offline.
class LeagueClaims : public GameTest {
protected:
    // An offline game is enough here, because the claims go to a held communication that the test
    // answers itself.
    void SetUp() override { CreateApp({.offline = true}); }
    // The override sits in a static factory that outlives the game of one test. Left in place, its
    // doubled gold would reach the tests that run afterwards.
    void TearDown() override {
        store::IapSoftCurrencyMultiplier::IapSoftCurrencyMultiplierConfig::DefaultFactory().Override.reset();
    }
};

// The claimer checks a reward before it sends anything: the series won, a reward that is not
// empty, not collected yet, and enough trophies at present. After sending it refuses further
// claims until an answer comes, whatever that answer is.
TEST_F(LeagueClaims, OnlyAReachableWonUncollectedRewardIsClaimedAndADoubleTapSendsOnce) {
    metagame::HeldCommunication communication;
    ArenaStatsHandler handler(communication);
    HeldProgress provider;
    // The present count lies below the best ever, so a reward between 450 and 500 shows which of
    // the two the claimer compares with.
    provider.progress.CurrentTrophyCount = 450;
    provider.progress.AllTimeHighestProgress = 500;
    LeagueRewardClaimer claimer(provider, handler);
    LeagueReward reachable;
    reachable.RewardId = "r";
    // 400 points are within the present 450, so this reward passes all checks; each refused case
    // then spoils exactly one of them.
    reachable.PointsToUnlock = 400;
    reachable.PromotionSeries.HasWon = true;
    reachable.Reward = {100, 0, 0};
    struct Case {
        const char* what;
        std::function<void(LeagueReward&)> change;
    } refused[] = {
        {"a series not won", [](LeagueReward& r) { r.PromotionSeries.HasWon = false; }},
        {"an empty reward", [](LeagueReward& r) { r.Reward = {}; }},
        {"collected already", [](LeagueReward& r) { r.HasCollected = true; }},
        // The trophies now count, not the best ever.
        {"trophies reached once only", [](LeagueReward& r) { r.PointsToUnlock = 480; }},
    };
    for (const Case& c : refused) {
        // A copy is altered, so that the reachable reward stays as it is for the claims further
        // down.
        LeagueReward reward = reachable;
        c.change(reward);
        claimer.ClaimLeagueReward(reward);
        // Refused before sending: no message was handed to the communication at all.
        EXPECT_TRUE(communication.held.empty()) << c.what;
    }

    int succeeded = 0;
    LeagueReward answered;
    claimer.ClaimSucceeded.Subscribe(&claimer, [&](const LeagueReward& reward) {
        ++succeeded;
        answered = reward;
    });
    // The multiplier is read when the claim is sent: a divider of one half doubles a new player's gold.
    store::IapSoftCurrencyMultiplier::IapSoftCurrencyMultiplierConfig doubled;
    doubled.UseDivider = true;
    // A divider of 0.5 with no slope gives 1 / 0.5, a multiplier of 2, which the assertion below
    // confirms before it is relied on.
    doubled.Dividers = {0.5F};
    doubled.Slope = 0;
    store::IapSoftCurrencyMultiplier::IapSoftCurrencyMultiplierConfig::DefaultFactory().Override = doubled;
    ASSERT_FLOAT_EQ(App::IapSoftCurrencyMultiplier().GetMultiplier(), 2);
    claimer.ClaimLeagueReward(reachable);
    claimer.ClaimLeagueReward(reachable);
    // The second tap came while the first claim was unanswered, so a single message went out.
    ASSERT_EQ(communication.held.size(), 1u);
    EXPECT_EQ(communication.held[0].route, "metagame.arenaProgressRewardsHandler.collectLeagueReward");
    // The payload carries the id and the multiplier as read at the moment of sending. The amount
    // itself is not sent: the server answers with what was collected.
    EXPECT_EQ(communication.held[0].payload.Dump(), R"({"rewardId":"r","softMultiplier":2.0})");
    // The league comes in lower case and still reads as Copper. The answer keeps two amounts
    // apart: the listed reward of 100 and the collected 200 after the multiplier.
    JsonValue collected = JsonValue::Parse(R"({"code":"KVX-200","leagueReward":{"rewardId":"r","hasCollected":true,
        "league":"copper","division":"V","reward":{"currency":{"gold":100}},"collectedReward":{"currency":{"gold":200}}}})");
    communication.held[0].answer(collected);
    EXPECT_EQ(succeeded, 1);
    EXPECT_TRUE(answered.HasCollected);
    EXPECT_EQ(answered.League, LeagueType::Copper);
    ASSERT_TRUE(answered.CollectedReward.has_value());
    EXPECT_EQ(answered.CollectedReward->gold, 200);
    // Answered: the next tap goes through the checks again.
    claimer.ClaimLeagueReward(reachable);
    // The local reward object was not marked as collected by the answer, so it passes the checks
    // again, and the claimer is free to send.
    EXPECT_EQ(communication.held.size(), 2u);

    // A refusal is a failure, and frees the claimer too.
    int failed = 0;
    claimer.ClaimFailed.Subscribe(&claimer, [&] { ++failed; });
    // A code other than success goes to the failure event even though the server did answer.
    communication.held[1].answer(JsonValue::Parse(R"({"code":"KVX-500"})"));
    EXPECT_EQ(failed, 1);
    claimer.ClaimLeagueReward(reachable);
    EXPECT_EQ(communication.held.size(), 3u) << "after the refusal a tap sends again";
}

// The share is the squad's score over the sum of both, held between 0 and 1: 30 against 10 gives
// 30 / 40, or 0.75. Sums of 0 and -5 both give an even half, which avoids a division by zero and a
// share from two wrong signs.
TEST(SquadWarsState, TheSquadsShareOfTheScoreStaysOnTheBar) {
    const struct {
        std::int64_t mine, enemy;
        float share;
    } cases[] = {{0, 0, 0.5F},
                 {0, 10, 0.0F},
                 {30, 10, 0.75F},
                 {-5, 0, 0.5F},
                 // A negative enemy score would put the share past the bar's end.
                 {10, -5, 1.0F},
                 {-5, 10, 0.0F}};
    for (const auto& c : cases) {
        // For 10 against -5 the plain quotient is 10 / 5 = 2 and is held at 1; for -5 against 10
        // it is -5 / 5 = -1 and is held at 0.
        EXPECT_FLOAT_EQ(SquadWarsStateProvider::CalculateClanProgress(c.mine, c.enemy), c.share)
            << c.mine << " against " << c.enemy;
    }
    // Two colours meet at the share with a hard edge: the first colour's last key sits at 0.4 and
    // the second colour starts a hundredth later at 0.41.
    const Gradient gradient = EnabledSquadWarsButtonView::ProgressGradient(Color::Blue, Color::Red, 0.4F);
    ASSERT_EQ(gradient.keys.size(), 4u);
    EXPECT_FLOAT_EQ(gradient.keys[1].time, 0.4F);
    EXPECT_FLOAT_EQ(gradient.keys[2].time, 0.41F);
    EXPECT_EQ(gradient.keys[2].color, Color::Red);
    // The bar is opaque over its whole length, whatever alpha the two colours were given.
    const Gradient faded =
        EnabledSquadWarsButtonView::ProgressGradient(Color(0, 0, 1, 0.5F), Color(1, 0, 0, 0.2F), 0.4F);
    for (const Gradient::Key& key : faded.keys) EXPECT_FLOAT_EQ(key.color.a, 1) << key.time;
}

/// A face of the squad-wars button that keeps what it was told.
template <class Face>
class RecordedFace : public Face, public Tracked {
public:
    void Show() override { shown = true; }
    void Dismiss() override { shown = false; }
    // Giving a face new data makes its button usable again, so a presenter has to disable the
    // button after SetData and not before it.
    void SetData(const typename Face::ViewInfo& data) override {
        info = data;
        buttonEnabled = true;
    }

    bool shown = false;
    bool buttonEnabled = true;
    typename Face::ViewInfo info;
};

/// The faces of a war, under way or to come, whose button can be switched off.
template <class Face>
class RecordedSwitchableFace final : public RecordedFace<Face> {
public:
    // The base class depends on the template parameter, so its member has to be named through
    // `this` to be found.
    void DisableButton() override { this->buttonEnabled = false; }
};

using RecordedEnabledFace = RecordedSwitchableFace<IEnabledSquadWarsButtonView>;
using RecordedDisabledFace = RecordedSwitchableFace<IDisabledSquadWarsButtonView>;
using RecordedLoadingFace = RecordedFace<ILoadingSquadWarsInfoButtonView>;
using RecordedWithoutClanFace = RecordedFace<IPlayerWithoutClanButtonView>;

/// The squad war's answers as the test sets them.
class SetSquadWarsState final : public ISquadWarsStateProvider {
public:
    // The answers are plain fields except for the ratio and the two durations, which are fixed.
    // Three hours left and twenty hours to the start differ, so a test can tell which of the two a
    // face was given.
    bool IsPlayerInWar() const override { return inWar; }
    bool IsDataFetched() const override { return fetched; }
    bool PlayerHasClan() const override { return hasClan; }
    float GetPlayerSquadCurrentWarWinProgressRatio() const override { return 0.75F; }
    TimeSpan GetSquadWarsRemainingDuration() const override { return TimeSpan::FromHours(3); }
    TimeSpan GetSquadWarsStartInDuration() const override { return TimeSpan::FromHours(20); }
    std::optional<liveevents::ViewDeepLink> GetDeepLink() const override { return deepLink; }
    // Counts instead of setting a flag; the presenter owns this object and is expected to dispose
    // it along with itself.
    void Dispose() override { ++disposals; }

    bool inWar = false;
    bool fetched = false;
    bool hasClan = false;
    std::optional<liveevents::ViewDeepLink> deepLink;
    int disposals = 0;
};

// The squads' lock. Its 400 trophies are the number expected in the unlock text of the button and
// in the toast.
class SetSquadFeature final : public IFeatureAvailabilityChecker {
public:
    bool IsAvailable() const override { return available; }
    int GetNecessaryTrophies() const override { return 400; }
    void Dispose() override {}
    bool available = true;
};

using SquadWarsButton = EngineTest;

// The faces are tried in order: locked squads or no squad first, then data still loading, then a
// war under way, and last the time between wars. The first row has a squad, a war and a link, and
// the lock still wins over them all.
TEST_F(SquadWarsButton, PicksOneFaceByPrecedenceAndALinklessFaceCannotBeTapped) {
    enum class Face { WithoutClan, Loading, Enabled, Disabled };
    // `buttonEnabled` is compared only for the two war faces; the other two have no way to switch
    // their button off.
    const struct Case {
        const char* what;
        bool squadAvailable, hasClan, fetched, inWar, deepLink;
        Face face;
        bool buttonEnabled;
    } cases[] = {
        {"locked squads win over a war", false, true, true, true, true, Face::WithoutClan, true},
        {"no squad while the data still loads", true, false, false, false, false, Face::WithoutClan, true},
        {"loading", true, true, false, false, false, Face::Loading, true},
        {"a war with its link", true, true, true, true, true, Face::Enabled, true},
        {"a war without a link", true, true, true, true, false, Face::Enabled, false},
        {"between wars with a link", true, true, true, false, true, Face::Disabled, true},
        {"a failed fetch: between wars, no link", true, true, true, false, false, Face::Disabled, false},
    };
    for (const Case& c : cases) {
        RecordedEnabledFace enabled;
        RecordedDisabledFace disabled;
        RecordedLoadingFace loading;
        RecordedWithoutClanFace withoutClan;
        // Every face starts shown, to see the others dismissed.
        enabled.shown = disabled.shown = loading.shown = withoutClan.shown = true;
        // The state is filled before it is moved into the presenter, which owns it from then on;
        // the feature check stays with the test and is passed by reference.
        auto state = std::make_unique<SetSquadWarsState>();
        state->hasClan = c.hasClan;
        state->fetched = c.fetched;
        state->inWar = c.inWar;
        // The link is what a tap would follow. A war face without one is still shown, but its
        // button is disabled.
        if (c.deepLink) state->deepLink = liveevents::ViewDeepLink{"ClanWars", std::nullopt};
        SetSquadFeature squads;
        squads.available = c.squadAvailable;
        SquadWarsButtonPresenter presenter(enabled, disabled, withoutClan, loading, std::move(state), squads);
        presenter.Present();
        // All four faces are compared for every row, so a second face left showing fails the case
        // just as a wrong one does.
        EXPECT_EQ(withoutClan.shown, c.face == Face::WithoutClan) << c.what;
        EXPECT_EQ(loading.shown, c.face == Face::Loading) << c.what;
        EXPECT_EQ(enabled.shown, c.face == Face::Enabled) << c.what;
        EXPECT_EQ(disabled.shown, c.face == Face::Disabled) << c.what;
        if (c.face == Face::WithoutClan) {
            // The same face serves two situations. With squads open it invites the player to join
            // one; while they are locked it names the 400 trophies instead.
            EXPECT_EQ(withoutClan.info.JoinSquad,
                      c.squadAvailable ? PvpRevampLocalization::JoinSquad() : PvpRevampLocalization::UnlockAt(400))
                << c.what;
        }
        if (c.face == Face::Enabled) {
            EXPECT_FLOAT_EQ(enabled.info.PlayerCurrentWarWinProgressRatio, 0.75F);
            EXPECT_EQ(enabled.info.TimeLeftTimer, TimeSpan::FromHours(3));
            EXPECT_EQ(enabled.info.TimeLeftFormat, PvpRevampLocalization::EndsInFormat());
            EXPECT_EQ(enabled.buttonEnabled, c.buttonEnabled) << c.what;
        }
        if (c.face == Face::Disabled) {
            // Between wars the face counts down to the next start, 20 hours, and not to the end of
            // a war.
            EXPECT_EQ(disabled.info.TimeLeftTimer, TimeSpan::FromHours(20));
            EXPECT_EQ(disabled.buttonEnabled, c.buttonEnabled) << c.what;
        }
    }
}

using Countdown = EngineTest;

// The countdown writes the time left once a second from the value it was given, ends on the zero text, and a new
// set-up restarts it so that only one keeps writing.
TEST_F(Countdown, WritesOnceASecondFromItsValueEndsOnZeroAndRestartsOnANewSetUp) {
    Label& label = Add<Label>();
    std::vector<std::string> written;
    // Notes the label only when its text has changed, so the list holds the sequence of texts and
    // not one entry for each frame.
    auto record = [&] {
        if (written.empty() || written.back() != label.Text()) written.push_back(label.Text());
    };
    auto text = [](double seconds) {
        return Format("Ends in {0}", ui::WidgetUtils::FormatTimeSpan(TimeSpan::FromSeconds(seconds)));
    };
    ViewTimeFormattedTextControl control;
    // Starting from a half second shows that the steps are counted from the given value and not
    // from whole seconds.
    control.SetupAndStart({&label, "Ends in {0}", &label, TimeSpan::FromSeconds(2.5)});
    record();
    // 300 frames of 0.05 s are 15 s, far beyond the 2.5 s to count, so a countdown that ran on
    // below zero would add more texts.
    for (int frame = 0; frame < 300; ++frame) {
        Step(0.05F);
        record();
    }
    // From 0.5 the next text is zero and not a negative time, and it is the last one written.
    EXPECT_EQ(written, (std::vector<std::string>{text(2.5), text(1.5), text(0.5), text(0)}));

    // Nothing left: the zero text at once.
    control.SetupAndStart({&label, "Left {0}", &label, TimeSpan::FromSeconds(-3)});
    // A negative time left is held at zero, and the text is there within the set-up call, before
    // any frame has run.
    EXPECT_EQ(label.Text(), Format("Left {0}", ui::WidgetUtils::FormatTimeSpan(TimeSpan())));

    // A second set-up while counting: the first routine writes no more.
    control.SetupAndStart({&label, "Ends in {0}", &label, TimeSpan::FromSeconds(100)});
    // Lets the first countdown get past a write, so it is certainly running when the second set-up
    // arrives.
    StepSeconds(1.5F);
    control.SetupAndStart({&label, "Ends in {0}", &label, TimeSpan::FromSeconds(10)});
    written.clear();
    record();
    // 60 frames are 3 s and make three steps down from 10. A first countdown still alive would mix
    // its texts of some 98 s into the list.
    for (int frame = 0; frame < 60; ++frame) {
        Step(0.05F);
        record();
    }
    EXPECT_EQ(written, (std::vector<std::string>{text(10), text(9), text(8), text(7)}));
}

// Follows taps from the faces through the presenter: the war faces disable their button and call
// out, while the face without a squad either calls for a search or, with squads locked, toasts the
// unlock and asks for the scroll to it.
TEST_F(SquadWarsButton, ATapDisablesItsFaceAtOnceAndALockedTapToastsOnlyWithItsCallback) {
    RecordedEnabledFace enabled;
    RecordedDisabledFace disabled;
    RecordedLoadingFace loading;
    RecordedWithoutClanFace withoutClan;
    auto owned = std::make_unique<SetSquadWarsState>();
    // The reference is taken before the ownership moves, so the test can still read the disposals
    // afterwards.
    SetSquadWarsState& state = *owned;
    SetSquadFeature squads;
    SquadWarsButtonPresenter presenter(enabled, disabled, withoutClan, loading, std::move(owned), squads);
    std::vector<std::string> calls;
    // Without callbacks a tap still takes the button out of reach.
    enabled.Click();
    EXPECT_FALSE(enabled.buttonEnabled);
    disabled.Click();
    EXPECT_FALSE(disabled.buttonEnabled);

    // The callbacks all write into one list, which checks the order of toast and callback as well
    // as which of them ran.
    presenter.ActiveWarButtonClicked = [&] { calls.push_back("active"); };
    presenter.InactiveWarButtonClicked = [&] { calls.push_back("inactive"); };
    presenter.PlayerWithoutClanButtonClicked = [&] { calls.push_back("search"); };
    [[maybe_unused]] const Subscription toasts = App::ServicesProvider().GetToastService().Toasted().Subscribe(
        [&](const std::string& text) { calls.push_back("toast " + text); });
    enabled.Click();
    disabled.Click();
    withoutClan.Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"active", "inactive", "search"}));

    calls.clear();
    // The lock is asked at the moment of the tap, not remembered from an earlier presentation: the
    // same face now leads to the toast branch.
    squads.available = false;
    withoutClan.Click();
    // Without a callback for the locked tap there is no toast either; both are held back together.
    EXPECT_TRUE(calls.empty());
    presenter.SquadUnavailableButtonClicked = [&] { calls.push_back("scroll"); };
    withoutClan.Click();
    // The toast comes first and the callback after it.
    EXPECT_EQ(calls, (std::vector<std::string>{"toast " + PvpRevampLocalization::UnlockAt(400), "scroll"}));

    // Disposed: the faces no longer reach it, and the state is disposed with it.
    presenter.Dispose();
    calls.clear();
    enabled.Click();
    withoutClan.Click();
    EXPECT_TRUE(calls.empty());
    // Reading the state here relies on the presenter keeping it alive after Dispose, until the
    // presenter itself goes out of scope at the end of the test.
    EXPECT_GE(state.disposals, 1);
}

/// The text comes from the language's percent text, which needs the engine's texts.
struct LeagueInfoTexts : EngineTest {};

TEST_F(LeagueInfoTexts, AStepsNamesAndDivisionsReadInTheLanguageAndATopLeagueHasNoDivision) {
    const struct {
        PvpLeague step;
        const char* division;
        const char* shortDivision;
        const char* withDivision;
        const char* shortWithDivision;
        const char* bestOf;
    } cases[] = {
        {PvpLeague::Steel_V, "Division V", "Div. V", "Steel V", "Steel V", "Best of 3"},
        {PvpLeague::Steel_I, "Division I", "Div. I", "Steel I", "Steel I", "Best of 5"},
        {PvpLeague::Platinum_I, "Division I", "Div. I", "Platinum I", "Plat. I", "Best of 5"},
        {PvpLeague::Master, "", "", "Master", "Master", "Best of 5"},
        {PvpLeague::GrandMaster, "", "", "Grand Master", "G. Master", ""},
    };
    for (const auto& each : cases) {
        // The functions with a base name take the league's name from the step, so the name and the
        // step always belong together in this table.
        const std::string base = LeagueUtils::LeagueNameFromEnum(each.step);
        EXPECT_EQ(LeagueUtils::GetLocalizedDivision(each.step), each.division) << base;
        EXPECT_EQ(LeagueUtils::GetLocalizationDivisionNumberShort(each.step), each.shortDivision) << base;
        EXPECT_EQ(LeagueUtils::GetLocalizedLeagueNameWithDivision(base, each.step), each.withDivision) << base;
        EXPECT_EQ(LeagueUtils::GetShortLocalizedLeagueNameWithDivision(base, each.step), each.shortWithDivision)
            << base;
        EXPECT_EQ(LeagueUtils::GetLocalizedBestOf(each.step), each.bestOf) << base;
    }
    // The placeholder is left in: the caller fills in the numeral, and showing the text directly
    // would print the braces.
    EXPECT_EQ(LeagueUtils::GetLocalizedLeagueNameShort("Steel"), "Steel {0}") << "the short name is a format";
}

TEST_F(LeagueInfoTexts, ScoreBonusesRoundHalvesToEven) {
    EXPECT_EQ(LeagueProgressPopupPresenter::BonusFloatToPercentage(0.05F), "+ 5%");
    // 0.125 and 0.375 are exact in binary, so these are true halves: 12.5 goes down to the even
    // 12, and 37.5 goes up to the even 38.
    EXPECT_EQ(LeagueProgressPopupPresenter::BonusFloatToPercentage(0.125F), "+ 12%");
    EXPECT_EQ(LeagueProgressPopupPresenter::BonusFloatToPercentage(0.375F), "+ 38%");
    EXPECT_EQ(LeagueProgressPopupPresenter::BonusFloatToPercentage(0), "+ 0%");
}

/// Past the spec-ops missions that open the arena.
constexpr Progress ArenaOpen{.primaryMissions = 5, .specOpsMissions = 3};

class PvpLeagues : public PvpHubTest {
protected:
    /// The weekly competition opened, as its unlock's collection on the bar would.
    void CollectFeatureUnlockOfWeekly() {
        // Edits the server's world directly. The player is found by his user id among all players
        // of the world, and the list of collected unlocks is written back whole.
        Game().Server().WithWorld([&](backend::World& world) {
            for (auto& [id, player] : world.players) {
                if (player.info.userId != App::PvpManager().Player().userId) continue;
                JsonValue& state = player.features["pvp"];
                // A player who has not collected anything yet has no such array, and a new one is
                // started; an existing one is kept and extended.
                JsonValue collected = state["collected"].IsArray() ? state["collected"] : JsonValue::Array();
                collected.Append("feature-weekly");
                state.Set("collected", collected);
            }
        });
    }

    // Active in the whole hierarchy: a popup whose parent is switched off does not count as
    // showing. An object that is not found counts as not showing too.
    bool Showing(std::string_view popup) {
        const Ref<SceneObject> found = Game().Find(popup);
        return found && found->ActiveInHierarchy();
    }

    void Shot(const std::string& name) {
        // The folder for the pictures can be set through the environment; otherwise they go to
        // /tmp. The shots are for looking at and are not compared with anything.
        const char* folder = std::getenv("KARVEX_SHOTS");
        Game().Screenshot(std::string(folder ? folder : "/tmp") + "/pvp_leagues_" + name + ".png");
    }
};

// The presenters are called directly here with a step, without a change of trophies, because the
// hub itself shows the newer popups.
TEST_F(PvpLeagues, TheOlderPromotionShowsTheNewStepsBadgeAndTheOlderDemotionNamesTheStep) {
    Boot(ArenaOpen);
    GotoMenus(menus::MenusScreen::Home);
    ui::PopupFactory& popups = *FindObjectOfType<ui::PopupFactory>();
    LegacyLeaguePromotionPresenter promotion(popups.Get<LeagueChangedAnimatedPopup>(), App::LeagueInteractor(),
                                             App::PvpManager());
    promotion.Present(PvpLeague::Gold_III);
    // The popup opens with a transition, so its button is waited for before the texts are read or
    // tapped.
    Game().Wait("LeagueDivisionUpdatePopup/Buttons/Ok", 10);
    EXPECT_TRUE(Game().ShowsText("GOLD III"));
    // No badge animation ships: the emblem stands in.
    EXPECT_TRUE(Game().Find("LeagueDivisionUpdatePopup/Body/Badge/Emblem")->ActiveInHierarchy());
    Shot("older_promotion");
    Game().Tap("LeagueDivisionUpdatePopup/Buttons/Ok");
    // The demotion is presented only after the first popup has gone, which keeps the two from
    // lying over each other.
    Game().ExpectGone("LeagueDivisionUpdatePopup/Buttons/Ok", 10);

    LegacyLeagueDemotionPresenter demotion(popups.Get<LeagueUpdatePopup>());
    demotion.Present(PvpLeague::Silver_I);
    Game().Wait("LeagueUpdatePopup/Buttons/Ok", 10);
    EXPECT_TRUE(Game().ShowsText("Silver I"));
    Shot("older_demotion");
}

// Trophies decide the step at 100 each: 0 is Steel V, 350 is step 3 or Steel II, and 150 is step 1
// or Steel IV. The hub compares each visit with the league stored by the one before.
TEST_F(PvpLeagues, ARankingRecordThatMovedUpShowsThePromotionOnceAndOneThatMovedDownTheDemotion) {
    Boot(ArenaOpen);
    OpenHubAfresh();
    // The first visit only remembers the league.
    EXPECT_FALSE(Showing("LeaguePromotionPopup"));
    // The stored text is the newer form, league and division number in words, as LeagueUpdate
    // writes it.
    EXPECT_EQ(core::PlatformPrefs().GetString("leagueUpdateKey"), "Steel_FIVE");

    SetTrophies(350);
    OpenHubAfresh();
    Game().Wait("LeaguePromotionPopup", 10);
    EXPECT_TRUE(Game().ShowsText("Steel II"));
    EXPECT_TRUE(Game().ShowsText("New league unlocked!"));
    // The user's own record follows the new step as well, not just the popup.
    EXPECT_EQ(App::User().CurrentLeague, static_cast<int>(PvpLeague::Steel_II));
    Shot("promotion");
    Game().Tap("LeaguePromotionPopup/Content/Footer/Close");
    Game().ExpectGone("LeaguePromotionPopup", 10);

    // A third visit without a change: the promotion was stored at the second one, so neither popup
    // may come again.
    OpenHubAfresh();
    EXPECT_FALSE(Showing("LeaguePromotionPopup"));
    EXPECT_FALSE(Showing("LeagueDemotionPopup"));

    SetTrophies(150);
    OpenHubAfresh();
    Game().Wait("LeagueDemotionPopup", 10);
    EXPECT_TRUE(Game().ShowsText("You have moved to Steel IV."));
    Shot("demotion");
    Game().Tap("LeagueDemotionPopup/Frame/Buttons/Ok");
    Game().ExpectGone("LeagueDemotionPopup", 10);
}

TEST_F(PvpLeagues, TheArenaStatusShowsThePlayersInsigniaWhichOpensHisProfile) {
    Boot(ArenaOpen);
    OpenHubAfresh();
    // The insignia belongs to the rank and not to the league; the expected picture is looked up
    // through the same helper before the scene is read.
    const Ref<Texture> insignia = menus::PatentUtil::GetPatentTexture(App::User().Patent());
    ASSERT_TRUE(insignia);
    // The image's sprite is resolved to a texture so that the pictures can be compared by
    // identity.
    const SpritePicture shown =
        Game().Find("PvpArenaStatusView/Status/Buttons/Patent/Insignia")->GetComponent<Image>()->GetSprite().Resolve();
    EXPECT_EQ(shown.texture, insignia);
    // Without a trophy the player has no place, and the ranking button shows a dash.
    EXPECT_EQ(Game().Find("PvpArenaStatusView/Status/Buttons/Ranking/Position")->GetComponent<Label>()->Text(), "-");
    Game().Tap("PvpArenaStatusView/Status/Buttons/Patent");
    ASSERT_TRUE(ReachesScreen(menus::MenusScreen::DezivesNest));
}

// A league the sprite table has no picture for turns the emblem's image off, not its object, and a picture turns it
// back on; a league without divisions hides the division's part.
TEST_F(PvpLeagues, TheLeagueButtonTurnsItsEmblemOffWithoutAPictureAndHidesAMissingDivision) {
    Boot(ArenaOpen);
    OpenHubAfresh();
    const Ref<SceneObject> button = Game().Find("PvpArenaStatusView/Status/Buttons/LeagueButton");
    ASSERT_TRUE(button);
    PlayerLeagueButtonView& view = *button->GetComponent<PlayerLeagueButtonView>();
    const Ref<SceneObject> emblem = Game().Find("PvpArenaStatusView/Status/Buttons/LeagueButton/Emblem");
    const Ref<SceneObject> division = Game().Find("PvpArenaStatusView/Status/Buttons/LeagueButton/Division");
    ASSERT_TRUE(emblem && division);

    // An empty division and no sprite: both parts have to react, each in its own way.
    view.SetLeagueData({"", std::nullopt});
    Shot("league_button_without_picture");
    // The image component is off while its object stays active, so the layout around the emblem
    // does not close up. The division is hidden by switching off its object.
    EXPECT_FALSE(emblem->GetComponent<Image>()->Enabled());
    EXPECT_TRUE(emblem->ActiveSelf());
    EXPECT_FALSE(division->ActiveSelf());

    const LeagueSpriteProvider sprites;
    // The reference points into the provider, which therefore has to live until the view has been
    // given its data.
    const std::optional<Sprite>& gold = sprites.GetLeagueSprite(LeagueType::Gold);
    ASSERT_TRUE(gold);
    // The same view is reused after the empty data, which shows that both parts are switched back
    // on and not just off.
    view.SetLeagueData({"II", gold});
    Shot("league_button");
    EXPECT_TRUE(emblem->GetComponent<Image>()->Enabled());
    EXPECT_TRUE(division->ActiveSelf());
}

TEST_F(PvpLeagues, TheRankingButtonOpensTheRankingsWithTheirThreeTabs) {
    Boot(ArenaOpen);
    // 420 trophies give the player a place in the rankings; without any trophy the button would
    // show a dash and there would be no number to compare.
    SetTrophies(420);
    OpenHubAfresh();
    ASSERT_TRUE(Service().GetPlayerRankingDataFetcher().RankedPlayer());
    // The place is copied out before the tap, because the screen being opened runs its own
    // fetches.
    const int place = Service().GetPlayerRankingDataFetcher().RankedPlayer()->rank;
    EXPECT_GE(place, 1);
    EXPECT_TRUE(Game().ShowsText("#" + std::to_string(place)));
    Game().Tap("PvpArenaStatusView/Status/Buttons/Ranking");
    Game().Wait("RankingScreenView/Body/Ranking/Global/Content", 30);
    // The container exists before its rows do; the rows come with the server's answer, so the wait
    // is for the first child.
    ASSERT_TRUE(Game().RunUntil(
        [&] {
            const Ref<SceneObject> rows = Game().Find("RankingScreenView/Body/Ranking/Global/Content");
            return rows && !rows->GetTransform().Children().empty();
        },
        30));
    Game().Seconds(1);
    // In the list the place is written without the "#" that the button puts before it.
    EXPECT_TRUE(Game().ShowsText(std::to_string(place)));
    Shot("ranking_global");
    Game().Tap("RankingScreenView/Body/Tabs/Region");
    Game().Seconds(0.5);
    // Find answers only what is active.
    EXPECT_TRUE(Game().Find("RankingScreenView/Body/Ranking/Region"));
    EXPECT_FALSE(Game().Find("RankingScreenView/Body/Ranking/Global"));
    EXPECT_TRUE(Game().Find("RankingScreenView/Body/Player/Local"));
    // The player's own row has a panel for each tab too, and it has to change together with the
    // list.
    EXPECT_FALSE(Game().Find("RankingScreenView/Body/Player/Global"));
    Shot("ranking_region");
    Game().Tap("RankingScreenView/Body/Tabs/Squad");
    Game().Seconds(0.5);
    EXPECT_TRUE(Game().Find("RankingScreenView/Body/Ranking/Squads"));
    EXPECT_TRUE(Game().Find("RankingScreenView/Body/Player/Squad"));
    EXPECT_FALSE(Game().Find("RankingScreenView/Body/Ranking/Region"));
    Shot("ranking_squad");
}

TEST_F(PvpLeagues, RankingsThatCannotBeAskedShowTheConnectionErrorWhoseClosingLeavesForTheMap) {
    Boot(ArenaOpen);
    OpenHubAfresh();
    // Without the rankings' route every one of the screen's six fetches fails.
    App::PvpManager().Client().SetPlayerRankingHandler(nullptr);
    // The route was taken away after the hub opened, so the hub itself loads and only the rankings
    // fail.
    Game().Tap("PvpArenaStatusView/Status/Buttons/Ranking");
    Game().Wait("DialogPopup", 15);
    EXPECT_TRUE(Game().ShowsText("Connection error"));
    EXPECT_TRUE(Game().ShowsText("Please check your connection and try again."));
    Shot("ranking_failed");
    Game().Tap("DialogPopup/Frame/Buttons/Ok");
    // Closing the error does not return to the hub: without its data the player is led back to the
    // mission map.
    ASSERT_TRUE(ReachesScreen(menus::MenusScreen::Missions));
}

TEST_F(PvpLeagues, ABuildHeldOutOfTheArenaAsksForTheUpdateAndSearchesNothing) {
    Boot(ArenaOpen);
    OpenHubAfresh();
    // The switch is set while the hub is already open, which shows that it is read at the tap on
    // Battle.
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"ForceUpdate": {"ForceArenaUpdate": true}})");
    Game().Server().ForgetRequests();
    Game().Tap("Battle");
    Game().Wait("ForceUpdatePopup", 10);
    Game().ExpectText("You need the latest version of the game to compete with other players.");
    Shot("update_required");
    // The popup that sends the player to the store, which stays up.
    Game().Tap("ForceUpdatePopup/Frame/Buttons/Update");
    // Escape must not dismiss this popup; otherwise the player could go on with a build that is
    // held out of the arena.
    Game().PressKey(Key::Escape);
    Game().Seconds(2);
    EXPECT_TRUE(Showing("ForceUpdatePopup"));
    EXPECT_FALSE(Showing("DialogPopup"));
    // The log was cleared before the tap, so an empty list proves that this tap started no search.
    EXPECT_TRUE(Game().Server().Requests("findMatch").empty());
    EXPECT_FALSE(Showing("ArenaLoadingPopup"));
}

TEST_F(PvpLeagues, ARifleOfAKindTheArenaDoesNotTakeHoldsTheBattleBackBehindTheRequiredRiflePopup) {
    Boot(ArenaOpen);
    OpenHubAfresh();
    Game().Server().ForgetRequests();
    // An arena that takes only another kind of rifle than the one the player holds.
    const Ref<campaign::LevelData> arena = App::PvpManager().MultiplayerLevelData();
    ASSERT_TRUE(arena);
    const weapons::Category held = App::User().SelectedWeapon()->WeaponCategory();
    // Looks for a category that is neither the player's nor None; the first one found serves. The
    // arena is then rewritten to allow this category alone.
    weapons::Category other = held;
    for (const weapons::Category category : EnumValues<weapons::Category>()) {
        if (category != held && category != weapons::Category::None) {
            other = category;
            break;
        }
    }
    campaign::Reauthor(arena->CurrentMissionInfo(),
                       JsonValue::Object({{"_allowedWeaponCategories", ToJson(std::vector{other})}}));
    Game().Tap("Battle");
    Game().Wait("WeaponInfoRecommendedPopup", 10);
    Game().Seconds(0.5);
    // Required and recommended are two questions: a rifle of the wrong kind is a hard stop,
    // whereas one that is merely too weak can still be taken along.
    EXPECT_TRUE(App::User().IsUpgradeRequired());
    EXPECT_TRUE(Game().Server().Requests("findMatch").empty());
    EXPECT_FALSE(Showing("ArenaLoadingPopup"));
    Shot("upgrade_required");

    // Once the arena takes the rifle again, Battle searches.
    campaign::Reauthor(arena->CurrentMissionInfo(),
                       JsonValue::Object({{"_allowedWeaponCategories", JsonValue::Array()}}));
    Game().Tap("WeaponInfoRecommendedPopup/Frame/Header/Close");
    Game().ExpectGone("WeaponInfoRecommendedPopup", 10);
    Game().Tap("Battle");
    Game().Seconds(1);
    // With an empty list of categories the arena takes any rifle again, and the same tap that was
    // held back now starts the search.
    EXPECT_FALSE(Game().Server().Requests("findMatch").empty());
}

// A rifle that fits but is a little weak brings up advice that can be passed over. It is due once
// a day, so the day's mark has to be cleared before the visit.
TEST_F(PvpLeagues, ARifleShortOfWhatTheArenaRecommendsIsToldOnceADayAndStartAnywaySearches) {
    Boot(ArenaOpen);
    core::PlatformPrefs().SetString(ArenaAdvisories::UpgradeRecommendedShownKey, "");
    OpenHubAfresh();
    Game().Server().ForgetRequests();
    // The arena takes the rifle, but recommends a little more damage than it has, which its upgrades would give.
    const Ref<campaign::LevelData> arena = App::PvpManager().MultiplayerLevelData();
    ASSERT_TRUE(arena);
    // The arena's requirements are changed in place, so the earlier values are kept here and put
    // back at the end.
    const weapons::Params kept = arena->CurrentMissionInfo().RawWeaponRequirements();
    weapons::Params recommended = kept;
    // One point above the damage of the upgraded rifle is the smallest shortfall that makes the
    // advice appear.
    recommended.SetDamage(App::User().SelectedWeapon()->UpgradedParams().Damage() + 1);
    campaign::Reauthor(arena->CurrentMissionInfo(), JsonValue::Object({{"_weaponRequirements", ToJson(recommended)}}));
    Game().Tap("Battle");
    Game().Seconds(1);
    Shot("upgrade_recommended");
    EXPECT_TRUE(App::User().IsUpgradeRecommended());
    EXPECT_FALSE(App::User().IsUpgradeRequired());
    Game().Wait("WeaponInfoRecommendedPopup/StartAnyway", 10);
    EXPECT_FALSE(App::User().IsUpgradeRequired());
    // Nothing is sent while the popup waits for the player's choice.
    EXPECT_TRUE(Game().Server().Requests("findMatch").empty());
    Shot("upgrade_recommended");
    // "Start anyway" goes to the match search, not to the arena's level without one.
    Game().Tap("WeaponInfoRecommendedPopup/StartAnyway");
    Game().Wait("ArenaLoadingPopup", 10);
    // The loading popup opens before the request goes out, so the request is waited for
    // separately.
    ASSERT_TRUE(Game().RunUntil([&] { return !Game().Server().Requests("findMatch").empty(); }, 10));
    // No arena controller exists yet: the button leads into the search, and the level comes only
    // with a found match.
    EXPECT_FALSE(ArenaLevelController::ArenaInstance());
    campaign::Reauthor(arena->CurrentMissionInfo(), JsonValue::Object({{"_weaponRequirements", ToJson(kept)}}));
    // Told once: within the day the same rifle searches at once.
    EXPECT_FALSE(ArenaAdvisories::IsUpgradeRecommendedDue());
}

/// The crash reporter, keeping the breadcrumbs that are left with it, to the end of the run: the game's shutdown
/// leaves some too.
class KeptBreadcrumbs final : public sdk::CrashReporter {
public:
    // The list is shared with the test, because the reporter belongs to the game and may be asked
    // to write after the test has read what it needs.
    explicit KeptBreadcrumbs(std::shared_ptr<std::vector<std::string>> kept) : _kept(std::move(kept)) {}
    // Reports itself ready at once; the start of the game then does not wait for a real service.
    void Initialize(std::function<void()> onInitialized, std::function<void()>) override { onInitialized(); }
    void SetCollectionEnabled(bool) override {}
    void SetUserId(std::string_view) override {}
    void SetCustomKey(std::string_view, std::string_view) override {}
    void AddBreadcrumb(std::string_view message) override { _kept->emplace_back(message); }
    void Report(sdk::Severity, std::string_view, const sdk::Properties&) override {}

private:
    std::shared_ptr<std::vector<std::string>> _kept;
};

TEST_F(PvpLeagues, AMatchFoundFromTheHubLeavesItsReadyStepWithTheCrashReporterAsItStands) {
    auto kept = std::make_shared<std::vector<std::string>>();
    // The fake has to be installed while the game is being prepared, before the start-up would
    // pick up a crash reporter. The list is captured by value, so the shared pointer keeps it
    // alive.
    Boot(ArenaOpen, {.prepare = [kept] { sdk::Install<sdk::CrashReporter>(std::make_unique<KeptBreadcrumbs>(kept)); }});
    OpenHubAfresh();
    Game().Tap("Battle");
    const auto ready = [&] {
        // Counts by the end of the message, so a ready step written under some other prefix would
        // also be counted and break the count of one.
        return std::ranges::count_if(*kept, [](const std::string& step) { return step.ends_with("Match Ready"); });
    };
    ASSERT_TRUE(Game().RunUntil([&] { return ready() > 0; }, 30));
    EXPECT_EQ(ready(), 1);
    // The whole text is checked as well: the prefix is joined to the step without a change.
    EXPECT_NE(std::ranges::find(*kept, "[PVP Flow] Match Ready"), kept->end());
}

// The server gives the end of a match that is still running. Battle then counts down instead of
// searching, and at the end the hub fetches anew, opens a new visit and starts the battle that was
// waiting.
TEST_F(PvpLeagues, AMatchThatTheServerSaysIsStillUnderWayHoldsTheBattleBackUntilItEnds) {
    Boot(ArenaOpen);
    // The server's word of a match of the player's that ends 40 s from now.
    SetTrophies(0);
    Game().Server().WithWorld([&](backend::World& world) {
        for (auto& [id, player] : world.players) {
            if (player.info.userId != App::PvpManager().Player().userId) continue;
            // The server keeps this time in whole seconds, so its clock's milliseconds are divided
            // by 1000 before the 40 seconds are added.
            player.features["pvp"].Set("endOfMatchUnixTime", world.Now().ToUnixMilliseconds() / 1000 + 40);
        }
    });
    Game().Server().ForgetRequests();
    OpenHubAfresh();
    // The visit is opened on the server with the hub's analytics interaction.
    const auto visits = Game().Server().Requests("startInteraction");
    // Exactly one visit was opened with the hub; later a second one marks the rebuild after the
    // match has ended.
    ASSERT_EQ(visits.size(), 1U);
    EXPECT_FALSE(visits.front().body["interactionId"].AsString().empty());
    Game().Tap("Battle");
    // The loading popup counts down to the end of that match.
    Game().Wait("ArenaLoadingPopup", 10);
    EXPECT_TRUE(Game().ShowsText("You are still in a match: "));
    Shot("still_in_a_match");
    Game().Seconds(2);
    EXPECT_TRUE(Game().Server().Requests("findMatch").empty());

    // At its end the hub fetches again, rebuilds itself with a new visit, and the battle held back starts.
    Game().Server().ForgetRequests();
    // Some 33 seconds have passed after this wait, still short of the 40, so neither a new visit
    // nor a search may have been sent. The wait after it then covers the moment of the end.
    Game().Seconds(30);
    EXPECT_TRUE(Game().Server().Requests("startInteraction").empty());
    EXPECT_TRUE(Game().Server().Requests("findMatch").empty());
    ASSERT_TRUE(Game().RunUntil([&] { return !Game().Server().Requests("findMatch").empty(); }, 30));
    // One new visit, not two: the hub is rebuilt once, although the fetch and the held battle both
    // hang on the same moment.
    EXPECT_EQ(Game().Server().Requests("startInteraction").size(), 1U);
    EXPECT_FALSE(Game().Server().Requests("getMetadata").empty());
    Game().Wait("ArenaLoadingPopup", 10);
    Shot("battle_after_the_last_match");
}

// The counterpart of the test before: closing the popup withdraws the waiting battle, while the
// fetch at the end of the match goes on by itself.
TEST_F(PvpLeagues, ClosingTheCountdownToTheEndOfTheLastMatchGivesTheBattleUp) {
    Boot(ArenaOpen);
    SetTrophies(0);
    Game().Server().WithWorld([&](backend::World& world) {
        for (auto& [id, player] : world.players) {
            if (player.info.userId != App::PvpManager().Player().userId) continue;
            player.features["pvp"].Set("endOfMatchUnixTime", world.Now().ToUnixMilliseconds() / 1000 + 20);
        }
    });
    OpenHubAfresh();
    Game().Tap("Battle");
    Game().Wait("ArenaLoadingPopup", 10);
    Game().Seconds(1);
    Game().Tap("ArenaLoadingPopup/Close");
    Game().ExpectGone("ArenaLoadingPopup", 5);
    // The hub is rebuilt at the match's end, and no search starts.
    Game().Server().ForgetRequests();
    // Waits for the rebuild, which marks the end of the match. Only after it does the lack of a
    // search prove anything, so five more seconds are allowed for one to appear.
    ASSERT_TRUE(Game().RunUntil([&] { return !Game().Server().Requests("startInteraction").empty(); }, 40));
    Game().Seconds(5);
    EXPECT_TRUE(Game().Server().Requests("findMatch").empty());
    EXPECT_FALSE(Showing("ArenaLoadingPopup"));
}

TEST_F(PvpLeagues, AFailedBatchWhileTheHubIsOpenShowsTheConnectionErrorWhoseClosingLeavesForTheMap) {
    Boot(ArenaOpen);
    OpenHubAfresh();
    // The league's step is asked for by the older league service too: refused a few times, a batch fails.
    Game().Server().Script("metagame.leagueHandler.fetchPlayerLeagueInfo", backend::Reply::Refuse("KVX-500").Times(3));
    // Leaving for the game and coming back to the menus makes the service fetch a new batch while
    // the hub stays open. The refusal was scripted before this.
    Service().OnSceneChangedToGame();
    Service().OnSceneChangedToMenus();
    Game().Wait("DialogPopup", 15);
    EXPECT_TRUE(Game().ShowsText("Connection error"));
    EXPECT_TRUE(Game().ShowsText("Please check your connection and try again."));
    // The hub and its tabs each hear the failure; the player is told once, in the scene's own dialog.
    Game().Seconds(3);
    std::vector<Ref<menus::DialogPopup>> shown;
    // The search includes inactive objects, as preloaded dialogs are in the scene while hidden, so
    // each one has to be asked whether it is showing.
    for (const Ref<menus::DialogPopup>& dialog : FindObjectsOfType<menus::DialogPopup>(true)) {
        if (dialog->IsShowing()) shown.push_back(dialog);
    }
    ASSERT_EQ(shown.size(), 1u);
    // The dialog on show is the presenter's preloaded one; a copy made by a tab would be another
    // object.
    EXPECT_EQ(shown.front().Get(),
              FindObjectOfType<ui::ScreenViewPresenter>()->PopupFactory().GetPreloaded<menus::DialogPopup>().Get());
    Shot("batch_failed");
    Game().Tap("DialogPopup/Frame/Buttons/Ok");
    ASSERT_TRUE(ReachesScreen(menus::MenusScreen::Missions));
}

// A prize of the closed week is fetched with the batch and shown before the hub's content.
// Collecting it grants diamonds, battle tokens and a weapon once, and later openings bring
// nothing.
TEST_F(PvpLeagues, TheWeeklyPrizesOfAClosedWeekShowBeforeTheHubOpensAndAreGrantedOnceOnCollect) {
    Boot(ArenaOpen);
    SetTrophies(650);
    OpenHubAfresh();
    // Balances are taken before the prize arrives, so that the later checks compare with
    // differences and not with totals fixed in the test.
    const int diamonds = App::User().HardCurrency();
    const std::int64_t tokens = App::User().PVPCurrencyData().LongAmount();
    // A week has closed since the player last asked, with the weekly competition open and the player first of the
    // arena's ranking; the squads' prize waits for a squad.
    CollectFeatureUnlockOfWeekly();
    Game().Server().WithWorld([&](backend::World& world) {
        for (auto& [id, player] : world.players) {
            // Moves the player's last prize week back to 0, which leaves a closed week still to be
            // paid out.
            if (player.info.userId == App::PvpManager().Player().userId) player.features["pvp"].Set("prizeWeek", 0);
        }
    });
    GotoMenus(menus::MenusScreen::Home);
    // The batch that carries the prize is started by the change of scene; opening the hub
    // afterwards finds the prize waiting.
    Service().OnSceneChangedToGame();
    Service().OnSceneChangedToMenus();
    GotoMenusOnTheHub();
    Game().Wait("PvpRewardPopup/Buttons/Collect", 30);
    EXPECT_TRUE(Game().ShowsText("Weekly prize"));
    EXPECT_TRUE(Game().ShowsText("Position 1"));
    EXPECT_TRUE(Game().ShowsText("5,000"));
    // The hub waits behind it, still loading.
    EXPECT_TRUE(Showing("PvpView/Body/Content/Loading"));
    Shot("weekly_prize");
    // The first entry of the table is the prize for position 1, and the expected amounts are read
    // from it instead of being repeated here.
    const auto& row = App::PvpManager().RewardRepository().Rewards().front();
    ASSERT_TRUE(row && row->Weapon());
    // A count is taken because the player may hold the weapon already; the prize adds one to it.
    const int weapons = row->Weapon()->Amount();
    Game().Tap("PvpRewardPopup/Buttons/Collect");
    Game().ExpectGone("PvpRewardPopup", 10);
    // The league bar shows only after the prize has been dealt with, which ends the hub's wait.
    Game().ExpectShown("PvpArenaStatusView/Status/LeagueBar", 30);
    EXPECT_EQ(App::User().HardCurrency(), diamonds + row->Diamonds());
    EXPECT_EQ(App::User().PVPCurrencyData().LongAmount(), tokens + row->BattleTokens());
    EXPECT_EQ(row->Weapon()->Amount(), weapons + 1);

    // The next batches and openings bring it no more.
    OpenHubAfresh();
    Game().Seconds(2);
    EXPECT_FALSE(Showing("PvpRewardPopup"));
    EXPECT_EQ(App::User().HardCurrency(), diamonds + row->Diamonds());
}

// Two prizes wait at once. The player's is shown first and granted only once the squad's popup is
// up, so between the two taps the balance holds the first prize alone.
TEST_F(PvpLeagues, ThePlayersWeeklyPrizeComesBeforeHisSquadsWhichIsShownBeforeHisIsGranted) {
    Boot(ArenaOpen);
    SetTrophies(650);
    CollectFeatureUnlockOfWeekly();
    // The player's squad, first of the squads' ranking as he is of the players', over a week that has closed.
    Game().Server().RunScript(JsonValue::Array({JsonValue::Object(
        {{"addClan", JsonValue::Object({{"name", "Hawks"}, {"owner", App::PvpManager().Player().userId}})}})}));
    Game().Server().WithWorld([&](backend::World& world) {
        for (auto& [id, player] : world.players) {
            if (player.info.userId != App::PvpManager().Player().userId) continue;
            player.features["pvp"].Set("prizeWeek", 0);
            // The squad's prize has a week of its own, so both have to be put back for both prizes
            // to be due.
            player.features["pvp"].Set("clanPrizeWeek", 0);
        }
    });
    const int diamonds = App::User().HardCurrency();
    const std::int64_t tokens = App::User().PVPCurrencyData().LongAmount();
    GotoMenus(menus::MenusScreen::Home);
    Service().OnSceneChangedToGame();
    Service().OnSceneChangedToMenus();
    GotoMenusOnTheHub();
    const MultiplayerRewardRepository& repository = App::PvpManager().RewardRepository();
    const auto& players = repository.Rewards().front();
    const auto& squads = repository.ClanRewards().front();
    // The two amounts have to differ; with equal ones the balance after the first tap would not
    // show whose prize had been granted.
    ASSERT_NE(players->Diamonds(), squads->Diamonds());
    Game().Wait("PvpRewardPopup/Buttons/Collect", 30);
    EXPECT_TRUE(Game().ShowsText("Condor"));
    Game().Tap("PvpRewardPopup/Buttons/Collect");
    Game().Seconds(1);
    // The second popup has the same path as the first, so the wait is followed by a look for the
    // weapon's name, which the squad's prize does not have.
    Game().Wait("PvpRewardPopup/Buttons/Collect", 10);
    // The squad's prize has no weapon; the player's has been granted as it came.
    EXPECT_FALSE(Game().ShowsText("Condor"));
    EXPECT_EQ(App::User().HardCurrency(), diamonds + players->Diamonds());
    EXPECT_TRUE(Showing("PvpView/Body/Content/Loading"));
    Shot("squad_weekly_prize");
    Game().Tap("PvpRewardPopup/Buttons/Collect");
    Game().ExpectShown("PvpArenaStatusView/Status/LeagueBar", 30);
    // After the second tap both amounts are on the balance, each of them once.
    EXPECT_EQ(App::User().HardCurrency(), diamonds + players->Diamonds() + squads->Diamonds());
    EXPECT_EQ(App::User().PVPCurrencyData().LongAmount(), tokens + players->BattleTokens() + squads->BattleTokens());
}

// A weapon offered as a ranking prize is kept available by the prize update, whatever became of
// the event it came from, so that the player can look at what he may win.
TEST_F(PvpLeagues, APrizeWeaponOfTheRankingCanBeSeenThoughItsOwnEventIsOver) {
    Boot(ArenaOpen);
    const auto& weapons = App::User().AllWeapons();
    const auto lanner = std::ranges::find_if(weapons, [](const auto& each) { return each->UniqueId() == "Lanner"; });
    ASSERT_NE(lanner, weapons.end());
    remoteconfig::RemoteConfig::UpdateLocalConfig(
        R"({"PvpRewards": {"Rewards": [{"OverrideRank": 1, "WeaponId": "Lanner", "HardCurrency": -1}]}})");
    MultiplayerRewardRepository& repository = App::PvpManager().RewardRepository();
    // The changed configuration is in force at once: the first position now offers the Lanner.
    EXPECT_EQ(repository.RewardForPosition(1)->Weapon(), *lanner);
    (*lanner)->SetForceAvailable(false);  // as when its own event is over
    // Makes sure that the weapon really is unavailable, since otherwise the update below would
    // have nothing to prove.
    ASSERT_FALSE((*lanner)->Available());
    repository.UpdatePrizesWithRemoteConfigData();
    EXPECT_TRUE((*lanner)->Available());
}

// Two reward tables can list the same weapon. With no tournament on, the tournament's update would
// release its weapons, and the ones that the PvP ranking also offers have to stay available.
TEST_F(PvpLeagues, APrizeWeaponOfBothRankingsStaysAvailableWhileNoTournamentIsOnWhicheverManagerRunsLast) {
    Boot(ArenaOpen);
    Game().Server().WithWorld([](backend::World& world) {
        // The config is copied, changed and set back whole, which leaves its other entries as they
        // were.
        JsonValue config = world.backendConfig["tournamentConfig"];
        config.Set("enabled", false);
        world.backendConfig.Set("tournamentConfig", config);
    });
    // The game reads this config from the server at its start, so it has to be launched again for
    // the tournament to be off.
    Relaunch();
    ASSERT_FALSE(challenges::TournamentManager::IsEnabled());
    // The tournament's first prize is the Condor as shipped, not a running event's rifle.
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"TournamentRewards": {"GetEventWeaponForPrize": false,
        "Rewards": [{"OverrideRank": 0, "WeaponId": "Condor", "HardCurrency": -1}]}})");
    const auto pvp = App::PvpManager().RewardRepository().AllWeapons();
    const auto tournament = App::TournamentManager().RewardRepository().AllWeapons();
    std::vector<Ref<weapons::WeaponData>> shared;
    // Collects the weapons found in both tables; they are the ones over which the two managers
    // could disagree.
    for (const Ref<weapons::WeaponData>& weapon : tournament) {
        if (std::ranges::find(pvp, weapon) != pvp.end()) shared.push_back(weapon);
    }
    // An empty list would let the final loop pass without checking anything.
    ASSERT_FALSE(shared.empty()) << "the Condor is in both tables: " << pvp.size() << " and " << tournament.size();
    // The tournament's update runs after the PvP manager's, as it does on every level won.
    App::TournamentManager().UpdateWeaponsAvailability();
    for (const Ref<weapons::WeaponData>& weapon : shared) EXPECT_TRUE(weapon->ForceAvailable()) << weapon->UniqueId();
}

TEST_F(PvpLeagues, BattleWithoutEnergyOpensThePvpEnergyPopupAndSearchesNothing) {
    Boot(ArenaOpen);
    OpenHubAfresh();
    Game().Server().ForgetRequests();
    // The energy is emptied after the hub has opened, because the hub's fetch could otherwise
    // bring back the server's value.
    App::PvpManager().SetEnergy(0);
    Game().Tap("Battle");
    Game().Wait("MultiplayerBuyEnergy", 10);
    Game().Seconds(1);
    // The arena's refill is free once a day.
    EXPECT_TRUE(Game().ShowsText("Free refills: 1"));
    Shot("buy_energy");
    EXPECT_TRUE(Game().Server().Requests("findMatch").empty());
    EXPECT_FALSE(Showing("ArenaLoadingPopup"));

    // A rise that stays below the full energy leaves it open; a refill to the full energy closes it a frame later.
    App::PvpManager().SetEnergy(App::PvpManager().MaxEnergy() - 1);
    Game().Frames(3);
    EXPECT_TRUE(Showing("MultiplayerBuyEnergy"));
    App::PvpManager().SetEnergy(App::PvpManager().MaxEnergy());
    // The popup is still up right after the change, before any frame has run: closing is put off
    // to a later frame.
    EXPECT_TRUE(Showing("MultiplayerBuyEnergy")) << "not closed within the change itself";
    Game().ExpectGone("MultiplayerBuyEnergy", 5);

    // A refill that comes in a frame's updates, before the popup's own, still waits for the next frame.
    App::PvpManager().SetEnergy(0);
    Game().Tap("Battle");
    Game().Wait("MultiplayerBuyEnergy", 10);
    Game().Seconds(1);
    const Ref<ui::WindowView> popup = Game().Find("MultiplayerBuyEnergy")->GetComponent<ui::WindowView>();
    ASSERT_TRUE(popup && popup->IsShowing());
    bool refilled = false;
    // The callback is given order -1, ahead of the popup's own update, so the refill happens
    // earlier in the same frame. That is the case in which the popup could close too soon.
    Engine::Current().AddToPhase(
        phase::Update,
        [&refilled] {
            // The callback runs in each frame's update. std::exchange turns the flag on the first
            // time, and later frames leave the energy alone.
            if (!std::exchange(refilled, true)) App::PvpManager().SetEnergy(App::PvpManager().MaxEnergy());
        },
        -1);
    Game().Frames(1);
    ASSERT_TRUE(refilled);
    EXPECT_TRUE(popup->IsShowing()) << "closed in the frame of the refill";
    // The second frame is the one that closes the popup, which together with the check before it
    // fixes the delay at one frame.
    Game().Frames(1);
    EXPECT_FALSE(popup->IsShowing()) << "still open a frame after the refill";
    Game().ExpectGone("MultiplayerBuyEnergy", 5);
}

// Follows one claim from the tap on the bar to the popup, the balances, the cached progress and
// the analytics. The second tap at the end has to find the reward marked as collected in the bar's
// own data too.
TEST_F(PvpLeagues, CollectingAReachableRewardPlaysItsPopupRaisesTheCurrenciesAndMarksItCollected) {
    Boot(ArenaOpen);
    // 250 trophies lie above the 100 of league-1, so its reward can be collected on the first
    // visit.
    SetTrophies(250);
    OpenHubAfresh();
    Game().ExpectShown("league-1", 10);
    EXPECT_TRUE(Game().Find("TrophyMarker"));
    Shot("league_bar");
    const std::int64_t gold = App::User().SoftCurrency();
    const std::int64_t tokens = App::User().PVPCurrencyData().LongAmount();
    // The reward lists 250 gold before the multiplier; that it equals the number of trophies set
    // above is chance. The expected amount goes through the same multiplier as the claim.
    const std::int64_t multiplied = App::IapSoftCurrencyMultiplier().GetMultipliedValue(250);
    Game().Server().ForgetRequests();
    Game().Tap("league-1");
    Game().Wait("CollectRewardsPopup", 10);
    EXPECT_TRUE(Game().ShowsText("Arena progress"));
    Shot("league_collect");
    // The balance is already raised while the popup is still on its pages; the pages only show
    // what has been granted.
    EXPECT_EQ(App::User().SoftCurrency(), gold + multiplied);
    EXPECT_EQ(App::User().PVPCurrencyData().LongAmount(), tokens + 5);
    EXPECT_EQ(Game().Server().Requests("collectLeagueReward").size(), 1u);
    const auto& progress = Service().GetLeagueProgressDataFetcher().LeagueProgress();
    ASSERT_TRUE(progress);
    ASSERT_TRUE(progress->GetLeagueReward("league-1"));
    EXPECT_TRUE(progress->GetLeagueReward("league-1")->HasCollected);

    // A second tap on the collected reward asks nothing: the bar resolves taps against what it drew, and the claim
    // is written into that too, else the claim would go out again and its refusal would send the player to the map.
    // The popup shows the gold, then the PvP coins.
    for (int page = 0; page < 6 && Showing("CollectRewardsPopup"); ++page) {
        Game().Seconds(1.5);
        if (Showing("CollectRewardsPopup/Continue")) {
            Game().Tap("CollectRewardsPopup/Continue");
        } else if (Showing("CollectRewardsPopup/GetIt")) {
            Game().Tap("CollectRewardsPopup/GetIt");
        }
    }
    Game().ExpectGone("CollectRewardsPopup", 10);
    Game().Tap("league-1");
    Game().Seconds(1);
    EXPECT_EQ(Game().Server().Requests("collectLeagueReward").size(), 1u);
    EXPECT_FALSE(Showing("CollectRewardsPopup"));
    EXPECT_EQ(App::User().SoftCurrency(), gold + multiplied);

    // The credit is one economy transaction of the arena's league, with the gold as multiplied and no diamonds.
    const std::vector<JsonValue> transactions = analytics::LoggedEvents("catalog.games.karvex.EconomyTransaction");
    // Other transactions may have been logged since the start, so the one of the arena's league is
    // looked for by its feature name.
    const auto league = std::find_if(transactions.begin(), transactions.end(), [](const JsonValue& event) {
        return event["parameters"]["feature_name"].AsString() == "Arena.League";
    });
    ASSERT_NE(league, transactions.end());
    const JsonValue& parameters = (*league)["parameters"];
    EXPECT_EQ(parameters["feature_action"].AsString(), "CollectedEventReward");
    EXPECT_EQ(parameters["transaction_source"].AsString(), "Arena");
    // The gained currencies are a JSON text inside the JSON event, so they are parsed a second
    // time.
    const JsonValue gained = JsonValue::Parse(parameters["currency_gained"].AsString());
    EXPECT_EQ(gained["Soft"].AsInt64(), multiplied) << gained.Dump();
    EXPECT_EQ(gained["Pvp"].AsInt64(), 5) << gained.Dump();
    // A currency that was not gained is left out altogether; an entry of 0 would fail here.
    EXPECT_FALSE(gained.Contains("Hard")) << gained.Dump();
}

// Between two steps the marker sits where the fill of the segment between them ends, on a step's threshold on its
// element; either way it is drawn over the steps, and its badge and its bonuses read whole, beside each other and
// inside the strip.
TEST_F(PvpLeagues, TheTrophyMarkerAndItsBonusesReadWholeOverTheStepsBetweenTwoAndOnOne) {
    Boot(ArenaOpen);
    // A path that is not found is reported by its name, and an empty rectangle is returned, so the
    // comparisons after it can go on.
    const auto screenRect = [&](std::string_view name) {
        const Ref<SceneObject> found = Game().Find(name);
        EXPECT_TRUE(found) << name;
        return found ? found->GetComponent<RectTransform>()->ScreenRect() : Rect{};
    };
    const auto centreX = [](const Rect& rect) { return rect.x + rect.width / 2; };
    // Two opposite corners are enough, as the rectangles lie parallel to the axes.
    const auto inside = [](const Rect& outer, const Rect& inner) {
        return outer.Contains({inner.x, inner.y}) && outer.Contains({inner.x + inner.width, inner.y + inner.height});
    };
    // League-1 stands at 100 trophies: 35 puts the marker between two elements, and 100 puts it
    // exactly on one.
    for (const int trophies : {35, 100}) {
        SCOPED_TRACE(trophies);
        SetTrophies(trophies);
        OpenHubAfresh();
        Game().ExpectShown("league-1", 10);
        Game().Seconds(1);
        Shot("league_bar_" + std::to_string(trophies));
        const Rect badge = screenRect("TrophyMarker/Background");
        const Rect bonus = screenRect("TrophyMarker/Bonus");
        if (trophies == 35) {
            EXPECT_GT(centreX(badge), centreX(screenRect("league-0")));
            EXPECT_LT(centreX(badge), centreX(screenRect("league-1")));
        } else {
            // On a threshold the centres have to agree within one unit, which allows for rounding
            // in the layout.
            EXPECT_NEAR(centreX(badge), centreX(screenRect("league-1")), 1);
        }
        const Ref<SceneObject> marker = Game().Find("TrophyMarker");
        ASSERT_TRUE(marker);
        // Siblings are drawn in their order, the last on top. The loop meets the marker itself as
        // well, hence less or equal and not less.
        for (const Ref<Transform>& sibling : marker->GetTransform().Parent()->Children()) {
            EXPECT_LE(sibling->SiblingIndex(), marker->GetTransform().SiblingIndex())
                << sibling->GetSceneObject().Name() << " is drawn over the marker";
        }
        EXPECT_TRUE(Game().ShowsText("+0%"));
        EXPECT_FALSE(bonus.Overlaps(badge)) << "the bonus runs under the marker's badge";
        const Rect strip = screenRect("Status/LeagueBar");
        EXPECT_TRUE(inside(strip, badge) && inside(strip, bonus)) << "the marker leaves the strip";
    }
}

TEST_F(PvpLeagues, ClaimingTheWeeklyUnlockShowsTheNewFeaturePopup) {
    Boot(ArenaOpen);
    // 650 trophies are past the 600 at which the weekly competition unlocks, so its element can be
    // collected.
    SetTrophies(650);
    OpenHubAfresh();
    Game().ExpectShown("feature-weekly", 10);
    // The bar opens on the trophies, beside the unlock.
    Game().Seconds(1);
    Shot("league_bar_weekly");
    Game().Tap("feature-weekly");
    Game().Wait("CollectRewardsPopup", 10);
    EXPECT_TRUE(Game().ShowsText("New feature unlocked!"));
    Shot("feature_unlocked");
    const auto& progress = Service().GetLeagueProgressDataFetcher().LeagueProgress();
    ASSERT_TRUE(progress);
    ASSERT_TRUE(progress->GetFeatureUnlockedReward("feature-weekly"));
    // The claim is written into the cached progress at once, without a new fetch from the server.
    EXPECT_TRUE(progress->GetFeatureUnlockedReward("feature-weekly")->HasCollected);

    // Tapped again once claimed, the unlock asks nothing more.
    for (int page = 0; page < 4 && Showing("CollectRewardsPopup"); ++page) {
        Game().Seconds(1.5);
        if (Showing("CollectRewardsPopup/GetIt")) Game().Tap("CollectRewardsPopup/GetIt");
    }
    Game().ExpectGone("CollectRewardsPopup", 10);
    Game().Tap("feature-weekly");
    Game().Seconds(1);
    // Counts over the whole visit: one request from the first tap and none from the second.
    EXPECT_EQ(Game().Server().Requests("collectFeatureUnlock").size(), 1u);
    EXPECT_FALSE(Showing("CollectRewardsPopup"));
}

// A tab stays locked until its unlock has been collected, not merely reached. The test first taps
// two locked tabs, then collects the weekly unlock and opens its tab.
TEST_F(PvpLeagues, ALockedTabToastsItsUnlockAndAnUnlockedOneOpens) {
    Boot(ArenaOpen);
    OpenHubAfresh();
    Game().Tap("PvpView/Body/BattleArea/WeeklyCompetition");
    Game().Seconds(0.5);
    EXPECT_TRUE(Game().ShowsText("Unlocks at 600 trophies"));
    // A tap on a locked tab leaves the current tab as it is and answers with the toast alone.
    EXPECT_EQ(CurrentTab(), PvpViewOption::ArenaStatus);
    EXPECT_NE(Game().Find("PvpView/Body/BattleArea/WeeklyCompetition/Label")->GetComponent<Label>()->GetColor(),
              Color(1, 1, 1, 1))
        << "the locked colour";
    Shot("locked_tab");
    // Gives the first toast time to go, so that the text found next belongs to the second tap.
    Game().Seconds(3);
    Game().Tap("PvpView/Body/BattleArea/Gears");
    Game().Seconds(0.5);
    // The gears open at the first promotion series, Steel IV.
    EXPECT_TRUE(Game().ShowsText("Unlocks at 100 trophies"));
    Game().Seconds(3);

    // 650 trophies are step 6, Copper IV, up from the Steel V remembered by the first visit;
    // therefore a promotion popup has to be closed before the bar can be tapped.
    SetTrophies(650);
    OpenHubAfresh();
    // Copper now: the promotion comes first.
    Game().Wait("LeaguePromotionPopup", 10);
    Game().Tap("LeaguePromotionPopup/Content/Footer/Close");
    Game().ExpectGone("LeaguePromotionPopup", 10);
    Game().Tap("feature-weekly");
    Game().Wait("CollectRewardsPopup", 10);
    Game().Seconds(1);
    Game().Tap("GetIt");
    Game().ExpectGone("CollectRewardsPopup", 10);
    // Collecting the unlock recolours the tab's label to white in the open hub, without a new
    // visit.
    EXPECT_EQ(Game().Find("PvpView/Body/BattleArea/WeeklyCompetition/Label")->GetComponent<Label>()->GetColor(),
              Color(1, 1, 1, 1));
    Game().Tap("PvpView/Body/BattleArea/WeeklyCompetition");
    Game().Seconds(0.5);
    EXPECT_EQ(CurrentTab(), PvpViewOption::WeeklyCompetition);
    EXPECT_TRUE(Game().Find("PvpView/Body/BattleArea/WeeklyCompetition/Line"));
    Shot("weekly_open");
}

// The bar's view stays while its presenter comes and goes with the tab. If the click listener were
// not let go, it would pile up with each return and a single tap would be handled more than once.
TEST_F(PvpLeagues, TheLeagueBarTakesRewardTapsOnlyWhileTheArenaStatusShows) {
    Boot(ArenaOpen);
    SetTrophies(650);
    OpenHubAfresh();
    // The reference is held across the changes of tab, so both checks look at the same view and
    // not at a new one.
    const LeagueProgressBarView& bar =
        Game().Find("PvpArenaStatusView")->GetComponent<PvpArenaStatusViewFactory>()->GetLeagueProgressBarView();
    EXPECT_TRUE(bar.OnElementClicked.HasSubscribers());
    Game().Tap("PvpView/Body/BattleArea/Gears");
    Game().Seconds(1);
    ASSERT_EQ(CurrentTab(), PvpViewOption::Gears);
    EXPECT_FALSE(bar.OnElementClicked.HasSubscribers()) << "let go with the tab";
    Game().Tap("PvpView/Body/BattleArea/ArenaStatus");
    Game().Seconds(1);
    ASSERT_EQ(CurrentTab(), PvpViewOption::ArenaStatus);
    EXPECT_TRUE(bar.OnElementClicked.HasSubscribers()) << "taken back when the tab shows again";
}

TEST_F(PvpLeagues, TheGearsTabShowsTheTotalDefenseTheSlotsAndTheAppliedPatternWithItsTimeLeft) {
    Boot(ArenaOpen);
    SetTrophies(650);
    gear::GearManager& gears = App::GearManager();
    ASSERT_FALSE(gears.AllPatterns().empty());
    const Ref<gear::PatternData> pattern = gears.AllPatterns().front();
    // The pattern is put on before the hub opens, so the tab finds it applied when it is first
    // shown.
    gears.EquipPattern(pattern);
    OpenHubAfresh();
    Game().Tap("PvpView/Body/BattleArea/Gears");
    Game().Seconds(1.5);
    Shot("gears_tab");
    EXPECT_EQ(CurrentTab(), PvpViewOption::Gears);

    // The expected total is worked out from the same providers that feed the tab, so the test does
    // not depend on which gear a new player wears.
    const PlayerLoadoutProviders providers(gears);
    const int total = TotalDefensePoints(providers.Gear.GetPlayerGears(), providers.Decal.GetPlayerDecal(),
                                         providers.Pattern.GetPlayerPattern(), static_cast<float>(gears.GearRating()));
    EXPECT_TRUE(Game().ShowsText(std::to_string(total)));
    EXPECT_TRUE(Game().ShowsText("Defense points"));
    for (const char* slot : {"Eyes", "Jaw", "Head", "Body armor", "Shirt", "Hands", "Pants", "Shoes"})
        EXPECT_TRUE(Game().ShowsText(slot)) << slot;
    // The pattern's flag with its bonus and time left, the decal's hint.
    const Ref<GearEquippedFlagView> flag = Game().Find("Flags/Pattern/Equipped")->GetComponent<GearEquippedFlagView>();
    // The duration is a countdown, so the test asks only that some text is there and not for a
    // certain one.
    EXPECT_FALSE(flag->DurationText().empty());
    EXPECT_TRUE(Game().ShowsText(PatternInformationProvider(gears).GetDescription(*pattern)));
    EXPECT_TRUE(Game().ShowsText("Apply a decal"));
    // The character stands in the tab's own booth, rendered for the tab, and a drag turns his turntable.
    const Ref<home::DeziveModelView> model =
        Game().Find("PvpGearsView/Character/Model")->GetComponent<home::DeziveModelView>();
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->GetSceneObject().ActiveInHierarchy());
    EXPECT_FALSE(Game().Find("PvpGearsView/Character/Download"));
    EXPECT_TRUE(model->Picture()->GetTexture());
    ASSERT_TRUE(model->TurnTable());
    const Ref<home::DeziveModelBooth> booth = model->TurnTable()->GetComponentInParent<home::DeziveModelBooth>(true);
    ASSERT_TRUE(booth);
    EXPECT_EQ(booth->GetSceneObject().Name(), "DeziveModelBooth(Clone)");
    // A drag spins it; it coasts, and only once the idle time after the touch has run out does it turn back.
    const Quaternion rest = model->TurnTable()->LocalRotation();
    // The drag goes across the picture in the tab; the turntable itself stands in a separate booth
    // that renders into this picture.
    Game().Drag("PvpGearsView/Character/Model", {300, 0});
    Game().Frames(3);
    EXPECT_GT(Quaternion::Angle(model->TurnTable()->LocalRotation(), rest), 1) << "the drag turned it";
    Game().Seconds(1);
    EXPECT_GT(Quaternion::Angle(model->TurnTable()->LocalRotation(), rest), 1) << "no snap before the idle time";
    // Together with the second before it this makes seven seconds without a touch, enough for the
    // idle time and the turn back.
    Game().Seconds(6);
    // A small angle is allowed, since the turntable may settle just short of its starting
    // rotation.
    EXPECT_LT(Quaternion::Angle(model->TurnTable()->LocalRotation(), rest), 0.2) << "snapped back to its start";
    // The tab lays the loadout out itself, over the place of the panel beside the other tabs.
    EXPECT_FALSE(Game().Find("Body/Content/LoadoutWithSpecialBullets"));
    EXPECT_FALSE(Game().Find("Body/Content/Loadout"));

    // The upgrade button leads to the gear store.
    Game().Tap("PvpGearsView/Upgrade/Button");
    Game().Seconds(1);
    EXPECT_FALSE(Game().Find("PvpGearsView/Upgrade/Button"));
}

// The worn pieces' own points are added up first, and the boosts are worked out from the gear
// rating on top. Without a pattern or a decal the rating of 1180 adds nothing.
TEST(PvpGearsTab, TheTotalAddsTheBoostsOfTheGearRatingRoundedDown) {
    PlayerGears gears;
    // The last two numbers are the points of the piece and the best its slot can have. The sum
    // uses the first alone: 700 + 500 = 1200, not 1400.
    gears.EquippedGears[GearSlotType::Head] = {GearSlotType::Head, "a", 700, 900};
    gears.EquippedGears[GearSlotType::Pants] = {GearSlotType::Pants, "b", 500, 500};
    EXPECT_EQ(gears.TotalDefensePoints(), 1200);
    EXPECT_FLOAT_EQ(gears.EquippedGears[GearSlotType::Pants].BestInSlotRatio(), 1);
    // A slot without a best value gives a ratio of 0 instead of dividing by zero.
    EXPECT_FLOAT_EQ(GearStatus{}.BestInSlotRatio(), 0);
    // Nothing applied: the gear's points alone.
    EXPECT_EQ(TotalDefensePoints(gears, {}, {}, 1180), 1200);
}

// The names cross over: the gear's Jaw is the PvP slot Face, and the gear's Face is the PvP slot
// Skin, so a match by name would go wrong. Elbowpads, belt and kneepads have no slot of their own.
TEST(PvpGearsTab, EachGearSlotIsReportedUnderItsPvpSlotAndTheFoldedSlotsUnderNone) {
    const std::pair<gear::GearSlot, std::optional<GearSlotType>> table[] = {
        {gear::GearSlot::Eyes, GearSlotType::Eye},     {gear::GearSlot::Jaw, GearSlotType::Face},
        {gear::GearSlot::HeadTop, GearSlotType::Head}, {gear::GearSlot::BodyArmor, GearSlotType::Vest},
        {gear::GearSlot::Torso, GearSlotType::Shirt},  {gear::GearSlot::Hands, GearSlotType::Hands},
        {gear::GearSlot::Legs, GearSlotType::Pants},   {gear::GearSlot::Shoes, GearSlotType::Shoes},
        {gear::GearSlot::Face, GearSlotType::Skin},    {gear::GearSlot::HairStyle, GearSlotType::HairStyle},
        {gear::GearSlot::Elbowpads, std::nullopt},     {gear::GearSlot::Belt, std::nullopt},
        {gear::GearSlot::Kneepads, std::nullopt},
    };
    for (const auto& [slot, type] : table) EXPECT_EQ(ToGearSlotType(slot), type) << EnumName(slot);
}

/// What a fake panel, store and availability are told.
struct GearTabRecord final : IGearStatusPanelView,
                             IGearStoreOpener,
                             IFlagInteractionAvailability,
                             IUpgradeGearButtonInteractionAvailability {
    // Keeps the info of each set-up, so a test can check how often the panel was filled as well as
    // with what.
    void Setup(const ViewInfo& info) override { bars.push_back(info); }
    void Show() override { calls.push_back("show"); }
    // The openers are const in the interface, which is why the list they write to is mutable.
    void OpenGearScreenOnDefaultWindow() const override { calls.push_back("store"); }
    void OpenGearScreenOnDecalWindow() const override { calls.push_back("decals"); }
    void OpenGearScreenOnPatternWindow() const override { calls.push_back("patterns"); }
    // One answer serves both availability interfaces, so a single flag holds back the flags and
    // the upgrade button together.
    bool IsAvailable() const override { return available; }

    std::vector<ViewInfo> bars;
    mutable std::vector<std::string> calls;
    bool available = true;
};

using PvpGearsTabParts = EngineTest;

// The panel draws a bar for each slot that is worn and gives the skin a line of its own, since it
// has no points to measure. The three buttons ask their availability before they open anything.
TEST_F(PvpGearsTabParts, OnlyTheWornSlotsGetBarsTheSkinItsLineAndTheStoreOpensOnlyWhileAvailable) {
    GearTabRecord record;
    GearStatusPresenter status(record);
    PlayerGears gears;
    gears.EquippedGears[GearSlotType::Head] = {GearSlotType::Head, "a", 700, 1000};
    // The skin has 0 points out of 0, which would make an empty bar if it were treated like the
    // other slots.
    gears.EquippedGears[GearSlotType::Skin] = {GearSlotType::Skin, "s", 0, 0};
    status.PresentGear(gears);
    ASSERT_EQ(record.bars.size(), 1U);
    const IGearStatusPanelView::ViewInfo& shown = record.bars[0];
    ASSERT_EQ(shown.StatBarViewInfo.size(), 1U) << "the skin is no bar";
    const IGearStatusPanelView::StatBarViewInfo& head = shown.StatBarViewInfo.at(GearSlotType::Head);
    EXPECT_EQ(head.StatValue, "700");
    // 700 of 1000 points. The value is shown as text and the ratio fills the bar.
    EXPECT_FLOAT_EQ(head.StatRatio, 0.7f);
    EXPECT_FALSE(head.StatName.empty());
    EXPECT_FALSE(shown.SkinStatName.empty());
    EXPECT_EQ(record.calls, (std::vector<std::string>{"show"}));

    record.calls.clear();
    UpgradeGearButtonInteraction upgrade(record, record);
    DecalFlagInteraction decal(record, record);
    PatternFlagInteraction pattern(record, record);
    // Despite the method's name, the upgrade button opens the store on its default window, as the
    // recorded "store" shows.
    upgrade.TryOpenGearScreenOnDecalWindow();
    decal.TryOpenGearScreenOnDecalWindow();
    pattern.TryOpenGearScreenOnPatternWindow();
    EXPECT_EQ(record.calls, (std::vector<std::string>{"store", "decals", "patterns"}));
    // The availability is read at each tap, so the same objects hold back from here on without
    // being made again.
    record.available = false;
    upgrade.TryOpenGearScreenOnDecalWindow();
    decal.TryOpenGearScreenOnDecalWindow();
    pattern.TryOpenGearScreenOnPatternWindow();
    EXPECT_EQ(record.calls.size(), 3U) << "nothing opens while held back";
}

// The tab writes its points as the game writes every number, grouped by the language: 1,250 and 245 make "1,495".
TEST_F(PvpGearsTabParts, TheTotalAndEachSlotsPointsAreGroupedAsTheLanguageWritesNumbers) {
    // The total has a view of its own, so a small local fake keeps its last info while the record
    // takes the bars.
    struct Total final : IGearTotalDefensePointsView {
        void Setup(const ViewInfo& data) override { info = data; }
        void Show() override {}
        ViewInfo info;
    } total;
    GearTabRecord record;
    PlayerGears gears;
    gears.EquippedGears[GearSlotType::Head] = {GearSlotType::Head, "a", 1250, 2000};
    gears.EquippedGears[GearSlotType::Pants] = {GearSlotType::Pants, "b", 245, 500};
    TotalDefensePresenter(total).PresentTotalDefensePoints(gears, {}, {});
    // 1250 + 245 = 1495, grouped by thousands as the language sets it.
    EXPECT_EQ(total.info.TotalDefensePoints, "1,495");
    GearStatusPresenter(record).PresentGear(gears);
    ASSERT_EQ(record.bars.size(), 1U);
    // The single slot goes through the same number format as the total.
    EXPECT_EQ(record.bars[0].StatBarViewInfo.at(GearSlotType::Head).StatValue, "1,250");
}

/// The flags of the gears tab, recording what their presenter does with them.
struct RecordedFlags {
    struct Equipped final : IGearEquippedFlagView, Tracked {
        // No download view: the presenter has to manage without one and set the picture directly.
        bundles::BundleDownloadUtilView* BundleDownloadView() const override { return nullptr; }
        void Show() override { shown = true; }
        void Dismiss() override { shown = false; }
        // Setting up clears the recorded picture, so a picture seen later was set after this
        // set-up and not left over from an earlier boost.
        void Setup(const ViewInfo& data) override {
            info = data;
            picture.reset();
        }
        // Only the colour is kept; that alone tells a decal's tint from the plain white of a
        // pattern.
        void SetImage(const Ref<Texture>&, Color color) override { picture = color; }

        bool shown = false;
        ViewInfo info;
        std::optional<Color> picture;
    };
    struct Unequipped final : IGearUnequippedFlagView, Tracked {
        void Show() override { shown = true; }
        void Dismiss() override { shown = false; }
        void Setup(const ViewInfo& data) override { info = data; }

        bool shown = false;
        ViewInfo info;
    };
};

/// Bonus lines and tints of the test's choice.
struct NamedBoosts final : IPatternTextureProvider,
                           IPatternDescriptionProvider,
                           IDecalTextureProvider,
                           IDecalDescriptionProvider {
    // The same white texture for every id, so what the tests see differ is the colour and the
    // text.
    Ref<Texture> GetTexture(const std::string&) const override { return &Texture::White(); }
    // Red differs from the white expected for patterns, so a tint that was passed on by mistake
    // would show.
    Color GetTextureTint(const std::string&) const override { return Color::Red; }
    std::string GetDescription(const gear::TemporaryBoostData& boost) const override {
        return "bonus of " + boost.UniqueId();
    }
};

class CountedStep final : public IOnboardingStep {
public:
    // Hands out a pointer to its own signal, so the step has to outlive whoever listens to it.
    std::vector<Signal<>*> Done() override { return {&done}; }
    void Execute() override {}
    void Complete() override { ++completions; }
    // Says it is not completed even after Complete has run, so each click on a flag reaches
    // Complete again and can be counted.
    bool IsCompleted() const override { return false; }
    void Dismiss() override {}

    Signal<> done;
    int completions = 0;
};

class SetPatternsOpen final : public IFeatureAvailabilityChecker {
public:
    bool IsAvailable() const override { return open; }
    int GetNecessaryTrophies() const override { return 0; }
    void Dispose() override {}
    bool open = true;
};

// Each kind has two flags, of which one shows: the boost that is applied, or a hint when there is
// none. The feature lock is checked before both and can hide the pair.
TEST_F(PvpGearsTabParts, AFlagShowsItsBoostOrItsHintAndNeitherBeforePatternsAndDecalsOpen) {
    RecordedFlags::Equipped patternApplied, decalApplied;
    RecordedFlags::Unequipped patternNone, decalNone;
    NamedBoosts boosts;
    CountedStep step;
    SetPatternsOpen open;
    // Boosts serves as both the picture and the description provider. The step and the lock are
    // passed as pointers, and both are shared with the decal presenter.
    PatternStatusPresenter pattern(patternApplied, patternNone, boosts, boosts, nullptr, &step, &open);
    DecalStatusPresenter decal(decalApplied, decalNone, boosts, boosts, nullptr, &step, &open);

    const Ref<gear::PatternData> applied = CreateAsset<gear::PatternData>();
    ReadJson(JsonValue::Parse(R"({"_uniqueId": "camo"})"), *applied);
    // Two hours left out of six: the different values show that time left and total are not mixed
    // up on their way to the flag.
    PlayerTemporaryBoost boost{true, applied, TimeSpan::FromHours(2), TimeSpan::FromHours(6)};
    pattern.PresentPattern(boost);
    EXPECT_TRUE(patternApplied.shown);
    EXPECT_FALSE(patternNone.shown);
    EXPECT_EQ(patternApplied.info.Title, "PATTERN");
    EXPECT_EQ(patternApplied.info.BonusDescription, "bonus of camo");
    EXPECT_EQ(patternApplied.info.RemainingEventDuration, TimeSpan::FromHours(2));
    EXPECT_EQ(patternApplied.info.TotalEventDuration, TimeSpan::FromHours(6));
    // Without content to wait for, the picture comes at once, white for a pattern.
    EXPECT_EQ(patternApplied.picture, Color::White);

    decal.PresentDecal({});
    EXPECT_FALSE(decalApplied.shown);
    EXPECT_TRUE(decalNone.shown);
    EXPECT_EQ(decalNone.info.Title, "DECAL");
    EXPECT_EQ(decalNone.info.Info, localization::Localization::Get("PvpNoDecalDescription"));
    const Ref<gear::DecalData> sticker = CreateAsset<gear::DecalData>();
    ReadJson(JsonValue::Parse(R"({"_uniqueId": "skull"})"), *sticker);
    // The same presenter goes from the hint to the boost, so the hint has to be taken down and not
    // just left under the boost.
    decal.PresentDecal({true, sticker, TimeSpan::FromHours(1), TimeSpan::FromHours(1)});
    EXPECT_TRUE(decalApplied.shown);
    EXPECT_FALSE(decalNone.shown);
    EXPECT_EQ(decalApplied.picture, Color::Red) << "a decal keeps its tint";

    // Until patterns and decals open, neither flag of a kind shows, whatever is applied.
    open.open = false;
    // The boost is still applied, but both flags are dismissed, including the one that was
    // showing.
    pattern.PresentPattern(boost);
    decal.PresentDecal({});
    EXPECT_FALSE(patternApplied.shown || patternNone.shown || decalApplied.shown || decalNone.shown);

    // Either flag completes the tab's pattern step, then tells.
    int clicks = 0;
    pattern.FlagClicked.Subscribe(&pattern, [&] { ++clicks; });
    patternNone.FlagClick();
    patternApplied.FlagClick();
    decalNone.FlagClick();
    // Three clicks complete the shared step three times, whichever flag and whichever kind was
    // tapped.
    EXPECT_EQ(step.completions, 3);
    // Only two of the three clicks came from the pattern's flags, and its signal tells of those
    // alone.
    EXPECT_EQ(clicks, 2);
    pattern.Dispose();
    // After Dispose the flags no longer reach the pattern's presenter, so the count of completions
    // stays.
    patternApplied.FlagClick();
    EXPECT_EQ(step.completions, 3);
}

// The total and the upgrade button come in from the left on an eased curve, the holder from the
// right at an even speed. Both wait for the time given and then move for half a second.
TEST_F(PvpGearsTabParts, TheLeftSideEasesInAfterItsWaitTheHolderGlidesEvenlyAndTheButtonKeepsItsTextsCase) {
    SceneObject& tab = Spawn(R"({
      "Rect": {},
      "children": {
        "Total": {
          "Rect": { "size": [330, 84] },
          "GearTotalDefensePointsView": { "rectTransform": ".", "totalPointsText": "Points", "defenseInfoText": "Info" },
          "children": { "Points": { "Rect": {}, "Label": {} }, "Info": { "Rect": {}, "Label": {} } }
        },
        "Upgrade": {
          "Rect": { "size": [330, 64] },
          "GearUpgradeButtonView": { "rectTransform": ".", "upgradeButton": "Button", "upgradeButtonText": "Button/Label" },
          "children": { "Button": { "Rect": {}, "Button": {}, "children": { "Label": { "Rect": {}, "Label": {} } } } }
        },
        "Flags": { "Rect": { "size": [300, 430] }, "PatternAndDecalHolderView": { "rectTransform": "." } }
      }
    })");
    GearTotalDefensePointsView& total = *tab.GetTransform().Find("Total")->GetComponent<GearTotalDefensePointsView>();
    GearUpgradeButtonView& upgrade = *tab.GetTransform().Find("Upgrade")->GetComponent<GearUpgradeButtonView>();
    PatternAndDecalHolderView& holder = *tab.GetTransform().Find("Flags")->GetComponent<PatternAndDecalHolderView>();
    // Reads the position relative to the anchor: 0 is the view's place in the layout.
    const auto x = [](Component& view) { return view.GetComponent<RectTransform>()->AnchoredPosition().x; };

    // The button shows the text as translated, in its own case.
    UpgradeGearButtonPresenter button(upgrade);
    button.Present();
    EXPECT_EQ(tab.GetTransform().Find("Upgrade/Button/Label")->GetComponent<Label>()->Text(),
              localization::Localization::Get("PvpUpgradeGear"));

    bool totalIn = false, holderIn = false;
    // The wait of one second is passed to both views, so their moves can be compared at the same
    // moments.
    total.SlideIn(1, [&] { totalIn = true; });
    holder.SlideIn(1, [&] { holderIn = true; });
    // Both views are put outside at once, within the call and before the wait begins; otherwise
    // they would be seen in place for a second and then jump.
    EXPECT_FLOAT_EQ(x(total), -350);
    EXPECT_FLOAT_EQ(x(holder), 450);
    StepSeconds(0.9F);
    EXPECT_FLOAT_EQ(x(total), -350) << "still waiting";
    EXPECT_FLOAT_EQ(x(holder), 450) << "still waiting";
    StepSeconds(0.35F);
    // A quarter second into the half-second move: eased out, the left side is past the half way that an even move
    // would reach, while the holder is at about half its way.
    EXPECT_GT(x(total), -130);
    EXPECT_LT(x(total), 0);
    // Half of 450 is 225. The tolerance of 30 covers the frame in which the wait ran out.
    EXPECT_NEAR(x(holder), 225, 30);
    // 1.65 s in all, past the one second of waiting and the half second of moving, so both
    // callbacks have run.
    StepSeconds(0.4F);
    EXPECT_TRUE(totalIn && holderIn);
    EXPECT_FLOAT_EQ(x(total), 0);
    EXPECT_FLOAT_EQ(x(holder), 0);

    // One already in place jumps out again first and, without a wait, starts moving at once.
    bool upgradeIn = false;
    upgrade.SlideIn([&] { upgradeIn = true; });
    EXPECT_FLOAT_EQ(x(upgrade), -350);
    StepSeconds(0.25F);
    EXPECT_GT(x(upgrade), -130);
    // 0.65 s after the call, again past the end of the move.
    StepSeconds(0.4F);
    EXPECT_TRUE(upgradeIn);
    EXPECT_FLOAT_EQ(x(upgrade), 0);
}

// The holder places itself each frame and counts the frame's time after it: the frame that carries it past the end
// puts it in place, and only the next one calls back.
TEST_F(PvpGearsTabParts, TheHolderCallsBackTheFrameAfterItPassesTheEndOfItsMove) {
    SceneObject& tab = Spawn(R"({
      "Rect": {},
      "children": { "Flags": { "Rect": { "size": [300, 430] }, "PatternAndDecalHolderView": { "rectTransform": "." } } }
    })");
    PatternAndDecalHolderView& holder = *tab.GetTransform().Find("Flags")->GetComponent<PatternAndDecalHolderView>();
    const auto x = [&] { return holder.GetComponent<RectTransform>()->AnchoredPosition().x; };
    bool called = false;
    // A wait of 0 starts the move with the next frame, so the frames below can be counted from its
    // beginning.
    holder.SlideIn(0, [&] { called = true; });
    EXPECT_FLOAT_EQ(x(), 450);
    // Frames of a fifth of a second: 0, 0.4 and 0.8 of the way, then past it.
    std::vector<float> seen;
    // Stops at the frame that puts the holder in place. The limit of ten frames ends the loop even
    // if that does not happen.
    for (int frame = 0; frame < 10 && x() != 0; ++frame) {
        Step(0.2F);
        seen.push_back(x());
    }
    ASSERT_FLOAT_EQ(x(), 0);
    EXPECT_FALSE(called) << "the frame that reaches the end only places the holder";
    ASSERT_GE(seen.size(), 3U);
    // The last entry is the 0 of the final frame, so the one before it is the last step on the
    // way: 450 * (1 - 0.8) = 90.
    EXPECT_NEAR(seen[seen.size() - 2], 90, 1) << "the last step before the end, at 0.8 of the way";
    // The view already stood in place in the frame before; this further frame brings the callback
    // and must not move it again.
    Step(0.2F);
    EXPECT_TRUE(called);
    EXPECT_FLOAT_EQ(x(), 0);
}

TEST_F(PvpLeagues, BonusLinesNameTheFirstBonusAboveOneAndAnUnknownIdGetsPlainWhite) {
    // An offline game is enough: the gear manager and the texts are needed, but neither the hub
    // nor a server.
    CreateApp({.offline = true});
    const gear::GearManager& gears = App::GearManager();
    const PatternInformationProvider patterns(gears);
    const DecalInformationProvider decals(gears);
    // Builds a pattern from the given parameters alone. Either provider takes it, since both
    // describe the common kind of boost.
    const auto boost = [](const char* json) {
        const Ref<gear::PatternData> made = CreateAsset<gear::PatternData>();
        ReadJson(JsonValue::Parse(json), *made);
        return made;
    };
    // Damage comes first in the order, so it is named although the fire rate's bonus is the larger
    // one. The figure is the multiplier less one: 1.2 gives 20%.
    EXPECT_EQ(patterns.GetDescription(*boost(R"({"_skinParams": {"damageBonusMult": 1.2, "fireRateBonusMult": 1.5}})")),
              "+20% " + localization::Localization::Get("Damage"));
    EXPECT_EQ(patterns.GetDescription(*boost(R"({"_skinParams": {"fireRateBonusMult": 1.5}})")),
              "+50% " + localization::Localization::Get("FireRate"));
    // A multiplier of exactly 1 is no bonus and is passed over, which leaves the respawn's 1.2 to
    // be named.
    EXPECT_EQ(
        decals.GetDescription(*boost(R"({"_skinParams": {"gearRatingBonusMult": 1, "spawnSpeedBonusMult": 1.2}})")),
        "+20% " + localization::Localization::Get("Respawn"));
    // 0.9 would be a loss; it is not written as a negative bonus but gives an empty text.
    EXPECT_EQ(decals.GetDescription(*boost(R"({"_skinParams": {"gearRatingBonusMult": 0.9}})")), "");
    // An unknown id gets the shared white texture and not a null one, so the picture can be set
    // without a check.
    EXPECT_EQ(patterns.GetTexture("no such pattern").Get(), &Texture::White());
    EXPECT_EQ(decals.GetTexture("no such decal").Get(), &Texture::White());
    EXPECT_EQ(decals.GetTextureTint("no such decal"), Color::White);

    // A seasonal skin lists every bonus it has, the respawn's with a minus sign, through either provider.
    const auto damage = "+20% " + localization::Localization::Get("Damage");
    // In the seasonal lists the respawn's 1.5 is written as -50%, while the single line above
    // gives the same kind of bonus a plus sign. The two formats must not be merged without keeping
    // this difference.
    const auto respawn = "-50% " + localization::Localization::Get("Respawn");
    const Ref<gear::PatternData> seasonal =
        boost(R"({"_skinParams": {"damageBonusMult": 1.2, "spawnSpeedBonusMult": 1.5}})");
    // The same parts are joined with " / " on one line and with a line break on several.
    EXPECT_EQ(patterns.GetSeasonalDescriptionOneLine(*seasonal), damage + " / " + respawn);
    EXPECT_EQ(patterns.GetSeasonalDescriptionMultiLine(*seasonal), damage + "\n" + respawn);
    const Ref<gear::DecalData> seasonalDecal = CreateAsset<gear::DecalData>();
    ReadJson(JsonValue::Parse(R"({"_skinParams": {"spawnSpeedBonusMult": 1.5}})"), *seasonalDecal);
    EXPECT_EQ(decals.GetSeasonalDescriptionOneLine(*seasonalDecal), respawn);
    EXPECT_EQ(patterns.GetSeasonalDescriptionMultiLine(*boost(R"({"_skinParams": {}})")), "");
}

/// A feature unlock on the league bar, made from its template: each state shows one layout with its texts and colours
/// the inner circle.
TEST_F(PvpLeagues, AFeatureElementShowsOneLayoutForItsStateWithItsTextsAndColour) {
    CreateApp({.offline = true});
    const Ref<SceneObject> root = Game().Show("ui/UiRoot");
    const Ref<SceneObject> object = Instantiate(Resources::Load<SceneObject>("pvp/leagues/FeatureRewardView"));
    // False keeps the template's own position and scale under the new parent instead of its place
    // in the world.
    object->GetTransform().SetParent(&root->GetTransform(), false);
    const Ref<FeatureRewardView> view = object->GetComponent<FeatureRewardView>();
    // Lets the new object run its first frames before the view is filled and read.
    Game().Frames(2);
    const auto text = [&](const std::string& path) {
        return object->GetTransform().Find(path)->GetComponent<Label>()->Text();
    };
    const auto shown = [&](const std::string& path) {
        // Looks at the object's own switch and not at its parents', because the layouts are turned
        // on and off by the view itself.
        return object->GetTransform().Find(path)->GetSceneObject().ActiveSelf();
    };
    using State = FeatureRewardView::State;
    const struct {
        State state;
        bool toCollect;
        const char* colour;
    } cases[] = {{State::NotAvailable, false, "#3a4654"},
                 {State::AvailableNotCollected, true, "#f2a93b"},
                 {State::Collected, false, "#4f9a53"}};
    // The one view is set to the three states in turn, so each state also has to undo what the one
    // before it switched on.
    for (const auto& c : cases) {
        view->Set({c.state, "NEW MODE", "Squads", "UNLOCK", "300", std::nullopt});
        EXPECT_EQ(shown("ToCollect"), c.toCollect) << static_cast<int>(c.state);
        // Not yet available and already collected share one layout; the colour of the circle is
        // what tells them apart.
        EXPECT_EQ(shown("Unavailable"), !c.toCollect) << static_cast<int>(c.state);
        EXPECT_EQ(object->GetTransform().Find("Circle")->GetComponent<Image>()->GetColor(),
                  Color::Parse(c.colour).value())
            << static_cast<int>(c.state);
        EXPECT_EQ(text("Points"), "300");
        const std::string layout = c.toCollect ? "ToCollect" : "Unavailable";
        EXPECT_EQ(text(layout + "/NewMode"), "NEW MODE");
        EXPECT_EQ(text(layout + "/Name"), "Squads");
    }
    // The label of the unlock button exists in the collecting layout only, so that state is set
    // again before it is read.
    view->Set({State::AvailableNotCollected, "NEW MODE", "Squads", "UNLOCK", "300", std::nullopt});
    EXPECT_EQ(text("ToCollect/Unlock/Label"), "UNLOCK");
}

// The provider reports each worn piece by its id, its rating and the best its slot offers. The
// best is the full rating at the highest tier, so a bar compares with what could be reached and
// not with what is owned.
TEST_F(PvpLeagues, TheLoadoutReportsTheWornGearAgainstTheFullRatingOfItsSlotsHighestTier) {
    Boot(ArenaOpen);
    gear::GearManager& gears = App::GearManager();
    // The torso's gear is the shirt's, the legs' the pants'.
    for (const gear::GearSlot slot : {gear::GearSlot::Torso, gear::GearSlot::Legs}) {
        // Equips the first piece listed for the slot, so the test does not rely on the gear a new
        // player starts with.
        for (const Ref<gear::GearData>& item : gears.AllGearList()) {
            if (item->Slot() != slot) continue;
            gears.EquipGear(item);
            break;
        }
    }
    const PlayerGears loadout = PlayerGearProvider(gears).GetPlayerGears();
    for (const auto& [slot, type] : {std::pair{gear::GearSlot::Torso, GearSlotType::Shirt},
                                     std::pair{gear::GearSlot::Legs, GearSlotType::Pants}}) {
        // Nothing worn in the slot gives null, which the assertion after it turns into a failure
        // with the slot's name.
        const Ref<gear::GearData> item = gears.EquippedGear().Find(slot) ? *gears.EquippedGear().Find(slot) : nullptr;
        ASSERT_TRUE(item) << EnumName(slot);
        const auto found = loadout.EquippedGears.find(type);
        ASSERT_NE(found, loadout.EquippedGears.end()) << EnumName(slot);
        EXPECT_EQ(found->second.Id, item->UniqueId());
        EXPECT_EQ(found->second.DefensePoints, item->Rating());
        // Against the full rating of the slot's highest tier, the first listed of equal tiers.
        int bestTier = -1;
        int best = 0;
        for (const Ref<gear::GearData>& other : gears.AllGearList()) {
            // The strict comparison keeps the first piece of equal tiers. A piece of a lower tier
            // is passed over even if its full rating is higher.
            if (other->Slot() == slot && other->Tier() > bestTier) {
                bestTier = other->Tier();
                best = other->MaxRating();
            }
        }
        EXPECT_EQ(found->second.BestInSlotPoints, best) << EnumName(slot);
    }
}

// The squads' unlock collected on the bar opens the squad wars button there and then: it asks the player to join a
// squad and no longer names the trophies.
TEST_F(PvpLeagues, CollectingTheSquadsUnlockOpensTheSquadWarsButtonAtOnce) {
    Boot(ArenaOpen);
    // 350 trophies are past the squads' 300, but the unlock has not been collected, so the button
    // still names the threshold. It is the first visit, so no promotion popup is in the way.
    SetTrophies(350);
    OpenHubAfresh();
    Game().ExpectShown("SquadWars/WithoutClan", 10);
    EXPECT_TRUE(Game().ShowsText("Unlocks at 300 trophies"));
    Game().Tap("feature-squad");
    Game().Wait("CollectRewardsPopup", 10);
    Game().Seconds(1);
    Game().Tap("GetIt");
    Game().ExpectGone("CollectRewardsPopup", 10);
    Game().Seconds(1);
    // Both texts are checked in the same visit: the old one gone and the invitation there, without
    // opening the hub again.
    EXPECT_FALSE(Game().ShowsText("Unlocks at 300 trophies"));
    EXPECT_TRUE(Game().ShowsText(PvpRevampLocalization::JoinSquad()));
    Shot("squad_wars_unlocked");
}

// The button's presenter is made anew each time the tab is shown, so its clicks have to be
// connected again. The toast with the unlock text is the sign that a tap arrived.
TEST_F(PvpLeagues, TheSquadWarsButtonStillAnswersAfterTheTabIsLeftAndShownAgain) {
    Boot(ArenaOpen);
    OpenHubAfresh();
    std::vector<std::string> toasts;
    Tracked listener;
    App::ServicesProvider().GetToastService().Toasted().Subscribe(
        &listener, [&](const std::string& text) { toasts.push_back(text); });
    // Squads are locked until their unlock is collected: the button says at how many trophies, and so does a tap.
    Game().ExpectShown("SquadWars/WithoutClan", 10);
    EXPECT_TRUE(Game().ShowsText("Unlocks at 300 trophies"));
    Game().Tap("SquadWars/WithoutClan");
    EXPECT_EQ(toasts, std::vector<std::string>{"Unlocks at 300 trophies"});
    Shot("squad_wars_locked");

    // Another tab and back: the button is made again with its clicks.
    SetTrophies(650);
    // The trophies make the weekly tab reachable, which is needed to have another tab to change
    // to; the squads' unlock is left uncollected on purpose.
    OpenHubAfresh();
    Game().Wait("LeaguePromotionPopup", 10);
    Game().Tap("LeaguePromotionPopup/Content/Footer/Close");
    Game().ExpectGone("LeaguePromotionPopup", 10);
    Game().Tap("feature-weekly");
    Game().Wait("CollectRewardsPopup", 10);
    Game().Seconds(1);
    Game().Tap("GetIt");
    Game().ExpectGone("CollectRewardsPopup", 10);
    Game().Tap("PvpView/Body/BattleArea/WeeklyCompetition");
    Game().Seconds(1);
    Game().Tap("PvpView/Body/BattleArea/ArenaStatus");
    Game().ExpectShown("SquadWars/WithoutClan", 10);
    toasts.clear();
    Game().Tap("SquadWars/WithoutClan");
    // One toast and not two: the presenter from before the change of tab must have let go of the
    // button.
    EXPECT_EQ(toasts, std::vector<std::string>{"Unlocks at 300 trophies"});
    // The listener writes into a list local to this test, so it is let go before the war's face is
    // tried out.
    App::ServicesProvider().GetToastService().Toasted().UnsubscribeAll(&listener);

    // The war's face paints the squad's share of the score in its colour on the template's gradient.
    const Ref<EnabledSquadWarsButtonView> war = FindObjectOfType<EnabledSquadWarsButtonView>(true);
    ASSERT_TRUE(war);
    // The faces share one place on the tab; the one showing is switched off by hand, as the war's
    // face is driven here without its presenter.
    Game().Find("SquadWars/WithoutClan")->SetActive(false);
    war->Show();
    war->SetData({"SQUAD WARS", 0.3F, "Ends in {0}", TimeSpan::FromHours(5)});
    Game().Seconds(1);
    const Gradient& painted = war->GetSceneObject().GetComponent<ui::CustomRotatedGradient>()->Gradient();
    // Four keys again: the share of 0.3 is where the first colour ends, and the outer keys carry
    // the colours of the two sides from the template.
    ASSERT_EQ(painted.keys.size(), 4u);
    EXPECT_FLOAT_EQ(painted.keys[1].time, 0.3F);
    EXPECT_EQ(painted.keys[0].color, Color::Parse("#3f8fdc").value());
    EXPECT_EQ(painted.keys[3].color, Color::Parse("#d9534f").value());
    EXPECT_TRUE(war->IsButtonInteractable());
    Shot("squad_wars_war");
}

TEST_F(PvpLeagues, TheLeagueButtonListsEveryLeagueWithItsBonuses) {
    Boot(ArenaOpen);
    OpenHubAfresh();
    // One entry for each league and not for each step: the divisions of a league share their
    // bonuses.
    ASSERT_EQ(LeagueDataFactory::AllLeagueData().size(), 7u);
    Game().Tap("Buttons/LeagueButton");
    Game().Wait("LeagueInfoPopup", 10);
    Game().Seconds(1);
    // The extra PvP coins of the league configuration, and the server's score bonus growing by league: both end at
    // 30 percent for Grand Master on the stand-in.
    EXPECT_TRUE(Game().ShowsText("G. Master"));
    EXPECT_TRUE(Game().ShowsText("+ 30%"));
    EXPECT_TRUE(Game().ShowsText("+ 25%"));
    Shot("league_info");
}

// The step follows from the trophies at 100 each: 1650 gives step 16, Gold IV. Setting trophies is
// not playing, so the matches in the step stay at 0.
TEST_F(PvpLeagues, TheStandInKeepsTheLeagueStepAndSamplesThePlayersOfIt) {
    Boot(ArenaOpen);
    const std::string user = App::PvpManager().Player().userId;
    SetTrophies(1650);
    JsonValue own = Game().Server().ActAs(user, "metagame.leagueHandler.fetchPlayerLeagueInfo")["playerInfo"];
    EXPECT_EQ(own["currentLeague"].AsInt(), static_cast<int>(PvpLeague::Gold_IV));
    EXPECT_EQ(own["matchesInLeague"].AsInt(), 0);
    const JsonValue sample = Game().Server().ActAs(user, "metagame.leagueHandler.fetchPlayersFromSameLeague");
    EXPECT_EQ(sample["localPlayerInfo"]["publicId"].AsString(), App::PvpManager().Player().publicId);
    // The sample holds players of the same step, and the player himself is left out of it, since
    // he comes separately as the local player.
    for (const JsonValue& other : sample["otherPlayersInfos"].Items()) {
        EXPECT_EQ(other["currentLeague"].AsInt(), static_cast<int>(PvpLeague::Gold_IV));
        EXPECT_NE(other["publicId"].AsString(), App::PvpManager().Player().publicId);
    }

    // The interactor of the game holds the same record through its own handler.
    auto* leagues = app::Holdings::Find<LeagueInteractor>();
    ASSERT_TRUE(leagues);
    leagues->UpdatePlayerInfoAsync();
    // The interactor asks through the real route, so unlike with the scripted handler its answer
    // takes some frames.
    ASSERT_TRUE(Game().RunUntil([&] { return leagues->PlayerLeague().has_value(); }, 10));
    EXPECT_EQ(leagues->PlayerLeague()->CurrentLeague(), PvpLeague::Gold_IV);
    EXPECT_EQ(leagues->PlayerLeague()->StreakMatchesCount(), 0) << "no series under way";
}

// The promotion series that the stand-in keeps reaches the older league record: a match that takes the trophies to
// Steel IV's threshold opens its best of 3, and a win in it is the first of three results.
TEST_F(PvpLeagues, TheStandInsPromotionSeriesReachesTheOlderLeagueRecord) {
    Boot(ArenaOpen);
    const std::string user = App::PvpManager().Player().userId;
    SetTrophies(90);
    // Records a finished match in the server's world without playing it: a win adds 30 trophies
    // and a loss takes 10. The server's own rules then open, advance or close the series.
    const auto play = [&](bool won) {
        Game().Server().WithWorld([&](backend::World& world) {
            for (auto& [id, player] : world.players) {
                if (player.info.userId == user) backend::RecordArenaResult(world, player, won ? 30 : -10, won, 1, 0);
            }
        });
    };
    // Asks the server for the record again at each call, so a change made by `play` is visible at
    // once.
    const auto streakInfo = [&] {
        return Game().Server().ActAs(user, "metagame.leagueHandler.fetchPlayerLeagueInfo")["playerInfo"]["streakInfo"];
    };
    EXPECT_EQ(streakInfo().AsString(), "");
    // 90 + 30 reaches the 100 of Steel IV, so this match opens the series but is not counted in
    // it.
    play(true);
    EXPECT_EQ(streakInfo().AsString(), "1_000") << "the series is open, no match of it played yet";
    play(true);
    // The first win fills the first of the three places; the two zeros are the matches still to
    // play.
    EXPECT_EQ(streakInfo().AsString(), "1_200");

    auto* leagues = app::Holdings::Find<LeagueInteractor>();
    ASSERT_TRUE(leagues);
    leagues->UpdatePlayerInfoAsync();
    ASSERT_TRUE(Game().RunUntil([&] { return leagues->PlayerLeague().has_value(); }, 10));
    using enum StreakBattleResults;
    // The trophies are past 100 by now, but the step waits for the series to be won.
    EXPECT_EQ(leagues->PlayerLeague()->CurrentLeague(), PvpLeague::Steel_V) << "short of the series' step";
    EXPECT_EQ(leagues->PlayerLeague()->StreakMatchesResults(),
              (std::vector<StreakBattleResults>{Win, Pending, Pending}));
    // The second win takes the series: none is under way any more.
    play(true);
    // Two wins of three decide the series, so the third match is not played and the text is empty
    // again.
    EXPECT_EQ(streakInfo().AsString(), "");
}

// Another player of the step who plays the arena brings his own record into the sample; his matches in the step count
// only while the step he last played is this one. One of the population, whose matches move only his score, has none.
TEST_F(PvpLeagues, TheStandInsLeagueSampleCarriesEachPlayersOwnRecord) {
    Boot(ArenaOpen);
    const std::string user = App::PvpManager().Player().userId;
    SetTrophies(1650);
    // All three are at step 16 by their score of 1640 to 1660. Rival last played in step 16, Moved
    // in step 15, and Quiet has no record of the arena at all.
    Game().Server().RunScript(JsonValue::Parse(R"([
        {"addPlayer": {"name": "Rival", "countryCode": "FR", "scores": {"arena": 1660}}},
        {"setFeature": {"player": "Rival", "feature": "pvp",
                        "values": {"trophies": 1660, "wins": 30, "matchesInLeague": 22, "winStreak": 4, "league": 16}}},
        {"addPlayer": {"name": "Moved", "countryCode": "FR", "scores": {"arena": 1640}}},
        {"setFeature": {"player": "Moved", "feature": "pvp",
                        "values": {"trophies": 1640, "wins": 9, "matchesInLeague": 7, "league": 15}}},
        {"addPlayer": {"name": "Quiet", "countryCode": "FR", "scores": {"arena": 1655}}}
    ])"));
    const JsonValue sample = Game().Server().ActAs(user, "metagame.leagueHandler.fetchPlayersFromSameLeague");
    std::map<std::string, JsonValue> byName;
    // Keyed by name, because the order of the players in the sample is not part of what is
    // checked.
    for (const JsonValue& other : sample["otherPlayersInfos"].Items()) byName[other["name"].AsString()] = other;
    ASSERT_TRUE(byName.contains("Rival") && byName.contains("Moved") && byName.contains("Quiet"));
    EXPECT_EQ(byName["Rival"]["wins"].AsInt(), 30);
    EXPECT_EQ(byName["Rival"]["matchesInLeague"].AsInt(), 22);
    EXPECT_EQ(byName["Rival"]["winStreak"].AsInt(), 4);
    // 22 matches and a streak of 4 set both emblems, which shows that the server's record reads
    // through the same rules as one built by hand.
    EXPECT_EQ(RecordOf(byName["Rival"]).LeagueEmblems(), LeagueEmblems::Veteran | LeagueEmblems::OnFire);
    EXPECT_EQ(byName["Moved"]["wins"].AsInt(), 9);
    // His 7 matches belong to step 15 and are reported as 0, while his 9 wins count over all steps
    // and stay.
    EXPECT_EQ(byName["Moved"]["matchesInLeague"].AsInt(), 0) << "his matches were in another step";
    EXPECT_EQ(byName["Quiet"]["wins"].AsInt(), 0);
}

/// The handler's own requests and the stand-in's answers, read through the messages: the track, a collection with the
/// purchases' multiplier, a second collection refused, and an unlock.
TEST_F(PvpLeagues, TheArenaProgressHandlerReadsTheStandInsTrackAndCollectsOnIt) {
    Boot(ArenaOpen);
    SetTrophies(1650);
    const std::string user = App::PvpManager().Player().userId;
    // Reads the gold from the server's world and not from the client's balance, so the check does
    // not depend on the client having been told.
    const auto serverGold = [&] {
        std::int64_t gold = 0;
        Game().Server().WithWorld([&](backend::World& world) { gold = world.players.at(user).info.gold; });
        return gold;
    };
    ArenaStatsHandler handler(App::MetagameCommunication());
    std::optional<LeagueProgress> progress;
    handler.GetProgress([&](const LeagueProgress& answer) { progress = answer; }, [] {});
    ASSERT_TRUE(Game().RunUntil([&] { return progress.has_value(); }, 10));
    EXPECT_EQ(progress->CurrentTrophyCount, 1650);
    // The trophies were set to their highest value so far, so the present count and the best ever
    // are the same.
    EXPECT_EQ(progress->AllTimeHighestProgress, 1650);
    ASSERT_FALSE(progress->LeagueRewards.empty());
    ASSERT_FALSE(progress->FeatureUnlockedRewards.empty());
    std::optional<LeagueReward> reachable;
    // Each match overwrites the one before, so the last reachable reward with gold in the list is
    // used. It is a copy and stays valid when `progress` is emptied later.
    for (const LeagueReward& reward : progress->LeagueRewards) {
        if (reward.PointsToUnlock <= 1650 && !reward.HasCollected && reward.Reward.gold > 0) reachable = reward;
    }
    ASSERT_TRUE(reachable.has_value());
    // A step below the trophies has had its series won.
    EXPECT_TRUE(reachable->PromotionSeries.HasWon);

    const std::int64_t goldBefore = serverGold();
    std::optional<LeagueReward> collected;
    int failures = 0;
    handler.CollectLeagueReward(
        *reachable, [&](const LeagueReward& answer) { collected = answer; }, [&] { ++failures; });
    ASSERT_TRUE(Game().RunUntil([&] { return collected.has_value(); }, 10));
    EXPECT_EQ(collected->RewardId, reachable->RewardId);
    EXPECT_TRUE(collected->HasCollected);
    // League and division come back with the answer, so a bar can draw the collected element from
    // the answer alone.
    EXPECT_EQ(collected->League, reachable->League);
    EXPECT_EQ(collected->Division, reachable->Division);
    // The credit is the listed gold times the purchases' multiplier, with the fraction cut off and
    // not rounded.
    EXPECT_EQ(serverGold() - goldBefore, static_cast<std::int64_t>(static_cast<double>(reachable->Reward.gold) *
                                                                   App::IapSoftCurrencyMultiplier().GetMultiplier()));

    // Collected once: the server refuses the second, which reaches the failure alone.
    bool answeredAgain = false;
    handler.CollectLeagueReward(*reachable, [&](const LeagueReward&) { answeredAgain = true; }, [&] { ++failures; });
    // The count was 0 until now, as the first collection succeeded; one failure is therefore the
    // refusal of this second request.
    ASSERT_TRUE(Game().RunUntil([&] { return failures == 1; }, 10));
    EXPECT_FALSE(answeredAgain);

    // Copied out of the list because `progress` is reset below while the feature's id is still
    // needed.
    const UnlockableFeature feature = progress->FeatureUnlockedRewards.front();
    ASSERT_LE(feature.PointsToUnlock, 1650);
    std::optional<UnlockableFeature> unlocked;
    handler.CollectFeatureUnlockReward(feature, [&](const UnlockableFeature& answer) { unlocked = answer; }, [] {});
    ASSERT_TRUE(Game().RunUntil([&] { return unlocked.has_value(); }, 10));
    EXPECT_EQ(unlocked->RewardId, feature.RewardId);
    EXPECT_EQ(unlocked->Feature, feature.Feature);
    EXPECT_TRUE(unlocked->HasCollected);

    // The next read shows both collected.
    progress.reset();
    handler.GetProgress([&](const LeagueProgress& answer) { progress = answer; }, [] {});
    ASSERT_TRUE(Game().RunUntil([&] { return progress.has_value(); }, 10));
    ASSERT_TRUE(progress->GetLeagueReward(collected->RewardId));
    // The server itself remembers the collections, so a client that starts anew sees them as well.
    EXPECT_TRUE(progress->GetLeagueReward(collected->RewardId)->HasCollected);
    EXPECT_TRUE(progress->GetFeatureUnlockedReward(feature.RewardId)->HasCollected);
}

}  // namespace
}  // namespace karvex::pvp
