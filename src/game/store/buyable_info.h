#pragma once

#include <memory>
#include <vector>

#include "framework/core/utils/time_utils.h"
#include "game/economy/currency_cost.h"
#include "game/pvp/arena_rank.h"
#include "game/store/buyable_costs.h"
#include "game/store/iap/iap_id.h"

namespace karvex::store {

class IapIdChooser;

/// The prices, product ids and delivery time that are authored with an item. In content, -1 means "not sold". The
/// costs, the delivery time and the patent are answered and overridden as `BuyableCosts` does for every such record.
class BuyableInfo : public BuyableCosts<BuyableInfo> {
public:
    static constexpr int NotSold = -1;

    void Describe(Fields& fields);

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
    friend class BuyableCosts<BuyableInfo>;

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
