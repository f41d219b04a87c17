/*
 * Offers the filling of one energy as a store purchase. While the free pool holds a refill, the
 * gold, gem and token prices are zero; after that the configured cost decides. Read the price
 * before applying the purchase, since taking the last free refill changes it.
 */
#include "game/economy/energy/energy_refill_store_item.h"

#include "framework/localization/localization.h"
#include "game/economy/energy/energy.h"

namespace karvex::economy {

EnergyRefillStoreItem::EnergyRefillStoreItem(IEnergy& energy)
    : _energy(energy), _uniqueId("EnergyType." + energy.EnergyType()) {}

const std::string& EnergyRefillStoreItem::EnergyType() const {
    return _energy.EnergyType();
}

std::string EnergyRefillStoreItem::Title() const {
    return localization::Localization::Get("EnergyRefillPackageName");
}

template <class Amount>
std::optional<Amount> EnergyRefillStoreItem::PriceIn(Amount metagame::Cost::* currency) const {
    if (!_energy.FreeRefills().IsEmpty()) return 0;
    const metagame::Cost& cost = _energy.Config().RefillCost();
    // The server writes 0 for the currencies that it does not accept; as a price, that would give the refill away.
    const bool isPaid = cost.gold > 0 || cost.gems > 0 || cost.tokens > 0;
    // With gold 0, gems 20 and tokens 0, only gems give a price; with all three at 0, each gives
    // 0.
    if (isPaid && cost.*currency <= 0) return std::nullopt;
    return cost.*currency;
}

std::optional<std::int64_t> EnergyRefillStoreItem::SoftCurrencyCost() const {
    return PriceIn(&metagame::Cost::gold);
}

std::optional<int> EnergyRefillStoreItem::HardCurrencyCost() const {
    return PriceIn(&metagame::Cost::gems);
}

std::optional<int> EnergyRefillStoreItem::PVPCurrencyCost() const {
    return PriceIn(&metagame::Cost::tokens);
}

void EnergyRefillStoreItem::BuyApply(int) {
    // Decrement can itself renew an empty pool, so without the check before it a refill quoted at
    // its cost could use up a free one.
    _buyApplyFree = !_energy.FreeRefills().IsEmpty() && _energy.FreeRefills().Decrement();
    _energy.Status().Refill();
}

bool EnergyRefillStoreItem::CanBuyApply(int) const {
    return !_energy.Status().IsFull();
}

}  // namespace karvex::economy
