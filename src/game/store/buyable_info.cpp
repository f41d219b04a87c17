#include "game/store/buyable_info.h"

#include "base/fields.h"
#include "game/metagame/records/cost.h"
#include "game/store/iap/iap_id_chooser.h"

namespace karvex::store {
namespace {

template <class Amount>
std::optional<Amount> IfSold(Amount cost) {
    if (cost == BuyableInfo::NotSold) return std::nullopt;
    return cost;
}

}  // namespace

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

std::optional<std::int64_t> BuyableInfo::SoftCurrencyCost() const {
    return IfSold(_softCurrencyCost);
}
std::optional<int> BuyableInfo::HardCurrencyCost() const {
    return IfSold(_hardCurrencyCost);
}
std::optional<int> BuyableInfo::PVPCurrencyCost() const {
    return IfSold(_pvpCurrencyCost);
}
std::optional<int> BuyableInfo::SkipDeliveryCost() const {
    return IfSold(_skipDeliveryCost);
}

std::optional<economy::CurrencyCost> BuyableInfo::GenericCurrencyCost() const {
    if (_genericCurrencyCost.cost == NotSold || _genericCurrencyCost.name.empty()) return std::nullopt;
    return _genericCurrencyCost;
}

void BuyableInfo::OverrideCost(const metagame::Cost& cost) {
    // A price of 0 is how the server leaves a currency out: the item is not sold in it, rather than given for it.
    _softCurrencyCost = cost.gold > 0 ? cost.gold : NotSold;
    _pvpCurrencyCost = cost.tokens > 0 ? cost.tokens : NotSold;
    _hardCurrencyCost = cost.gems > 0 ? cost.gems : NotSold;
    _genericCurrencyCost = cost.currency;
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
