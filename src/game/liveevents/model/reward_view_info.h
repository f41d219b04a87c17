#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/enum.h"

namespace karvex::liveevents {

struct Reward;

KARVEX_ENUM(RewardType, None, Gear, Weapon, Mod, TemporaryBoost, Gem, Gold, Token, GenericCurrency, SpecialBullets);

/// The items of a reward, one line each, as prize views show them.
struct EventHubRewardsViewDataBuilder {
    struct RewardViewInfo {
        std::string RewardId;
        /// A name key for an item, the amount for a currency.
        std::string RewardTitle;
        std::int64_t Amount = 0;
        liveevents::RewardType RewardType = liveevents::RewardType::None;
    };

    /// Items first, then currencies; at most `limit` of them, all of them for a negative limit.
    static std::vector<RewardViewInfo> BuildViewInfo(const Reward& reward, int limit);
};

}  // namespace karvex::liveevents
