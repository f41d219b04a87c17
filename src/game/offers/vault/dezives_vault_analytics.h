/*
 * Reports a player's way through the vault to analytics, from the mini card to the opened vault.
 * The caller passes the fill, total and tier with each call, because the object stores nothing
 * about the vault, only a pointer to the analytics service.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/enum.h"
#include "base/ref.h"

namespace karvex::analytics {
class IAnalytics;
}

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::offers {

/// The vault's analytics events, each with its fill, its tier's total and its tier.
class DezivesVaultAnalytics {
public:
    KARVEX_ENUM(EventType, DezivesVaultMiniCardClicked, DezivesVaultPopupOpened, DezivesVaultPopupLosePrizesPressed,
                DezivesVaultPopupClosed, DezivesVaultOpenPressed, DezivesVaultOpened);

    explicit DezivesVaultAnalytics(analytics::IAnalytics& toolsAnalytics) : _toolsAnalytics(&toolsAnalytics) {}

    // Events sent after this call use the new service. Taking a reference rather than a pointer
    // keeps `_toolsAnalytics` from being set to null.
    void SetToolsAnalytics(analytics::IAnalytics& toolsAnalytics) { _toolsAnalytics = &toolsAnalytics; }
    void OnMiniCardClicked(const std::string& location, float currentFill, float maxFill, int tier);
    void OnPopupOpen(const std::string& location, float currentFill, float maxFill, int tier);
    void OnPopupClosed(const std::string& location, float currentFill, float maxFill, int tier);
    void OnLosePrizesPressed(const std::string& location, float currentFill, float maxFill, int tier);
    // Unlike in the other handlers, `location` comes last here, after the last-chance flag.
    void OpenPressed(float current, float maxFill, int tier, bool isLastChance, const std::string& location);
    /// One entry a rewarded weapon, "Weapon0", "Weapon1" ... in the list's order.
    void OnOpenedVault(float currentFill, float maxFill, int tier, bool isLastChance,
                       const std::vector<Ref<weapons::WeaponData>>& rewardedWeapons, std::int64_t softReward,
                       int hardReward, int pvpTokenReward);

private:
    void LogWithLocation(EventType event, const std::string& location, float currentFill, float maxFill,
                         int tier) const;

    // Not owned: the service must outlive this object or be replaced through `SetToolsAnalytics`
    // before it goes.
    analytics::IAnalytics* _toolsAnalytics;
};

}  // namespace karvex::offers
