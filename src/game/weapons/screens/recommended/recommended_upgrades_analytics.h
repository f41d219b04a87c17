#pragma once

#include <string>
#include <string_view>

#include "base/enum.h"
#include "framework/analytics/analytics_sender.h"

namespace karvex::weapons {

/// Reports one showing of the recommended-upgrades popup, from `Opened` to the first event that closes it. Nothing is
/// sent before `Init`, nor after the showing has closed.
class RecommendedUpgradesAnalytics : public analytics::AnalyticsSender {
public:
    /// The names of the events it sends.
    KARVEX_ENUM(Events, RecommendedUpgradesOpened, RecommendedUpgradesPressedUpgradeWeapon,
                RecommendedUpgradesPressedStartAnyway, RecommendedUpgradesPressedBuyWeapon,
                RecommendedUpgradesPressedEquipWeapon, RecommendedUpgradesWeaponBought,
                RecommendedUpgradesPressedCancel);

    /// `region` is the tier of the selected level's region.
    void Init(bool hasWeapon, std::string weaponId, int fullWeaponCost, float discount, int region,
              std::string selectedLevel);
    void Opened(int playerHardCurrency);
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

    bool _isInitialized = false;
    bool _hasWeapon = false;
    std::string _weaponId;
    int _fullWeaponCost = 0;
    float _discount = 0;
    int _region = 0;
    std::string _selectedLevel;
};

}  // namespace karvex::weapons
