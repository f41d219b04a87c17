#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/enum.h"
#include "base/ref.h"
#include "engine/content/asset.h"
#include "game/economy/reward_info.h"

namespace karvex::core {
class ItemData;
}
namespace karvex::weapons {
class WeaponData;
}

namespace karvex::profilehub {

/// What one band of a ranking earns: currencies and perhaps a weapon, for a range of positions or of percentages.
class RankingReward : public Asset {
public:
    KARVEX_ENUM(RewardMode, PositionRange, PositionPercentage);

    void Describe(Fields& fields) override;

    /// The item when it is a weapon.
    Ref<weapons::WeaponData> Weapon() const;
    Ref<core::ItemData> Item() const { return _weapon; }
    void SetItem(Ref<core::ItemData> item) { _weapon = std::move(item); }
    const economy::RewardInfo& Currency() const { return _currency; }
    std::int64_t Coins() const { return _currency.softCurrency; }
    void SetCoins(std::int64_t coins) { _currency.softCurrency = coins; }
    int Diamonds() const { return _currency.hardCurrency; }
    void SetDiamonds(int diamonds) { _currency.hardCurrency = diamonds; }
    int BattleTokens() const { return _currency.pvpCurrency; }
    /// The bands' tokens come from the content, and the configuration's overrides leave them; nothing of ours calls it.
    void SetBattleTokens(int battleTokens) { _currency.pvpCurrency = battleTokens; }
    RewardMode CurrentRewardMode() const { return _rewardMode; }
    const std::vector<int>& RankPositionRange() const { return _rankRange; }
    const std::vector<float>& RankPercentageRange() const { return _rankPercentageRange; }
    bool UseThumbAsView() const { return _useThumbAsView; }
    void SetUseThumbAsView(bool use) { _useThumbAsView = use; }
    /// A band of one position.
    bool IsTop() const { return _rankRange.size() == 1; }

    /// Grants the reward; here it grants nothing.
    virtual void Apply() {}
    /// Grants the reward once the profile has been rebuilt from the server's balances, which took in its gems, tokens
    /// and weapon when the server handed it out (`PrizeHandOut`); here it grants nothing.
    virtual void ApplyHeldByServer() {}
    /// A change that the configuration makes to the band: the diamonds and the coins when not negative, the item when
    /// one is named (an id that the inventory does not know gives nothing), and whether its thumbnail stands for it.
    void Override(int diamonds, std::int64_t coins, const std::string& itemId, bool useThumbAsView);

    int Index = 0;
    int Position = 0;
    bool IsClanReward = false;

protected:
    /// Gives the player the currencies and one more of the weapon, and logs them: the weapon as rewarded, the coins'
    /// and diamonds' variations (and the battle tokens' when `logsTokens`) under `source`, and all of it in one economy
    /// transaction of the feature's reward. With `heldByServer`, the server's balances that the profile was last
    /// rebuilt from hold the gems, the tokens and the weapon already, so that only the coins and the rest are added.
    void Grant(std::string_view source, bool logsTokens, std::string_view feature, std::string_view origin,
               bool heldByServer = false);

    economy::RewardInfo _currency;
    Ref<core::ItemData> _weapon;
    RewardMode _rewardMode = RewardMode::PositionRange;
    std::vector<int> _rankRange;
    std::vector<float> _rankPercentageRange;
    bool _useThumbAsView = false;
};

/// When a ranking prize that waits for the player's collect tap was handed out. The server puts a prize into the
/// player's balances as it hands it out, and collecting tells it nothing: once the profile has been rebuilt from the
/// server's balances since (a launch, a reconnection), they hold the prize's gems, tokens and weapon already, and
/// granting those again on the collect tap would give the prize twice.
class PrizeHandOut {
public:
    /// The prize is handed out now, or read back from the save: the profile's balances do not hold it yet.
    void Mark();
    /// The profile has been rebuilt from the server since the mark.
    bool HeldByServer() const;
    /// Grants the reward once: in full, or without what a rebuild since the mark has brought.
    void Collect(RankingReward& reward) const;

private:
    int _rebuildsAtMark = 0;
};

/// The band at the position, the nearest end for a position outside the table; null for an empty table.
template <class Reward>
Ref<Reward> BandAt(const std::vector<Ref<Reward>>& table, int position) {
    if (table.empty()) return nullptr;
    return table[static_cast<std::size_t>(std::clamp(position, 0, static_cast<int>(table.size()) - 1))];
}

/// Applies the configuration's records to the bands that their ranks name; a rank outside the table is passed over.
template <class Record, class Reward>
void ApplyOverrides(const std::vector<Record>& records, const std::vector<Ref<Reward>>& table) {
    for (const Record& record : records) {
        if (record.OverrideRank < 0 || record.OverrideRank >= static_cast<int>(table.size())) continue;
        if (const Ref<Reward>& band = table[static_cast<std::size_t>(record.OverrideRank)])
            band->Override(record.HardCurrency, record.SoftCurrency, record.WeaponId, record.UseThumbnail);
    }
}

}  // namespace karvex::profilehub
