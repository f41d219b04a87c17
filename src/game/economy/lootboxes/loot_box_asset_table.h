#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "framework/core/items/item_data.h"

namespace karvex::economy {

/// The pictures and the name of one look of box, in the bundle "loot-box". As an item it stands for a box inside a
/// pack's contents, titled with the box's name.
// Its members are spelled as the authored table's keys, in lower case.
// Its fields are spelled as the shipped table's keys are, in lower case, as the fields of our data records are.
class LootBoxItemData : public core::ItemData {
public:
    void Describe(Fields& fields) override;

    /// What a box's `visualID` selects.
    std::string lootBoxID;
    std::string lootBoxImageName;
    std::string lootBoxCardBackgroundName;
    std::string lootBoxInfoBackgroundName;
    std::string lootBoxRewardScreenBackgroundName;
    std::string lootBoxLocalizationKey;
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
