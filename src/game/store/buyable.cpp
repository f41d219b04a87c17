#include "game/store/buyable.h"

#include <limits>

#include "base/fields.h"

namespace karvex::store {

std::vector<const IapId*> IBuyable::AllIapIds() const {
    return {IapId()};
}

std::optional<std::int64_t> IBuyable::CostIn(Currency currency) const {
    switch (currency) {
        case Currency::Soft: return SoftCurrencyCost();
        case Currency::Hard: return HardCurrencyCost();
        case Currency::PVP: return PVPCurrencyCost();
        case Currency::Generic:
            if (const auto price = GenericCurrencyCost()) return price->cost;
            return std::nullopt;
        case Currency::Iap: break;
    }
    return std::nullopt;
}

std::int64_t IBuyable::TotalCostIn(Currency currency, int quantity) const {
    // A total past 64 bits counts as the largest amount, more than any balance, rather than wrapping into a small one.
    std::int64_t total = 0;
    if (__builtin_mul_overflow(CostIn(currency).value_or(0), quantity, &total)) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return total;
}

std::string IBuyable::DisplayTitle() const {
    const auto* titled = dynamic_cast<const core::ITitled*>(this);
    return titled ? titled->Title() : Name();
}

void ManiaAcquisitionChange::Describe(Fields& fields) {
    fields("premium", premium);
    fields("premiumPlus", premiumPlus);
}

}  // namespace karvex::store
