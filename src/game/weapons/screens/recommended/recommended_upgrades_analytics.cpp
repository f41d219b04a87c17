/*
 * Sends the events of one popup showing, built from details stored at its start. `Init` comes
 * first, then `Opened`, then the presses. Every event passes through `BaseLog`, which drops it
 * unless a showing is active and otherwise adds the region and level. Closing ends that state, so
 * another showing needs `Init` again.
 */
#include "game/weapons/screens/recommended/recommended_upgrades_analytics.h"

#include "engine/scene/global.h"
#include "game/analytics/analytics.h"

namespace karvex::weapons {

using analytics::Parameters;

void RecommendedUpgradesAnalytics::Init(bool hasWeapon, std::string weaponId, int fullWeaponCost, float discount,
                                        int region, std::string selectedLevel) {
    _hasWeapon = hasWeapon;
    _weaponId = std::move(weaponId);
    _fullWeaponCost = fullWeaponCost;
    _discount = discount;
    _region = region;
    _selectedLevel = std::move(selectedLevel);
    _isInitialized = true;
}

void RecommendedUpgradesAnalytics::Opened(int playerHardCurrency) {
    // `BaseLog` would drop the event anyway, but without this check an interaction would be
    // started for a showing that was never initialised.
    if (!_isInitialized) return;
    StartInteraction();
    Parameters parameters = PriceParameters(playerHardCurrency);
    parameters.insert_or_assign("hasWeapon", _hasWeapon);
    BaseLog(EnumName(Events::RecommendedUpgradesOpened), parameters);
}

void RecommendedUpgradesAnalytics::PressedBuyWeapon(int playerHardCurrency) {
    // The showing stays active, so that `WeaponBought` can still be reported when the purchase
    // succeeds.
    BaseLog(EnumName(Events::RecommendedUpgradesPressedBuyWeapon), PriceParameters(playerHardCurrency));
}

void RecommendedUpgradesAnalytics::PressedUpgradeWeapon() {
    BaseLog(EnumName(Events::RecommendedUpgradesPressedUpgradeWeapon));
    // Closing must follow the log: it clears the flag that `BaseLog` checks, and the event would
    // be lost the other way round.
    Close();
}

void RecommendedUpgradesAnalytics::PressedStartAnyway() {
    BaseLog(EnumName(Events::RecommendedUpgradesPressedStartAnyway));
    Close();
}

void RecommendedUpgradesAnalytics::PressedEquipWeapon() {
    BaseLog(EnumName(Events::RecommendedUpgradesPressedEquipWeapon), {{"weaponId", _weaponId}});
    Close();
}

void RecommendedUpgradesAnalytics::PressedCancelButton(int playerHardCurrency) {
    BaseLog(EnumName(Events::RecommendedUpgradesPressedCancel), PriceParameters(playerHardCurrency));
    Close();
}

void RecommendedUpgradesAnalytics::WeaponBought(int playerHardCurrency) {
    BaseLog(EnumName(Events::RecommendedUpgradesWeaponBought), PriceParameters(playerHardCurrency));
    Close();
}

void RecommendedUpgradesAnalytics::Close() {
    // Later presses are now dropped: a cancel after an upgrade press sends nothing.
    _isInitialized = false;
    StopInteraction();
}

// The cost and discount are those given to `Init`, while the currency balance is passed in afresh
// with each event, as it can change during the showing.
Parameters RecommendedUpgradesAnalytics::PriceParameters(int playerHardCurrency) const {
    return {{"weaponId", _weaponId},
            {"playerHardCurrency", playerHardCurrency},
            {"fullWeaponCost", _fullWeaponCost},
            {"discount", _discount}};
}

void RecommendedUpgradesAnalytics::BaseLog(std::string_view eventName, Parameters parameters) {
    if (!_isInitialized) return;
    // These replace any entry of the same name that the caller put in.
    parameters.insert_or_assign("regionTier", _region);
    parameters.insert_or_assign("selectedLevel", _selectedLevel);
    LogEvent(eventName, std::move(parameters));
}

}  // namespace karvex::weapons

namespace karvex::analytics {

Global<weapons::RecommendedUpgradesAnalytics> Analytics::_recommendedUpgradesAnalytics;

weapons::RecommendedUpgradesAnalytics& Analytics::RecommendedUpgradesAnalytics() {
    return *_recommendedUpgradesAnalytics;
}

}  // namespace karvex::analytics
