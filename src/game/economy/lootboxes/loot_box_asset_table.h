#pragma once

#include <string>
#include <vector>

#include "engine/content/asset.h"

namespace karvex::economy {

/// The pictures and the name of one look of box, in the bundle "loot-box".
struct LootBoxItemData {
    /// What a box's `visualID` selects.
    std::string lootBoxID;
    std::string lootBoxImageName;
    std::string lootBoxCardBackgroundName;
    std::string lootBoxInfoBackgroundName;
    std::string lootBoxRewardScreenBackgroundName;
    std::string lootBoxLocalizationKey;

    void Describe(Fields& fields);
};

/// Every look of box that the game ships.
class LootBoxAssetTable : public Asset {
public:
    static constexpr std::string_view Path = "AssetTable/LootBoxAssetTable";

    void Describe(Fields& fields) override;

    /// The entry of that visual id, or else the first; nothing for an empty table.
    const LootBoxItemData* GetLootBoxVisualItemData(const std::string& visualID) const;
    const std::vector<LootBoxItemData>& LootBoxInfos() const { return _lootBoxInfos; }

private:
    std::vector<LootBoxItemData> _lootBoxInfos;
};

}  // namespace karvex::economy
