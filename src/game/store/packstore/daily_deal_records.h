#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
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
};

/// How the deals are written into the save document, and read back. The records save only through these, rather
/// than by members of their own: `Reward` and `ModReward` are the game server's records, shared with its other
/// answers, and no deal record needs the document to read or write itself.
namespace StoreDealSaver {

core::SaveValue Save(StoreDealGroup& group);
core::SaveValue Save(const StoreDeal& deal);
core::SaveValue Save(const PurchaseInfo& info);
core::SaveValue Save(const metagame::Reward& reward);
core::SaveValue Save(const metagame::ModReward& mod);

/// Each leaves the record as it was when the value is not what it should be. Counts never reach past the entries
/// that are there.
void Load(StoreDealGroup& group, const core::SaveValue& value);
void Load(StoreDeal& deal, const core::SaveValue& value);
void Load(PurchaseInfo& info, const core::SaveValue& value);
void Load(metagame::Reward& reward, const core::SaveValue& value);
void LoadMod(std::vector<metagame::ModReward>& list, const core::SaveObject& object, const core::SaveKey& key);

}  // namespace StoreDealSaver

}  // namespace karvex::store
