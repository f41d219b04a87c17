#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/enum.h"
#include "framework/core/save/save_value.h"
#include "game/metagame/records/cost.h"
#include "game/metagame/records/rewards.h"

namespace karvex::core {
class SaveDocument;
}

namespace karvex::store {

/// A deal's price before and after its discount.
struct PurchaseInfo {
    metagame::Cost originalCost;
    metagame::Cost discountedCost;
    /// The fraction taken off: 0.25 is 25 % off.
    float discount = 0;

    void Describe(Fields& fields);
    core::SaveValue Save(const core::SaveDocument& document) const;
    void Load(const core::SaveValue& value, const core::SaveDocument& document);
};

/// One discounted pack that the game server chose for the player.
struct StoreDeal {
    StoreDeal() = default;
    StoreDeal(std::string packType, std::string iapId, float itemMultiplier)
        : packType(std::move(packType)), iapId(std::move(iapId)), itemMultiplier(itemMultiplier) {}

    /// Also the unique id of the pack made from it, by which a bought deal is found again.
    std::string id;
    /// The pack's title tag, which chooses its card: "gemPack", "gear", "bigBoxOfWonders"...
    std::string packType;
    bool alreadyPurchased = false;
    PurchaseInfo purchaseInfo;
    metagame::Reward reward;
    /// The whole product id: the bundle id, ".", the product's suffix.
    std::string iapId;
    float itemMultiplier = 1;

    void Describe(Fields& fields);
    core::SaveValue Save(const core::SaveDocument& document) const;
    void Load(const core::SaveValue& value, const core::SaveDocument& document);
};

/// Deals that end together.
class StoreDealGroup {
public:
    StoreDealGroup() = default;
    StoreDealGroup(std::vector<StoreDeal> deals, DateTime expiresAt);

    std::vector<StoreDeal> dailyDeals;
    /// UTC; tick 0 means not set.
    DateTime utcExpiresAt;
    bool isLoaded = false;

    /// On a group without an expiry, first sets it to the next UTC midnight.
    DateTime ExpirationDate();
    void SetExpirationDate(DateTime date) { utcExpiresAt = date.ToUniversalTime(); }
    bool IsExpired(DateTime currentTime) { return ExpirationDate() < currentTime; }
    /// Null when none has that id.
    StoreDeal* GetDealById(const std::string& id);

    void Describe(Fields& fields);
    core::SaveValue Save(const core::SaveDocument& document);
    void Load(const core::SaveValue& value, const core::SaveDocument& document);
};

/// How the deals are written into the save document, and read back. Each record's `Save` and `Load` come here.
namespace StoreDealSaver {

/// The keys of a group, a deal, a price, a reward and a mod reward. A tag past the last name (a group's deals after
/// the first, a reward's items after the first) is written as its number.
KARVEX_ENUM(SaveEnumGroup, ExpireAt, DealNum, Deals);
KARVEX_ENUM(SaveEnumDeal, Id, AlreadyPurchased, Reward, PurchaseInfo, IapId, ItemMultiplier, PackType);
KARVEX_ENUM(SaveEnumPurchaseInfo, CostSoft, CostHard, CostPvP, OrigCostSoft, OrigCostHard, OrigCostPvP, Discount);
KARVEX_ENUM(SaveEnumReward, Hard, Soft, PvP, WeaponNum, GearNum, ModNum, TempBoostNum, Items);
KARVEX_ENUM(ModRewardSaveEnum, Id, Level);

core::SaveValue Save(StoreDealGroup& group, const core::SaveDocument& document);
core::SaveValue Save(const StoreDeal& deal, const core::SaveDocument& document);
core::SaveValue Save(const PurchaseInfo& info, const core::SaveDocument& document);
core::SaveValue Save(const metagame::Reward& reward, const core::SaveDocument& document);
core::SaveValue Save(const metagame::ModReward& mod, const core::SaveDocument& document);

/// Each leaves the record as it was when the value is not what it should be. Counts never reach past the entries
/// that are there.
void Load(StoreDealGroup& group, const core::SaveValue& value, const core::SaveDocument& document);
void Load(StoreDeal& deal, const core::SaveValue& value, const core::SaveDocument& document);
void Load(PurchaseInfo& info, const core::SaveValue& value, const core::SaveDocument& document);
void Load(metagame::Reward& reward, const core::SaveValue& value, const core::SaveDocument& document);
void Load(metagame::ModReward& mod, const core::SaveValue& value, const core::SaveDocument& document);
/// Appends a mod reward loaded from that key, whatever the key holds.
void LoadMod(std::vector<metagame::ModReward>& list, const core::SaveObject& object, const core::SaveKey& key,
             const core::SaveDocument& document);

}  // namespace StoreDealSaver

}  // namespace karvex::store
