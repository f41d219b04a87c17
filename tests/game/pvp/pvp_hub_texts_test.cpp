#include <gtest/gtest.h>

#include "base/strings.h"
#include "framework/localization/localization.h"
#include "game/pvp/hub/data/league_progress.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"
#include "game/pvp/leagues/ui/league_rewards.h"
#include "support/engine/engine_test.h"

namespace karvex::pvp {
namespace {

using localization::Localization;
using Texts = PvpRevampLocalization;

struct PvpHubTexts : EngineTest {
    PvpHubTexts() { Localization::Initialize(Localization::English); }
};

TEST_F(PvpHubTexts, EachAccessorReadsItsOwnKeyAndFillsOrRewritesItsText) {
    EXPECT_EQ(Texts::UnlockAt(600), "Unlocks at 600 trophies");
    // Thresholds and places are grouped as every quantity on screen is.
    EXPECT_EQ(Texts::UnlockAt(2500), "Unlocks at 2,500 trophies");
    EXPECT_EQ(Texts::RankingPositionFormat(12345), "#12,345");
    EXPECT_EQ(Texts::NoPatternDescription(), Localization::Get("PvpNoPatternDescription"));
    EXPECT_EQ(Texts::BattleArenaChallengeBottomButtonBattle(), Texts::BattleBottomButton());
    EXPECT_EQ(Texts::SquadRanking(), Texts::FeatureSquad());
    EXPECT_EQ(Texts::ShirtGear(), Localization::Get("TorsoSlot"));
    EXPECT_EQ(Texts::SkinGear(), Localization::Get("FaceSlot"));
    EXPECT_EQ(Texts::Gold(), Localization::Get("GoldShort"));
    EXPECT_EQ(Texts::GoldLeague(), Localization::Get("Gold"));
    // Whatever the weapon, the tier is 25.
    EXPECT_EQ(Texts::Tier25(), "Tier 25");
    // Every colour mark of the text is rewritten for canvas text, not only the first.
    EXPECT_EQ(Texts::ArenaRankChange(120), "<color=e86d1e>120</color> points to the next prize");
}

TEST_F(PvpHubTexts, AFigureThatATextFillsByItselfIsGroupedAsItsLanguageGroupsIt) {
    // The points to the next prize pass 999 high in the weekly ranking; the text's own place is bare.
    EXPECT_EQ(Texts::ArenaRankChange(12500), "<color=e86d1e>12,500</color> points to the next prize");
    EXPECT_EQ(Texts::WeaponDamageFormat(1250), "1,250");
}

TEST_F(PvpHubTexts, TheFlagTitlesAreCapitalsAndTheDefenseIntroductionIsEnglishInEveryLanguage) {
    const std::string introduction = "THESE ARE YOUR DEFENSE POINTS, THEY REPRESENT YOUR HEALTH IN BATTLES";
    for (const std::string_view language : {Localization::English, Localization::French}) {
        Localization::SetLanguage(language);
        EXPECT_EQ(Texts::TotalDefenseOnboardingIntroduction(), introduction) << language;
        const std::string pattern = Texts::PatternFlagTitle();
        EXPECT_FALSE(pattern.empty());
        EXPECT_EQ(pattern, ToUpper(Localization::Get("Pattern"), Localization::CurrentCulture())) << language;
        EXPECT_NE(pattern, Localization::Get("Pattern")) << language;
    }
    Localization::SetLanguage(Localization::English);
}

TEST_F(PvpHubTexts, LeagueAndDivisionNamesJoinWithOneBlankAndTrimOnlyTheEnd) {
    const LeagueLocalization leagues;
    const auto outside = static_cast<LeagueType>(42);
    const struct {
        PlayerLeague league;
        std::string expected;
    } cases[] = {
        {{LeagueType::Gold, LeagueDivisionType::TWO}, "Gold II"},
        // No division: the bare long name, with no blank after it.
        {{LeagueType::Master, LeagueDivisionType::NONE}, "Master"},
        // A league outside the ladder has no name; the division keeps the blank before it.
        {{outside, LeagueDivisionType::TWO}, " II"},
    };
    for (const auto& [league, expected] : cases)
        EXPECT_EQ(leagues.GetLeagueAndDivisionName(league), expected) << league.ToString();
    // A label draws Arabic left to right and it is read from the right: the league is read first, so it stands
    // right of the division, and a division alone has no blank at its end.
    Localization::SetLanguage(Localization::Arabic);
    Step();
    const std::string two = Localization::Get("PvpDivisionTwoNumeral");
    EXPECT_EQ(leagues.GetLeagueAndDivisionName({LeagueType::Gold, LeagueDivisionType::TWO}),
              two + " " + Localization::Get("Gold"));
    EXPECT_EQ(leagues.GetLeagueAndDivisionName({outside, LeagueDivisionType::TWO}), two);
    Localization::SetLanguage(Localization::English);
    Step();
}

TEST_F(PvpHubTexts, UnknownLeaguesDivisionsAndFeaturesAreNamedNoneInEveryLanguage) {
    const LeagueLocalization leagues;
    const FeatureNameLocalizationProvider features;
    for (const std::string_view language : {Localization::English, Localization::French}) {
        Localization::SetLanguage(language);
        EXPECT_EQ(leagues.GetLeagueName(static_cast<LeagueType>(42)), "NONE") << language;
        EXPECT_EQ(leagues.GetDivisionDescription(static_cast<LeagueDivisionType>(42)), "NONE") << language;
        EXPECT_EQ(leagues.GetDivisionDescription(LeagueDivisionType::NONE), "") << language;
        EXPECT_EQ(features.GetFeatureName(static_cast<UnlockableFeature::FeatureType>(42)), "NONE") << language;
        EXPECT_EQ(features.GetFeatureName(UnlockableFeature::FeatureType::ArenaChallenge),
                  Texts::FeatureArenaChallenge())
            << language;
    }
    Localization::SetLanguage(Localization::English);
}

}  // namespace
}  // namespace karvex::pvp
