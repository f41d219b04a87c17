/*
 * Declares the accessors through which PvP screens get their wording, all static, so no object is
 * needed and none holds any state. They fall into three runs: plain lookups whose key follows from
 * the name, plain lookups whose key doesn't, and texts that are filled, put in capitals or
 * otherwise built. Each returns its own string, so a screen that keeps one goes on showing the old
 * language until it asks again.
 */
#pragma once

#include <string>

namespace karvex::pvp {

/// Every text of the PvP hub, one accessor a text; a text is looked up anew at each call, so a change of language shows
/// at the next.
class PvpRevampLocalization {
public:
    // "Pvp" and the accessor's name.
    static std::string NoConnection();
    static std::string PleaseCheckYourConnection();
    static std::string ConnectionError();
    static std::string LoadingPvpStats();
    static std::string LoadingRankings();
    static std::string LoadingArenaChallenge();
    static std::string LoadingWeeklyCompetition();
    static std::string ArenaStatusBottomButton();
    static std::string WeaponBottomButton();
    static std::string GearBottomButton();
    static std::string WeeklyCompetitionBottomButton();
    static std::string ArenaChallengeBottomButton();
    static std::string BattleBottomButton();
    static std::string BattleArenaChallengeBottomButtonStart();
    static std::string BattleArenaChallengeBottomButtonFree();
    static std::string PatternAndDecalInformation();
    static std::string TotalDefenseDescription();
    static std::string UpgradeGear();
    static std::string NoPatternDescription();
    static std::string NoDecalDescription();
    static std::string FeatureSquad();
    static std::string FeatureWeeklyCompetition();
    static std::string FeatureArenaChallenge();
    static std::string NewModeTitle();
    static std::string NewFeatureUnlock();
    static std::string NewFeatureUnlockedTitle();
    static std::string ProgressReward();
    static std::string Collect();
    static std::string SquadWars();
    static std::string JoinSquad();
    static std::string InfoLabel();
    // This one and StartsInFormat hand back a format for the caller to fill, not a sentence ready
    // for display.
    static std::string EndsInFormat();
    static std::string StartsInFormat();
    static std::string InfoPopupMilestoneTitle();
    static std::string InfoPopupMilestoneContent();
    static std::string InfoPopupPvpTokenTitle();
    static std::string InfoPopupPvpTokenContent();
    static std::string TimerDescription();
    static std::string TimerInfo();
    static std::string WeeklyCompetitionInfo();
    static std::string GlobalRanking();
    static std::string RegionRanking();
    static std::string ArenaChallenge();
    static std::string JackpotArrowMessage();
    static std::string NormalCardAdvanceMessage();
    static std::string SpecialCardAdvanceMessage();
    static std::string SpecialRoundCornerMessage();
    static std::string JackpotCardAdvanceMessage();
    static std::string JackpotCornerMessage();
    static std::string DiamondsBack();
    static std::string AccumulatedPrizes();
    // The places run from first to sixth and then go on to eighth, so an accessor can't be picked
    // by simply counting along the list.
    static std::string FirstPosition();
    static std::string SecondPosition();
    static std::string ThirdPosition();
    static std::string FourthPosition();
    static std::string FifthPosition();
    static std::string SixthPosition();
    static std::string EighthPosition();
    static std::string GiveUpAndCollectPrizes();
    static std::string NextBonusRound();
    static std::string RoundCompleted();
    static std::string BattleTokens();

    // From here to SkinGear the key can't be worked out from the name by the rule above; the
    // definition has to be consulted before a text is renamed or reused. Some keys are shared with
    // an accessor of the first run.
    static std::string BattleArenaChallengeBottomButtonBattle();
    static std::string PatternDamageBonus();
    static std::string PatternFireRateBonus();
    static std::string DecalRespawnBonus();
    static std::string DecalDefenseBonus();
    static std::string PvpArenaTitle();
    static std::string NewLeagueUnlockedTitle();
    static std::string LeagueUpdateTitle();
    static std::string InfoPopupMatchScoreBonusTitle();
    static std::string InfoPopupMatchScoreBonusDescription();
    static std::string SquadRanking();
    static std::string MySquadRanking();
    static std::string PerPlayer();
    static std::string MsrDeziveName();
    static std::string HairStyleGear();
    static std::string Loading();
    // Leagues come in pairs: the name ending in League gives the text under the plain key, and the
    // one without it gives the text under the "Short" key.
    static std::string SteelLeague();
    static std::string Steel();
    static std::string CopperLeague();
    static std::string Copper();
    static std::string SilverLeague();
    static std::string Silver();
    static std::string GoldLeague();
    static std::string Gold();
    static std::string PlatinumLeague();
    static std::string Platinum();
    static std::string MasterLeague();
    static std::string Master();
    static std::string GrandMasterLeague();
    static std::string GrandMaster();
    // Returns the division's numeral alone, without the name of the league.
    static std::string DivisionOne();
    static std::string DivisionTwo();
    static std::string DivisionThree();
    static std::string DivisionFour();
    static std::string DivisionFive();
    // Names for the gear slots, one for each piece from here to SkinGear. HairStyleGear stands
    // apart above, as its key is not named after a slot.
    static std::string EyeGear();
    static std::string FaceGear();
    static std::string HeadGear();
    static std::string VestGear();
    static std::string ShirtGear();
    static std::string ElbowGear();
    static std::string HandsGear();
    static std::string BeltGear();
    static std::string PantsGear();
    static std::string KneesGear();
    static std::string ShoesGear();
    static std::string SkinGear();

    // From here on the accessors do more than a plain lookup. Pass the trophies as a raw number;
    // the grouping of thousands is done inside.
    static std::string UnlockAt(int trophies);
    static std::string BattleArenaChallengeBottomButtonRound(int round);
    // Already in capitals when returned, as is DecalFlagTitle, so the caller needn't change the
    // case.
    static std::string PatternFlagTitle();
    static std::string DecalFlagTitle();
    static std::string TotalDefenseOnboardingIntroduction();
    // Expects the league's display name, which goes into the sentence unchanged.
    static std::string LeagueUpdateText(const std::string& league);
    static std::string RankingPositionFormat(int position);
    // Pass the raw damage; 1250 is grouped inside, as "1,250" in English.
    static std::string WeaponDamageFormat(int weaponDamage);
    static std::string GroupValueRanking(const std::string& startGroup, const std::string& endGroup);
    // Two overloads: one string for a group with a single bound, two for a range from start to
    // end. Both take text that is ready to show, as nothing is grouped or rounded inside.
    static std::string GroupPercentageRanking(const std::string& endGroup);
    static std::string GroupPercentageRanking(const std::string& startGroup, const std::string& endGroup);
    // The result contains colour tags meant for canvas text; a widget label that expects
    // square-bracket tags should not be given it.
    static std::string ArenaRankChange(int pointsNextTier);
    static std::string Tier25();
};

}  // namespace karvex::pvp
