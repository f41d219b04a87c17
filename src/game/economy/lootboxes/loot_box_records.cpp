/*
 * Names the fields of the loot box records, so that one Describe per record serves both reading
 * and writing JSON. The service reads its saved definitions through LootBoxInfo's, which goes down
 * through boxes, tables, groups and ranges, and writes a box's reward table for analytics through
 * RewardTable's. The strings are the JSON keys, and the cache writer in the service spells the
 * same ones by hand, so a key changed or added here has to change there too.
 */
#include "game/economy/lootboxes/loot_box_records.h"

#include "base/fields.h"

namespace karvex::economy {

void LootBoxItemType::Describe(Fields& fields) {
    fields("type", type);
    fields("subType", subType);
}

void LootBoxMinMax::Describe(Fields& fields) {
    fields("min", min);
    fields("max", max);
}

void MostValuableItem::Describe(Fields& fields) {
    fields("itemID", itemID);
    fields("itemType", itemType);
    fields("minMax", minMax);
}

void RewardTable::Describe(Fields& fields) {
    fields("itemID", itemID);
    fields("itemType", itemType);
    fields("percentage", percentage);
    fields("truePercentage", truePercentage);
    fields("minMax", minMax);
}

void GroupInfo::Describe(Fields& fields) {
    fields("minMax", minMax);
    fields("percentages", percentages);
}

void RewardGroupInfo::Describe(Fields& fields) {
    fields("itemType", itemType);
    fields("groupInfo", groupInfo);
}

void LootBox::Describe(Fields& fields) {
    fields("lootBoxID", lootBoxID);
    fields("lootBoxHash", lootBoxHash);
    fields("mostValuableItems", mostValuableItems);
    fields("price", price);
    fields("isEnable", isEnable);
    fields("visualID", visualID);
    fields("rewardTableInstances", rewardTableInstances);
    fields("rewardGroupInfos", rewardGroupInfos);
}

void LootBoxInfo::Describe(Fields& fields) {
    fields("segmentationID", segmentationID);
    fields("lootBoxes", lootBoxes);
    fields("hash", hash);
}

// The response records call the base's Describe themselves: theirs hides it, and without the call
// the base's fields would be left out.
void LootBoxHashResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("hash", hash);
}

void LootBoxInfoResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("lootBoxInfo", lootBoxInfo);
}

void LootBoxBuyRequest::Describe(Fields& fields) {
    fields("lootBoxID", lootBoxID);
}

void LootBoxBuyResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("claimableID", claimableID);
    fields("lootBoxID", lootBoxID);
    fields("lootBoxVisualID", lootBoxVisualID);
}

}  // namespace karvex::economy
