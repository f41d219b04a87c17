#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/offers/discounts/discount_bag.h"
#include "game/store/buyable.h"
#include "game/weapons/model/upgrade.h"

namespace karvex {
class ContentReport;
}

namespace karvex::weapons {

/// One part of a weapon, with its levels. The store sells its next level; one without a next level has no price.
class UpgradablePart final : public Tracked,
                             public store::IBuyable,
                             public store::IDiscountableBuyable,
                             public core::ITitled,
                             public core::IReportTitled {
public:
    using Upgrade = weapons::Upgrade;

    /// As the content loads it.
    UpgradablePart() = default;
    /// For a part that is made by code, which is then given its weapon by `Init`.
    explicit UpgradablePart(std::string uniqueId) : _uniqueId(std::move(uniqueId)) {}

    void Describe(Fields& fields);
    void CheckContent(ContentReport& report) const;
    /// For a part that is made by code.
    void Init(WeaponData& weapon, const std::string& partName);
    void Enable(WeaponData& weapon);
    void Disable();

    /// The owner. Not called `WeaponData`, which inside this class would hide the type of the same name.
    Ref<WeaponData> Weapon() const { return _weaponData; }
    /// "Scope".
    const std::string& PartName() const { return _name; }
    /// The weapon's name followed by the part's.
    const std::string& Name() const override { return _fullName; }
    /// The weapon's id followed by the part's. Throws ArgumentError when the part has none.
    const std::string& UniqueId() const override;
    /// Of the next level.
    std::string Title() const override;
    std::string ReportTitle() const override;

    int Level() const;
    bool IsMaxedOut() const { return Level() >= LevelCount(); }
    int LevelCount() const { return static_cast<int>(_upgrades.size()); }
    const std::vector<Upgrade>& Upgrades() const { return _upgrades; }
    void SetUpgrades(std::vector<Upgrade> upgrades) { _upgrades = std::move(upgrades); }
    // Authored with the part; no price rule reads them.
    std::int64_t BaseUpgradeCost() const { return _baseUpgradeCost; }
    void SetBaseUpgradeCost(std::int64_t cost) { _baseUpgradeCost = cost; }
    std::int64_t IncrementalUpgradeCost() const { return _incrementalUpgradeCost; }
    void SetIncrementalUpgradeCost(std::int64_t cost) { _incrementalUpgradeCost = cost; }
    /// "Silencer (UpgradablePart)" style, for logs.
    std::string ToString() const;
    /// Of the same owner, with its levels cloned and no discounts; it listens to nothing until it is enabled.
    std::unique_ptr<UpgradablePart> Clone() const;

    /// Null at the highest level.
    const Upgrade* NextUpgrade() const { return GetNextUpgradeForLevel(Level()); }
    const Upgrade* GetNextUpgradeForLevel(int level) const;
    /// The last level reached, or the first one at level 0; null for a part without levels.
    const Upgrade* CurrentUprade() const;
    Upgrade& GetOrCreateUpgrade(int level);
    /// Applies the first `level` upgrades.
    void ComputeUpgrades(Params& params, int level) const;
    void ResetPart();

    // Prices before the discount.
    std::optional<std::int64_t> IntegralSoftCurrencyCost() const override;
    std::optional<int> IntegralHardCurrencyCost() const override;
    std::optional<int> IntegralPVPCurrencyCost() const override;
    std::optional<economy::CurrencyCost> IntegralGenericCurrencyCost() const override;
    std::optional<int> IntegralRemainingSkipDeliveryCost(TimeSpan remaining) const override;

    // Discounts, as fractions.
    float Discount() const override { return _discountBag.LegacyDiscount(); }
    store::DiscountSource DiscountSource() const override { return _discountBag.DiscountSource(); }
    float HardCurrencyCostDiscount() const override;
    float SoftCurrencyCostDiscount() const override;
    float PVPCurrencyCostDiscount() const override;
    float GenericCurrencyDiscount() const override;
    float SkipDeliveryTimeCostDiscount() const override { return _discountBag.SkipDeliveryTimeCostDiscount(); }
    float GetSkipDeliveryTimeCostDiscountViewSafe(TimeSpan remaining) const override;
    std::string DiscounterId() const { return _discountBag.DiscountId(); }
    std::string ManiaId() const;
    bool HasManiaDiscount() const;
    void AddUpgradeDiscount(const offers::UpgradeDiscount& discount);
    void ClearUpgrademaniaDiscounts();

    // What the store charges and does. The rounding is the shared `core::CeilingToSix` and `offers::ValueForDiscount`.
    /// The soft price's rounding: whole up to a million, and above that to its first six digits.
    static std::int64_t CeilingToSix(double value);
    std::optional<std::int64_t> SoftCurrencyCost() const override;
    std::optional<int> HardCurrencyCost() const override;
    std::optional<int> PVPCurrencyCost() const override;
    std::optional<economy::CurrencyCost> GenericCurrencyCost() const override;
    TimeSpan DeliveryTime() const override;
    void SetDeliveryTime(TimeSpan time) override;
    std::optional<int> SkipDeliveryCost() const override;
    std::optional<int> RemainingSkipDeliveryCost(TimeSpan remaining) const override;
    float GetSkipDeliveryCostForLevel(int level) const;
    pvp::Patent PatentRequired() const;
    bool CanBuyApply(int quantity) const override;
    void BuyApply(int quantity) override;

private:
    void OnLevelChanged();
    /// `Name` and `UniqueId` of the owner's part.
    void SetNames();
    /// Undiscounted, for a part at `level`: the arena's rule from the campaign's last level on, else the next level's
    /// skip cost for the share of the delivery that is left.
    std::optional<int> RemainingSkipDeliveryCost(TimeSpan remaining, int level) const;

    std::string _name;
    std::string _title;
    /// Empty until the content gives it, which the content check requires: drawn at random it would change at every
    /// start, and the store and the server would no longer know the part.
    std::string _uniqueId;
    // Authored, and read by no rule.
    std::int64_t _baseUpgradeCost = 0;
    std::int64_t _incrementalUpgradeCost = 0;
    std::vector<Upgrade> _upgrades;
    /// The weapon that enabled the part; none before `Enable`, after `Disable`, or once the weapon has gone.
    Ref<WeaponData> _weaponData;
    // Both are worked out when the part is enabled, the only time its owner changes, because `Name` and `UniqueId`
    // answer references for the store's keys. The id is kept even when it is invalid; `UniqueId` refuses it then.
    std::string _fullName;
    std::string _fullUniqueId;
    /// Held as the one class that joins both faces the part reads: the elected discount's fractions (`IDiscountBag`)
    /// and the upgrade's own delivery discounts (`IUpgradeDiscountBag`).
    offers::UpgradeDiscountBag _discountBag;
};

}  // namespace karvex::weapons
