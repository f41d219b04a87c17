#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "game/metagame/records/rewards.h"

namespace karvex {
class Fields;
}

namespace karvex::metagame {

/// One prize tier of an arena challenge round; the gold is before the client's soft-currency multiplier.
struct ArenaChallengePrizeData {
    /// Empty means no weapon.
    std::string weaponId;
    int tokens = 0;
    std::int64_t gold = 0;

    void Describe(Fields& fields);
};

/// One round of the ladder, in ladder order.
struct ArenaChallengeRoundData {
    ArenaChallengePrizeData firstTierPrize;
    ArenaChallengePrizeData secondTierPrize;
    ArenaChallengePrizeData thirdTierPrize;
    bool isBonusRound = false;
    /// PvP energy granted once the round is won.
    int energyRecharges = 0;

    /// Only a bonus round gives its first tier's weapon.
    bool HasWeaponReward() const { return isBonusRound && !firstTierPrize.weaponId.empty(); }
    void Describe(Fields& fields);
};

struct ArenaChallengeConfigData {
    /// The price of the first, second ... continue; past the end the last one repeats.
    std::vector<int> continueCosts;
    int entryCost = 0;
    int freeEntryDelayInSeconds = 0;

    void Describe(Fields& fields);
};

struct ArenaChallengeRewardConfigData {
    bool alwaysRewardsEnergy = false;

    void Describe(Fields& fields);
};

/// The player's run as the server keeps it.
struct ArenaChallengeProgressData {
    /// The round played next; the number of rounds once the last one is won.
    int currentRoundIndex = 0;
    int maxRoundIndex = 0;
    bool alwaysRewardsEnergy = false;
    int continueCount = 0;
    bool hasFailedLastRound = false;
    DateTime lastEntryTime = DateTime::FromUnixSeconds(0);
    bool currentlyInChallenge = false;
    /// The finishing place of each completed round.
    std::vector<int> positions;
    int completedChallengeCount = 0;
    bool usedFreeContinue = false;
    CurrencyReward accumulatedCurrency;
    std::vector<std::string> accumulatedWeaponIds;

    /// Counted from 1 inside a run, else 0.
    int CurrentRoundNumber() const { return currentlyInChallenge ? currentRoundIndex + 1 : 0; }
};

/// What collecting a run's prizes granted.
struct ArenaChallengeCollectedPrizesData {
    CurrencyReward currencyReward;
    std::vector<std::string> weaponRewards;
    bool isReceivingGemsBack = false;
};

}  // namespace karvex::metagame
