#pragma once

#include <optional>
#include <string>

#include "framework/analytics/analytics_sender.h"

namespace karvex::weapons {

/// Reports one showing of the recommended-upgrades popup, from `Opened` to the first event that closes it.
class RecommendedUpgradesAnalytics : public analytics::AnalyticsSender {
public:
    struct Offer {
        bool hasWeapon = false;
        std::string weaponId;
        int fullWeaponCost = 0;
        float discount = 0;
        int regionTier = 0;
        std::string selectedLevel;
    };

    void Opened(Offer offer, int playerHardCurrency);
    /// The only one that leaves it open.
    void PressedBuyWeapon(int playerHardCurrency);
    void PressedUpgradeWeapon();
    void PressedStartAnyway();
    void PressedEquipWeapon();
    void PressedCancelButton(int playerHardCurrency);
    void WeaponBought(int playerHardCurrency);
    void Close();

private:
    analytics::Parameters PriceParameters(int playerHardCurrency) const;
    void BaseLog(std::string_view eventName, analytics::Parameters parameters = {});

    std::optional<Offer> _offer;
};

}  // namespace karvex::weapons
