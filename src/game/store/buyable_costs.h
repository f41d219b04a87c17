#pragma once

#include <cstdint>
#include <optional>

#include "base/date_time.h"
#include "game/economy/currency_cost.h"
#include "game/metagame/records/cost.h"
#include "game/pvp/arena_rank.h"

namespace karvex::store {

/// What a record of prices answers of its costs, written once for every record that holds them: the store's record
/// that items carry and the weapon's own. `Record` holds `_softCurrencyCost`, `_hardCurrencyCost`, `_pvpCurrencyCost`,
/// `_genericCurrencyCost`, `_deliveryTime`, `_skipDeliveryCost` and `_requiredPatent`, with `Record::NotSold` (-1) for
/// a currency it is not sold in, and lets this class read and write them.
template <class Record>
class BuyableCosts {
public:
    std::optional<std::int64_t> SoftCurrencyCost() const { return IfSold(Self()._softCurrencyCost); }
    std::optional<int> HardCurrencyCost() const { return IfSold(Self()._hardCurrencyCost); }
    std::optional<int> PVPCurrencyCost() const { return IfSold(Self()._pvpCurrencyCost); }
    /// None also when it names no currency.
    std::optional<economy::CurrencyCost> GenericCurrencyCost() const {
        const economy::CurrencyCost& cost = Self()._genericCurrencyCost;
        if (cost.cost == Record::NotSold || cost.name.empty()) return std::nullopt;
        return cost;
    }
    std::optional<int> SkipDeliveryCost() const { return IfSold(Self()._skipDeliveryCost); }
    /// None is stored as -1.
    void SetSkipDeliveryCost(std::optional<int> cost) { Self()._skipDeliveryCost = cost.value_or(Record::NotSold); }
    TimeSpan DeliveryTime() const { return Self()._deliveryTime; }
    void SetDeliveryTime(TimeSpan time) { Self()._deliveryTime.SetFromTimeSpan(time); }
    pvp::Patent Patent() const { return Self()._requiredPatent; }
    void SetPatent(pvp::Patent patent) { Self()._requiredPatent = patent; }

    /// Takes the four prices from the server's record. A price of 0 is how the server leaves a currency out, as it
    /// does for every item the store sells: the item is not sold in it, rather than given for it.
    void OverrideCost(const metagame::Cost& cost) {
        Record& record = Self();
        record._softCurrencyCost = cost.gold > 0 ? cost.gold : Record::NotSold;
        record._pvpCurrencyCost = cost.tokens > 0 ? cost.tokens : Record::NotSold;
        record._hardCurrencyCost = cost.gems > 0 ? cost.gems : Record::NotSold;
        record._genericCurrencyCost = cost.currency;
    }

protected:
    BuyableCosts() = default;

private:
    template <class Amount>
    static std::optional<Amount> IfSold(Amount cost) {
        if (cost == Record::NotSold) return std::nullopt;
        return cost;
    }

    const Record& Self() const { return static_cast<const Record&>(*this); }
    Record& Self() { return static_cast<Record&>(*this); }
};

}  // namespace karvex::store
