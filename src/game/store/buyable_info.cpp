#include "game/store/buyable_info.h"

#include "base/fields.h"
#include "game/store/iap/iap_id_chooser.h"

namespace karvex::store {

void BuyableInfo::Describe(Fields& fields) {
    fields("_iapId", _iapId);
    fields("_abTestIds", _abTestIds);
    fields("_legacyIds", _legacyIds);
    fields("_softCurrencyCost", _softCurrencyCost);
    fields("_hardCurrencyCost", _hardCurrencyCost);
    fields("_pvpCurrencyCost", _pvpCurrencyCost);
    fields("_genericCurrencyCost", _genericCurrencyCost);
    fields("_deliveryTime", _deliveryTime);
    fields("_skipDeliveryCost", _skipDeliveryCost);
    fields("requiredPatent", _requiredPatent);
}

const IapId* BuyableInfo::IapId() const {
    return _iapId.HasValue() ? &FindBestFitIap() : nullptr;
}

const IapId& BuyableInfo::FindBestFitIap() const {
    return _iapIdChooser ? _iapIdChooser->FindBestFitIap(*this) : _iapId;
}

// Made whole on each call rather than walked lazily: it lists pointers to the record's own ids, so a caller that
// matches by the very record (the store's GetItemWithIapId) finds them all the same, and the lists are a few entries.
std::vector<const IapId*> BuyableInfo::AllIapIds() const {
    std::vector<const store::IapId*> ids = IapIdsWithoutLegacy();
    for (const store::IapId& id : _legacyIds) ids.push_back(&id);
    return ids;
}

std::vector<const IapId*> BuyableInfo::IapIdsWithoutLegacy() const {
    std::vector<const store::IapId*> ids{&_iapId};
    for (const store::IapId& id : _abTestIds) ids.push_back(&id);
    return ids;
}

BuyableInfo BuyableInfo::Clone() const {
    const BuyableInfo defaults;
    BuyableInfo copy = *this;
    copy._genericCurrencyCost = defaults._genericCurrencyCost;
    copy._requiredPatent = defaults._requiredPatent;
    copy._iapIdChooser = nullptr;
    return copy;
}

}  // namespace karvex::store
