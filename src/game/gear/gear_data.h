#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/remoteconfig/typed_config.h"
#include "game/bundles/asset_references.h"
#include "game/bundles/bundle_downloader.h"
#include "game/gear/gear_types.h"
#include "game/gear/gear_upgrade.h"
#include "game/store/items/buyable_item_data.h"

namespace karvex {
class SceneObject;
}

namespace karvex::gear {

/// Chooses between the classic and the new store icons. Its section of the game server's configuration is named by the
/// member "gearThumbsConfig".
struct GearThumbsConfig : remoteconfig::BackendConfig<GearThumbsConfig, "GearThumbsConfig"> {
    /// The section as the game server writes it.
    struct Payload : remoteconfig::BaseRemoteConfigPayload<GearThumbsConfig> {
        bool useNew = false;

        GearThumbsConfig Convert() const override { return GearThumbsConfig(useNew); }
        void Describe(Fields& fields);
    };

    GearThumbsConfig() = default;
    explicit GearThumbsConfig(bool useNew) : _useNew(useNew) {}

    bool UseNew() const { return _useNew; }

    bool IsDifferent(const remoteconfig::BaseRemoteConfig* otherRemoteConfig) const override {
        // One of another kind, or none, is told apart rather than read as this one.
        const auto* other = As<GearThumbsConfig>(otherRemoteConfig);
        return !other || _useNew != other->_useNew;
    }

private:
    bool _useNew = false;
};

/// One piece of equipment for one slot. Tier 0 is the basic gear, which is neither bought nor lost.
/// Its store icon is `StoreIcon`, which is also the texture its bundle answers. The upgrade is part of the item, as its
/// back reference to the item is, and the store holds it by reference from `InitStore` on: it has no setter, since an
/// upgrade put in its place would leave the store selling, delivering and saving the one it replaced.
class GearData final : public store::BuyableItemData,
                       public store::IDiscountableBuyable,
                       public bundles::IBundledTexture {
public:
    /// The body points that bullet-proof gear covers, as flags.
    enum class GearBulletProofPoints {
        Helmet = 1,
        LeftShoulder = 2,
        RightShoulder = 4,
        Neck = 8,
        Thorax = 16,
        Abdomen = 32
    };

    /// The key of the upgrade's record in the item's save, followed there by the gear id.
    KARVEX_ENUM(SaveTag, GearUpgrade);

    /// Another model of an item, for the woman and for the man, each named with its bundle.
    struct TemplateVariation {
        bundles::SceneObjectBundle womanTemplate;
        bundles::SceneObjectBundle manTemplate;

        void Describe(Fields& fields);
        /// The man's model for `Man`, the woman's for any other character; none until its bundle is ready.
        Ref<SceneObject> GetChangeToTemplate(PvpCharacter character) const;
    };
    /// The model to use beside `gearToCheck`, unless one of `gearsToAvoid` is worn.
    struct GearReplace : TemplateVariation {
        Ref<GearData> gearToCheck;
        std::vector<Ref<GearData>> gearsToAvoid;

        void Describe(Fields& fields);
    };
    /// The model to use while a whole set is worn.
    struct GearAlternateInSet : TemplateVariation {
        std::vector<Ref<GearData>> whenAllEquipped;

        void Describe(Fields& fields);
    };
    struct EthnicityObjectGroup : TemplateVariation {
        GearEthnicity ethnicity = GearEthnicity::None;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;
    void Clear() override;
    std::int64_t LongMaxQuantity() const override { return 1; }

    int Tier() const { return _tier; }
    void SetTier(int tier) { _tier = tier; }
    GearSlot Slot() const { return _slot; }
    void SetSlot(GearSlot slot) { _slot = slot; }
    GearRarity Rarity() const { return _rarity; }
    GearEthnicity Ethnicity() const { return _ethnicity; }
    int DropRate() const { return _dropRate; }
    bool IsDefault() const { return _isDefault; }
    bool IsSpecial() const { return _isSpecial; }
    bool HiddenByDefault() const { return _hiddenByDefault; }
    bool HideInStore() const { return _hideInStore; }
    bool IsOwned() const { return Owned(); }

    int BaseRating() const { return _rating; }
    void SetBaseRating(int rating) { _rating = rating; }
    float BaseUpgradeMult() const { return _baseUpgradeMult; }
    void SetBaseUpgradeMult(float mult) { _baseUpgradeMult = mult; }
    int Rating() const { return _gearUpgrade.UpgradedRating(); }
    int MaxRating() const { return _gearUpgrade.MaxUpgradeRating(); }
    // No gear of this game stops a bullet; the people in levels still ask.
    bool IsBulletProof() const { return false; }
    /// No point at all, 0.
    GearBulletProofPoints BulletProofPoints() const { return {}; }
    /// The hits it absorbs; -1 for none.
    int ShieldLayers() const { return -1; }

    GearUpgrade& Upgrade() { return _gearUpgrade; }
    const GearUpgrade& Upgrade() const { return _gearUpgrade; }
    bool IsUpgradeMaxedOut() const { return _gearUpgrade.IsMaxUpgraded(); }

    // Looks. Each asset is empty until the item's bundle is ready.
    const std::string& GearBundleName() const { return _gearBundleName; }
    Ref<Texture> PatternMask() const { return _patternMask; }
    /// The man's icon of the classic style.
    const std::string& StoreIconName() const { return _storeIconName; }
    /// The man's icon of the new style: the one that the gear bundle lists for rewards.
    const std::string& NewStoreIconName() const { return _newStoreIconName; }
    /// The icon that `StoreIcon` loads: of the style that the game server chooses, the woman's while she is the
    /// character and has one of her own, else the man's.
    const std::string& CurrentStoreIconName() const;
    Ref<Texture> StoreIcon() const;
    Ref<Texture> GetTexture() const { return StoreIcon(); }
    Ref<Texture> GetTextureFromBundle(bundles::IBundle*) const override { return StoreIcon(); }
    bool HasThumbnail() const override { return static_cast<bool>(StoreIcon()); }
    std::shared_ptr<bundles::CompositeBundleDownloader> Downloader() const override;
    /// For the current character.
    Ref<SceneObject> StoreTemplate() const;
    /// The woman's model for `Woman`, else the man's.
    Ref<SceneObject> GetTemplate(PvpCharacter character) const;
    Ref<SceneObject> GetWomanTemplate() const;
    Ref<SceneObject> GetManTemplate() const;
    Ref<SceneObject> GetTemplate(GearEthnicity ethnicity, PvpCharacter character) const;
    /// The rule by which it looks different beside `target`; null when there is none.
    const GearReplace* FindVisualDependencyTo(const GearData& target, const GearSet& equipped) const;
    /// Whether it must be drawn differently beside `target`; `dependency` is then the model to draw instead.
    bool HasVisualDependencyTo(const GearData& target, PvpCharacter characterType, Ref<SceneObject>& dependency,
                               const GearSet& equippedData) const;
    const std::vector<GearReplace>& GearReplaceObjs() const { return _gearReplace; }
    const GearAlternateInSet& GearAlternateInSetObjs() const { return _alternateInGearSet; }
    const std::vector<EthnicityObjectGroup>& EthnicityObjectGroups() const { return _ethnicityObjectGroup; }
    const std::vector<Ref<GearData>>& GearsToCheckToHideHolster() const { return _gearsToCheckToHideHolster; }

    // The store.
    std::optional<std::int64_t> SoftCurrencyCost() const override;
    std::optional<int> HardCurrencyCost() const override;
    std::optional<int> PVPCurrencyCost() const override;
    bool IsSoftCurrencyPurchaseLocked() const override;
    bool CanBuyApply(int quantity) const override;
    /// A quantity of 0 or less takes the item away. The steps that change ownership (tier 0 kept, unequip, ethnic
    /// variants, `OwnedGearChanged`) are done by the manager's `AddOwnedGear` and `RemoveOwnedGear`.
    void BuyApply(int quantity) override;
    std::optional<std::int64_t> IntegralSoftCurrencyCost() const override;
    std::optional<int> IntegralHardCurrencyCost() const override { return StoreInfo().HardCurrencyCost(); }
    std::optional<int> IntegralPVPCurrencyCost() const override { return StoreInfo().PVPCurrencyCost(); }
    std::optional<economy::CurrencyCost> IntegralGenericCurrencyCost() const override { return std::nullopt; }
    float Discount() const override { return _discountBag.LegacyDiscount(); }
    store::DiscountSource DiscountSource() const override { return _discountBag.DiscountSource(); }
    float SoftCurrencyCostDiscount() const override;
    float HardCurrencyCostDiscount() const override;
    float PVPCurrencyCostDiscount() const override;
    float GenericCurrencyDiscount() const override { return 0; }
    /// Shown by the buy panel in place of the discount worked out, when above 0.
    float OverrideShownDiscount() const override { return _overrideShownDiscount; }
    void SetOverrideShownDiscount(float discount) { _overrideShownDiscount = discount; }
    using BuyableItemData::SetStoreInfo;
    using BuyableItemData::StoreInfo;
    std::string DiscounterId() const { return _discountBag.DiscountId(); }
    std::string ManiaId() const;
    bool HasManiaDiscount() const { return HasManiaDiscountOnAcquisition() || HasManiaDiscountOnUpgrade(); }
    bool HasManiaDiscountOnAcquisition() const;
    bool HasManiaDiscountOnUpgrade() const { return _gearUpgrade.HasManiaDiscount(); }
    void AddAcquisitionDiscount(const offers::AcquisitionDiscount& discount);
    void AddUpgradeDiscount(const offers::UpgradeDiscount& discount) { _gearUpgrade.AddUpgradeDiscount(discount); }
    void ClearUpgrademaniaDiscounts();
    /// Rounds a soft price up to the digits that are shown.
    static std::int64_t CeilingToSix(double value);
    /// A soft price with the item's soft-currency discount taken off, rounded as `CeilingToSix`.
    std::optional<std::int64_t> DiscountedCeilingToSixValue(std::optional<std::int64_t> value) const;

private:
    void SaveTo(core::SaveObject& save, const core::SaveDocument& document) override;
    void LoadFrom(const core::SaveObject& save, const core::SaveDocument& document) override;

    int _tier = 0;
    int _rating = 0;
    int _dropRate = 0;
    GearRarity _rarity = GearRarity::Normal;
    bool _isSpecial = false;
    bool _hiddenByDefault = false;
    Ref<Texture> _patternMask;
    GearSlot _slot = GearSlot::HeadTop;
    GearEthnicity _ethnicity = GearEthnicity::None;
    GearCurrencyType _currencyType = GearCurrencyType::SoftGear;
    bool _isDefault = false;
    bool _hideInStore = false;
    std::vector<GearReplace> _gearReplace;
    GearAlternateInSet _alternateInGearSet;
    std::vector<Ref<GearData>> _gearsToCheckToHideHolster;
    std::vector<EthnicityObjectGroup> _ethnicityObjectGroup;
    std::string _gearBundleName;
    std::string _storeTemplateManName;
    std::string _storeTemplateWomanName;
    std::string _storeIconName;
    std::string _femaleStoreIconName;
    std::string _newStoreIconName;
    std::string _newFemaleStoreIconName;
    GearUpgrade _gearUpgrade{*this};
    float _baseUpgradeMult = 1;
    /// The bag itself rather than its adding interface, which has only `TryAddDiscount`: the prices read the
    /// discount it elects.
    offers::AcquisitionDiscountBag _discountBag;
    float _overrideShownDiscount = 0;
};

/// Every piece of gear, in the catalogue's order.
class GearListData final : public Asset {
public:
    const std::vector<Ref<GearData>>& AllGears() const { return _allGears; }
    void SetAllGears(std::vector<Ref<GearData>> gears) { _allGears = std::move(gears); }

    void Describe(Fields& fields) override;

private:
    std::vector<Ref<GearData>> _allGears;
};

}  // namespace karvex::gear
