/*
 * Answers price, product id and title questions through the item's own virtual methods, so an
 * item's overrides take effect here too, and totals build on the single-unit price.
 */
#include "game/store/buyable.h"

#include <limits>

#include "base/fields.h"

namespace karvex::store {

// An item without a product id still yields a list of size one, so test the entry, not emptiness.
std::vector<const IapId*> IBuyable::AllIapIds() const {
    return {IapId()};
}

std::optional<std::int64_t> CostIn(const IBuyable& item, Currency currency) {
    switch (currency) {
        case Currency::Soft: return item.SoftCurrencyCost();
        case Currency::Hard: return item.HardCurrencyCost();
        case Currency::PVP: return item.PVPCurrencyCost();
        case Currency::Generic:
            // Only the amount survives here; a caller that needs the currency's name must ask the
            // item itself.
            if (const auto price = item.GenericCurrencyCost()) return price->cost;
            return std::nullopt;
        case Currency::Iap: break;
    }
    return std::nullopt;
}

std::int64_t TotalCostIn(const IBuyable& item, Currency currency, int quantity) {
    // A total past 64 bits counts as the largest amount, more than any balance, rather than wrapping into a small one.
    std::int64_t total = 0;
    // At a cost of 5 an absent price gives 0 and a quantity of 3 gives 15.
    if (__builtin_mul_overflow(CostIn(item, currency).value_or(0), quantity, &total)) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return total;
}

std::string DisplayTitle(const IBuyable& item) {
    const auto* titled = dynamic_cast<const core::ITitled*>(&item);
    return titled ? titled->Title() : item.Name();
}

void ManiaAcquisitionChange::Describe(Fields& fields) {
    fields("premium", premium);
    fields("premiumPlus", premiumPlus);
}

}  // namespace karvex::store
