#include <gtest/gtest.h>

#include "base/strings.h"
#include "framework/localization/localization.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"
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

}  // namespace
}  // namespace karvex::pvp
