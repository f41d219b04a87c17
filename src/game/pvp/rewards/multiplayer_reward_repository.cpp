/*
 * Keeps the prize tiers of players and of clans, finds the tier for a place, and converts a prize
 * between string fields, a save record and a resource. On creation the tiers are numbered first
 * and then the remote configuration's overrides are applied; while the component is enabled, each
 * configuration change applies them again. A saved prize goes back through the same conversion as
 * one from plain string fields, after stricter checks.
 */
#include "game/pvp/rewards/multiplayer_reward_repository.h"

#include "base/numbers.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/app/app.h"
#include "game/metagame/handlers/progress_handlers.h"
#include "game/profilehub/ranking_reward.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::pvp {

KARVEX_COMPONENT(MultiplayerRewardRepository);

using profilehub::RankingReward;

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
    // An empty entry is skipped but still uses up its number, so Index stays the tier's place in
    // the list: with the second entry null, the third still gets 2.
    for (std::size_t i = 0; i < _rewards.size(); ++i) {
        if (_rewards[i]) _rewards[i]->Index = static_cast<int>(i);
    }
    for (std::size_t i = 0; i < _clanRewards.size(); ++i) {
        if (_clanRewards[i]) _clanRewards[i]->Index = static_cast<int>(i);
    }
    UpdatePrizesWithRemoteConfigData();
}

void MultiplayerRewardRepository::OnEnable() {
    // Enabling only subscribes; the first application of the overrides comes from OnCreate.
    // OnDisable removes the subscription by the same owner.
    remoteconfig::RemoteConfig::Changed().Subscribe(this,
                                                    &MultiplayerRewardRepository::UpdatePrizesWithRemoteConfigData);
}

void MultiplayerRewardRepository::OnDisable() {
    remoteconfig::RemoteConfig::Changed().UnsubscribeAll(this);
}

void MultiplayerRewardRepository::UpdatePrizesWithRemoteConfigData() {
    // An override's weapon is looked up in the player's inventory, which only a running game has.
    if (!App::IsValid()) return;
    const OneTimeOffersConfig& config = Config();
    // Both lists are updated before OnRewardsChanged, so whoever reacts to it finds the player and
    // clan tiers of the same configuration.
    profilehub::ApplyOverrides(config.Rewards, _rewards);
    profilehub::ApplyOverrides(config.ClanRewards, _clanRewards);
    OnRewardsChanged();
}

Ref<RankingReward> MultiplayerRewardRepository::RewardForPosition(int position) const {
    return profilehub::BandAt(_rewards, position);
}

Ref<RankingReward> MultiplayerRewardRepository::RewardForClanPosition(int position) const {
    return profilehub::BandAt(_clanRewards, position);
}

// A null dictionary, or one without id, index or rank, gives no prize, while tournament is
// optional. A number that does not parse becomes 0 here, so an index of "x" yields Index 0;
// LoadRewardResource rules that case out before it calls this.
std::optional<metagame::TournamentRewardResource> MultiplayerRewardRepository::CreateRewardResource(
    const std::map<std::string, std::string>* dictionary) {
    if (!dictionary) return std::nullopt;
    const auto id = dictionary->find("id");
    const auto index = dictionary->find("index");
    const auto rank = dictionary->find("rank");
    if (id == dictionary->end() || index == dictionary->end() || rank == dictionary->end()) return std::nullopt;
    metagame::TournamentRewardResource resource;
    resource.Id = id->second;
    resource.Index = TryParseInt(index->second).value_or(0);
    resource.Position = TryParseInt(rank->second).value_or(0);
    if (const auto tournament = dictionary->find("tournament"); tournament != dictionary->end())
        resource.TournamentId = tournament->second;
    return resource;
}

core::SaveObject MultiplayerRewardRepository::SaveRewardResource(const metagame::TournamentRewardResource& resource) {
    core::SaveObject record;
    record.Set("id", resource.Id);
    // Written as text because loading reads every entry as a string and parses it afterwards:
    // Index 2 is stored as "2".
    record.Set("index", std::to_string(resource.Index));
    record.Set("rank", std::to_string(resource.Position));
    record.Set("tournament", resource.TournamentId);
    return record;
}

std::optional<metagame::TournamentRewardResource> MultiplayerRewardRepository::LoadRewardResource(
    const core::SaveValue& value) {
    // Read from the save: a record that is no object, or has no id, holds no prize.
    if (!value.IsObject()) return std::nullopt;
    std::map<std::string, std::string> record;
    for (const auto& [name, entry] : value.AsObject()) record[name] = entry.AsString();
    // The game writes both numbers itself, so one that does not read means a damaged record. Read as 0 it would
    // grant the first tier, the best prize, so such a record holds no prize.
    for (const char* number : {"index", "rank"}) {
        const auto field = record.find(number);
        // Only a number that is present but unreadable is refused here; a missing one passes and
        // is turned down by CreateRewardResource, which needs both.
        if (field != record.end() && !TryParseInt(field->second)) return std::nullopt;
    }
    std::optional<metagame::TournamentRewardResource> resource = CreateRewardResource(&record);
    // CreateRewardResource checks only that the id field exists, so an empty id has to be caught
    // here.
    if (resource && resource->Id.empty()) return std::nullopt;
    return resource;
}

// Covers the player tiers only, not the clan ones, in tier order. Tiers without a weapon are left
// out, and a weapon that two tiers share appears twice.
std::vector<Ref<weapons::WeaponData>> MultiplayerRewardRepository::AllWeapons() const {
    std::vector<Ref<weapons::WeaponData>> weapons;
    for (const Ref<RankingReward>& reward : _rewards) {
        if (reward && reward->Weapon()) weapons.push_back(reward->Weapon());
    }
    return weapons;
}

}  // namespace karvex::pvp
