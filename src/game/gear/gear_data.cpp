/*
 * Implements one piece of gear: its data fields, its icon and models, its prices and the save
 * record of its upgrade. Prices are worked out on each read from the store's undiscounted costs
 * and the discount that the bag elects, so a change in the bag has to be signalled to those who
 * show them. Models are loaded by name from a bundle on each call and may come back empty. A
 * change of ownership goes through the gear manager first and the base class second.
 */
#include "game/gear/gear_data.h"

#include <algorithm>

#include "engine/content/content_check.h"
#include "engine/content/resources.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "framework/core/utils/big_numbers.h"
#include "game/app/app.h"
#include "game/gear/gear_content.h"
#include "game/gear/gear_global_config_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/gear_merge_manager.h"
#include "game/offers/discounts/discounted_price.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::gear {

KARVEX_ASSET(GearData);
KARVEX_ASSET(GearListData);

using offers::DiscountOn;

namespace {

// The tag's name comes first and the gear id follows with no separator. Saving and loading both
// build the key here, so a change to its form would lose the records already saved.
std::string UpgradeSaveKey(const std::string& gearId) {
    return EnumName(GearData::SaveTag::GearUpgrade) + gearId;
}

}  // namespace

void GearThumbsConfig::Payload::Describe(Fields& fields) {
    fields("useNew", useNew);
}

void GearListData::Describe(Fields& fields) {
    fields("_allGears", _allGears);
}

void GearData::TemplateVariation::Describe(Fields& fields) {
    fields("_womanTemplate", womanTemplate);
    fields("_manTemplate", manTemplate);
}

Ref<SceneObject> GearData::TemplateVariation::GetChangeToTemplate(PvpCharacter character) const {
    const bundles::SceneObjectBundle& model = character == PvpCharacter::Man ? manTemplate : womanTemplate;
    return LoadGearAsset<SceneObject>(model.name, model.bundleName);
}

// The base's fields go into the same record, so the two models sit beside the rule's own fields
// rather than nested under a name of their own.
void GearData::GearReplace::Describe(Fields& fields) {
    TemplateVariation::Describe(fields);
    fields("_gearToCheck", gearToCheck);
    fields("_gearsToAvoid", gearsToAvoid);
}

void GearData::GearAlternateInSet::Describe(Fields& fields) {
    TemplateVariation::Describe(fields);
    fields("whenAllEquipped", whenAllEquipped);
}

void GearData::EthnicityObjectGroup::Describe(Fields& fields) {
    TemplateVariation::Describe(fields);
    fields("_ethnicity", ethnicity);
}

// The strings are the keys of the stored data and don't follow one pattern (`_PatternMask`,
// `gearBundleName`, `alternateInGearSet`), so renaming a member must leave its string as it is.
// The slot is the one field marked as required here.
void GearData::Describe(Fields& fields) {
    BuyableItemData::Describe(fields);
    fields("_tier", _tier);
    fields("_rating", _rating);
    fields("_dropRate", _dropRate);
    fields("_rarity", _rarity);
    fields("_isSpecial", _isSpecial);
    fields("_hiddenByDefault", _hiddenByDefault);
    fields("_PatternMask", _patternMask);
    fields.Required("_slot", _slot);
    fields("_ethnicity", _ethnicity);
    fields("_currencyType", _currencyType);
    fields("_isDefault", _isDefault);
    fields("_hideInStore", _hideInStore);
    fields("_gearReplace", _gearReplace);
    fields("alternateInGearSet", _alternateInGearSet);
    fields("_gearsToCheckToHideHolster", _gearsToCheckToHideHolster);
    fields("_ethnicityObjectGroup", _ethnicityObjectGroup);
    fields("gearBundleName", _gearBundleName);
    fields("_storeTemplateManName", _storeTemplateManName);
    fields("_storeTemplateWomanName", _storeTemplateWomanName);
    fields("_storeIconName", _storeIconName);
    fields("_femaleStoreIconName", _femaleStoreIconName);
    fields("_newStoreIconName", _newStoreIconName);
    fields("_newFemaleStoreIconName", _newFemaleStoreIconName);
    fields("_gearUpgrade", _gearUpgrade);
    fields("_baseUpgradeMult", _baseUpgradeMult);
    fields("OverrideShownDiscount", _overrideShownDiscount);
}

