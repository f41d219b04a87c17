/*
 * Maps the loot box switches and the table of box looks to their field names, and finds a box's
 * look by its id. OnLoaded has to run before the look-up: it removes the null rows, and the
 * look-up reads the id of each entry unchecked.
 */
#include "game/economy/lootboxes/loot_box_config.h"

#include <algorithm>

#include "game/economy/lootboxes/loot_box_asset_table.h"

namespace karvex::economy {

KARVEX_ASSET(LootBoxAssetTable);

void LootBoxRemoteConfig::Payload::Describe(Fields& fields) {
    fields("isEnabled", isEnabled);
    fields("downloadAssetsInRewardScreen", downloadAssetsInRewardScreen);
}

// The same two switches as the payload's, but under capitalised names.
void LootBoxRemoteConfig::Describe(Fields& fields) {
    fields("IsEnabled", IsEnabled);
    fields("DownloadAssetsInRewardScreen", DownloadAssetsInRewardScreen);
}

void LootBoxItemData::Describe(Fields& fields) {
    core::ItemData::Describe(fields);
    fields("LootBoxID", LootBoxID);
    fields("LootBoxImageName", LootBoxImageName);
    fields("LootBoxCardBackgroundName", LootBoxCardBackgroundName);
    fields("LootBoxInfoBackgroundName", LootBoxInfoBackgroundName);
    fields("LootBoxRewardScreenBackgroundName", LootBoxRewardScreenBackgroundName);
    fields("LootBoxLocalizationKey", LootBoxLocalizationKey);
}

void LootBoxAssetTable::Describe(Fields& fields) {
    fields("lootBoxInfos", _lootBoxInfos);
}

void LootBoxAssetTable::OnLoaded() {
    // An entry that the table leaves null (a blank row) names no look; dropped here, no look-up meets it.
    std::erase(_lootBoxInfos, nullptr);
    for (const std::unique_ptr<LootBoxItemData>& info : _lootBoxInfos) {
        // A pack lists the box by its look, under the box's name.
        info->SetName(info->LootBoxID);
        // Only an empty unique id or title is filled in, so values authored in the table win.
        if (info->UniqueId().empty()) info->SetUniqueId(info->LootBoxID);
        if (info->RawTitle().empty()) info->SetTitle(info->LootBoxLocalizationKey);
    }
}

// An unknown id falls back to the first look: with looks "a" and "b", asking for "c" gives "a".
// Null comes back only from an empty table. The table keeps ownership.
LootBoxItemData* LootBoxAssetTable::GetLootBoxVisualItemData(const std::string& visualID) const {
    const auto found = std::ranges::find(_lootBoxInfos, visualID, [](const auto& info) { return info->LootBoxID; });
    if (found != _lootBoxInfos.end()) return found->get();
    return _lootBoxInfos.empty() ? nullptr : _lootBoxInfos.front().get();
}

}  // namespace karvex::economy
