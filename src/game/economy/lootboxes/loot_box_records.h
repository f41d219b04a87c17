#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/metagame/core/payloads.h"

namespace karvex {
class Fields;
}

namespace karvex::economy {

/// "weapon", "gear", "gold", "gems", "token", "generic-currency", "pattern", "decal" or "specialBullet"; for a generic
/// currency, `subType` names it.
// This record and the range below carry the box's prefix, where the server calls them ItemType and MinMax: the info
// popup's and the pack store's reward infos have members of those names, which would hide the plain type names.
struct LootBoxItemType {
    std::string type;
    std::string subType;

    std::string ToString() const { return type + subType; }
    void Describe(Fields& fields);
};

struct LootBoxMinMax {
    std::int64_t min = 0;
    std::int64_t max = 0;

    void Describe(Fields& fields);
};

struct MostValuableItem {
    std::string itemID;
    std::optional<LootBoxItemType> itemType;
    std::optional<LootBoxMinMax> minMax;

    void Describe(Fields& fields);
};

/// One possible reward of a box, with its chances in percent.
struct RewardTable {
    std::string itemID;
    std::optional<LootBoxItemType> itemType;
    float percentage = 0;
    float truePercentage = 0;
    std::optional<LootBoxMinMax> minMax;

    void Describe(Fields& fields);
};

/// The tiers of one kind of reward: entry i of each list is one tier.
struct GroupInfo {
    std::vector<LootBoxMinMax> minMax;
    std::vector<float> percentages;

    void Describe(Fields& fields);
};

struct RewardGroupInfo {
    LootBoxItemType itemType;
    GroupInfo groupInfo;

    void Describe(Fields& fields);
};

/// A box that the game server sells for hard currency.
struct LootBox {
    std::string lootBoxID;
    std::string lootBoxHash;
    std::vector<MostValuableItem> mostValuableItems;
    int price = 0;
    bool isEnable = false;
    std::string visualID;
    std::vector<RewardTable> rewardTableInstances;
    std::vector<RewardGroupInfo> rewardGroupInfos;

    void Describe(Fields& fields);
};

/// The boxes that the server chose for the player's segment.
struct LootBoxInfo {
    std::string segmentationID;
    std::vector<LootBox> lootBoxes;
    std::string hash;

    void Describe(Fields& fields);
};

struct LootBoxHashResponse : metagame::BasePayloadResponse {
    std::string hash;

    void Describe(Fields& fields);
};

struct LootBoxInfoResponse : metagame::BasePayloadResponse {
    std::optional<LootBoxInfo> lootBoxInfo;

    void Describe(Fields& fields);
};

struct LootBoxBuyRequest {
    std::string lootBoxID;

    void Describe(Fields& fields);
};

struct LootBoxBuyResponse : metagame::BasePayloadResponse {
    std::string claimableID;
    std::string lootBoxID;
    std::string lootBoxVisualID;

    void Describe(Fields& fields);
};

}  // namespace karvex::economy