void GearData::CheckContent(ContentReport& report) {
    report.RequireText(RawTitle());
    // Both ids must be present: the item's is part of the key of its saved upgrade, and two items
    // with an empty one would share that key.
    if (UniqueId().empty() || _gearUpgrade.UniqueId().empty()) report.Error("The gear or its upgrade has no id");
    // The rating, cost and delivery formulas index the global tables by tier with `at`, which
    // throws for a tier they lack.
    if (!GearGlobalConfigData::Get().CoversTier(_tier)) report.Error("The global gear tables lack this gear's tier");
}

// The catalogue's assets outlive a restart of the game: without this the next player, or the same one after a new
// game, would start with the last one's upgrade levels and discounts.
void GearData::Clear() {
    BuyableItemData::Clear();
    _gearUpgrade.SetCurrentLevel(0);
    _discountBag.Clear();
}

// The style is settled before the character, so a missing woman's icon falls back to the man's of
// the same style. With the new style on and `_newFemaleStoreIconName` empty, she gets
// `_newStoreIconName` even if `_femaleStoreIconName` is set. Both outcomes are members, so the
// reference lasts as long as the item.
const std::string& GearData::CurrentStoreIconName() const {
    const bool useNew = GearThumbsConfig::Get().UseNew();
    const std::string& male = useNew ? _newStoreIconName : _storeIconName;
    const std::string& female = useNew ? _newFemaleStoreIconName : _femaleStoreIconName;
    return App::GearManager().CurrentPvpCharacter() == PvpCharacter::Woman && !female.empty() ? female : male;
}

Ref<Texture> GearData::StoreIcon() const {
    // An item that has no bundle, such as the bare head that every player starts with, ships its picture with the game.
    const std::string& name = CurrentStoreIconName();
    if (_gearBundleName.empty()) return name.empty() ? nullptr : Resources::Load<Texture>(name);
    return LoadGearAsset<Texture>(name, _gearBundleName);
}

std::shared_ptr<bundles::CompositeBundleDownloader> GearData::Downloader() const {
    return CreateTextureDownloader(GearManager::BundleName);
}

Ref<SceneObject> GearData::StoreTemplate() const {
    return GetTemplate(App::GearManager().CurrentPvpCharacter());
}

Ref<SceneObject> GearData::GetTemplate(PvpCharacter character) const {
    return character == PvpCharacter::Woman ? GetWomanTemplate() : GetManTemplate();
}

Ref<SceneObject> GearData::GetWomanTemplate() const {
    return LoadGearAsset<SceneObject>(_storeTemplateWomanName, _gearBundleName);
}

Ref<SceneObject> GearData::GetManTemplate() const {
    return LoadGearAsset<SceneObject>(_storeTemplateManName, _gearBundleName);
}

// `None` takes the plain model even if a group is listed for it. The first group of an ethnicity
// wins, and its answer is final: if its model is empty or not ready, the plain one is not tried.
Ref<SceneObject> GearData::GetTemplate(GearEthnicity ethnicity, PvpCharacter character) const {
    const auto group = std::ranges::find(_ethnicityObjectGroup, ethnicity, &EthnicityObjectGroup::ethnicity);
    if (ethnicity == GearEthnicity::None || group == _ethnicityObjectGroup.end()) return GetTemplate(character);
    return group->GetChangeToTemplate(character);
}

const GearData::GearReplace* GearData::FindVisualDependencyTo(const GearData& target, const GearSet& equipped) const {
    // Looks up what is worn in the gear's own slot and compares that with the gear itself.
    const auto isWorn = [&](const Ref<GearData>& gear) { return equipped.ValueOr(gear->Slot()) == gear; };
    for (const GearReplace& rule : _gearReplace) {
        // The first rule that fits wins, so the order in the data matters. A rule with no
        // `gearsToAvoid` is never blocked, since `none_of` is true for an empty list.
        if (rule.gearToCheck == &target && std::ranges::none_of(rule.gearsToAvoid, isWorn)) return &rule;
    }
    return nullptr;
}

// The result tells whether a rule applies, not whether its model is loaded: it can be true while
// `dependency` is still empty because the bundle is not ready. `dependency` is emptied first, so a
// caller never keeps a model from an earlier call.
bool GearData::HasVisualDependencyTo(const GearData& target, PvpCharacter characterType, Ref<SceneObject>& dependency,
                                     const GearSet& equippedData) const {
    dependency = nullptr;
    const GearReplace* rule = FindVisualDependencyTo(target, equippedData);
    if (!rule) return false;
    dependency = rule->GetChangeToTemplate(characterType);
    return true;
}

// True as well for gear whose currency type was never set, since the field starts as `SoftGear`.
bool GearData::IsSoftCurrencyPurchaseLocked() const {
    return _currencyType == GearCurrencyType::SoftGear || _currencyType == GearCurrencyType::SoftHardGear;
}

