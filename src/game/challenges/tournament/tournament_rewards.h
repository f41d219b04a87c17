#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/scene/component.h"
#include "framework/core/save/save_value.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/economy/reward_info.h"
#include "game/metagame/handlers/progress_handlers.h"
#include "game/profilehub/ranking_reward.h"

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::core {
class SaveDocument;
}

namespace karvex::challenges {

/// A ranking prize of the tournament: granted once the period it was earned in has ended.
class TournamentReward : public profilehub::RankingReward {
public:
    /// The currencies, one more of the weapon, and their analytics.
    void Apply() override;
    /// The same, once the profile has been rebuilt from the server's balances, which took in the prize's gems, tokens
    /// and weapon when the server handed it out: the coins, which the game keeps as its own, and the analytics.
    void ApplyHeldByServer() override;
};

/// What a score milestone gives.
struct TournamentScoreRewardCurrency {
    TournamentScoreRewardCurrency() = default;
    TournamentScoreRewardCurrency(std::int64_t soft, int hard, int energy)
        : _softCurrency(soft), _hardCurrency(hard), _energy(energy) {}

    void Describe(Fields& fields);
    std::int64_t SoftCurrency() const { return _softCurrency; }
    int HardCurrency() const { return _hardCurrency; }
    int Energy() const { return _energy; }
    /// Soft and hard currency only.
    economy::RewardInfo ToInfo() const;

private:
    std::int64_t _softCurrency = 0;
    int _hardCurrency = 0;
    /// Tournament energy.
    int _energy = 0;
};

/// A score milestone of the period, or what the server granted for the milestones a level passed.
class TournamentScoreReward {
public:
    TournamentScoreReward() = default;
    /// Soft from gold, hard from gems, energy from the tournament's energy; the score stays 0.
    explicit TournamentScoreReward(const metagame::LevelRewards& levelRewards);

    void Describe(Fields& fields);

    int Score() const { return _score; }
    /// As the currency below: a milestone's score comes from the content, and a level's reward has none.
    void SetScore(int score) { _score = score; }
    const TournamentScoreRewardCurrency& Currency() const { return _currency; }
    /// The milestones' currency comes from the content, and a level's from the server's answer through the
    /// constructor; nothing of ours changes it afterwards.
    void SetCurrency(const TournamentScoreRewardCurrency& currency) { _currency = currency; }
    int Energy() const { return _currency.Energy(); }
    static TournamentScoreReward Zero() { return {}; }
    bool operator==(const TournamentScoreReward& other) const { return _score == other._score; }

    /// The currencies to the profile, the energy to the tournament, and their analytics.
    void Apply() const;

private:
    int _score = 0;
    TournamentScoreRewardCurrency _currency;

public:
    // Last, as the record declares it: the milestone's place in its table, given when the tables are made.
    int Index = 0;
};

/// The saved form of a prize that the server holds for the player.
struct TournamentRewardResource {
    KARVEX_ENUM(SaveTag, Id, Index, Position, TournamentId);

    TournamentRewardResource() = default;
    explicit TournamentRewardResource(const metagame::TournamentRewardResource& answer);

    core::SaveValue Save(const core::SaveDocument& document) const;
    void Load(const core::SaveValue& value, const core::SaveDocument& document);

    std::string Id;
    int Index = 0;
    int Position = 0;
    std::string TournamentId;
    metagame::CurrencyReward CurrencyReward;
    std::string WeaponId;
};

/// The tournament's prize tables: ranking prizes, squad prizes and score milestones.
class TournamentRewardRepository : public Component {
public:
    /// The client configuration "TournamentRewards".
    struct TournamentRewardsConfig : remoteconfig::ClientConfig<TournamentRewardsConfig, "TournamentRewards"> {
        /// One override of a prize-table entry from the client configuration.
        struct TournamentRewardVO {
            void Describe(Fields& fields);

            int OverrideRank = -1;
            std::string WeaponId;
            std::int64_t SoftCurrency = -1;
            int HardCurrency = -1;
            bool UseThumbnail = false;
        };

        void Describe(Fields& fields);

        /// The built-in values, one shared record: what the configuration reads as while the key is missing.
        static const TournamentRewardsConfig& Default();

        std::vector<TournamentRewardVO> Rewards;
        std::vector<TournamentRewardVO> ClanRewards;
        bool GetEventWeaponForPrize = true;
    };

    /// After every override from the configuration.
    Signal<> OnRewardsChanged;

    void Describe(Fields& fields) override;

    const std::vector<Ref<TournamentReward>>& Rewards() const { return _rewards; }
    const std::vector<Ref<TournamentReward>>& ClanRewards() const { return _clanRewards; }
    const std::vector<TournamentScoreReward>& ScoreRewards() const { return _scoreRewards; }
    /// The configuration "TournamentRewards", or `TournamentRewardsConfig::Default()` while the key is missing.
    static const TournamentRewardsConfig& Config();

    /// Clamped into the table.
    Ref<TournamentReward> RewardForPosition(int position) const;
    Ref<TournamentReward> RewardForClanPosition(int position) const;
    /// 1 is the best tier; a score below the first milestone is in the last.
    int GetTierForScore(int score) const;
    /// The last milestone reached, or the zero reward.
    TournamentScoreReward GetPreviousReward(int currentScore) const;
    /// The first milestone above the score.
    std::optional<TournamentScoreReward> GetNextReward(int currentScore) const;
    std::vector<TournamentScoreReward> GetScoreRewards(int currentScore, int largestRewardEarnedIndex) const;
    /// None unless "id", "index" and "rank" are all there.
    static std::optional<TournamentRewardResource> CreateRewardResource(
        const std::map<std::string, std::string>* dictionary);
    std::vector<Ref<weapons::WeaponData>> AllWeapons() const;
    void UpdatePrizesWithRemoteConfigData();

    /// The milestones must rise in score and in both currencies, and be taken from the right index on.
    void CheckContent(ContentReport& report) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    Routine UpdateAtStart();
    void NumberScoreRewards();

    std::vector<Ref<TournamentReward>> _rewards;
    std::vector<Ref<TournamentReward>> _clanRewards;
    std::vector<TournamentScoreReward> _scoreRewards;
};

}  // namespace karvex::challenges
