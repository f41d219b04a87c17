/*
 * Prices and applies the refill of one energy item, asking the energy service at each call. While
 * free refills remain the price is 0, and BuyApply uses one up before it fills the item and opens
 * the pack's own list.
 */
#include "game/store/items/store_energy_pack_data.h"

#include "base/numbers.h"
#include "game/app/holdings.h"
#include "game/economy/energy/energy_service.h"
#include "game/store/items/time_rechargeable_item_data.h"

namespace karvex::store {

KARVEX_ASSET(StoreEnergyPackData);

void StoreEnergyPackData::Describe(Fields& fields) {
    StoreItemPackData::Describe(fields);
    fields.Required("energyItem", _energyItem);
}

economy::IEnergy* StoreEnergyPackData::Energy() const {
    const economy::EnergyService* service = app::Holdings::Find<economy::EnergyService>();
    return service ? service->GetEnergy(*_energyItem) : nullptr;
}

std::optional<std::string> StoreEnergyPackData::EnergyType() const {
    const economy::IEnergy* energy = Energy();
    return energy ? std::optional(energy->EnergyType()) : std::nullopt;
}

economy::IEnergyFreeRefills* StoreEnergyPackData::FreeRefills() const {
    economy::IEnergy* energy = Energy();
    return energy ? &energy->FreeRefills() : nullptr;
}

std::optional<int> StoreEnergyPackData::HardCurrencyCost() const {
    if (economy::IEnergy* energy = Energy()) {
        return energy->FreeRefills().IsEmpty() ? energy->Config().RefillCost().gems : 0;
    }
    const std::optional<int> authoredCost = StoreItemPackData::HardCurrencyCost();
    if (!authoredCost) return std::nullopt;
    // Scales the authored price with the current maximum: 100 for a default maximum of 50 is 2 per
    // unit, so a maximum of 60 costs 120.
    const float perUnit = static_cast<float>(*authoredCost) / static_cast<float>(_energyItem->DefaultLongMaxQuantity());
    // Held at the ends of the range rather than left undefined, as an item authored with no maximum would give.
    return SaturatingCast<int>(perUnit * static_cast<float>(_energyItem->LongMaxQuantity()));
}

void StoreEnergyPackData::BuyApply(int quantity) {
    economy::IEnergy* energy = Energy();
    // The order of the tests matters: Decrement runs only when there is an energy with a free
    // refill left, and its result decides the flag.
    _buyApplyFree = energy && !energy->FreeRefills().IsEmpty() && energy->FreeRefills().Decrement();
    _energyItem->Refill();
    Open(quantity);
}

bool StoreEnergyPackData::CanBuyApply(int) const {
    // Asks for room for one unit, not a whole refill, so a partly filled energy can be bought.
    return _energyItem->CanAdd(1);
}

}  // namespace karvex::store
