/*
 * Ties the price record's fields to their names in content and copies a record for callers that
 * need one of their own.
 */
#include "game/weapons/model/weapon_buyable_info.h"

#include "base/fields.h"

namespace karvex::weapons {

void WeaponBuyableInfo::Describe(Fields& fields) {
    fields("_softCurrencyCost", _softCurrencyCost);
    fields("_hardCurrencyCost", _hardCurrencyCost);
    fields("_pvpCurrencyCost", _pvpCurrencyCost);
    fields("_genericCurrencyCost", _genericCurrencyCost);
    fields("_deliveryTime", _deliveryTime);
    fields("_skipDeliveryCost", _skipDeliveryCost);
    // Spelled without the underscore that the other keys carry; the string has to match the
    // content, not the member.
    fields("requiredPatent", _requiredPatent);
}

WeaponBuyableInfo WeaponBuyableInfo::Clone() const {
    // Starts from the members' defaults, so whatever is not assigned below keeps them.
    WeaponBuyableInfo copy;
    copy._softCurrencyCost = _softCurrencyCost;
    copy._hardCurrencyCost = _hardCurrencyCost;
    copy._pvpCurrencyCost = _pvpCurrencyCost;
    copy._skipDeliveryCost = _skipDeliveryCost;
    copy._deliveryTime = _deliveryTime;
    return copy;
}

}  // namespace karvex::weapons
