#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "game/metagame/records/arena_challenge.h"

namespace karvex::core {
class IAppDateTimeKarvex;
}
namespace karvex::profile {
class IEnergyHolder;
}
namespace karvex::store {
class IIapSoftCurrencyMultiplier;
}

namespace karvex::pvp {

class IArenaChallengeDataProvider;

/// One prize tier of a round as the cards show it: the placements it covers and what it gives.
struct ArenaChallengeRoundPrize {
    int TopPlacement = 0;
    int BottomPlacement = 0;
    bool HasWeaponPrize = false;
    bool HasCoinPrize = false;
    bool HasTokenPrize = false;
    bool HasEnergyPrize = false;
    /// After the soft-currency multiplier.
    std::int64_t CoinPrizeAmount = 0;
    std::int64_t TokenPrizeAmount = 0;
    int EnergyPrizeAmount = 0;
};

/// A round's three prizes, best placements first.
struct ArenaChallengeRoundPrizes {
    std::array<ArenaChallengeRoundPrize, 3> Prizes;

    ArenaChallengeRoundPrizes() = default;
    explicit ArenaChallengeRoundPrizes(const std::array<ArenaChallengeRoundPrize, 3>& prizes) : Prizes(prizes) {}
    /// From a round's three tiers: placements 1-2 (with the round's weapon), 3-4, then 5-6, or 5-8 on a bonus round.
    /// The coins go through the multiplier; the energy counts only when the player is to receive it.
    ArenaChallengeRoundPrizes(const store::IIapSoftCurrencyMultiplier& softCurrencyMultiplier,
                              const metagame::ArenaChallengeRoundData& round, bool shouldReceiveEnergyPrize);
};

/// What the PvP hub asks of the arena challenge's state.
class IArenaChallengeStateProvider {
public:
    virtual ~IArenaChallengeStateProvider() = default;

    /// Takes the records, grants the energy of the rounds won since the last grant, and raises StateChanged.
    virtual void Initialize() = 0;
    virtual void UpdateProgressData() = 0;
    virtual void UpdateMetadataAndProgressData() = 0;

    Signal<> StateChanged;

    virtual bool IsInitialized() const = 0;
    virtual bool IsChallengeActive() const = 0;
    virtual bool IsNextChallengeFree() const = 0;
    /// Counted from 0, kept within the ladder.
    virtual int CurrentRoundIndex() const = 0;
    virtual bool HasNextBonusRound() const = 0;
    /// The first bonus round from the current one on, or -1.
    virtual int NextBonusRoundIndex() const = 0;
    virtual const std::vector<int>& GetSpecialRoundIndexList() const = 0;
    virtual int GetJackpotRoundIndex() const = 0;
    virtual int NumberOfRounds() const = 0;
    virtual int ChallengeStartCost() const = 0;
    virtual bool HasFirstTimeWinPrizesAvailable() const = 0;
    /// Twice the price of every continue of the run, while the player has never completed a run.
    virtual int DiamondsBackQuantity() const = 0;
    virtual int DiamondsBackAfterFreeContinue() const = 0;
    virtual int GetAccumulatedWeaponQuantity() const = 0;
    virtual std::int64_t GetAccumulatedCoinQuantity() const = 0;
    virtual std::int64_t GetAccumulatedTokenQuantity() const = 0;
    virtual std::int64_t GetCompletedChallengeJackpotTokenAmount() const = 0;
    virtual const std::vector<ArenaChallengeRoundPrizes>& GetArenaChallengeRoundPrizesList() const = 0;
    virtual bool HasFailedLastRound() const = 0;
    virtual bool HasFreeContinue() const = 0;
    /// The price of the next paid continue; 0 when the server lists no price.
    virtual int ContinueCost() const = 0;
    virtual std::int64_t MaxReachableCoinReward() const = 0;
    virtual std::int64_t MaxReachableTokenReward() const = 0;
    virtual int MaxRewardedWeaponTier() const = 0;
    virtual bool HasWonCurrentChallenge() const = 0;
    /// False when the server lists no continue price and the free continue is used: the run cannot go on.
    virtual bool CanContinue() const = 0;
};

/// Remembers whether the jackpot's onboarding animation has been shown.
class ArenaChallengeFirstPlayPref {
public:
    static constexpr const char* Key = "HasShownArenaChallengeOnboardingAnimation-Key-001";

