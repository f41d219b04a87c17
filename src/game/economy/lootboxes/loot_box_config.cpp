#include "game/economy/lootboxes/loot_box_config.h"

#include <algorithm>

#include "game/economy/lootboxes/loot_box_asset_table.h"

namespace karvex::economy {

KARVEX_ASSET(LootBoxAssetTable);

void LootBoxRemoteConfig::Payload::Describe(Fields& fields) {
    fields("isEnabled", isEnabled);
    fields("downloadAssetsInRewardScreen", downloadAssetsInRewardScreen);
}

void LootBoxRemoteConfig::Describe(Fields& fields) {
    fields("IsEnabled", IsEnabled);
    fields("DownloadAssetsInRewardScreen", DownloadAssetsInRewardScreen);
}

void LootBoxItemData::Describe(Fields& fields) {
    fields("lootBoxID", lootBoxID);
    fields("lootBoxImageName", lootBoxImageName);
    fields("lootBoxCardBackgroundName", lootBoxCardBackgroundName);
    fields("lootBoxInfoBackgroundName", lootBoxInfoBackgroundName);
    fields("lootBoxRewardScreenBackgroundName", lootBoxRewardScreenBackgroundName);
    fields("lootBoxLocalizationKey", lootBoxLocalizationKey);
}

void LootBoxAssetTable::Describe(Fields& fields) {
    fields("lootBoxInfos", _lootBoxInfos);
}

const LootBoxItemData* LootBoxAssetTable::GetLootBoxVisualItemData(const std::string& visualID) const {
    const auto found = std::ranges::find(_lootBoxInfos, visualID, &LootBoxItemData::lootBoxID);
    if (found != _lootBoxInfos.end()) return &*found;
    return _lootBoxInfos.empty() ? nullptr : &_lootBoxInfos.front();
}

}  // namespace karvex::economy
