#pragma once

#include <cstdint>

#include "framework/core/utils/time_utils.h"
#include "game/economy/currency_cost.h"
#include "game/pvp/arena_rank.h"
#include "game/store/buyable_costs.h"

namespace karvex {
class Fields;
}

namespace karvex::weapons {

/// The prices of a weapon, or of one level of its part: soft, hard, PvP and generic, the delivery time, the cost of
/// skipping it and the rank required. In content, -1 means "not sold" (or no skip cost). The costs, the delivery time
/// and the rank are answered and overridden as the store's record answers its own.
class WeaponBuyableInfo : public store::BuyableCosts<WeaponBuyableInfo> {
public:
    static constexpr int NotSold = -1;

    void Describe(Fields& fields);
    // Run around its writing and reading; the record needs nothing done then.
    void OnBeforeSerialize() {}
    void OnAfterDeserialize() {}
    /// The soft, hard, PvP and skip costs and the delivery time; the generic cost and the rank take their defaults.
    /// The copy holds a delivery time of its own rather than sharing its source's: a level cloned for a trial whose
    /// delivery time the store overrides would otherwise move the delivery of the level it was cloned from.
    WeaponBuyableInfo Clone() const;

private:
    friend class store::BuyableCosts<WeaponBuyableInfo>;

    std::int64_t _softCurrencyCost = NotSold;
    int _hardCurrencyCost = NotSold;
    int _pvpCurrencyCost = NotSold;
    economy::CurrencyCost _genericCurrencyCost{"", NotSold};
    core::KarvexUtils::TimeSpanWrapper _deliveryTime;
    int _skipDeliveryCost = NotSold;
    pvp::Patent _requiredPatent = pvp::Patent::CopperRaven;
};

}  // namespace karvex::weapons
