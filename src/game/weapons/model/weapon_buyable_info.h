#pragma once

#include <cstdint>
#include <optional>

#include "base/date_time.h"
#include "framework/core/utils/time_utils.h"
#include "game/economy/currency_cost.h"
#include "game/pvp/arena_rank.h"

namespace karvex {
class Fields;
}
namespace karvex::metagame {
struct Cost;
}

namespace karvex::weapons {

/// The prices of a weapon, or of one level of its part: soft, hard, PvP and generic, the delivery time, the cost of
/// skipping it and the rank required. In content, -1 means "not sold" (or no skip cost).
class WeaponBuyableInfo {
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

    std::optional<std::int64_t> SoftCurrencyCost() const;
    std::optional<int> HardCurrencyCost() const;
    std::optional<int> PVPCurrencyCost() const;
    std::optional<economy::CurrencyCost> GenericCurrencyCost() const;
    std::optional<int> SkipDeliveryCost() const;
    /// None is stored as -1.
    void SetSkipDeliveryCost(std::optional<int> cost) { _skipDeliveryCost = cost.value_or(NotSold); }
    pvp::Patent Patent() const { return _requiredPatent; }
    void SetPatent(pvp::Patent patent) { _requiredPatent = patent; }
    TimeSpan DeliveryTime() const { return _deliveryTime; }
    void SetDeliveryTime(TimeSpan time) { _deliveryTime.SetFromTimeSpan(time); }
    /// Takes the four prices from the server's record.
    void OverrideCost(const metagame::Cost& cost);

private:
    std::int64_t _softCurrencyCost = NotSold;
    int _hardCurrencyCost = NotSold;
    int _pvpCurrencyCost = NotSold;
    economy::CurrencyCost _genericCurrencyCost{"", NotSold};
    core::KarvexUtils::TimeSpanWrapper _deliveryTime;
    int _skipDeliveryCost = NotSold;
    pvp::Patent _requiredPatent = pvp::Patent::CopperRaven;
};

}  // namespace karvex::weapons
