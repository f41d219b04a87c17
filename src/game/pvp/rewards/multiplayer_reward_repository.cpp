#include "game/pvp/rewards/multiplayer_reward_repository.h"

#include <algorithm>

#include "framework/remoteconfig/remote_config.h"
#include "game/app/app.h"
#include "game/profile/inventory.h"
#include "game/profile/profile.h"
#include "game/profilehub/ranking_reward.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::pvp {

KARVEX_COMPONENT(MultiplayerRewardRepository);

using profilehub::RankingReward;

namespace {

Ref<RankingReward> Clamped(const std::vector<Ref<RankingReward>>& table, int position) {
    if (table.empty()) return nullptr;
    return table[static_cast<std::size_t>(std::clamp(position, 0, static_cast<int>(table.size()) - 1))];
}

void ApplyOverrides(const std::vector<PvpRewardVO>& overrides, const std::vector<Ref<RankingReward>>& table) {
    for (const PvpRewardVO& record : overrides) {
        if (record.OverrideRank < 0 || record.OverrideRank >= static_cast<int>(table.size())) continue;
        const Ref<RankingReward>& entry = table[static_cast<std::size_t>(record.OverrideRank)];
        if (!entry) continue;
        if (record.HardCurrency >= 0) entry->SetDiamonds(record.HardCurrency);
        if (record.SoftCurrency >= 0) entry->SetCoins(record.SoftCurrency);
        if (!record.WeaponId.empty()) {
            const Ref<core::ItemData> item = App::User().Inventory().FindUniqueId(record.WeaponId);
            entry->SetItem(item ? item : Ref<core::ItemData>(&App::User().DoNothingItem()));
        }
        entry->SetUseThumbAsView(record.UseThumbnail);
    }
}

}  // namespace

void PvpRewardVO::Describe(Fields& fields) {
    fields("OverrideRank", OverrideRank);
    fields("WeaponId", WeaponId);
    fields("SoftCurrency", SoftCurrency);
    fields("HardCurrency", HardCurrency);
    fields("UseThumbnail", UseThumbnail);
}

void MultiplayerRewardRepository::OneTimeOffersConfig::Describe(Fields& fields) {
    fields("Rewards", Rewards);
    fields("ClanRewards", ClanRewards);
}

void MultiplayerRewardRepository::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("_rewards", _rewards);
    fields("clanRewards", _clanRewards);
}

void MultiplayerRewardRepository::OnCreate() {
    for (std::size_t i = 0; i < _rewards.size(); ++i) {
        if (_rewards[i]) _rewards[i]->Index = static_cast<int>(i);
    }
    for (std::size_t i = 0; i < _clanRewards.size(); ++i) {
        if (_clanRewards[i]) {
            _clanRewards[i]->Index = static_cast<int>(i);
            _clanRewards[i]->IsClanReward = true;
        }
    }
    UpdatePrizesWithRemoteConfigData();
}

void MultiplayerRewardRepository::OnEnable() {
    remoteconfig::RemoteConfig::Changed().Subscribe(this,
                                                    &MultiplayerRewardRepository::UpdatePrizesWithRemoteConfigData);
}

void MultiplayerRewardRepository::OnDisable() {
    remoteconfig::RemoteConfig::Changed().UnsubscribeAll(this);
}

void MultiplayerRewardRepository::UpdatePrizesWithRemoteConfigData() {
    if (!App::IsValid()) return;
    const OneTimeOffersConfig& config = Config();
    ApplyOverrides(config.Rewards, _rewards);
    ApplyOverrides(config.ClanRewards, _clanRewards);
    OnRewardsChanged();
}

Ref<RankingReward> MultiplayerRewardRepository::RewardForPosition(int position) const {
    return Clamped(_rewards, position);
}

Ref<RankingReward> MultiplayerRewardRepository::RewardForClanPosition(int position) const {
    return Clamped(_clanRewards, position);
}

std::vector<Ref<weapons::WeaponData>> MultiplayerRewardRepository::AllWeapons() const {
    std::vector<Ref<weapons::WeaponData>> weapons;
    for (const Ref<RankingReward>& reward : _rewards) {
        if (reward && reward->Weapon()) weapons.push_back(reward->Weapon());
    }
    return weapons;
}

}  // namespace karvex::pvp
