#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/ref.h"
#include "game/store/buyable.h"

namespace karvex::economy {

class IEnergy;

/// Fills one energy: for nothing while it has free refills, then at its refill cost.
class EnergyRefillStoreItem final : public Tracked, public store::IBuyable, public core::ITitled {
public:
    /// The energy owns its item, and has its type before the item is made.
    explicit EnergyRefillStoreItem(IEnergy& energy);

    const std::string& EnergyType() const;
    /// Whether the last purchase used a free refill.
    bool BuyApplyFree() const { return _buyApplyFree; }

    const std::string& Name() const override { return EnergyType(); }
    const std::string& UniqueId() const override { return _uniqueId; }
    std::string Title() const override;

    std::optional<std::int64_t> SoftCurrencyCost() const override;
    std::optional<int> HardCurrencyCost() const override;
    std::optional<int> PVPCurrencyCost() const override;
    std::optional<CurrencyCost> GenericCurrencyCost() const override { return std::nullopt; }
    bool IsSoftCurrencyPurchaseLocked() const override { return true; }
    TimeSpan DeliveryTime() const override { return {}; }
    void SetDeliveryTime(TimeSpan) override {}
    std::optional<int> SkipDeliveryCost() const override { return 0; }
    std::optional<int> RemainingSkipDeliveryCost(TimeSpan) const override { return 0; }
    // Never free by itself, untouched by the currency multipliers and with no expiry to move: the buyable's own
    // answers for Free, IsAffectedByMultiplier, the three cost multipliers and UpdateTime are this item's.

    void BuyApply(int quantity) override;
    bool CanBuyApply(int quantity) const override;

private:
    template <class Amount>
    std::optional<Amount> PriceIn(Amount metagame::Cost::* currency) const;

    IEnergy& _energy;
    std::string _uniqueId;
    bool _buyApplyFree = false;
};

}  // namespace karvex::economy
