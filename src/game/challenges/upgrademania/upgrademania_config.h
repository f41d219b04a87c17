#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/offers/discounts/discount.h"
#include "game/store/buyable.h"
#include "game/weapons/model/weapon_types.h"

namespace karvex::profile {
class IWeaponManager;
}

namespace karvex::challenges {

/// How a mania changes who may buy an item: the store's record, which the items hold while the change applies.
using ManiaAcquisitionChange = store::ManiaAcquisitionChange;

/// One rule of a mania: what it covers, and what it takes off or changes.
struct ManiaConfig {
    /// Weapons' and gear items' unique ids; absent covers only what the two flags say.
    std::optional<std::vector<std::string>> ids;
    bool allWeapons = false;
    bool allGears = false;
    std::optional<offers::AcquisitionDiscount> acquisitionDiscount;
    std::optional<ManiaAcquisitionChange> acquisitionRequirementChange;
    std::optional<offers::UpgradeDiscount> upgradeDiscount;

    void Describe(Fields& fields);

    bool IsWeaponIncluded(std::string_view weaponId) const { return allWeapons || Lists(weaponId); }
    bool HasWeapon(std::string_view weaponId) const { return IsWeaponIncluded(weaponId); }
    bool IsGearIncluded(std::string_view gearId) const { return allGears || Lists(gearId); }
    bool HasAcquisitionDiscount() const { return acquisitionDiscount && acquisitionDiscount->HasAny(); }
    bool HasUpgradeDiscount() const { return upgradeDiscount && upgradeDiscount->HasAny(); }
    bool HasAcquisitionChange() const { return acquisitionRequirementChange.has_value(); }
    bool HasWeapons() const { return allWeapons || (ids && !ids->empty()); }
    bool HasSpecialWeapons(const profile::IWeaponManager& profile) const;
    bool HasNonSpecialWeaponsOfCategory(const profile::IWeaponManager& profile, weapons::Category category) const;

private:
    bool Lists(std::string_view id) const;
};

/// One upgrade-discount event: its dates and its rules.
struct Mania {
    std::string id;
    bool enabled = false;
    DateTime startDate;
    DateTime endDate;
    std::optional<std::vector<ManiaConfig>> configs;

    void Describe(Fields& fields);

    bool IsRunning(DateTime now) const { return startDate <= now && endDate >= now; }
    bool IsExpired(DateTime now) const { return endDate < now; }
    bool HasAcquisitionDiscountForWeapon(std::string_view weaponId) const;
    bool HasUpgradeDiscountForWeapon(std::string_view weaponId) const;
    bool HasAcquisitionChangeForWeapon(std::string_view weaponId) const;
    offers::AcquisitionDiscount GetAcquisitionDiscountForWeapon(std::string_view weaponId) const;
    offers::UpgradeDiscount GetUpgradeDiscountForWeapon(std::string_view weaponId) const;
    store::ManiaAcquisitionChange GetAcquisitionChangeForWeapon(std::string_view weaponId) const;
    bool HasAcquisitionDiscountForGear(std::string_view gearId) const;
    bool HasUpgradeDiscountForGear(std::string_view gearId) const;
    bool HasAcquisitionChangeForGear(std::string_view gearId) const;
    offers::AcquisitionDiscount GetAcquisitionDiscountForGear(std::string_view gearId) const;
    offers::UpgradeDiscount GetUpgradeDiscountForGear(std::string_view gearId) const;
    store::ManiaAcquisitionChange GetAcquisitionChangeForGear(std::string_view gearId) const;
    bool HasWeapons() const;
    bool HasSpecialWeapons() const;
    bool HasNonSpecialWeaponsOfCategory(weapons::Category category) const;
    bool HasWeapon(std::string_view weaponId) const;
};

/// Makes a mania in code. The game reads its manias from the configuration, so only the tests build one.
class ManiaBuilder {
public:
    static ManiaBuilder Create() { return {}; }
    ManiaBuilder& WithId(std::string id);
    ManiaBuilder& WithExpiredDates(DateTime now);
    ManiaBuilder& WithRunningDates(DateTime now);
    ManiaBuilder& WithUpcomingDates(DateTime now);
    ManiaBuilder& Enabled();
    ManiaBuilder& WithConfig(ManiaConfig config);
    /// A copy of the held mania rather than the mania itself: the builder is a temporary of its chain, and a mania is a
    /// value that the configuration's list keeps by copy, so a reference to the held one would outlive it.
    Mania Build() const { return _mania; }

private:
    Mania _mania;
};

struct UpgrademaniaConfig;

/// The section "upgrademania" as the game server writes it.
struct UpgrademaniaConfigPayload : remoteconfig::BaseRemoteConfigPayload<UpgrademaniaConfig> {
    bool enabled = false;
    bool hideWeaponSalesInArsenal = false;
    bool hideFeaturedWeaponInTheArsenal = false;
    bool revertGoldWeaponPurchases = false;
    std::optional<std::vector<Mania>> manias;

    void Describe(Fields& fields);
    UpgrademaniaConfig Convert() const override;
};

/// The upgrade-discount events of the game server's section "upgrademania", and the flags the arsenal reads.
struct UpgrademaniaConfig : remoteconfig::BackendConfig<UpgrademaniaConfig, "UpgrademaniaConfig"> {
    using Payload = UpgrademaniaConfigPayload;

    bool Enabled = false;
    bool HideWeaponSalesInArsenal = false;
    bool HideFeaturedWeaponInTheArsenal = false;
    bool RevertGoldWeaponPurchases = false;
    std::optional<std::vector<Mania>> Manias;

    /// The record as the game server's configuration last gave it, which the service trims as manias end.
    static UpgrademaniaConfig& Current();
    /// Every record delivered anew counts as changed: only the very same record is not different.
    bool IsDifferent(const remoteconfig::BaseRemoteConfig* otherRemoteConfig) const override {
        return otherRemoteConfig != this;
    }

    bool GetAcquisitionDiscountForWeapon(std::string_view weaponId,
                                         std::optional<offers::AcquisitionDiscount>& discount) const;
    bool GetUpgradeDiscountForWeapon(std::string_view weaponId, std::optional<offers::UpgradeDiscount>& discount) const;
    bool GetAcquisitionRequirementChangeForWeapon(std::string_view weaponId,
                                                  std::optional<store::ManiaAcquisitionChange>& change) const;
    bool GetAcquisitionDiscountForGear(std::string_view gearId,
                                       std::optional<offers::AcquisitionDiscount>& discount) const;
    bool GetUpgradeDiscountForGear(std::string_view gearId, std::optional<offers::UpgradeDiscount>& discount) const;
    bool GetAcquisitionRequirementChangeForGear(std::string_view gearId,
                                                std::optional<store::ManiaAcquisitionChange>& change) const;
};

}  // namespace karvex::challenges
