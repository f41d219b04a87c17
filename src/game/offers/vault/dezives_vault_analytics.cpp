/*
 * Turns what happens to the vault into analytics events, each sent at once through the analytics
 * wrapper with the fill, the maximum fill and the tier. The mini card and popup events share one
 * helper, since they differ only in their event type. Pressing open and the opening itself build
 * their own parameters, because they also carry the last-chance flag. No state is kept between
 * calls, so nothing here enforces an order of events.
 */
#include "game/offers/vault/dezives_vault_analytics.h"

#include "framework/analytics/analytics_wrapper.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::offers {

void DezivesVaultAnalytics::LogWithLocation(EventType event, const std::string& location, float currentFill,
                                            float maxFill, int tier) const {
    // The event name comes from the enumerator, so renaming an enumerator also changes the name
    // that is logged.
    _toolsAnalytics->LogEvent(
        EnumName(event), {{"Location", location}, {"CurrentFill", currentFill}, {"MaxFill", maxFill}, {"Tier", tier}});
}

void DezivesVaultAnalytics::OnMiniCardClicked(const std::string& location, float currentFill, float maxFill, int tier) {
    LogWithLocation(EventType::DezivesVaultMiniCardClicked, location, currentFill, maxFill, tier);
}

void DezivesVaultAnalytics::OnPopupOpen(const std::string& location, float currentFill, float maxFill, int tier) {
    LogWithLocation(EventType::DezivesVaultPopupOpened, location, currentFill, maxFill, tier);
}

void DezivesVaultAnalytics::OnPopupClosed(const std::string& location, float currentFill, float maxFill, int tier) {
    LogWithLocation(EventType::DezivesVaultPopupClosed, location, currentFill, maxFill, tier);
}

void DezivesVaultAnalytics::OnLosePrizesPressed(const std::string& location, float currentFill, float maxFill,
                                                int tier) {
    LogWithLocation(EventType::DezivesVaultPopupLosePrizesPressed, location, currentFill, maxFill, tier);
}

void DezivesVaultAnalytics::OpenPressed(float current, float maxFill, int tier, bool isLastChance,
                                        const std::string& location) {
    // The place goes under "ActionSource" here, not "Location" as in the shared helper, so a query
    // over both kinds of event has to read both keys.
    _toolsAnalytics->LogEvent(EnumName(EventType::DezivesVaultOpenPressed), {{"CurrentFill", current},
                                                                             {"MaxFill", maxFill},
                                                                             {"IsLastChance", isLastChance},
                                                                             {"Tier", tier},
                                                                             {"ActionSource", location}});
}

void DezivesVaultAnalytics::OnOpenedVault(float currentFill, float maxFill, int tier, bool isLastChance,
                                          const std::vector<Ref<weapons::WeaponData>>& rewardedWeapons,
                                          std::int64_t softReward, int hardReward, int pvpTokenReward) {
    analytics::Parameters parameters = {
        {"CurrentFill", currentFill},      {"MaxFill", maxFill},       {"Tier", tier},
        {"IsLastChance", isLastChance},    {"SoftReward", softReward}, {"HardReward", hardReward},
        {"PvpTokenReward", pvpTokenReward}};
    // Each weapon gets a key numbered from zero: two weapons give "Weapon0" and "Weapon1", and an
    // empty list adds no key. The same weapon won twice appears under two keys.
    for (std::size_t i = 0; i < rewardedWeapons.size(); ++i) {
        // The text a data asset gives of itself: its name and its type. An empty entry (a prize whose weapon is not in
        // this build) keeps its place, as an empty text.
        const Ref<weapons::WeaponData>& weapon = rewardedWeapons[i];
        parameters.insert_or_assign("Weapon" + std::to_string(i),
                                    weapon ? weapon->Name() + " (WeaponData)" : std::string());
    }
    _toolsAnalytics->LogEvent(EnumName(EventType::DezivesVaultOpened), parameters);
}

}  // namespace karvex::offers
