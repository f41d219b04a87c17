#pragma once

#include <optional>

#include "game/store/items/store_item_pack_data.h"

namespace karvex::economy {
class IEnergy;
class IEnergyFreeRefills;
}  // namespace karvex::economy

namespace karvex::store {

class TimeRechargeableItemData;

/// Fills one energy: for nothing while it has free refills, then for hard currency.
class StoreEnergyPackData : public StoreItemPackData {
public:
    void Describe(Fields& fields) override;

    /// Whether the last purchase used a free refill; only the purchase itself sets it.
    bool BuyApplyFree() const { return _buyApplyFree; }

    /// Null when the energy service does not know the item. Asked afresh each time rather than kept from the first
    /// question: a pack asked before the energies are made would otherwise keep none for good, and be sold at its
    /// authored price instead of the energy's refill price.
    economy::IEnergy* Energy() const;
    /// None without an energy.
    std::optional<std::string> EnergyType() const;
    /// Null without an energy.
    economy::IEnergyFreeRefills* FreeRefills() const;
    bool CompareItem(const TimeRechargeableItemData* other) const { return other == _energyItem.Get(); }

    std::optional<int> HardCurrencyCost() const override;
    void BuyApply(int quantity) override;
    bool CanBuyApply(int quantity) const override;

private:
    Ref<TimeRechargeableItemData> _energyItem;
    bool _buyApplyFree = false;
};

}  // namespace karvex::store
