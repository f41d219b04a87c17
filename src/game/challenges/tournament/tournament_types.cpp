/*
 * Fills the tournament's small records from authored fields, saved values and the server's ranking
 * entries. A week's points are held in two parts, confirmed and unsynced, and ConcludeEarnings
 * folds the second into the first. Save and Load keep the parts apart, so points not yet concluded
 * are still unsynced after a load.
 */
#include "game/challenges/tournament/tournament_types.h"

#include "game/challenges/tournament/tournament_rewards.h"
#include "game/leaderboards/rankings/ranked_records.h"

namespace karvex::challenges {

void TournamentTarget::Describe(Fields& fields) {
    fields("_targetType", targetType);
    fields("_scoreAmount", scoreAmount);
}

void TournamentDifficultyData::Describe(Fields& fields) {
    fields("_difficultyNameKey", _difficultyNameKey);
    fields("_levelTargetScore", _levelTargetScore);
    fields("_scorePerKill", _scorePerKill);
    fields("_minWindVariation", _minWindVariation);
    fields("_maxWindVariation", _maxWindVariation);
    fields("_SpawnInterval", _SpawnInterval);
    fields("_distanceFactor", _distanceFactor);
    fields("_analyticsKey", _analyticsKey);
}

// Moves the points across without changing Score(): 100 confirmed and 30 unsynced read as 130
// before and after. A second call adds no points but still raises ScoreIndex.
void TournamentPlayerWeekScore::ConcludeEarnings() {
    _score += UnsyncedEarnedPoints;
    UnsyncedEarnedPoints = 0;
    ++ScoreIndex;
}

void TournamentPlayerWeekScore::ResetEarnings() {
    ScoreIndex = 0;
    _score = 0;
    UnsyncedEarnedPoints = 0;
}

core::SaveValue TournamentPlayerWeekScore::Save() const {
    core::SaveObject saved;
    saved.Set(SaveTag::Score, _score);
    saved.Set(SaveTag::UnsyncedEarnedPoints, UnsyncedEarnedPoints);
    saved.Set(SaveTag::ScoreIndex, ScoreIndex);
    saved.Set(SaveTag::LastGivenPrizeIndex, LastGivenPrizeIndex);
    return saved;
}

void TournamentPlayerWeekScore::Load(const core::SaveValue& value) {
    // A value that is no object reads as an empty one.
    const core::SaveObject& saved = value.AsObject();
    UnsyncedEarnedPoints = saved[SaveTag::UnsyncedEarnedPoints].AsInt();
    _score = saved[SaveTag::Score].AsInt();
    LastGivenPrizeIndex = saved[SaveTag::LastGivenPrizeIndex].AsInt();
    // A saved 4 loads as 5, and saving and loading that gives 6, so the index rises with each such
    // round even when no points were earned.
    ScoreIndex = saved[SaveTag::ScoreIndex].AsLong() + 1;
}

// The row gets no id, so its tier alone keeps IsIntercalation() false: the 0 used without
// milestones is not the -1 of a mark. The prize band is taken from the server's rankingTier, not
// from the points.
TournamentRankData::TournamentRankData(const leaderboards::RankedPlayer& rankedPlayer,
                                       const TournamentRewardRepository* rewards)
    : name(rankedPlayer.name),
      position(rankedPlayer.rank),
      score(rankedPlayer.score),
      tierLevel(rewards ? rewards->GetTierForScore(rankedPlayer.score) : 0),
      rewardIndex(rankedPlayer.rankingTier),
      _countryFlag(clans::GameCountries::GetFlagByCountryCode(rankedPlayer.countryCode)) {}

TournamentRankData::TournamentRankData(std::string name, int position, int score, Ref<clans::FlagData> flag)
    : name(std::move(name)), position(position), score(score), _countryFlag(std::move(flag)) {}

TournamentRankData::TournamentRankData(std::string name, std::string id, int position, int score, int tierLevel,
                                       int rewardIndex, Ref<clans::FlagData> countryFlag)
    : name(std::move(name)),
      id(std::move(id)),
      position(position),
      score(score),
      tierLevel(tierLevel),
      rewardIndex(rewardIndex),
      _countryFlag(std::move(countryFlag)) {}

}  // namespace karvex::challenges
