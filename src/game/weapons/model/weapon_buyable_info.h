#pragma once

#include <cstdint>
#include <optional>

#include "base/time_span.h"
#include "game/economy/currency_cost.h"
#include "game/pvp/arena_rank.h"

namespace karvex::metagame {
struct Cost;
}

namespace karvex::weapons {

/// The authored prices of a weapon or of one upgrade level. In content, -1 or no entry means "not sold for this".
class WeaponBuyableInfo {
public:
    void Describe(Fields& fields);

    std::optional<std::int64_t> SoftCurrencyCost() const;
    std::optional<int> HardCurrencyCost() const;
    std::optional<int> PVPCurrencyCost() const;
    std::optional<economy::CurrencyCost> GenericCurrencyCost() const;
    void OverrideCost(const metagame::Cost& cost);

    TimeSpan DeliveryTime() const { return _deliveryTime; }
    void SetDeliveryTime(TimeSpan time) { _deliveryTime = time; }
    std::optional<int> SkipDeliveryCost() const;
    void SetSkipDeliveryCost(std::optional<int> cost) { _skipDeliveryCost = cost.value_or(NotSold); }
    pvp::Patent Patent() const { return _requiredPatent; }
    void SetPatent(pvp::Patent patent) { _requiredPatent = patent; }

private:
    static constexpr int NotSold = -1;

    std::int64_t _softCurrencyCost = NotSold;
    int _hardCurrencyCost = NotSold;
    int _pvpCurrencyCost = NotSold;
    economy::CurrencyCost _genericCurrencyCost{"", NotSold};
    TimeSpan _deliveryTime;
    int _skipDeliveryCost = NotSold;
    pvp::Patent _requiredPatent{};
};

}  // namespace karvex::weapons
