#pragma once

#include <optional>
#include <string>
#include <utility>

#include "framework/core/save/saveable.h"
#include "game/gear/gear_types.h"
#include "game/offers/discounts/discount_bag.h"
#include "game/store/buyable.h"
#include "game/store/buyable_info.h"

namespace karvex::profile {
class IPurchaser;
}

namespace karvex::gear {

class GearGlobalConfigData;

/// The upgrade level of one piece of gear. The store sells its next level, for PvP or a generic currency.
/// It lives inside its item, whose reference it takes when made and keeps for good: it has no setter for its item,
/// since an upgrade given another item would rate and price that one while its level is saved under this one's record.
class GearUpgrade final : public Tracked,
                          public store::IBuyable,
                          public store::IDiscountableBuyable,
                          public core::ITitled,
                          public core::IReportTitled,
                          public core::ISaveable {
public:
    /// The key of the level in the upgrade's record, followed there by the upgrade's id.
    KARVEX_ENUM(SaveTag, GearLevelUpgrade);

    explicit GearUpgrade(GearData& data) : _data(data) {}

    void Describe(Fields& fields);

    GearData& Data() const { return _data; }
    /// Its own store entry: the generic currency it may be paid in, the PvP price then, and the delivery time.
    const store::BuyableInfo& StoreInfo() const { return _storeInfo; }
    void SetStoreInfo(store::BuyableInfo info) { _storeInfo = std::move(info); }
    /// The tables that every upgrade shares.
    static const GearGlobalConfigData& GlobalConfigData();
    const std::string& Name() const override;
    const std::string& UniqueId() const override { return _uniqueId; }
    std::string Title() const override;
    std::string ReportTitle() const override;

    int CurrentLevel() const { return _currentLevel; }
    void SetCurrentLevel(int level) { _currentLevel = level; }
    int MaxLevel() const { return _maxLevel; }
    void SetMaxLevel(int newMaxLevel) { _maxLevel = newMaxLevel; }
    bool IsMaxUpgraded() const { return _currentLevel >= _maxLevel; }
    int UpgradedRating() const;
    int MaxUpgradeRating() const;
    /// The item's rating at that level.
    int GetUpgradeLevelForLevel(int level) const;
    /// For the next level.
    pvp::Patent PatentRequired() const;
    int GetNumberOfAffordableUpgradesBasedOnPlayerBalance(const profile::IPurchaser& purchaser) const;

    std::optional<std::int64_t> SoftCurrencyCost() const override { return std::nullopt; }
    std::optional<int> HardCurrencyCost() const override { return std::nullopt; }
    std::optional<int> PVPCurrencyCost() const override;
    std::optional<economy::CurrencyCost> GenericCurrencyCost() const override;
    bool IsSoftCurrencyPurchaseLocked() const override { return true; }
    TimeSpan DeliveryTime() const override;
    void SetDeliveryTime(TimeSpan time) override { _storeInfo.SetDeliveryTime(time); }
    std::optional<int> SkipDeliveryCost() const override { return 10; }
    std::optional<int> RemainingSkipDeliveryCost(TimeSpan remainingTime) const override;
    bool CanBuyApply(int quantity) const override;
    void BuyApply(int quantity) override;

    std::optional<std::int64_t> IntegralSoftCurrencyCost() const override { return std::nullopt; }
    std::optional<int> IntegralHardCurrencyCost() const override { return std::nullopt; }
    std::optional<int> IntegralPVPCurrencyCost() const override;
    std::optional<economy::CurrencyCost> IntegralGenericCurrencyCost() const override { return std::nullopt; }
    std::optional<int> IntegralRemainingSkipDeliveryCost(TimeSpan remainingTime) const override;
    float Discount() const override { return _discountBag.LegacyDiscount(); }
    store::DiscountSource DiscountSource() const override { return _discountBag.DiscountSource(); }
    float HardCurrencyCostDiscount() const override { return 0; }
    float SoftCurrencyCostDiscount() const override { return 0; }
    float PVPCurrencyCostDiscount() const override;
    float GenericCurrencyDiscount() const override { return 0; }
    /// Shown by the buy panel in place of the discount worked out, when above 0.
    float OverrideShownDiscount() const override { return _overrideShownDiscount; }
    void SetOverrideShownDiscount(float discount) { _overrideShownDiscount = discount; }
    float SkipDeliveryTimeCostDiscount() const override { return _discountBag.SkipDeliveryTimeCostDiscount(); }
    float GetSkipDeliveryTimeCostDiscountViewSafe(TimeSpan remainingTime) const override;
    std::string DiscounterId() const { return _discountBag.DiscountId(); }
    std::string ManiaId() const;
    bool HasManiaDiscount() const;
    void AddUpgradeDiscount(const offers::UpgradeDiscount& discount);
    void ClearUpgrademaniaDiscounts();

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

private:
    int CostOfLevel(int level) const;
    std::string SaveKey() const { return EnumName(SaveTag::GearLevelUpgrade) + _uniqueId; }

    GearData& _data;
    int _maxLevel = 0;
    int _ratingLevelBased = 0;
    float _levelScale = 0;
    /// Authored with each asset, never made up when missing: an id drawn at run time would differ at every launch, and
    /// the level saved under it would be lost. The content check refuses an asset without one.
    std::string _uniqueId;
    store::BuyableInfo _storeInfo;
    int _currentLevel = 0;
    /// The bag itself rather than its adding interface: the prices read the discount it elects.
    offers::UpgradeDiscountBag _discountBag;
    float _overrideShownDiscount = 0;
};

}  // namespace karvex::gear
