/*
 * Keeps the discounts that an item was given and elects the one its prices read. Adding, removing
 * by id and clearing by source change the list, and the elected copy is set again in the same
 * call, so the getters read a stored result and compare nothing.
 */
#include "game/offers/discounts/discount_bag.h"

namespace karvex::offers {

template <class Discount>
float DiscountBag<Discount>::GetGenericCurrencyDiscount(const std::optional<economy::CurrencyCost>& cost) const {
    return _discount.currency ? _discount.currency->DiscountForCurrency(cost) : 0;
}

template <class Discount>
bool DiscountBag<Discount>::TryAddDiscount(const Discount& discount) {
    if (discount.id.empty() || !discount.HasAny()) return false;
    _discounts.push_back(discount);
    _discount = GetBestNonExpiredOrOfferDiscountOrDefault();
    return true;
}

template <class Discount>
void DiscountBag<Discount>::Clear() {
    _discounts.clear();
    _discount = {};
}

template <class Discount>
void DiscountBag<Discount>::ClearOfferDiscounts() {
    std::erase_if(_discounts, [](const Discount& held) { return held.source == store::DiscountSource::Offer; });
    _discount = {};
}

template <class Discount>
bool DiscountBag<Discount>::RemoveDiscount(const std::string& id) {
    if (std::erase_if(_discounts, [&id](const Discount& held) { return held.id == id; }) == 0) return false;
    _discount = GetBestNonExpiredOrOfferDiscountOrDefault();
    return true;
}

template <class Discount>
void DiscountBag<Discount>::ClearUpgrademaniaDiscounts() {
    std::erase_if(_discounts, [](const Discount& held) { return held.source == store::DiscountSource::Upgrademania; });
    _discount = GetBestNonExpiredOrOfferDiscountOrDefault();
}

template <class Discount>
Discount DiscountBag<Discount>::GetBestNonExpiredOrOfferDiscountOrDefault() const {
    const Discount* best = nullptr;
    for (const Discount& candidate : _discounts) {
        // IsExpired is true for an offer's discount as well, so the source is tested too, or no
        // offer could be elected.
        if (candidate.IsExpired() && candidate.source != store::DiscountSource::Offer) continue;
        // A tie keeps the earlier discount, so the order of adding decides between equals.
        if (!best || candidate.IsBetterThan(*best)) best = &candidate;
    }
    return best ? *best : Discount();
}

// The member definitions are in this file, so both bags are instantiated here for the header's
// extern declarations to link.
template class DiscountBag<AcquisitionDiscount>;
template class DiscountBag<UpgradeDiscount>;

}  // namespace karvex::offers
