#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "base/enum.h"
#include "base/errors.h"
#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "framework/core/app/haptic_plugin.h"
#include "framework/core/items/item_data.h"
#include "framework/core/utils/number_utils.h"
#include "game/bundles/bundle_downloader.h"
#include "game/offers/discounts/discount_bag.h"
#include "game/store/buyable.h"
#include "game/weapons/model/best_upgrade_comparer.h"
#include "game/weapons/model/params.h"
#include "game/weapons/model/upgradable_part.h"
#include "game/weapons/model/upgraded_params_selector.h"
#include "game/weapons/model/upgrades_levels.h"
#include "game/weapons/model/weapon_buyable_info.h"
#include "game/weapons/model/weapon_price_getter.h"

namespace karvex::campaign {
class LevelData;
}
namespace karvex::gear {
class TemporaryBoostData;
}
namespace karvex::profile {
class IPurchaser;
}

namespace karvex::weapons {

/// One weapon of the catalogue: its design, and what the player has made of it.
/// The two interfaces through which the server overrides a cost or the subscriber-only flag are the store's remote
/// acquisitions' own, declared with them, as every item they override implements them.
class WeaponData final : public core::ItemData,
                         public core::IUpgradable,
                         public core::ITitled,
                         public core::IReportTitled,
                         public store::IBuyable,
                         public store::IDiscountableBuyable,
                         public store::ICostOverridable,
                         public store::IPremiumOnlyOverridable,
                         public bundles::IBundleDownloader,
                         public bundles::IBundledTexture {
public:
    // The parameter set with its part templates, the parts, their level map, the order of parts and the enumerations
    // they share are declared beside the weapon, not inside it: the weapon holds most of them by value, so they must be
    // complete before it is, and an enumeration nested in a class cannot be declared ahead of that class. These names
    // reach them through the weapon.
    using BestUpgradeComparer = weapons::BestUpgradeComparer;
    using Category = weapons::Category;
    using IParams = weapons::IParams;
    using IPartTemplate = weapons::IPartTemplate;
    using Param = weapons::Param;
    using Params = weapons::Params;
    using PartTemplate = weapons::PartTemplate;
    using UpgradablePart = weapons::UpgradablePart;
    using UpgradesLevels = weapons::UpgradesLevels;
    using WeaponCurrencyType = weapons::WeaponCurrencyType;
    using WeaponPart = weapons::WeaponPart;
    using OnParams = UpgradedWeaponParamsSelector::OnParams;

    /// A texture in a low and a high resolution.
    struct VariantTexture {
        Ref<Texture> LowTexture;
        Ref<Texture> HighTexture;
    };

    /// What a weapon's numbers throw when they cannot be worked out.
    class WeaponParamsException : public Error {
    public:
        explicit WeaponParamsException(const std::string& message) : Error(message) {}
    };

    /// The weapon's own keys in its save object, written as these names.
    KARVEX_ENUM(SaveTag, UpgradeLevels, LastTimeUsed, LastTimeViewed);

    /// The level at which a part counts as fully upgraded for the campaign.
    static constexpr int MaxUpgradesSinglePlayer = 5;
    /// What the best part to upgrade is judged by, in this order.
    static constexpr std::array paramsTypesToCompare{Param::Damage,  Param::Range,    Param::Stability,
                                                     Param::MaxZoom, Param::ClipSize, Param::ReloadTime};

    Signal<> OnAvailabilityChanged;

    // These last for the run only.
    std::optional<bool> OverrideIsSubscriptionOnly;
    std::optional<WeaponCurrencyType> OverrideCurrencyType;
    /// A slot for an upgraded set; the selector keeps its own cache, so nothing in the game reads or writes it.
    std::optional<Params> CachedUpgradedParams;
    /// While it is set, the arsenal shows the time left.
    DateTime DiscountExpireDate;

    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;
    void OnLoaded() override { Enable(); }
    /// Ties the parts to the weapon; needed again after `Clear`.
    void Enable();
    void Clear() override;
    std::int64_t LongMaxQuantity() const override { return 1; }

    // Identity.
    const std::string& Name() const override { return ItemData::Name(); }
    const std::string& UniqueId() const override { return ItemData::UniqueId(); }
    std::string Title() const override { return ItemData::Title(); }
    std::string ReportTitle() const override;
    Category WeaponCategory() const { return _category; }
    void SetWeaponCategory(Category category) { _category = category; }
    /// Empty for a special weapon.
    std::string WeaponCategoryText() const;
    std::string PureWeaponCategoryText() const;
    /// The title and the kind joined as the language joins them ("Badger Shotgun", "Fusil à pompe Badger"); the title
    /// alone when the kind is empty.
    std::string TitleWithCategory(const std::string& category) const;
    std::string TitleWithCategory() const { return TitleWithCategory(WeaponCategoryText()); }
    bool IsSpecial() const { return _isSpecial; }
    void SetIsSpecial(bool special) { _isSpecial = special; }
    bool IsExclusive() const { return _isExclusive; }
    void SetIsExclusive(bool exclusive) { _isExclusive = exclusive; }
    bool ShowLimitedLabel() const { return _showLimitedLabel; }
    const std::vector<std::string>& SpecialAttributes() const { return _specialAttributes; }
    void SetSpecialAttributes(std::vector<std::string> attributes) { _specialAttributes = std::move(attributes); }

    // Handling.
    bool AutomaticFire() const { return _automaticFire; }
    void SetAutomaticFire(bool automatic) { _automaticFire = automatic; }
    bool Focusable() const { return _focusable; }
    void SetFocusable(bool focusable) { _focusable = focusable; }
    bool AllowedHipShot() const { return _allowHipShot; }
    void SetAllowedHipShot(bool allowed) { _allowHipShot = allowed; }
    bool DisableKillcam() const { return _disableKillcam; }
    core::HapticPlugin::HapticFeedbackKind HapticKind() const;
    /// While a split-shot mod acts, these six are its values, except for shotguns.
    const Curve& SpreadCurve() const;
    const Curve& DamageFalloffCurve() const;
    const Curve& DamageOverDistanceCurve() const;
    core::KarvexUtils::Range SpreadMaxHits() const;
    float SpreadSensivity() const;
    float SpreadRecoverSpeed() const;
    // These write the weapon's own values, which a split-shot mod stands in for while it acts.
    void SetSpreadCurve(Curve curve) { _spreadCurve = std::move(curve); }
    void SetDamageFalloffCurve(Curve curve) { _spreadDamageFalloff = std::move(curve); }
    void SetDamageOverDistanceCurve(Curve curve) { _damageOverDistance = std::move(curve); }
    void SetSpreadMaxHits(core::KarvexUtils::Range hits) { _spreadMaxHits = hits; }
    void SetSpreadSensivity(float sensivity) { _spreadSensivity = sensivity; }
    void SetSpreadRecoverSpeed(float speed) { _spreadRecoverSpeed = speed; }

    // Tiers.
    /// "2" or "1-3".
    const std::string& Tier() const { return _tier; }
    /// The range is parsed again at its next reading.
    void SetTier(std::string tier);
    const std::vector<int>& TierRange() const;
    int MinTier() const { return TierRange().front(); }
    int MaxTier() const { return TierRange().back(); }
    bool HasTierRange() const { return MinTier() != MaxTier(); }
    int MaxTierUsedOnUpgradeCost() const;
    bool IsTierUsable() const;
    bool BlockedUseByTier() const;
    static int HighestTierAvailable();

    // Availability.
    bool Available() const;
    bool LimitedAvailability() const { return !_limitedAvailabilityKey.empty(); }
    bool ForceAvailable() const { return _forceAvailable; }
    void SetForceAvailable(bool available);
    bool CandidateForSales() const;
    bool IsSubscriberOnly() const;
    bool IsSubscriberOnlyRaw() const { return _isSubscriptionOnly; }
    /// No weapon is kept to premium-plus subscribers.
    bool IsSubscriberPlusOnlyRaw() const { return false; }
    /// Offered to everyone while the PvP weapon offer shows it.
    bool IsCurrentPvpWeaponOffer() const;
    void OverridePremiumOnly(bool isPremiumOnly) override;
    bool IsCurrentLimitedTimeEventWeapon() const;
    WeaponCurrencyType CurrencyType() const;
    /// Writes the stored type; an override set for the run still wins.
    void SetCurrencyType(WeaponCurrencyType type) { _currencyType = type; }
    std::string AdditionalStoreInfo() const;
    pvp::Patent PatentRequired() const { return _storeInfo.Patent(); }
    /// Ignored while another is in force.
    void AddUpgrademaniaAcquisitionChange(const store::ManiaAcquisitionChange& change);
    void ClearUpgrademaniaAcquisitionChange();
    bool HasManiaRequirementChange() const { return _maniaAcquisitionChange && !Owned(); }
    std::string AcquisitionRequirementChangerId() const;

    // Parameters.
    const Params& BaseParams() const { return _baseParams; }
    /// With the player's upgrades, for the current game mode.
    Params UpgradedParams() const;
    /// `onFail` is never called: a set is always made.
    Params GetParamsByContext(GameMode context, const OnParams& onSuccess = {},
                              const std::function<void()>& onFail = {}) const;
    void CacheUpgradedParams(const OnParams& onSuccess = {}, const std::function<void()>& onFailed = {});
    /// With every part at the campaign's maximum.
    Params MaxedParams() const;
    Params AbsoluteMaxedParams() const;
    /// With the player's upgrades, and so many more of one part.
    Params GetUpgradedParamsForPart(std::string_view partName, int numUpgrades) const;
    void ComputeUpgradeForPart(Params& params, std::string_view partName, int numUpgrades) const;
    float GetFireRateWithModifiers(const std::vector<Ref<gear::TemporaryBoostData>>& boosts) const;
    // The rules for comparing values of one parameter.
    /// The value that a requirement has when it asks nothing; empty for what cannot be required.
    static std::optional<float> GetParamDefaultValue(Param param);
    static bool ParamLessIsBetter(Param param);
    /// Values are numbers here, so there is nothing to refuse as not comparable.
    static bool ParamIsEnough(Param param, float current, float required);
    /// Never for a parameter without a default.
    static bool ParamIsDefault(Param param, float value);
    /// Stability, range, damage and zoom, first that in which `first` is furthest behind.
    static std::vector<Param> MostDifferentParams(const WeaponData& first, const WeaponData& second);

    // Parts and their levels.
    /// The one level map of the weapon, never replaced: every part listens to its change event from the moment the
    /// part is set up, so a map put in its place would change levels that no part hears. Whoever tries levels out
    /// (the profile's upgrade plans) copies them in and back with `CopyLevelsFrom` instead, which tells no one.
    UpgradesLevels& Upgrades() override { return _upgradeLevels; }
    const UpgradesLevels& Upgrades() const { return _upgradeLevels; }
    std::vector<Ref<UpgradablePart>> PartsUpgrades() const;
    // The same list, under the names that the raw list and the parts' selector are read by.
    std::vector<Ref<UpgradablePart>> RawPartsUpgrades() const { return PartsUpgrades(); }
    std::vector<Ref<UpgradablePart>> PartsUpgradesSelector() const { return PartsUpgrades(); }
    Ref<UpgradablePart> GetPartUpgrade(std::string_view partName) const;
    UpgradablePart& GetOrCreatePartUpgrade(const std::string& partName);
    /// The part, never the silencer, whose next level helps most towards the target, which may be null.
    Ref<UpgradablePart> GetBestPartUpgrade(const Params* forParams) const;
    int TotalUpgrades() const { return _upgradeLevels.Total(); }
    int TotalMaxUpgrades() const { return _upgradeLevels.TotalMax(); }
    bool IsMaxedOut() const { return _upgradeLevels.IsAllMaxedOut(); }
    bool HasAnyUpgradeWithDeliveryTime() const;
    bool IsAnyUpgradeAffordableByPlayer(const profile::IPurchaser& user) const;
    void ResetParts();
    // These three leave the silencer out.
    bool IsSinglePlayerUpgradesMaxedOut() const;
    void MaximizeUpgrades();
    void MaximizeSinglePlayerUpgrades();
    /// Asks the game server for the full upgrade, if this weapon comes with one.
    void ShouldMaximizeSinglePlayerUpgradesWeapon();
    Ref<campaign::LevelData> LastUsableSpecOps() const;
    static Ref<WeaponData> GetHighestDamageOwnedWeaponOrFirst(const std::vector<Ref<WeaponData>>& weapons);
    /// The weapon, then its parts: what the store registers. A list taken whole, as the inventory reads it once, so
    /// there is no enumerator to hand out or to reset.
    std::vector<Ref<store::IBuyable>> Buyables();

    // Prices: as authored, then by the rules, then with the discount, which is what the store charges.
    /// The soft price's rounding: whole up to a million, and above that to its first four to six digits.
    static std::int64_t CeilingToSix(double value);
    /// The same, to the nearest with halves to even.
    static std::int64_t RoundToSix(double value);
    /// The hard and PvP prices' discount: kept to 7 significant digits, then rounded up.
    static std::optional<int> ValueForDiscount(std::optional<int> value, float fraction);
    /// Made on first use and kept.
    const IWeaponDataPriceGetter& PriceGetter() const;
    std::optional<std::int64_t> RawSoftCurrencyCost() const { return PriceGetter().GetSoftCurrencyCost(); }
    std::optional<int> RawHardCurrencyCost() const { return PriceGetter().GetHardCurrencyCost(); }
    std::optional<int> RawPvpCurrencyCost() const { return PriceGetter().GetPvpCurrencyCost(); }
    std::optional<economy::CurrencyCost> RawGenericCurrencyCost() const {
        return PriceGetter().GetGenericCurrencyCost();
    }
    std::optional<std::int64_t> IntegralSoftCurrencyCost() const override {
        return PriceGetter().GetIntegralSoftCurrencyCost();
    }
    std::optional<int> IntegralHardCurrencyCost() const override { return PriceGetter().GetIntegralHardCurrencyCost(); }
    std::optional<int> IntegralPVPCurrencyCost() const override { return PriceGetter().GetIntegralPvpCurrencyCost(); }
    std::optional<economy::CurrencyCost> IntegralGenericCurrencyCost() const override {
        return PriceGetter().GetIntegralGenericCurrencyCost();
    }
    /// Ignores the lock of soft currency above the player's tier.
    std::optional<std::int64_t> IntegralSoftCurrencyCostValueEvenIfLocked() const { return RawSoftCurrencyCost(); }
    std::optional<std::int64_t> SoftCurrencyCost() const override;
    std::optional<std::int64_t> SoftCurrencyCostEvenIfLocked() const;
    std::optional<int> HardCurrencyCost() const override;
    std::optional<int> PVPCurrencyCost() const override;
    std::optional<economy::CurrencyCost> GenericCurrencyCost() const override;
    /// A weapon above the player's tier is sold for hard currency only.
    bool IsSoftCurrencyPurchaseLocked() const override;
    /// Where the rule that superior tiers are sold for hard currency only is on.
    bool IsAbovePlayersTier() const;
    TimeSpan DeliveryTime() const override { return _storeInfo.DeliveryTime(); }
    void SetDeliveryTime(TimeSpan time) override { _storeInfo.SetDeliveryTime(time); }
    std::optional<int> SkipDeliveryCost() const override { return _storeInfo.SkipDeliveryCost(); }
    void OverrideCost(const metagame::Cost& cost) override;
    int GetOverloadCost(int upgradeLevel) const;
    int GetOverloadDeliveryTime(int upgradeLevel) const;
    bool CanBuyApply(int quantity) const override;
    void BuyApply(int quantity) override;

    // Discounts, as fractions. One is in force at a time.
    float Discount() const override { return _discountBag.LegacyDiscount(); }
    store::DiscountSource DiscountSource() const override { return _discountBag.DiscountSource(); }
    std::string DiscounterId() const { return _discountBag.DiscountId(); }
    std::string ManiaId() const;
    float SoftCurrencyCostDiscount() const override;
    float HardCurrencyCostDiscount() const override;
    float PVPCurrencyCostDiscount() const override;
    float GenericCurrencyDiscount() const override;
    float OverrideShownDiscount() const override { return _overrideDiscountShown; }
    void SetDiscount(float fraction, const std::string& discounterId);
    void AddAcquisitionDiscount(const offers::AcquisitionDiscount& discount);
    void AddUpgradeDiscount(const offers::UpgradeDiscount& discount);
    void ClearOfferDiscount();
    /// Only the discount that an offer of that id gave: the weapon sale takes back its own when its card goes, and a
    /// discount of another offer on the same weapon stays.
    void RemoveOfferDiscount(const std::string& discounterId);
    void ClearDiscount();
    void ClearUpgrademaniaDiscounts();
    bool HasManiaDiscount() const { return HasManiaDiscountOnAcquisition() || HasManiaDiscountOnUpgrade(); }
    bool HasManiaDiscountOnAcquisition() const;
    bool HasManiaDiscountOnUpgrade() const;
    bool HasManiaDiscountOnUpgradeForPart(WeaponPart part) const;
    bool UsePvpSkipDeliveryCalculator() const { return _usePvpSkipDeliveryCalculator; }

    // Content. Each asset is empty until the content is ready.
    /// Also marks the weapon as viewed now.
    bool Request() override;
    bool IsReady() const override;
    bool IsCached() const override;
    void Cache() override;
    void UserCache() override { Cache(); }
    bundles::BundlesDownloadState DownloadState() const override;
    std::int64_t GetAvailableSize() const override { return DownloadState().AvailableSize; }
    /// The model in the player's hands.
    Ref<SceneObject> Template() const;
    /// The model for the menus, which carries a `WeaponStore`.
    Ref<SceneObject> TemplateStore() const;
    Ref<SceneObject> AdditionalTemplateStore() const;
    std::vector<std::string> AllPartsTemplatesNames() const;
    Ref<Texture> Thumbnail() const;
    /// From the side.
    Ref<Texture> StandardizedThumbnail() const;
    const std::string& ThumbnailPerspName() const { return _thumbnailPerspName; }
    const std::string& ThumbnailFlatName() const { return _thumbnailFlatName; }
    bool HasThumbnail() const override { return !_thumbnailPerspName.empty(); }
    Ref<Texture> GetTextureFromBundle(bundles::IBundle* bundle) const override;
    std::shared_ptr<bundles::CompositeBundleDownloader> Downloader() const override;
    // The menu model's pose in a character's hands.
    Vector3 StoreTemplateCharacterScale() const;
    Vector3 StoreTemplateCharacterPosition() const { return _storeTemplateCharacterPosition; }
    Vector3 StoreTemplateCharacterRotation() const { return _storeTemplateCharacterRotation; }

    // Use, by which the content to keep on the device is chosen.
    void WasSelected();
    DateTime LastTimeUsed() const { return _lastTimeUsed; }
    bool WasRecentlyViewed() const;

private:
    void OnAmountChanged(int oldAmount, int newAmount) override;
    void SaveTo(core::SaveObject& save, const core::SaveDocument& document) override;
    void LoadFrom(const core::SaveObject& save, const core::SaveDocument& document) override;
    /// The perspective thumbnail, from that bundle unless it ships with the game.
    Ref<Texture> GetThumbnailFromBundle(bundles::IBundle* bundle) const;
    /// Every part at level 0, with the number of its levels as its highest.
    void CreateUpgradesLevels();
    Params WithEveryPartAt(int level) const;
    bool IsOfferedForHardCurrency() const;

    // In the order of the asset's fields; the few that other classes read and write directly stand with the interface.
    /// Whether the pose in a character's hands is still to be set; authored, and read by no rule.
    bool _storeTemplatePendingCalibration = true;
    /// A scale of nothing is put right when it is read.
    mutable Vector3 _storeTemplateCharacterScale = Vector3::One;
    Vector3 _storeTemplateCharacterPosition;
    Vector3 _storeTemplateCharacterRotation;
    WeaponBuyableInfo _storeInfo;
    WeaponCurrencyType _currencyType = WeaponCurrencyType::HardWeapon;
    Category _category = Category::None;
    bool _isSpecial = false;
    bool _isExclusive = false;
    Params _baseParams;
    std::vector<std::unique_ptr<UpgradablePart>> _partsUpgrades;
    std::string _templateName;
    std::string _templateStoreName;
    std::string _additionalTemplateStoreName;
    std::string _thumbnailPerspName;
    std::string _thumbnailFlatName;
    bool _automaticFire = false;
    bool _focusable = false;
    bool _allowHipShot = false;
    Curve _spreadCurve;
    Curve _spreadDamageFalloff;
    Curve _damageOverDistance;
    core::KarvexUtils::Range _spreadMaxHits;
    float _spreadSensivity = 1;
    float _spreadRecoverSpeed = 0;
    bool _showLimitedLabel = false;
    std::string _tier = "1";
    bool _hasOverrideMaxTierUsedOnUpgradeCost = false;
    int _overrideMaxTierUsedOnUpgradeCost = 0;
    /// The factor that PvP prices of upgrades were once multiplied by; authored, and read by no rule.
    int _pvpCurrencyUpgradeCostMultiplier = 1;
    bool _disableKillcam = false;
    std::string _limitedAvailabilityKey;
    std::string _additionalStoreInfo;
    float _overrideDiscountShown = 0;
    bool _isSubscriptionOnly = false;
    float _overloadUpgradeCostMultiplier = 1;
    float _overloadUpgradeDeliveryMultiplier = 1;
    std::vector<std::string> _specialAttributes;

    bool _forceAvailable = false;
    DateTime _lastTimeUsed;
    DateTime _lastTimeViewed;
    mutable std::unique_ptr<IWeaponDataPriceGetter> _priceGetter;
    bool _usePvpSkipDeliveryCalculator = true;
    mutable std::vector<int> _tierRange;
    UpgradesLevels _upgradeLevels;
    mutable UpgradedWeaponParamsSelector _upgradedWeaponParamsSelector;
    offers::AcquisitionDiscountBag _discountBag;
    std::optional<store::ManiaAcquisitionChange> _maniaAcquisitionChange;
};

/// The tier that the player has reached; 1 while there is no player.
int PlayersTier();

}  // namespace karvex::weapons