    bool OnBoardingAnimationAlreadyShown() const;
    /// Saves the preferences at once.
    void SetOnBoardingAnimationAlreadyShown(bool shown);
};

/// Answers the PvP hub's questions about the arena challenge from the data fetcher's records, builds the prize table of
/// the round cards and grants the PvP energy of the rounds won since the last grant.
class ArenaChallengeStateProvider final : public IArenaChallengeStateProvider, public Tracked {
public:
    static constexpr int JackpotRoundIndex = 49;
    static constexpr int MaxWeaponTier = 25;
    static constexpr std::int64_t CompletedJackpotTokens = 1000000;
    static constexpr const char* LastInstantRewardedRoundIndexKey = "LastInstantRewardedRoundIndex";
    /// The entry time of the run in which the round above was granted, so that a run grants each round once. A key of
    /// its own beside the arena's other preferences: the round index alone cannot tell one run from the next, and a
    /// run that always rewards energy would grant its last won round again at every visit of the hub, a free refill.
    static constexpr const char* LastInstantRewardedRunKey = "LastInstantRewardedRunEntry";

    struct RoundInfo {
        bool IsBonus = false;
    };

    /// Everything given must outlive the provider.
    ArenaChallengeStateProvider(IArenaChallengeDataProvider& dataProvider, core::IAppDateTimeKarvex& clock,
                                const store::IIapSoftCurrencyMultiplier& softCurrencyMultiplier,
                                profile::IEnergyHolder& pvpEnergy);

    /// Takes the records, grants the energy of the rounds won since the last grant, and raises StateChanged.
    void Initialize() override;
    void UpdateProgressData() override;
    void UpdateMetadataAndProgressData() override;

    bool IsInitialized() const override { return _initialized; }
    bool IsChallengeActive() const override;
    bool IsNextChallengeFree() const override;
    int CurrentRoundIndex() const override;
    bool HasNextBonusRound() const override { return NextBonusRoundIndex() >= 0; }
    /// The first bonus round from the current one on, or -1.
    int NextBonusRoundIndex() const override;
    const std::vector<int>& GetSpecialRoundIndexList() const override { return _specialRoundIndexes; }
    int GetJackpotRoundIndex() const override { return JackpotRoundIndex; }
    int NumberOfRounds() const override { return _numberOfRounds; }
    int ChallengeStartCost() const override;
    bool HasFirstTimeWinPrizesAvailable() const override;
    /// Twice the price of every continue of the run, while the player has never completed a run.
    int DiamondsBackQuantity() const override;
    int DiamondsBackAfterFreeContinue() const override;
    int GetAccumulatedWeaponQuantity() const override;
    std::int64_t GetAccumulatedCoinQuantity() const override;
    std::int64_t GetAccumulatedTokenQuantity() const override;
    std::int64_t GetCompletedChallengeJackpotTokenAmount() const override { return CompletedJackpotTokens; }
    const std::vector<ArenaChallengeRoundPrizes>& GetArenaChallengeRoundPrizesList() const override {
        return _roundPrizesList;
    }
    bool HasFailedLastRound() const override;
    bool HasFreeContinue() const override;
    /// The price of the next paid continue; 0 when the server lists no price.
    int ContinueCost() const override;
    /// False when the server lists no continue price and the free continue is used: the run cannot go on.
    bool CanContinue() const override;
    std::int64_t MaxReachableCoinReward() const override;
    std::int64_t MaxReachableTokenReward() const override;
    int MaxRewardedWeaponTier() const override { return MaxWeaponTier; }
    bool HasWonCurrentChallenge() const override;

private:
    void CorrectOutdatedInstantRewardPreference();
    void RebuildRoundTables();
    void TakeRecords();
    void GrantInstantEnergyRewards();
    ArenaChallengeRoundPrizes PrizesOf(const metagame::ArenaChallengeRoundData& round, int index) const;
    int PriceOfContinue(int index) const;

    IArenaChallengeDataProvider& _arenaChallengeDataProvider;
    core::IAppDateTimeKarvex& _appDateTimeKarvex;
    const store::IIapSoftCurrencyMultiplier& _iapSoftCurrencyMultiplier;
    profile::IEnergyHolder& _pvpEnergyHolder;
    metagame::ArenaChallengeConfigData _configData;
    metagame::ArenaChallengeProgressData _progressData;
    std::vector<ArenaChallengeRoundPrizes> _roundPrizesList;
    std::vector<RoundInfo> _roundInfos;
    std::vector<int> _specialRoundIndexes;
    int _numberOfRounds = 0;
    bool _initialized = false;
};

}  // namespace karvex::pvp
