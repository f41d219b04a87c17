#include "game/weapons/model/weapon_buyable_info.h"

#include "base/fields.h"
#include "game/metagame/records/cost.h"

namespace karvex::weapons {
namespace {

template <class Amount>
std::optional<Amount> IfSold(Amount cost) {
    if (cost == WeaponBuyableInfo::NotSold) return std::nullopt;
    return cost;
}

}  // namespace

void WeaponBuyableInfo::Describe(Fields& fields) {
    fields("_softCurrencyCost", _softCurrencyCost);
    fields("_hardCurrencyCost", _hardCurrencyCost);
    fields("_pvpCurrencyCost", _pvpCurrencyCost);
    fields("_genericCurrencyCost", _genericCurrencyCost);
    fields("_deliveryTime", _deliveryTime);
    fields("_skipDeliveryCost", _skipDeliveryCost);
    fields("requiredPatent", _requiredPatent);
}

WeaponBuyableInfo WeaponBuyableInfo::Clone() const {
    WeaponBuyableInfo copy;
    copy._softCurrencyCost = _softCurrencyCost;
    copy._hardCurrencyCost = _hardCurrencyCost;
    copy._pvpCurrencyCost = _pvpCurrencyCost;
    copy._skipDeliveryCost = _skipDeliveryCost;
    copy._deliveryTime = _deliveryTime;
    return copy;
}

std::optional<std::int64_t> WeaponBuyableInfo::SoftCurrencyCost() const {
    return IfSold(_softCurrencyCost);
}

std::optional<int> WeaponBuyableInfo::HardCurrencyCost() const {
    return IfSold(_hardCurrencyCost);
}

std::optional<int> WeaponBuyableInfo::PVPCurrencyCost() const {
    return IfSold(_pvpCurrencyCost);
}

std::optional<economy::CurrencyCost> WeaponBuyableInfo::GenericCurrencyCost() const {
    if (_genericCurrencyCost.cost == NotSold || _genericCurrencyCost.name.empty()) return std::nullopt;
    return _genericCurrencyCost;
}

std::optional<int> WeaponBuyableInfo::SkipDeliveryCost() const {
    return IfSold(_skipDeliveryCost);
}

void WeaponBuyableInfo::OverrideCost(const metagame::Cost& cost) {
    // A price of 0 is how the server leaves a currency out, as it does for every item the store sells: the weapon is
    // not sold in it, rather than given for it.
    _softCurrencyCost = cost.gold > 0 ? cost.gold : NotSold;
    _pvpCurrencyCost = cost.tokens > 0 ? cost.tokens : NotSold;
    _hardCurrencyCost = cost.gems > 0 ? cost.gems : NotSold;
    _genericCurrencyCost = cost.currency;
}

}  // namespace karvex::weapons
