#include "game/store/items/store_energy_pack_data.h"

#include "base/numbers.h"
#include "game/store/items/time_rechargeable_item_data.h"

namespace karvex::store {

KARVEX_ASSET(StoreEnergyPackData);

void StoreEnergyPackData::Describe(Fields& fields) {
    StoreItemPackData::Describe(fields);
    fields.Required("energyItem", _energyItem);
}

economy::IEnergy* StoreEnergyPackData::Energy() const {
    // TODO(economy): ask the energy service for the energy of _energyItem; add EnergyType() and FreeRefills().
    return nullptr;
}

std::optional<int> StoreEnergyPackData::HardCurrencyCost() const {
    // TODO(economy): with an energy, 0 while it has free refills, else the gems of its refill cost.
    const std::optional<int> authoredCost = StoreItemPackData::HardCurrencyCost();
    if (!authoredCost) return std::nullopt;
    const float perUnit = static_cast<float>(*authoredCost) / static_cast<float>(_energyItem->DefaultLongMaxQuantity());
    return SaturatingCast<int>(perUnit * static_cast<float>(_energyItem->LongMaxQuantity()));
}

void StoreEnergyPackData::BuyApply(int quantity) {
    // TODO(economy): true when one of the energy's free refills could be taken.
    BuyApplyFree = false;
    _energyItem->Refill();
    Open(quantity);
}

bool StoreEnergyPackData::CanBuyApply(int) const {
    return _energyItem->CanAdd(1);
}

}  // namespace karvex::store
