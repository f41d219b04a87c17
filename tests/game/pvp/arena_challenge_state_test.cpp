/*
 * Checks what the state provider makes of the server's records: continue prices, diamonds back,
 * round bounds, free entry, energy grants and the prize table. Simple doubles take the place of
 * the fetcher, the clock, the coin multiplier and the energy holder. A test edits their public
 * fields and then has the provider read them through Initialize or an update call. The index of
 * the last rewarded round is kept in the custom prefs, outside the provider, so it carries over
 * when a test builds a new provider. The final test puts the rules for prices and diamonds back to
 * the data holder alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/time/trusted_clock.h"
#include "game/profile/custom_prefs.h"
#include "game/profile/profile_interfaces.h"
#include "game/pvp/arenachallenge/arena_challenge_client.h"
#include "game/pvp/arenachallenge/arena_challenge_data_fetcher.h"
#include "game/pvp/arenachallenge/arena_challenge_state_provider.h"
#include "game/store/multipliers.h"
#include "support/engine/engine_test.h"

namespace karvex::pvp {
namespace {

using metagame::ArenaChallengeRoundData;

/// The fetcher's records, as the test sets them.
class Records final : public IArenaChallengeDataProvider {
public:
    // The refreshes fetch nothing. A test changes the fields itself and then calls the provider's
    // own update, which reads them again.
    void UpdateProgressData() override {}
    void UpdateMetadataAndProgressData() override {}
    const std::vector<metagame::ArenaChallengeRoundData>* ArenaChallengeRoundDataList() const override {
        // The getters point at the members themselves and never give null, so an edit to a field
        // shows through a pointer handed out earlier.
        return &rounds;
    }
    const metagame::ArenaChallengeConfigData* ArenaChallengeConfigData() const override { return &config; }
    const metagame::ArenaChallengeRewardConfigData* ArenaChallengeRewardConfigData() const override {
        return &rewardConfig;
    }
    const metagame::ArenaChallengeProgressData* ArenaChallengeProgressData() const override { return &progress; }
    void Fetch() override {}
    bool IsDataFetched() const override { return true; }
    void Dispose() override {}

    std::vector<ArenaChallengeRoundData> rounds;
    metagame::ArenaChallengeConfigData config;
    metagame::ArenaChallengeRewardConfigData rewardConfig;
    metagame::ArenaChallengeProgressData progress;
};

// Time moves only when a test assigns `now`, so checks one second apart do not depend on how long
// the run takes.
class StoppedClock final : public core::IAppDateTimeKarvex {
public:
    Signal<bool>& OnValidationChanged() override { return _changed; }
    DateTime UtcNow() const override { return now; }
    bool Validated() const override { return true; }

    DateTime now = DateTime::FromUnixSeconds(1'800'000'000);

private:
    Signal<bool> _changed;
};

// Doubling makes scaled coins differ from the raw ones, so an amount that was not multiplied shows
// up at once.
class TimesTwo final : public store::IIapSoftCurrencyMultiplier {
public:
    float GetDivider(int) const override { return 1; }
    float GetMultiplier() const override { return 2; }
    std::int64_t GetMultipliedValue(std::int64_t raw) const override { return raw * 2; }
};

class EnergyTank final : public profile::IEnergyHolder {
public:
    int Energy() const override { return energy; }
    // Energy stops at 20, so a grant too many would be hidden near the top. The tests keep their
    // sums at 5 or less.
    void SetEnergy(int value) override { energy = std::clamp(value, 0, 20); }
    int MaxEnergy() const override { return 20; }
    bool HasSubscriptionExtraFill() const override { return false; }
    bool IsOnSubscriptionExtraFillGroup() const override { return false; }

    int energy = 0;
};

/// A ladder of `count` rounds: round i gives i + 1 energy and 100 × (i + 1) gold at the top; every fifth is a bonus.
std::vector<ArenaChallengeRoundData> Ladder(int count) {
    std::vector<ArenaChallengeRoundData> rounds(count);
    for (int i = 0; i < count; ++i) {
        // Numbers that divide by five are bonus rounds, except the very last round. With 50 rounds
        // these are the indices 4, 9 and so on up to 44, while 49 is an ordinary round.
        rounds[i].isBonusRound = (i + 1) % 5 == 0 && i + 1 < count;
        rounds[i].energyRecharges = i + 1;
        rounds[i].firstTierPrize = {rounds[i].isBonusRound ? "Kestrel" : "", 10 * (i + 1), 100 * (i + 1)};
        // The second tier names a weapon in every round, although only the first tier of a bonus
        // round gives one. The prize table must not go by the name alone.
        rounds[i].secondTierPrize = {"Osprey", 5, 60 * (i + 1)};
        rounds[i].thirdTierPrize = {"", 1, 30};
    }
    return rounds;
}

class ArenaChallengeState : public ::testing::Test {
protected:
    ArenaChallengeStateProvider& Provider() {
        // A new provider takes the old one's place, as when the hub is built again, and references
        // to the old one become invalid. The records, the clock, the energy and the prefs stay as
        // they were.
        provider = std::make_unique<ArenaChallengeStateProvider>(records, clock, multiplier, energy);
        return *provider;
    }
    ArenaChallengeStateProvider& Initialized() {
        Provider().Initialize();
        return *provider;
    }
    // The provider keeps its mark under this key; -1 here means that none has been saved.
    static int LastRewarded() { return profile::CustomPrefs::GetInt("LastInstantRewardedRoundIndex", -1); }

    TestEngine engine;
    Records records;
    StoppedClock clock;
    TimesTwo multiplier;
    EnergyTank energy;
    std::unique_ptr<ArenaChallengeStateProvider> provider;
};

TEST_F(ArenaChallengeState, ContinuesCostTheirListedPriceTheLastRepeatingAndDiamondsBackDoubleThem) {
    records.rounds = Ladder(50);
    records.config.continueCosts = {10, 20};
    records.progress.continueCount = 3;
    ArenaChallengeStateProvider& state = Initialized();
    // Three continues are used and only two prices are listed, so the fourth costs the last one,
    // 20. The three used cost 10, 20 and 20, and twice their sum of 50 gives 100 diamonds back.
    EXPECT_EQ(state.ContinueCost(), 20);
    EXPECT_EQ(state.DiamondsBackQuantity(), 2 * (10 + 20 + 20));
    EXPECT_EQ(state.DiamondsBackAfterFreeContinue(), 10);
    records.progress.completedChallengeCount = 1;
    state.UpdateProgressData();
    EXPECT_EQ(state.DiamondsBackQuantity(), 0) << "a completed run ends the diamonds back";
    EXPECT_FALSE(state.HasFirstTimeWinPrizesAvailable());

    // The server lists no price: nothing is indexed, and once the free continue is used the run cannot go on.
    records.config.continueCosts.clear();
    records.progress.completedChallengeCount = 0;
    records.progress.usedFreeContinue = false;
    Initialized();
    EXPECT_EQ(provider->ContinueCost(), 0);
    EXPECT_EQ(provider->DiamondsBackQuantity(), 0);
    EXPECT_TRUE(provider->CanContinue());
    records.progress.usedFreeContinue = true;
    provider->UpdateProgressData();
    EXPECT_FALSE(provider->CanContinue());
}

TEST_F(ArenaChallengeState, TheRoundIndexIsKeptWithinTheLadderAndOnlyTheEndOfItIsAWin) {
    records.rounds = Ladder(50);
    struct Case {
        int index;
        int clamped;
        bool won;
    };
    // With 50 rounds, index 49 is the last round still to be played. Index 50 lies one past it, so
    // it counts as won and is shown as 49, while -1 is raised to 0.
    for (const Case& c :
         {Case{-1, 0, false}, Case{0, 0, false}, Case{49, 49, false}, Case{50, 49, true}, Case{70, 49, true}}) {
        records.progress.currentRoundIndex = c.index;
        ArenaChallengeStateProvider& state = Provider();
        state.UpdateMetadataAndProgressData();
        EXPECT_EQ(state.CurrentRoundIndex(), c.clamped) << c.index;
        EXPECT_EQ(state.HasWonCurrentChallenge(), c.won) << c.index;
    }
    // No ladder at all is no win either.
    records.rounds.clear();
    // Index 0 equals the length of an empty ladder just as 50 did above, yet it must not count as
    // a win. The clamp must also give 0 here and not -1.
    records.progress.currentRoundIndex = 0;
    Provider().UpdateMetadataAndProgressData();
    EXPECT_FALSE(provider->HasWonCurrentChallenge());
    EXPECT_EQ(provider->CurrentRoundIndex(), 0);
}

TEST_F(ArenaChallengeState, TheNextBonusRoundCountsTheCurrentOneAndNoneIsAheadAtTheEnd) {
    records.rounds = Ladder(50);
    struct Case {
        int index;
        int nextBonus;
    };
    // The search begins at the current round, so index 4 finds itself and 5 finds 9. From 45 on
    // nothing is left, because the closing round at index 49 is no bonus.
    for (const Case& c : {Case{0, 4}, Case{4, 4}, Case{5, 9}, Case{44, 44}, Case{45, -1}}) {
        records.progress.currentRoundIndex = c.index;
        ArenaChallengeStateProvider& state = Provider();
        state.UpdateMetadataAndProgressData();
        EXPECT_EQ(state.NextBonusRoundIndex(), c.nextBonus) << c.index;
        EXPECT_EQ(state.HasNextBonusRound(), c.nextBonus >= 0) << c.index;
    }
    EXPECT_EQ(provider->GetSpecialRoundIndexList().size(), 9U);
}

TEST_F(ArenaChallengeState, TheEntryIsFreeOnlyStrictlyAfterTheDelay) {
    records.rounds = Ladder(50);
    records.config.freeEntryDelayInSeconds = 3600;
    // Exactly 3600 s after the entry the next one still costs; one second later it is free. No
    // update call lies between the two checks, so the clock is read at each question.
    records.progress.lastEntryTime = clock.now.AddSeconds(-3600);
    ArenaChallengeStateProvider& state = Initialized();
    EXPECT_FALSE(state.IsNextChallengeFree());
    clock.now = clock.now.AddSeconds(1);
    EXPECT_TRUE(state.IsNextChallengeFree());
}

TEST_F(ArenaChallengeState, WonRoundsGrantTheirEnergyOnceHoweverOftenTheHubIsBuilt) {
    records.rounds = Ladder(50);
    records.progress.currentlyInChallenge = true;
    records.progress.currentRoundIndex = 3;
    records.progress.maxRoundIndex = 2;
    // Round 0 is marked as granted and the run stands at round 3, so rounds 1 and 2 are owed. They
    // give 2 and 3 energy, 5 in all, and move the mark to 2, which is why the second provider adds
    // nothing.
    profile::CustomPrefs::SetInt("LastInstantRewardedRoundIndex", 0);
    Initialized();
    EXPECT_EQ(energy.energy, 2 + 3) << "rounds 1 and 2";
    EXPECT_EQ(LastRewarded(), 2);
    Initialized();
    EXPECT_EQ(energy.energy, 5);

    // A won ladder grants nothing more.
    records.progress.currentRoundIndex = 50;
    Initialized();
    EXPECT_EQ(energy.energy, 5);
}

TEST_F(ArenaChallengeState, ARunThatAlwaysRewardsEnergyGrantsItsLastWonRoundOnceNotAtEveryVisit) {
    records.rounds = Ladder(50);
    records.progress.currentlyInChallenge = true;
    records.progress.alwaysRewardsEnergy = true;
    records.progress.currentRoundIndex = 2;
    records.progress.maxRoundIndex = 1;
    records.progress.lastEntryTime = clock.now;
    // An earlier run had granted up to round 6.
    profile::CustomPrefs::SetInt("LastInstantRewardedRoundIndex", 6);
    Initialized();
    EXPECT_EQ(energy.energy, 2) << "round 1 of this run";
    for (int visit = 0; visit < 3; ++visit) Initialized();
    EXPECT_EQ(energy.energy, 2) << "the hub built again grants it no more";

    // The next run grants its own won round again.
    records.progress.lastEntryTime = clock.now.AddSeconds(100);
    Initialized();
    EXPECT_EQ(energy.energy, 4);
}

TEST_F(ArenaChallengeState, AnOutdatedGrantIsCorrectedToTheRoundBeforeTheHighest) {
    records.rounds = Ladder(50);
    struct Case {
        int last;
        int maxRound;
        int corrected;
    };
    // With nothing granted (-1) and a highest round of 5, the mark moves to 4. A mark of 0 with a
    // highest round of 2 stays at 0 and is not raised to 1.
    for (const Case& c : {Case{-1, 5, 4}, Case{0, 2, 0}}) {
        profile::CustomPrefs::SetInt("LastInstantRewardedRoundIndex", c.last);
        records.progress.maxRoundIndex = c.maxRound;
        records.progress.currentRoundIndex = 0;
        Initialized();
        EXPECT_EQ(LastRewarded(), c.corrected) << c.last << " " << c.maxRound;
    }
}

TEST_F(ArenaChallengeState, ThePrizeTableHasThePlacementBandsAndScaledCoinsOfEachRound) {
    records.rounds = Ladder(50);
    // Rounds 0 to 3 count as granted, so round 3 offers no energy in the table and round 4 is the
    // first one checked that does.
    profile::CustomPrefs::SetInt("LastInstantRewardedRoundIndex", 3);
    ArenaChallengeStateProvider& state = Initialized();
    const auto& prizes = state.GetArenaChallengeRoundPrizesList();
    ASSERT_EQ(prizes.size(), 50U);
    EXPECT_EQ(prizes[0].Prizes[2].BottomPlacement, 6);
    EXPECT_EQ(prizes[4].Prizes[2].BottomPlacement, 8) << "a bonus round reaches eighth place";
    EXPECT_TRUE(prizes[4].Prizes[0].HasWeaponPrize);
    EXPECT_FALSE(prizes[4].Prizes[1].HasWeaponPrize) << "only the first tier gives the weapon";
    EXPECT_FALSE(prizes[0].Prizes[0].HasWeaponPrize);
    // Round index 1 lists 200 gold, which the multiplier doubles to 400.
    EXPECT_EQ(prizes[1].Prizes[0].CoinPrizeAmount, 400);
    EXPECT_FALSE(prizes[3].Prizes[0].HasEnergyPrize) << "its energy was granted already";
    EXPECT_TRUE(prizes[4].Prizes[0].HasEnergyPrize);

    records.progress.accumulatedCurrency = {1000, 0, 7};
    // At index 48 two rounds are left, worth 4900 and 5000 gold. Doubled and added to the 2000
    // already gathered they make 21800 coins. Tokens are not multiplied: 7 + 490 + 500 gives 997.
    records.progress.currentRoundIndex = 48;
    state.UpdateProgressData();
    EXPECT_EQ(state.GetAccumulatedCoinQuantity(), 2000);
    EXPECT_EQ(state.MaxReachableCoinReward(), 2000 + 2 * 4900 + 2 * 5000);
    EXPECT_EQ(state.MaxReachableTokenReward(), 7 + 490 + 500);
}

TEST(ArenaChallengeHolder, ContinueCostAndDiamondsBackFollowTheContinuesUsed) {
    struct Case {
        std::vector<int> costs;
        int continues;
        int completed;
        int cost;
        int back;
    };
    // With no continue used, the next costs the first price, 10, and nothing comes back. Three
    // used give 2 * (10 + 20 + 20) = 100, and a completed challenge takes that to 0 but leaves the
    // price at 20. An empty list gives 0 for both, even after two continues.
    for (const Case& c : {Case{{10, 20}, 0, 0, 10, 0}, Case{{10, 20}, 3, 0, 20, 100}, Case{{10, 20}, 3, 1, 20, 0},
                          Case{{}, 2, 0, 0, 0}}) {
        metagame::ArenaChallengeProgressData progress;
        progress.continueCount = c.continues;
        progress.completedChallengeCount = c.completed;
        const ArenaChallengeDataHolder holder({}, {c.costs, 20, 0}, progress);
        EXPECT_EQ(holder.ContinueCost(), c.cost) << c.continues;
        EXPECT_EQ(holder.DiamondsBack(), c.back) << c.continues;
    }
}

}  // namespace
}  // namespace karvex::pvp
