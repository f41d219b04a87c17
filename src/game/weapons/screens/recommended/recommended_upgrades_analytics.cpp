#include "game/weapons/screens/recommended/recommended_upgrades_analytics.h"

#include "engine/scene/global.h"
#include "game/analytics/analytics.h"

namespace karvex::weapons {

using analytics::Parameters;

void RecommendedUpgradesAnalytics::Opened(Offer offer, int playerHardCurrency) {
    _offer = std::move(offer);
    StartInteraction();
    Parameters parameters = PriceParameters(playerHardCurrency);
    parameters.insert_or_assign("hasWeapon", _offer->hasWeapon);
    BaseLog("RecommendedUpgradesOpened", parameters);
}

void RecommendedUpgradesAnalytics::PressedBuyWeapon(int playerHardCurrency) {
    BaseLog("RecommendedUpgradesPressedBuyWeapon", PriceParameters(playerHardCurrency));
}

void RecommendedUpgradesAnalytics::PressedUpgradeWeapon() {
    BaseLog("RecommendedUpgradesPressedUpgradeWeapon");
    Close();
}

void RecommendedUpgradesAnalytics::PressedStartAnyway() {
    BaseLog("RecommendedUpgradesPressedStartAnyway");
    Close();
}

void RecommendedUpgradesAnalytics::PressedEquipWeapon() {
    if (_offer) BaseLog("RecommendedUpgradesPressedEquipWeapon", {{"weaponId", _offer->weaponId}});
    Close();
}

void RecommendedUpgradesAnalytics::PressedCancelButton(int playerHardCurrency) {
    BaseLog("RecommendedUpgradesPressedCancel", PriceParameters(playerHardCurrency));
    Close();
}

void RecommendedUpgradesAnalytics::WeaponBought(int playerHardCurrency) {
    BaseLog("RecommendedUpgradesWeaponBought", PriceParameters(playerHardCurrency));
    Close();
}

void RecommendedUpgradesAnalytics::Close() {
    _offer.reset();
    StopInteraction();
}

Parameters RecommendedUpgradesAnalytics::PriceParameters(int playerHardCurrency) const {
    if (!_offer) return {};
    return {{"weaponId", _offer->weaponId},
            {"playerHardCurrency", playerHardCurrency},
            {"fullWeaponCost", _offer->fullWeaponCost},
            {"discount", _offer->discount}};
}

void RecommendedUpgradesAnalytics::BaseLog(std::string_view eventName, Parameters parameters) {
    if (!_offer) return;
    parameters.insert_or_assign("regionTier", _offer->regionTier);
    parameters.insert_or_assign("selectedLevel", _offer->selectedLevel);
    LogEvent(eventName, std::move(parameters));
}

}  // namespace karvex::weapons

namespace karvex::analytics {

weapons::RecommendedUpgradesAnalytics& Analytics::RecommendedUpgradesAnalytics() {
    static Global<weapons::RecommendedUpgradesAnalytics> sender;
    return *sender;
}

}  // namespace karvex::analytics
