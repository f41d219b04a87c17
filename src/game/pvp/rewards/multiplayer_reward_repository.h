#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "engine/scene/component.h"
#include "framework/core/save/save_value.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex::metagame {
struct TournamentRewardResource;
}
namespace karvex::profilehub {
class RankingReward;
}
namespace karvex::weapons {
class WeaponData;
}

namespace karvex::pvp {

/// One override of a PvP ranking tier from the client configuration.
struct PvpRewardVO {
    int OverrideRank = -1;
    std::string WeaponId;
    std::int64_t SoftCurrency = -1;
    int HardCurrency = -1;
    bool UseThumbnail = false;

    void Describe(Fields& fields);
};

/// The reward of each PvP ranking tier, for players and for clans, best tier first; "PvpRewards" may change single
/// tiers. On the PvP manager's object.
class MultiplayerRewardRepository : public Component {
public:
    struct OneTimeOffersConfig : remoteconfig::ClientConfig<OneTimeOffersConfig, "PvpRewards"> {
        std::vector<PvpRewardVO> Rewards;
        std::vector<PvpRewardVO> ClanRewards;

        void Describe(Fields& fields);
    };

    Signal<> OnRewardsChanged;

    void Describe(Fields& fields) override;

    const std::vector<Ref<profilehub::RankingReward>>& Rewards() const { return _rewards; }
    const std::vector<Ref<profilehub::RankingReward>>& ClanRewards() const { return _clanRewards; }
    /// Clamped into the table.
    Ref<profilehub::RankingReward> RewardForPosition(int position) const;
    Ref<profilehub::RankingReward> RewardForClanPosition(int position) const;
    std::vector<Ref<weapons::WeaponData>> AllWeapons() const;
    static const OneTimeOffersConfig& Config() { return OneTimeOffersConfig::Get(); }
    /// A pending prize from its saved record: none when the record is missing or lacks any of "id", "index" and
    /// "rank"; "tournament" is empty when absent, and a number that does not read counts 0.
    static std::optional<metagame::TournamentRewardResource> CreateRewardResource(
        const std::map<std::string, std::string>* dictionary);
    /// A pending prize as a save keeps it: the record that `CreateRewardResource` reads.
    static core::SaveObject SaveRewardResource(const metagame::TournamentRewardResource& resource);
    /// A pending prize that a save kept, through `CreateRewardResource`: none unless the value is such a record with
    /// an id and whose "index" and "rank" read as numbers.
    static std::optional<metagame::TournamentRewardResource> LoadRewardResource(const core::SaveValue& value);
    void UpdatePrizesWithRemoteConfigData();

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    std::vector<Ref<profilehub::RankingReward>> _rewards;
    std::vector<Ref<profilehub::RankingReward>> _clanRewards;
};

}  // namespace karvex::pvp
