/*
 * Looks up the wording of the PvP screens by fixed keys and, for a smaller group of accessors,
 * fills values into it. The plain accessors hand one key to Text and return what it finds. Those
 * with values use Localization::Format, where a number that may need grouping is turned into text
 * beforehand, or FormatText, which groups whole numbers through the format itself. Two titles are
 * put in capitals, one text has its colour tags rewritten after filling, and one is a literal.
 * Nothing is cached here, so a looked-up result follows the language in force at the time of the
 * call.
 */
#include "game/pvp/hub/texts/pvp_revamp_localization.h"

#include <span>

#include "base/format.h"
#include "base/strings.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "game/app/app.h"

namespace karvex::pvp {

using localization::Localization;

namespace {

// Gives the looked-up text untouched: no place is filled and no markup is changed. A text with
// values to show goes through FormatText or Localization::Format instead, or is filled by whoever
// asked for it.
std::string Text(const char* key) {
    return Localization::Get(key);
}

/// A text that is a format of its own, filled in the current culture. Its whole numbers are grouped as the language
/// groups them, as every amount on screen is ("1,250 points", "1 250 points"): a damage or a count of points can pass
/// 999, and the bare place of the text would write it ungrouped.
template <class... Args>
std::string FormatText(const char* key, const Args&... args) {
    // One argument for each value, in the order of the parameters, so swapping two values at a
    // call swaps them on screen. At least one value is needed, as an array can't have zero
    // elements; a text without values belongs to Text.
    const FormatArgument arguments[] = {FormatArgument(args)...};
    // Only a view of the array above, with nothing copied, so the array has to stay alive through
    // both calls below. It does, because the finished string is built before this function
    // returns.
    const std::span<const FormatArgument> places(arguments, sizeof...(Args));
    // The same list serves twice: grouping needs it beside the text to tell which places receive
    // whole numbers, and FormatList then writes the values in. A damage of 1250 comes out as
    // "1,250" in English, while 980 has nothing to group. Values passed as strings are not whole
    // numbers, so their digits stay as the caller wrote them.
    return FormatList(App::GetCurrentCulture(), localization::GroupWholeNumberPlaces(Localization::Get(key), places),
                      places);
}

}  // namespace

std::string PvpRevampLocalization::NoConnection() {
    return Text("PvpNoConnection");
}

std::string PvpRevampLocalization::PleaseCheckYourConnection() {
    return Text("PvpPleaseCheckYourConnection");
}

std::string PvpRevampLocalization::ConnectionError() {
    return Text("PvpConnectionError");
}

std::string PvpRevampLocalization::LoadingPvpStats() {
    return Text("PvpLoadingPvpStats");
}

std::string PvpRevampLocalization::LoadingRankings() {
    return Text("PvpLoadingRankings");
}

std::string PvpRevampLocalization::LoadingArenaChallenge() {
    return Text("PvpLoadingArenaChallenge");
}

std::string PvpRevampLocalization::LoadingWeeklyCompetition() {
    return Text("PvpLoadingWeeklyCompetition");
}

std::string PvpRevampLocalization::ArenaStatusBottomButton() {
    return Text("PvpArenaStatusBottomButton");
}

std::string PvpRevampLocalization::WeaponBottomButton() {
    return Text("PvpWeaponBottomButton");
}

std::string PvpRevampLocalization::GearBottomButton() {
    return Text("PvpGearBottomButton");
}

std::string PvpRevampLocalization::WeeklyCompetitionBottomButton() {
    return Text("PvpWeeklyCompetitionBottomButton");
}

std::string PvpRevampLocalization::ArenaChallengeBottomButton() {
    return Text("PvpArenaChallengeBottomButton");
}

std::string PvpRevampLocalization::BattleBottomButton() {
    return Text("PvpBattleBottomButton");
}

std::string PvpRevampLocalization::BattleArenaChallengeBottomButtonStart() {
    return Text("PvpBattleArenaChallengeBottomButtonStart");
}

std::string PvpRevampLocalization::BattleArenaChallengeBottomButtonFree() {
    return Text("PvpBattleArenaChallengeBottomButtonFree");
}

std::string PvpRevampLocalization::PatternAndDecalInformation() {
    return Text("PvpPatternAndDecalInformation");
}

std::string PvpRevampLocalization::TotalDefenseDescription() {
    return Text("PvpTotalDefenseDescription");
}

std::string PvpRevampLocalization::UpgradeGear() {
    return Text("PvpUpgradeGear");
}

std::string PvpRevampLocalization::NoPatternDescription() {
    return Text("PvpNoPatternDescription");
}

std::string PvpRevampLocalization::NoDecalDescription() {
    return Text("PvpNoDecalDescription");
}

std::string PvpRevampLocalization::FeatureSquad() {
    return Text("PvpFeatureSquad");
}

std::string PvpRevampLocalization::FeatureWeeklyCompetition() {
    return Text("PvpFeatureWeeklyCompetition");
}

std::string PvpRevampLocalization::FeatureArenaChallenge() {
    return Text("PvpFeatureArenaChallenge");
}

std::string PvpRevampLocalization::NewModeTitle() {
    return Text("PvpNewModeTitle");
}

std::string PvpRevampLocalization::NewFeatureUnlock() {
    return Text("PvpNewFeatureUnlock");
}

std::string PvpRevampLocalization::NewFeatureUnlockedTitle() {
    return Text("PvpNewFeatureUnlockedTitle");
}

std::string PvpRevampLocalization::ProgressReward() {
    return Text("PvpProgressReward");
}

std::string PvpRevampLocalization::Collect() {
    return Text("PvpCollect");
}

std::string PvpRevampLocalization::SquadWars() {
    return Text("PvpSquadWars");
}

std::string PvpRevampLocalization::JoinSquad() {
    return Text("PvpJoinSquad");
}

std::string PvpRevampLocalization::InfoLabel() {
    return Text("PvpInfoLabel");
}

// The format itself is returned, with its places still open; the caller fills in the time. The
// same goes for StartsInFormat.
std::string PvpRevampLocalization::EndsInFormat() {
    return Text("PvpEndsInFormat");
}

std::string PvpRevampLocalization::StartsInFormat() {
    return Text("PvpStartsInFormat");
}

std::string PvpRevampLocalization::InfoPopupMilestoneTitle() {
    return Text("PvpInfoPopupMilestoneTitle");
}

std::string PvpRevampLocalization::InfoPopupMilestoneContent() {
    return Text("PvpInfoPopupMilestoneContent");
}

std::string PvpRevampLocalization::InfoPopupPvpTokenTitle() {
    return Text("PvpInfoPopupPvpTokenTitle");
}

std::string PvpRevampLocalization::InfoPopupPvpTokenContent() {
    return Text("PvpInfoPopupPvpTokenContent");
}

std::string PvpRevampLocalization::TimerDescription() {
    return Text("PvpTimerDescription");
}

std::string PvpRevampLocalization::TimerInfo() {
    return Text("PvpTimerInfo");
}

std::string PvpRevampLocalization::WeeklyCompetitionInfo() {
    return Text("PvpWeeklyCompetitionInfo");
}

std::string PvpRevampLocalization::GlobalRanking() {
    return Text("PvpGlobalRanking");
}

std::string PvpRevampLocalization::RegionRanking() {
    return Text("PvpRegionRanking");
}

std::string PvpRevampLocalization::ArenaChallenge() {
    return Text("PvpArenaChallenge");
}

std::string PvpRevampLocalization::JackpotArrowMessage() {
    return Text("PvpJackpotArrowMessage");
}

std::string PvpRevampLocalization::NormalCardAdvanceMessage() {
    return Text("PvpNormalCardAdvanceMessage");
}

std::string PvpRevampLocalization::SpecialCardAdvanceMessage() {
    return Text("PvpSpecialCardAdvanceMessage");
}

std::string PvpRevampLocalization::SpecialRoundCornerMessage() {
    return Text("PvpSpecialRoundCornerMessage");
}

std::string PvpRevampLocalization::JackpotCardAdvanceMessage() {
    return Text("PvpJackpotCardAdvanceMessage");
}

std::string PvpRevampLocalization::JackpotCornerMessage() {
    return Text("PvpJackpotCornerMessage");
}

std::string PvpRevampLocalization::DiamondsBack() {
    return Text("PvpDiamondsBack");
}

std::string PvpRevampLocalization::AccumulatedPrizes() {
    return Text("PvpAccumulatedPrizes");
}

std::string PvpRevampLocalization::FirstPosition() {
    return Text("PvpFirstPosition");
}

std::string PvpRevampLocalization::SecondPosition() {
    return Text("PvpSecondPosition");
}

std::string PvpRevampLocalization::ThirdPosition() {
    return Text("PvpThirdPosition");
}

std::string PvpRevampLocalization::FourthPosition() {
    return Text("PvpFourthPosition");
}

std::string PvpRevampLocalization::FifthPosition() {
    return Text("PvpFifthPosition");
}

std::string PvpRevampLocalization::SixthPosition() {
    return Text("PvpSixthPosition");
}

std::string PvpRevampLocalization::EighthPosition() {
    return Text("PvpEighthPosition");
}

std::string PvpRevampLocalization::GiveUpAndCollectPrizes() {
    return Text("PvpGiveUpAndCollectPrizes");
}

std::string PvpRevampLocalization::NextBonusRound() {
    return Text("PvpNextBonusRound");
}

std::string PvpRevampLocalization::RoundCompleted() {
    return Text("PvpRoundCompleted");
}

std::string PvpRevampLocalization::BattleTokens() {
    return Text("PvpBattleTokens");
}

// Reads the same key as BattleBottomButton, so both buttons change together when that text is
// edited.
std::string PvpRevampLocalization::BattleArenaChallengeBottomButtonBattle() {
    return Text("PvpBattleBottomButton");
}

// This and the next three accessors return only the name of a stat, under keys without the "Pvp"
// prefix. The size of the bonus is not part of the result and has to be written beside it.
std::string PvpRevampLocalization::PatternDamageBonus() {
    return Text("Damage");
}

std::string PvpRevampLocalization::PatternFireRateBonus() {
    return Text("FireRate");
}

std::string PvpRevampLocalization::DecalRespawnBonus() {
    return Text("Respawn");
}

std::string PvpRevampLocalization::DecalDefenseBonus() {
    return Text("DefensePoints");
}

// The key is the accessor's whole name. Building it by the usual rule would give
// "PvpPvpArenaTitle", which is a different key.
std::string PvpRevampLocalization::PvpArenaTitle() {
    return Text("PvpArenaTitle");
}

std::string PvpRevampLocalization::NewLeagueUnlockedTitle() {
    return Text("PvpNewLeagueUnlocked");
}

std::string PvpRevampLocalization::LeagueUpdateTitle() {
    return Text("LeagueUpdate");
}

std::string PvpRevampLocalization::InfoPopupMatchScoreBonusTitle() {
    return Text("MatchScoreBonus");
}

std::string PvpRevampLocalization::InfoPopupMatchScoreBonusDescription() {
    return Text("MatchScoreBonusDescription");
}

// Shares its key with FeatureSquad, so the ranking's heading and the feature's name can't be
// worded differently without a new key.
std::string PvpRevampLocalization::SquadRanking() {
    return Text("PvpFeatureSquad");
}

std::string PvpRevampLocalization::MySquadRanking() {
    return Text("ClansUIMySquad");
}

std::string PvpRevampLocalization::PerPlayer() {
    return Text("PerPlayer");
}

std::string PvpRevampLocalization::MsrDeziveName() {
    return Text("WeaponSpecialMSRDezive");
}

std::string PvpRevampLocalization::HairStyleGear() {
    return Text("HairStyleGear");
}

std::string PvpRevampLocalization::Loading() {
    return Text("Loading");
}

// Each league has two accessors, and the key without a suffix belongs to the one ending in League:
// SteelLeague reads "Steel", whereas Steel reads "SteelShort". Picking the accessor by the look of
// the key would show the wrong one of the two.
std::string PvpRevampLocalization::SteelLeague() {
    return Text("Steel");
}

std::string PvpRevampLocalization::Steel() {
    return Text("SteelShort");
}

std::string PvpRevampLocalization::CopperLeague() {
    return Text("Copper");
}

std::string PvpRevampLocalization::Copper() {
    return Text("CopperShort");
}

std::string PvpRevampLocalization::SilverLeague() {
    return Text("Silver");
}

std::string PvpRevampLocalization::Silver() {
    return Text("SilverShort");
}

std::string PvpRevampLocalization::GoldLeague() {
    return Text("Gold");
}

std::string PvpRevampLocalization::Gold() {
    return Text("GoldShort");
}

std::string PvpRevampLocalization::PlatinumLeague() {
    return Text("Platinum");
}

std::string PvpRevampLocalization::Platinum() {
    return Text("PlatinumShort");
}

std::string PvpRevampLocalization::MasterLeague() {
    return Text("Master");
}

std::string PvpRevampLocalization::Master() {
    return Text("MasterShort");
}

std::string PvpRevampLocalization::GrandMasterLeague() {
    return Text("GrandMaster");
}

std::string PvpRevampLocalization::GrandMaster() {
    return Text("GrandMasterShort");
}

// The five division keys end in "Numeral", which the accessor names leave out.
std::string PvpRevampLocalization::DivisionOne() {
    return Text("PvpDivisionOneNumeral");
}

std::string PvpRevampLocalization::DivisionTwo() {
    return Text("PvpDivisionTwoNumeral");
}

std::string PvpRevampLocalization::DivisionThree() {
    return Text("PvpDivisionThreeNumeral");
}

std::string PvpRevampLocalization::DivisionFour() {
    return Text("PvpDivisionFourNumeral");
}

std::string PvpRevampLocalization::DivisionFive() {
    return Text("PvpDivisionFiveNumeral");
}

// The gear names from here to SkinGear are read from keys named after body slots, and the two
// namings don't line up word for word. Check the key before reusing one of these accessors for
// another slot.
std::string PvpRevampLocalization::EyeGear() {
    return Text("EyesSlot");
}

// Reads the jaw slot's key; "FaceSlot" is taken by SkinGear, so swapping the two by name would
// mislabel both pieces.
std::string PvpRevampLocalization::FaceGear() {
    return Text("JawSlot");
}

std::string PvpRevampLocalization::HeadGear() {
    return Text("HeadTopSlot");
}

std::string PvpRevampLocalization::VestGear() {
    return Text("BodyArmorSlot");
}

std::string PvpRevampLocalization::ShirtGear() {
    return Text("TorsoSlot");
}

std::string PvpRevampLocalization::ElbowGear() {
    return Text("ElbowpadsSlot");
}

std::string PvpRevampLocalization::HandsGear() {
    return Text("HandsSlot");
}

std::string PvpRevampLocalization::BeltGear() {
    return Text("BeltSlot");
}

std::string PvpRevampLocalization::PantsGear() {
    return Text("LegsSlot");
}

std::string PvpRevampLocalization::KneesGear() {
    return Text("KneepadsSlot");
}

std::string PvpRevampLocalization::ShoesGear() {
    return Text("ShoesSlot");
}

std::string PvpRevampLocalization::SkinGear() {
    return Text("FaceSlot");
}

// A trophy threshold and a ranking place can pass 999: grouped, as the game writes every quantity on screen.
std::string PvpRevampLocalization::UnlockAt(int trophies) {
    // The threshold goes in as finished text, because Localization::Format is given no grouping of
    // its own here: 1250 is "1,250" in English before it reaches the place.
    return Localization::Format("PvpUnlocksAt", localization::Number(trophies));
}

std::string PvpRevampLocalization::BattleArenaChallengeBottomButtonRound(int round) {
    // The round goes in as a bare number, without the grouping that UnlockAt applies to its
    // threshold.
    return Localization::Format("PvpBattleArenaChallengeBottomButtonRound", round);
}

std::string PvpRevampLocalization::PatternFlagTitle() {
    // The capitals are made here, after the lookup, so the stored text can keep its normal case
    // for other uses. The culture goes along because upper case depends on the language: Turkish,
    // for one, turns "i" into a dotted capital.
    return ToUpper(Text("Pattern"), Culture::Current());
}

std::string PvpRevampLocalization::DecalFlagTitle() {
    return ToUpper(Text("Decal"), Culture::Current());
}

std::string PvpRevampLocalization::TotalDefenseOnboardingIntroduction() {
    // The same English text in every language.
    return "THESE ARE YOUR DEFENSE POINTS, THEY REPRESENT YOUR HEALTH IN BATTLES";
}

// The league's name is inserted exactly as given, so the caller should pass one already in the
// player's language, such as the result of GoldLeague, and not a key.
std::string PvpRevampLocalization::LeagueUpdateText(const std::string& league) {
    return Localization::Format("LeagueMoved", league);
}

// Takes the place as shown to the player; nothing is added to it, so a position counted from zero
// must be raised by one before the call.
std::string PvpRevampLocalization::RankingPositionFormat(int position) {
    return Localization::Format("PvpRankingPositionFormat", localization::Number(position));
}

std::string PvpRevampLocalization::WeaponDamageFormat(int weaponDamage) {
    // The damage is passed as an int on purpose: FormatText groups whole numbers only, and a
    // damage already turned into text would skip that step.
    return FormatText("DamageFormat", weaponDamage);
}

// Both ends of the range are strings and appear as they come, so any grouping of large places has
// to be done by the caller.
std::string PvpRevampLocalization::GroupValueRanking(const std::string& startGroup, const std::string& endGroup) {
    return FormatText("TournamentPositionRewardRange", startGroup, endGroup);
}

// For a group described by a single bound. No percent sign is added here; it has to come from the
// text or from the caller's string.
std::string PvpRevampLocalization::GroupPercentageRanking(const std::string& endGroup) {
    return FormatText("TournamentPositionPercentageValue", endGroup);
}

// For a group with two bounds, under a key of its own. The start comes first in the list, and
// swapping the arguments would turn the range round.
std::string PvpRevampLocalization::GroupPercentageRanking(const std::string& startGroup, const std::string& endGroup) {
    return FormatText("TournamentPositionPercentageRange", startGroup, endGroup);
}

std::string PvpRevampLocalization::ArenaRankChange(int pointsNextTier) {
    // The text carries the widget toolkit's colour markup; the result goes to canvas text.
    std::string text = FormatText("NextRankFormat", pointsNextTier);
    // The closing tag carries no colour, so every "[-]" in the filled text is replaced, whichever
    // opening tag it belongs to.
    text = ReplaceAll(text, "[-]", "</color>");
    // The opening tag is matched together with its colour code, so only this one colour is
    // converted. If the stored text changes its colour, both strings here must change with it. The
    // order of the two replacements doesn't matter, since neither one produces what the other
    // looks for.
    return ReplaceAll(text, "[e86d1e]", "<color=e86d1e>");
}

// The tier is fixed at 25 and put into the general weapon tier text, so no separate key is needed
// for it.
std::string PvpRevampLocalization::Tier25() {
    return Localization::Format("WeaponTier", 25);
}

}  // namespace karvex::pvp
