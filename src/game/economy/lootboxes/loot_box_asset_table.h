#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "framework/core/items/item_data.h"

namespace karvex::economy {

/// The pictures and the name of one look of box, in the bundle "loot-box". As an item it stands for a box inside a
/// pack's contents, titled with the box's name.
class LootBoxItemData : public core::ItemData {
public:
    void Describe(Fields& fields) override;

    /// What a box's `visualID` selects.
    std::string LootBoxID;
    std::string LootBoxImageName;
    std::string LootBoxCardBackgroundName;
    std::string LootBoxInfoBackgroundName;
    std::string LootBoxRewardScreenBackgroundName;
    std::string LootBoxLocalizationKey;
};

/// Every look of box that the game ships.
class LootBoxAssetTable : public Asset {
public:
    static constexpr std::string_view Path = "AssetTable/LootBoxAssetTable";

    void Describe(Fields& fields) override;
    void OnLoaded() override;

    /// The entry of that visual id, or else the first; nothing for an empty table.
    LootBoxItemData* GetLootBoxVisualItemData(const std::string& visualID) const;

private:
    std::vector<std::unique_ptr<LootBoxItemData>> _lootBoxInfos;
};

}  // namespace karvex::economy
