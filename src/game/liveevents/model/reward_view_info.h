#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/enum.h"
#include "base/ordered_map.h"
#include "game/liveevents/model/rewards.h"

namespace karvex::liveevents {

struct Reward;
struct RewardMod;

KARVEX_ENUM(RewardType, None, Gear, Weapon, Mod, TemporaryBoost, Gem, Gold, Token, GenericCurrency, SpecialBullets);

/// The items of a reward, one line each, as prize views show them. Currency amounts are written by one big-number
/// formatter, made on the builder's first use and shared by all its calls.
struct EventHubRewardsViewDataBuilder {
    struct RewardViewInfo {
        std::string RewardId;
        /// The item's localized title for gear, weapons and mods; the written amount for currencies and bullets.
        std::string RewardTitle;
        std::int64_t Amount = 0;
        liveevents::RewardType RewardType = liveevents::RewardType::None;
    };

    /// Items first, then currencies; at most `numberOfRetrievedRewards` of them, all of them for a negative number.
    static std::vector<RewardViewInfo> BuildViewInfo(const Reward& reward, int numberOfRetrievedRewards);

private:
    // Each makes at most `limit` entries, in order, and skips what the game does not know. Items are looked up one at
    // a time, and only while there is room, so that a small slot looks up no more than it shows.
    static std::vector<RewardViewInfo> RetrieveGearRewards(const std::vector<std::string>& gears, std::size_t limit);
    static std::vector<RewardViewInfo> RetrieveWeaponRewards(const std::vector<std::string>& weapons,
                                                             std::size_t limit);
    static std::vector<RewardViewInfo> RetrieveModsRewards(const std::vector<RewardMod>& mods, std::size_t limit);
    static std::vector<RewardViewInfo> RetrieveGenericCurrencyRewards(const OrderedMap<std::string, int>& currencies,
                                                                      std::size_t limit);
    static std::vector<RewardViewInfo> RetrieveSpecialBulletRewards(const std::vector<RewardBullets>& specialBullets,
                                                                    std::size_t limit);
    static RewardViewInfo RetrieveGemRewards(int gems);
    static RewardViewInfo RetrieveTokenRewards(int tokens);
    static RewardViewInfo RetrieveGoldRewards(std::int64_t gold);
};

}  // namespace karvex::liveevents
