/*
 * Sells an item at its authored prices and tracks who may buy it. The two subscriber flags set the
 * requirement until an acquisition change is held, which then overrides both until it is cleared.
 * Price changes raise BuyApplyChanged; the override and acquisition-change methods raise
 * OnAvailabilityChanged.
 */
#include "game/store/items/buyable_item_data.h"

namespace karvex::store {

KARVEX_ASSET(BuyableItemData);

void BuyableItemData::Describe(Fields& fields) {
    ItemData::Describe(fields);
    fields("_storeInfo", _storeInfo);
    fields("_isSubscriberOnly", _isSubscriberOnly);
    fields("_isSubscriberPlusOnly", _isSubscriberPlusOnly);
    fields("Free", _free);
}

std::optional<economy::CurrencyCost> BuyableItemData::GenericCurrencyCost() const {
    return _storeInfo.GenericCurrencyCost();
}

void BuyableItemData::BuyApply(int) {
    BuyApplyChanged();
}

bool BuyableItemData::CanBuyApply(int) const {
    // Such an item is held at most once, so the quantity plays no part: an amount of 0 allows
    // buying, 1 refuses it.
    return Amount() < 1;
}

void BuyableItemData::OverrideCost(const metagame::Cost& cost) {
    _storeInfo.OverrideCost(cost);
    BuyApplyChanged();
}

void BuyableItemData::OverridePremiumOnly(bool premiumOnly) {
    _isSubscriberOnly = premiumOnly;
    OnAvailabilityChanged();
}

void BuyableItemData::OverridePremiumPlusOnly(bool premiumPlusOnly) {
    _isSubscriberPlusOnly = premiumPlusOnly;
    OnAvailabilityChanged();
}

bool BuyableItemData::IsPremium() const {
    // Of the authored flags, Plus-only implies premium too; a held change gives its own premium
    // value as it stands.
    return _maniaAcquisitionChange ? _maniaAcquisitionChange->premium : _isSubscriberOnly || _isSubscriberPlusOnly;
}

bool BuyableItemData::IsPremiumPlus() const {
    return _maniaAcquisitionChange ? _maniaAcquisitionChange->premiumPlus : _isSubscriberPlusOnly;
}

void BuyableItemData::AddUpgrademaniaAcquisitionChange(const ManiaAcquisitionChange& change) {
    // The first change stays until cleared, so replacing it takes a
    // ClearUpgrademaniaAcquisitionChange first.
    if (_maniaAcquisitionChange) return;
    _maniaAcquisitionChange = change;
    OnAvailabilityChanged();
}

void BuyableItemData::ClearUpgrademaniaAcquisitionChange() {
    _maniaAcquisitionChange.reset();
    OnAvailabilityChanged();
}

std::string BuyableItemData::AcquisitionRequirementChangerId() const {
    return _maniaAcquisitionChange ? _maniaAcquisitionChange->maniaId : "";
}

}  // namespace karvex::store
