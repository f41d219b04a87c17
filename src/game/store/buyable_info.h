#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "framework/core/utils/time_utils.h"
#include "game/economy/currency_cost.h"
#include "game/pvp/arena_rank.h"
#include "game/store/iap/iap_id.h"

namespace karvex::metagame {
struct Cost;
}

namespace karvex::store {

class IapIdChooser;

/// The prices, product ids and delivery time that are authored with an item. In content, -1 means "not sold".
class BuyableInfo {
public:
    static constexpr int NotSold = -1;

    void Describe(Fields& fields);

    std::optional<std::int64_t> SoftCurrencyCost() const;
    std::optional<int> HardCurrencyCost() const;
    std::optional<int> PVPCurrencyCost() const;
    std::optional<economy::CurrencyCost> GenericCurrencyCost() const;
    std::optional<int> SkipDeliveryCost() const;
    void SetSkipDeliveryCost(std::optional<int> cost) { _skipDeliveryCost = cost.value_or(NotSold); }
    /// Takes all four prices from the server's record.
    void OverrideCost(const metagame::Cost& cost);

    TimeSpan DeliveryTime() const { return _deliveryTime; }
    void SetDeliveryTime(TimeSpan time) { _deliveryTime.SetFromTimeSpan(time); }
    pvp::Patent Patent() const { return _requiredPatent; }
    void SetPatent(pvp::Patent patent) { _requiredPatent = patent; }

    /// Null when the main id has no value.
    const store::IapId* IapId() const;
    const store::IapId& FindBestFitIap() const;
    /// The main id, then those of A/B tests, then those sold earlier.
    std::vector<const store::IapId*> AllIapIds() const;
    std::vector<const store::IapId*> IapIdsWithoutLegacy() const;
    void SetIapIdChooser(std::shared_ptr<const IapIdChooser> chooser) { _iapIdChooser = std::move(chooser); }

    /// Without the generic cost, the patent and the chooser. The copy holds its own delivery time and id lists rather
    /// than sharing its source's: both are plain values here, and a copy that changed its source's delivery time would
    /// move the orders of another item.
    BuyableInfo Clone() const;

private:
    store::IapId _iapId;
    std::vector<store::IapId> _abTestIds;
    std::vector<store::IapId> _legacyIds;
    std::int64_t _softCurrencyCost = NotSold;
    int _hardCurrencyCost = NotSold;
    int _pvpCurrencyCost = NotSold;
    economy::CurrencyCost _genericCurrencyCost{"", NotSold};
    core::KarvexUtils::TimeSpanWrapper _deliveryTime;
    int _skipDeliveryCost = NotSold;
    pvp::Patent _requiredPatent = pvp::Patent::CopperRaven;
    std::shared_ptr<const IapIdChooser> _iapIdChooser;
};

}  // namespace karvex::store
