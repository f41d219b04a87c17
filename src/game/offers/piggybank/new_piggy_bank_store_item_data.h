#pragma once

#include "base/date_time.h"
#include "game/store/items/store_item_pack_data.h"

namespace karvex::offers {

KARVEX_ENUM(PiggyBankCostTier, Cost3 = 3, Cost5 = 5, Cost10 = 10, Cost20 = 20, Cost30 = 30, Cost50 = 50, Cost100 = 100);

/// The store item that sells one piggy bank at one price tier; what it holds is the bank's gems.
class NewPiggyBankStoreItemData : public store::StoreItemPackData {
public:
    void Describe(Fields& fields) override;

    PiggyBankCostTier CostTier() const { return _costTier; }
    bool CanBuyApply(int quantity) const override;
    void BuyApply(int quantity) override;
    std::vector<store::PackItem> Items() const override;
    /// The bank's gems: those held, or after a break those that it held.
    std::vector<store::PackItem> ExtraItems() const;
    DateTime ExpireDate() const;

private:
    PiggyBankCostTier _costTier = PiggyBankCostTier::Cost3;
};

}  // namespace karvex::offers