// A locked item has no soft price at all, whatever the store info says; the discounted price and
// the soft discount both start from this value.
std::optional<std::int64_t> GearData::IntegralSoftCurrencyCost() const {
    return IsSoftCurrencyPurchaseLocked() ? std::nullopt : StoreInfo().SoftCurrencyCost();
}

std::optional<std::int64_t> GearData::SoftCurrencyCost() const {
    return DiscountedCeilingToSixValue(IntegralSoftCurrencyCost());
}

std::int64_t GearData::CeilingToSix(double value) {
    return core::CeilingToSix(value);
}

// The discount is worked out from the item's own undiscounted price, not from `value`, which may
// be another amount.
std::optional<std::int64_t> GearData::DiscountedCeilingToSixValue(std::optional<std::int64_t> value) const {
    return offers::DiscountedCeilingToSixValue(value, SoftCurrencyCostDiscount());
}

std::optional<int> GearData::HardCurrencyCost() const {
    return offers::ValueForDiscount(IntegralHardCurrencyCost(), HardCurrencyCostDiscount());
}

std::optional<int> GearData::PVPCurrencyCost() const {
    return offers::ValueForDiscount(IntegralPVPCurrencyCost(), PVPCurrencyCostDiscount());
}

// This and the two discounts below must start from the undiscounted cost. Starting from
// `SoftCurrencyCost` would never end, as that price asks for this discount.
float GearData::SoftCurrencyCostDiscount() const {
    return DiscountOn(IntegralSoftCurrencyCost(), _discountBag.SoftCurrencyCostDiscount());
}

float GearData::HardCurrencyCostDiscount() const {
    return DiscountOn(IntegralHardCurrencyCost(), _discountBag.HardCurrencyCostDiscount());
}

float GearData::PVPCurrencyCostDiscount() const {
    return DiscountOn(IntegralPVPCurrencyCost(), _discountBag.PVPCurrencyCostDiscount());
}

// Only the acquisition bag decides which id is given; a mania discount on the upgrade alone leaves
// the source unchanged and so gives the requirement changer's id.
std::string GearData::ManiaId() const {
    return DiscountSource() == store::DiscountSource::Upgrademania ? DiscounterId() : AcquisitionRequirementChangerId();
}

// Owning the gear ends this even while the bag still holds the discount.
bool GearData::HasManiaDiscountOnAcquisition() const {
    return DiscountSource() == store::DiscountSource::Upgrademania && !Owned();
}

void GearData::AddAcquisitionDiscount(const offers::AcquisitionDiscount& discount) {
    // The bag is offered only discounts that apply to this item, and the change is signalled only
    // when the bag accepts one.
    if (discount.AppliesTo(*this) && _discountBag.TryAddDiscount(discount)) TriggerBuyApplyChanged();
}

// Clears the item's bag and its upgrade together, then signals the change even if neither held
// such a discount.
void GearData::ClearUpgrademaniaDiscounts() {
    _discountBag.ClearUpgrademaniaDiscounts();
    _gearUpgrade.ClearUpgrademaniaDiscounts();
    TriggerBuyApplyChanged();
}

bool GearData::CanBuyApply(int quantity) const {
    // Premium gear is refused to a non-subscriber before the quantity is looked at; other gear
    // goes straight to the quantity check.
    if (IsPremium() && !App::MultiplayerSubscriptionInteractor().IsSubscriber()) return false;
    return CanAdd(quantity);
}

void GearData::BuyApply(int quantity) {
    if (quantity > 0) {
        App::GearManager().AddOwnedGear(*this);
    } else {
        App::GearManager().RemoveOwnedGear(*this);
    }
    // Runs last, so the gear is already added to or removed from the manager when the base class
    // acts. The quantity is passed on with its sign.
    BuyableItemData::BuyApply(quantity);
}

void GearData::SaveTo(core::SaveObject& save, const core::SaveDocument& document) {
    save.Set(UpgradeSaveKey(UniqueId()), _gearUpgrade.Save(document));
}

void GearData::LoadFrom(const core::SaveObject& save, const core::SaveDocument& document) {
    std::string key = UpgradeSaveKey(UniqueId());
    // A save may hold the record under the id that the gear had before a merge. The current id is
    // tried first, so a newer record wins over an old one, and the next save writes under the
    // current id. `Load` is called even when neither key is present.
    if (!save.Has(key)) key = UpgradeSaveKey(GearMergeManager::Instance().TranslateToOldId(UniqueId()));
    _gearUpgrade.Load(save[key], document);
}

}  // namespace karvex::gear
