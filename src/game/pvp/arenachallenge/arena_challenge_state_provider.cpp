#include "game/pvp/arenachallenge/arena_challenge_state_provider.h"

#include <algorithm>

#include "engine/device/preferences.h"
#include "framework/core/time/trusted_clock.h"
#include "game/profile/custom_prefs.h"
#include "game/profile/profile_interfaces.h"
#include "game/pvp/arenachallenge/arena_challenge_data_fetcher.h"
#include "game/store/multipliers.h"

namespace karvex::pvp {

using metagame::ArenaChallengeRoundData;
using profile::CustomPrefs;

bool ArenaChallengeFirstPlayPref::OnBoardingAnimationAlreadyShown() const {
    return Preferences::GetInt(Key, 0) != 0;
}

void ArenaChallengeFirstPlayPref::SetOnBoardingAnimationAlreadyShown(bool shown) {
    Preferences::SetInt(Key, shown ? 1 : 0);
    Preferences::Save();
}

ArenaChallengeStateProvider::ArenaChallengeStateProvider(
    IArenaChallengeDataProvider& dataProvider, core::IAppDateTimeKarvex& clock,
    const store::IIapSoftCurrencyMultiplier& softCurrencyMultiplier, profile::IEnergyHolder& pvpEnergy)
    : _arenaChallengeDataProvider(dataProvider),
      _appDateTimeKarvex(clock),
      _iapSoftCurrencyMultiplier(softCurrencyMultiplier),
      _pvpEnergyHolder(pvpEnergy) {}

void ArenaChallengeStateProvider::Initialize() {
    CorrectOutdatedInstantRewardPreference();
    RebuildRoundTables();
    TakeRecords();
    GrantInstantEnergyRewards();
    _initialized = true;
    StateChanged();
}

void ArenaChallengeStateProvider::UpdateProgressData() {
    // As in TakeRecords: a fetcher that has loaded nothing yet leaves the record as it was.
    if (const auto* progress = _arenaChallengeDataProvider.ArenaChallengeProgressData()) _progressData = *progress;
    StateChanged();
}

void ArenaChallengeStateProvider::UpdateMetadataAndProgressData() {
    RebuildRoundTables();
    TakeRecords();
    StateChanged();
}

void ArenaChallengeStateProvider::CorrectOutdatedInstantRewardPreference() {
    const auto* progress = _arenaChallengeDataProvider.ArenaChallengeProgressData();
    // No progress loaded yet: there is no highest round to correct against.
    if (!progress) return;
    const int last = CustomPrefs::GetInt(LastInstantRewardedRoundIndexKey, -1);
    const int maxRound = progress->maxRoundIndex;
    if (maxRound - last - 1 > 1) CustomPrefs::SetInt(LastInstantRewardedRoundIndexKey, maxRound - 1);
}

// The fetcher hands out no record before its first good load; a provider asked before then keeps the empty records
// it was created with instead of reading through a null.
void ArenaChallengeStateProvider::TakeRecords() {
    if (const auto* config = _arenaChallengeDataProvider.ArenaChallengeConfigData()) _configData = *config;
    if (const auto* progress = _arenaChallengeDataProvider.ArenaChallengeProgressData()) _progressData = *progress;
}

void ArenaChallengeStateProvider::RebuildRoundTables() {
    // No ladder loaded yet reads as one of no rounds.
    const auto* rounds = _arenaChallengeDataProvider.ArenaChallengeRoundDataList();
    _numberOfRounds = rounds ? static_cast<int>(rounds->size()) : 0;
    _roundPrizesList.clear();
    _roundInfos.clear();
    _specialRoundIndexes.clear();
    for (int i = 0; i < _numberOfRounds; ++i) {
        const ArenaChallengeRoundData& round = (*rounds)[i];
        _roundPrizesList.push_back(PrizesOf(round, i));
        _roundInfos.push_back({round.isBonusRound});
        if (round.isBonusRound) _specialRoundIndexes.push_back(i);
    }
}

ArenaChallengeRoundPrizes::ArenaChallengeRoundPrizes(const store::IIapSoftCurrencyMultiplier& softCurrencyMultiplier,
                                                     const ArenaChallengeRoundData& round,
                                                     bool shouldReceiveEnergyPrize) {
    const auto tier = [&](const metagame::ArenaChallengePrizeData& prize, int top, int bottom, bool weapon) {
        ArenaChallengeRoundPrize result;
        result.TopPlacement = top;
        result.BottomPlacement = bottom;
        result.HasWeaponPrize = weapon;
        result.HasCoinPrize = prize.gold > 0;
        result.HasTokenPrize = prize.tokens > 0;
        result.HasEnergyPrize = shouldReceiveEnergyPrize && round.energyRecharges > 0;
        result.CoinPrizeAmount = softCurrencyMultiplier.GetMultipliedValue(prize.gold);
        result.TokenPrizeAmount = prize.tokens;
        result.EnergyPrizeAmount = round.energyRecharges;
        return result;
    };
    Prizes = {tier(round.firstTierPrize, 1, 2, round.HasWeaponReward()), tier(round.secondTierPrize, 3, 4, false),
              tier(round.thirdTierPrize, 5, round.isBonusRound ? 8 : 6, false)};
}

ArenaChallengeRoundPrizes ArenaChallengeStateProvider::PrizesOf(const ArenaChallengeRoundData& round, int index) const {
    // Inside a run the run's own flag counts, else the configuration's.
    const auto* progress = _arenaChallengeDataProvider.ArenaChallengeProgressData();
    const auto* rewardConfig = _arenaChallengeDataProvider.ArenaChallengeRewardConfigData();
    const bool alwaysRewards = progress && progress->currentlyInChallenge
                                   ? progress->alwaysRewardsEnergy
                                   : rewardConfig && rewardConfig->alwaysRewardsEnergy;
    const bool shouldReceiveEnergyPrize =
        alwaysRewards || index > CustomPrefs::GetInt(LastInstantRewardedRoundIndexKey, -1);
    return ArenaChallengeRoundPrizes(_iapSoftCurrencyMultiplier, round, shouldReceiveEnergyPrize);
}

// The round index is the server's: one outside the ladder grants nothing.
void ArenaChallengeStateProvider::GrantInstantEnergyRewards() {
    const int current = _progressData.currentRoundIndex;
    if (current < 0 || current >= _numberOfRounds) return;
    const int won = current - 1;
    if (won < 0) return;
    int last = CustomPrefs::GetInt(LastInstantRewardedRoundIndexKey, -1);
    const std::string run = std::to_string(_progressData.lastEntryTime.ToUnixSeconds());
    if (won <= last) {
        // A run that always rewards energy grants its last won round even where an earlier run's grant stands, but
        // only once in that run: the hub is built again on every visit.
        if (!_progressData.alwaysRewardsEnergy || CustomPrefs::GetString(LastInstantRewardedRunKey) == run) return;
        last = won - 1;
    }
    int energy = 0;
    // The ladder the tables were just built from: _numberOfRounds > current > won holds, so it is there.
    const std::vector<ArenaChallengeRoundData>& rounds = *_arenaChallengeDataProvider.ArenaChallengeRoundDataList();
    for (int i = std::min(last + 1, won); i <= won; ++i) energy += rounds[i].energyRecharges;
    _pvpEnergyHolder.SetEnergy(_pvpEnergyHolder.Energy() + energy);
    CustomPrefs::SetInt(LastInstantRewardedRoundIndexKey, won);
    CustomPrefs::SetString(LastInstantRewardedRunKey, run);
}

bool ArenaChallengeStateProvider::IsChallengeActive() const {
    return _progressData.currentlyInChallenge;
}

bool ArenaChallengeStateProvider::IsNextChallengeFree() const {
    return _progressData.lastEntryTime.AddSeconds(_configData.freeEntryDelayInSeconds) < _appDateTimeKarvex.UtcNow();
}

int ArenaChallengeStateProvider::CurrentRoundIndex() const {
    // With no ladder yet the range would be empty: the index is 0 then.
    return std::clamp(_progressData.currentRoundIndex, 0, std::max(0, _numberOfRounds - 1));
}

int ArenaChallengeStateProvider::NextBonusRoundIndex() const {
    for (int i = CurrentRoundIndex(); i < _numberOfRounds; ++i) {
        if (_roundInfos[i].IsBonus) return i;
    }
    return -1;
}

int ArenaChallengeStateProvider::ChallengeStartCost() const {
    return _configData.entryCost;
}

bool ArenaChallengeStateProvider::HasFirstTimeWinPrizesAvailable() const {
    return _progressData.completedChallengeCount < 1;
}

int ArenaChallengeStateProvider::PriceOfContinue(int index) const {
    const std::vector<int>& costs = _configData.continueCosts;
    // The server always sends a price; a list without one (a configuration not yet come) reads as no price, 0, rather
    // than reading past its end.
    if (costs.empty()) return 0;
    return costs[std::clamp(index, 0, static_cast<int>(costs.size()) - 1)];
}

int ArenaChallengeStateProvider::DiamondsBackQuantity() const {
    if (_progressData.completedChallengeCount > 0) return 0;
    int total = 0;
    for (int i = 0; i < _progressData.continueCount; ++i) total += 2 * PriceOfContinue(i);
    return total;
}

int ArenaChallengeStateProvider::DiamondsBackAfterFreeContinue() const {
    return PriceOfContinue(0);
}

int ArenaChallengeStateProvider::GetAccumulatedWeaponQuantity() const {
    return static_cast<int>(_progressData.accumulatedWeaponIds.size());
}

std::int64_t ArenaChallengeStateProvider::GetAccumulatedCoinQuantity() const {
    return _iapSoftCurrencyMultiplier.GetMultipliedValue(_progressData.accumulatedCurrency.gold);
}

std::int64_t ArenaChallengeStateProvider::GetAccumulatedTokenQuantity() const {
    return _progressData.accumulatedCurrency.tokens;
}

bool ArenaChallengeStateProvider::HasFailedLastRound() const {
    return _progressData.hasFailedLastRound;
}

bool ArenaChallengeStateProvider::HasFreeContinue() const {
    return !_progressData.usedFreeContinue;
}

int ArenaChallengeStateProvider::ContinueCost() const {
    return PriceOfContinue(_progressData.continueCount);
}

bool ArenaChallengeStateProvider::CanContinue() const {
    return HasFreeContinue() || !_configData.continueCosts.empty();
}

std::int64_t ArenaChallengeStateProvider::MaxReachableCoinReward() const {
    std::int64_t total = GetAccumulatedCoinQuantity();
    // A negative index from the server would read before the ladder: the rounds are counted from the first.
    for (int i = std::max(0, _progressData.currentRoundIndex); i < _numberOfRounds; ++i) {
        const ArenaChallengeRoundPrizes& prizes = _roundPrizesList[i];
        total += std::max(
            {prizes.Prizes[0].CoinPrizeAmount, prizes.Prizes[1].CoinPrizeAmount, prizes.Prizes[2].CoinPrizeAmount});
    }
    return total;
}

std::int64_t ArenaChallengeStateProvider::MaxReachableTokenReward() const {
    std::int64_t total = GetAccumulatedTokenQuantity();
    // As for the coins, a negative index counts from the first round.
    for (int i = std::max(0, _progressData.currentRoundIndex); i < _numberOfRounds; ++i) {
        const ArenaChallengeRoundPrizes& prizes = _roundPrizesList[i];
        total += std::max(
            {prizes.Prizes[0].TokenPrizeAmount, prizes.Prizes[1].TokenPrizeAmount, prizes.Prizes[2].TokenPrizeAmount});
    }
    return total;
}

bool ArenaChallengeStateProvider::HasWonCurrentChallenge() const {
    // A ladder that has not arrived (no rounds) is no won run: without the guard an index of 0 would count as the end
    // of it and bring the congratulations popup and its collection to a player who has won nothing.
    return _numberOfRounds > 0 && _progressData.currentRoundIndex >= _numberOfRounds;
}

}  // namespace karvex::pvp
