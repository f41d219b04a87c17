/*
 * Implements a weapon as an item of the store and the arsenal: its content fields, tiers,
 * availability, currency, upgrade levels and saved times. `Enable` prepares the parts and their
 * levels after the content is read, and `Clear` returns the weapon to a state from which another
 * save can be loaded. Most answers are worked out when asked, from remote records, offers, mods
 * and the subscription, with a fallback where such a service may be absent. Changes that bear on
 * availability are announced through `OnAvailabilityChanged`.
 */
#include "game/weapons/model/weapon_data.h"
#include "game/compliance/regional_rules.h"
#include "game/mods/effects/level_mods.h"
#include "game/mods/model/mod_manager.h"

#include <algorithm>
#include <limits>
#include <set>

#include "base/format.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "engine/content/content_check.h"
#include "framework/core/app/haptic_shooter.h"
#include "framework/core/save/save_utils.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/challenges/events/time_limited_event_data.h"
#include "game/challenges/events/time_limited_event_interactor.h"
#include "game/offers/offers.h"
#include "game/offers/onetime/pvp_weapon_one_time_offer.h"
#include "game/profile/profile.h"
#include "game/subscriptions/subscription_interactors.h"
#include "game/weapons/model/weapon_configs.h"

namespace karvex::weapons {

namespace {

/// The split-shot mod that replaces a weapon's spread, when one acts on it.
const mods::SplitShotMod* ActiveSplitShot(const WeaponData& weapon) {
    // Shotguns leave before the mods are consulted, so they keep their own spread whatever is
    // equipped.
    if (weapon.WeaponCategory() == Category::Shotgun) return nullptr;
    // A scene run without the game around it (the content tool, a test scene) has no mods.
    mods::ModManager* manager = app::Holdings::Find<mods::ModManager>();
    mods::SplitShotMod* split = nullptr;
    // `CheckEquippedMod` hands the mod back through the pointer, so both its answer and the
    // pointer are tested before the mod is used.
    if (!manager || !manager->CheckEquippedMod(&split) || !split || !split->CanApplySplit()) return nullptr;
    return split;
}

}  // namespace

// The mod is looked up on every call rather than remembered, so equipping or removing it takes
// effect at once. The five getters that follow make the same test, which keeps the curves and
// numbers from one source.
const Curve& WeaponData::SpreadCurve() const {
    const auto* split = ActiveSplitShot(*this);
    return split ? split->SpreadCurve() : _spreadCurve;
}

const Curve& WeaponData::DamageFalloffCurve() const {
    const auto* split = ActiveSplitShot(*this);
    return split ? split->DamageFalloffCurve() : _spreadDamageFalloff;
}

const Curve& WeaponData::DamageOverDistanceCurve() const {
    const auto* split = ActiveSplitShot(*this);
    return split ? split->DamageOverDistanceCurve() : _damageOverDistance;
}

core::KarvexUtils::Range WeaponData::SpreadMaxHits() const {
    const auto* split = ActiveSplitShot(*this);
    return split ? split->SpreadMaxHits() : _spreadMaxHits;
}

float WeaponData::SpreadSensivity() const {
    const auto* split = ActiveSplitShot(*this);
    return split ? split->SpreadSensitivity() : _spreadSensivity;
}

float WeaponData::SpreadRecoverSpeed() const {
    const auto* split = ActiveSplitShot(*this);
    return split ? split->SpreadRecoverSpeed() : _spreadRecoverSpeed;
}

KARVEX_ASSET(WeaponData);

using localization::Localization;

namespace {

constexpr double RecentDays = 3;

bool Lists(const std::vector<std::string>& list, const std::string& entry) {
    return std::ranges::find(list, entry) != list.end();
}

const subscriptions::SinglePlayerSubscriptionInteractor* Subscription() {
    return app::Holdings::Find<subscriptions::SinglePlayerSubscriptionInteractor>();
}

void LoadTime(const core::SaveValue& value, DateTime& time) {
    if (value.IsNone()) return;
    // A damaged date must not cost the player the items that follow; like any other value that is no time, it loads
    // as the zero date.
    time = DateTime();
    Log::Catching([&] { time = core::SaveUtils::LoadDateTime(value, DateTime()); });
}

}  // namespace

// Without a profile the player counts as tier 1, so code that runs outside the game still gets a
// usable tier.
int PlayersTier() {
    const auto* user = app::Holdings::Find<profile::Profile>();
    return user ? user->CurrentProgressTier() : 1;
}

// The strings are the names under which content holds the values. A member may be renamed, but
// changing its string, even the case of a letter, would part it from the existing content.
void WeaponData::Describe(Fields& fields) {
    ItemData::Describe(fields);
    fields("StoreTemplatePendingCalibration", _storeTemplatePendingCalibration);
    fields("storeTemplateCharacterScale", _storeTemplateCharacterScale);
    fields("StoreTemplateCharacterPosition", _storeTemplateCharacterPosition);
    fields("StoreTemplateCharacterRotation", _storeTemplateCharacterRotation);
    fields("_storeInfo", _storeInfo);
    fields("_currencyType", _currencyType);
    fields.Required("_category", _category);
    fields("_isSpecial", _isSpecial);
    fields("_isExclusive", _isExclusive);
    fields("_baseParams", _baseParams);
    fields("_partsUpgrades", _partsUpgrades);
    fields("_templateName", _templateName);
    fields("_templateStoreName", _templateStoreName);
    fields("_additionalTemplateStoreName", _additionalTemplateStoreName);
    fields("_thumbnailPerspName", _thumbnailPerspName);
    fields("_thumbnailFlatName", _thumbnailFlatName);
    fields("_automaticFire", _automaticFire);
    fields("_focusable", _focusable);
    fields("_allowHipShot", _allowHipShot);
    fields("_spreadCurve", _spreadCurve);
    fields("_spreadDamageFalloff", _spreadDamageFalloff);
    fields("_damageOverDistance", _damageOverDistance);
    fields("_spreadMaxHits", _spreadMaxHits);
    fields("_spreadSensivity", _spreadSensivity);
    fields("_spreadRecoverSpeed", _spreadRecoverSpeed);
    fields("_showLimitedLabel", _showLimitedLabel);
    fields("_tier", _tier);
    fields("_hasOverrideMaxTierUsedOnUpgradeCost", _hasOverrideMaxTierUsedOnUpgradeCost);
    fields("_overrideMaxTierUsedOnUpgradeCost", _overrideMaxTierUsedOnUpgradeCost);
    fields("_pvpCurrencyUpgradeCostMultiplier", _pvpCurrencyUpgradeCostMultiplier);
    fields("_disableKillcam", _disableKillcam);
    fields("_limitedAvailabilityKey", _limitedAvailabilityKey);
    fields("_additionalStoreInfo", _additionalStoreInfo);
    fields("_overrideDiscountShown", _overrideDiscountShown);
    fields("_isSubscriptionOnly", _isSubscriptionOnly);
    fields("_overloadUpgradeCostMultiplier", _overloadUpgradeCostMultiplier);
    fields("_overloadUpgradeDeliveryMultiplier", _overloadUpgradeDeliveryMultiplier);
    fields("_specialAttributes", _specialAttributes);
    fields("UsePvpSkipDeliveryCalculator", _usePvpSkipDeliveryCalculator);
}

void WeaponData::CheckContent(ContentReport& report) {
    report.RequireText(RawTitle());
    if (UniqueId().empty()) report.Error("The weapon has no id");
    if (MinTier() < 1) report.Error(Format("\"{0}\" is not a tier or a range of tiers", _tier));
    // The fully upgraded numbers are checked beside the starting ones, since upgrades could spoil
    // a reload time that was valid at first.
    for (const Params& params : {_baseParams, AbsoluteMaxedParams()}) {
        if (params.ReloadTime() <= 0 || ParamIsDefault(Param::ReloadTime, params.ReloadTime())) {
            report.Error("The weapon has no reload time");
        }
    }
    std::set<std::string> names;
    for (const auto& part : _partsUpgrades) {
        part->CheckContent(report);
        // `insert` reports false for a name already seen. Names must be unique because the upgrade
        // levels are registered by part name.
        if (!names.insert(part->PartName()).second) report.Error("There are two parts named " + part->PartName());
    }
}

void WeaponData::Enable() {
    _baseParams.Enable(*this);
    // The tier text may have been read anew, so a range parsed from the earlier text is dropped.
    _tierRange.clear();
    // A list entry that a designer left empty loads as no part; it would have no name to level and no owner to tie,
    // so it is dropped here once.
    std::erase(_partsUpgrades, nullptr);
    // Runs after the empty entries are gone, since it calls through every part, and before the
    // parts are enabled, so that their levels are registered by then.
    CreateUpgradesLevels();
    for (const auto& part : _partsUpgrades) part->Enable(*this);
}

void WeaponData::CreateUpgradesLevels() {
    // The map is held by value: `Clear` sets its levels to 0 rather than dropping it, and this adds the parts it lacks.
    for (const auto& part : _partsUpgrades) _upgradeLevels.AddPart(part->PartName(), part->LevelCount());
}

void WeaponData::Clear() {
    for (const auto& part : _partsUpgrades) part->Disable();
    // The map is kept rather than dropped (see `CreateUpgradesLevels`): its levels go to 0 and it forgets whoever
    // still listened, as a dropped map would.
    _upgradeLevels.Clear();
    _upgradeLevels.Changed().Clear();
    BuyApplyChanged.Clear();
    _discountBag.Clear();
    // Set directly rather than through `SetForceAvailable`, so clearing does not announce a change
    // of availability.
    _forceAvailable = false;
    _tierRange.clear();
    // A save that is loaded next leaves out a time that was never set, so the times of the one before must not stay.
    _lastTimeUsed = _lastTimeViewed = DateTime();
    ItemData::Clear();
}

// Reads the stored currency type and not `CurrencyType()`, so overrides made in play do not show
// in reports. Any type other than `HardWeapon`, `None` included, prints as "Gold".
std::string WeaponData::ReportTitle() const {
    return Format("{0} (T{1}, {2})", Title(), _tier,
                  _currencyType == WeaponCurrencyType::HardWeapon ? "Diamond" : "Gold");
}

// Blank for special weapons, and `TitleWithCategory` then gives the bare title.
// `PureWeaponCategoryText` answers regardless of that flag.
std::string WeaponData::WeaponCategoryText() const {
    return _isSpecial ? std::string() : PureWeaponCategoryText();
}

std::string WeaponData::TitleWithCategory(const std::string& category) const {
    return category.empty() ? Title() : Localization::Format("WeaponTitleWithCategory", Title(), category);
}

std::string WeaponData::PureWeaponCategoryText() const {
    switch (_category) {
        case Category::DeziveRifle: return Localization::Get("WeaponCategoryDezive");
        case Category::AssaultRifle: return Localization::Get("WeaponCategoryAssault");
        case Category::Shotgun: return Localization::Get("WeaponCategoryShotgun");
        case Category::Pistol: return Localization::Get("WeaponCategoryPistol");
        default: return {};
    }
}

core::HapticPlugin::HapticFeedbackKind WeaponData::HapticKind() const {
    return _category == Category::AssaultRifle ? core::HapticPlugin::HapticFeedbackKind::Short
                                               : core::HapticPlugin::HapticFeedbackKind::Regular;
}

// Parsed on first use and kept until the tier text changes. The numbers are sorted, so "3-1" gives
// {1, 3}; a piece that is no number counts as 0, so "2-x" gives {0, 2}. The reference is to the
// cache itself, which `SetTier`, `Enable` and `Clear` empty.
const std::vector<int>& WeaponData::TierRange() const {
    if (_tierRange.empty()) {
        for (const std::string& number : Split(_tier, '-')) _tierRange.push_back(TryParseInt(number).value_or(0));
        std::ranges::sort(_tierRange);
    }
    return _tierRange;
}

void WeaponData::SetTier(std::string tier) {
    _tier = std::move(tier);
    _tierRange.clear();
}

// An override of 0 counts as none even with its flag set: a weapon of tiers "2-4" then uses 4.
int WeaponData::MaxTierUsedOnUpgradeCost() const {
    return _hasOverrideMaxTierUsedOnUpgradeCost && _overrideMaxTierUsedOnUpgradeCost != 0
               ? _overrideMaxTierUsedOnUpgradeCost
               : MaxTier();
}

bool WeaponData::IsTierUsable() const {
    return PlayersTier() >= MinTier();
}

// Looks at all the profile's weapons, owned or not, but passes over special ones. The result is 0
// when no other weapon is found.
int WeaponData::HighestTierAvailable() {
    int highest = 0;
    for (const Ref<WeaponData>& weapon : App::User().AllWeapons()) {
        if (!weapon->IsSpecial()) highest = std::max(highest, weapon->MaxTier());
    }
    return highest;
}

// Being on this list has three effects: it opens limited availability in `Available`, turns a
// currency type of `None` into `HardWeapon`, and blanks the additional store text.
bool WeaponData::IsOfferedForHardCurrency() const {
    return Lists(WeaponHardCurrencyOverrideConfig::Get().AvailableKeys, UniqueId());
}

// The order sets the precedence. An owned weapon stays available even if the player's group hides
// it. For the rest, the experiment and the title rule refuse before limited availability is
// considered, so forcing a weapon available does not reveal one that they hide.
bool WeaponData::Available() const {
    if (Owned()) return true;
    if (WeaponNewCosmetics::WeaponChange::IsHidden(UniqueId())) return false;
    if (!compliance::ChinaWeaponsAvailableConfig::Get().WeaponNameCanHaveEnglishLetters(Title())) return false;
    return !LimitedAvailability() || _forceAvailable || IsOfferedForHardCurrency() ||
           Lists(WeaponAvailabilityConfig::Get().AvailableKeys, _limitedAvailabilityKey);
}

void WeaponData::SetForceAvailable(bool available) {
    // `exchange` returns the former value, so setting the same value twice announces nothing the
    // second time.
    if (std::exchange(_forceAvailable, available) != available) OnAvailabilityChanged();
}

// Stricter than `Available`: a weapon of limited availability is no candidate even while its key
// is switched on or it is forced available.
bool WeaponData::CandidateForSales() const {
    return !_isSpecial && !LimitedAvailability() && !Owned() && !IsSubscriberOnly() &&
           !Lists(WeaponNewCosmetics::WeaponChange::GetHiddenWeapons(), UniqueId());
}

bool WeaponData::IsSubscriberOnly() const {
    // The acquisition change outranks the override, which outranks the stored flag. A change whose
    // `premium` is false therefore frees a weapon that content reserves for subscribers.
    const bool reserved = _maniaAcquisitionChange ? _maniaAcquisitionChange->premium
                                                  : OverrideIsSubscriptionOnly.value_or(_isSubscriptionOnly);
    // The weapon of the current PvP offer is open to everyone while the offer lasts.
    if (reserved && IsCurrentPvpWeaponOffer()) return false;
    // Without the subscription service (the content tool, a world with no game) there is no subscription to keep the
    // weapon to, so the feature counts as off.
    return reserved && Subscription() && Subscription()->IsEnabled();
}

// With no game running (the content tool) there are no offers, so none shows the weapon.
bool WeaponData::IsCurrentPvpWeaponOffer() const {
    return App::IsValid() && App::Offers().PvpWeaponOffer().CurrentOffer() == this;
}

// Overwrites the value read from content, so that value cannot be restored from here. An
// acquisition change or `OverrideIsSubscriptionOnly` still takes precedence in `IsSubscriberOnly`.
void WeaponData::OverridePremiumOnly(bool isPremiumOnly) {
    _isSubscriptionOnly = isPremiumOnly;
    OnAvailabilityChanged();
}

bool WeaponData::IsCurrentLimitedTimeEventWeapon() const {
    auto* events = app::Holdings::Find<challenges::TimeLimitedEventInteractor>();
    if (!events || !events->IsEnabled()) return false;
    const Ref<challenges::TimeLimitedEventData> event = events->CurrentEvent();
    if (!event) return false;
    const std::vector<Ref<WeaponData>> weapons = event->AllWeapons();
    // The cast is there because the event's list holds references to non-const weapons; the result
    // is used for comparison alone.
    return std::ranges::find(weapons, Ref<WeaponData>(const_cast<WeaponData*>(this))) != weapons.end();
}

// The game has no editing mode of its own: content is checked by the content tool, which reads the stored fields, so
// the currency type, the subscriber-only flag and the store text always take their in-play rules here.
WeaponCurrencyType WeaponData::CurrencyType() const {
    if (OverrideCurrencyType) return *OverrideCurrencyType;
    // The hard-currency list merely fills a gap: a weapon that already has a currency type keeps
    // it.
    if (_currencyType == WeaponCurrencyType::None && IsOfferedForHardCurrency()) return WeaponCurrencyType::HardWeapon;
    return _currencyType;
}

std::string WeaponData::AdditionalStoreInfo() const {
    if (IsOfferedForHardCurrency()) return {};
    const auto* subscription = Subscription();
    // Tests the stored flag, not `IsSubscriberOnly`, which is false while the feature is off, a
    // case that must also blank the text. With no subscription service this test does not blank
    // it.
    if (_isSubscriptionOnly && subscription && (subscription->IsSubscriber() || !subscription->IsEnabled())) return {};
    if (IsCurrentPvpWeaponOffer()) return {};
    return _additionalStoreInfo;
}

void WeaponData::AddUpgrademaniaAcquisitionChange(const store::ManiaAcquisitionChange& change) {
    // The first change holds: a later one is ignored, without an announcement, until
    // `ClearUpgrademaniaAcquisitionChange` removes it.
    if (_maniaAcquisitionChange) return;
    _maniaAcquisitionChange = change;
    OnAvailabilityChanged();
}

void WeaponData::ClearUpgrademaniaAcquisitionChange() {
    _maniaAcquisitionChange.reset();
    OnAvailabilityChanged();
}

std::string WeaponData::AcquisitionRequirementChangerId() const {
    return _maniaAcquisitionChange ? _maniaAcquisitionChange->maniaId : std::string();
}

bool WeaponData::CanBuyApply(int quantity) const {
    // `Subscription()` needs no null test here, because `IsSubscriberOnly` is true only when the
    // service exists.
    if (IsSubscriberOnly() && !Subscription()->IsSubscriber()) return false;
    return CanAdd(quantity);
}

void WeaponData::BuyApply(int quantity) {
    SetLongAmount(LongAmount() + quantity);
    ShouldMaximizeSinglePlayerUpgradesWeapon();
}

// The weapon itself comes first, followed by its parts in their content order.
std::vector<Ref<store::IBuyable>> WeaponData::Buyables() {
    std::vector<Ref<store::IBuyable>> buyables{this};
    for (const auto& part : _partsUpgrades) buyables.emplace_back(part.get());
    return buyables;
}

void WeaponData::OnAmountChanged(int oldAmount, int newAmount) {
    ItemData::OnAmountChanged(oldAmount, newAmount);
    // Gaining the first copy starts the parts afresh; a further copy, from 1 to 2, leaves their
    // levels alone. The event follows the reset, so its listeners see the parts as they now stand.
    if (oldAmount == 0 && newAmount == 1) ResetParts();
    BuyApplyChanged();
}

// A scale of nearly zero length, below about 0.00001, is taken as unset and would make the model
// vanish, so it becomes one on every axis. The correction is stored, although the method is const.
Vector3 WeaponData::StoreTemplateCharacterScale() const {
    if (_storeTemplateCharacterScale.LengthSquared() < 1e-10F) _storeTemplateCharacterScale = Vector3::One;
    return _storeTemplateCharacterScale;
}

void WeaponData::WasSelected() {
    _lastTimeUsed = core::TrustedClock::UtcNow();
}

// Exactly three days still counts as recent. A weapon that was not viewed holds the zero date,
// which lies far outside the span.
bool WeaponData::WasRecentlyViewed() const {
    return (core::TrustedClock::UtcNow() - _lastTimeViewed).TotalDays() <= RecentDays;
}

// A time that was not set is left out rather than written as the zero date, and `LoadTime` leaves
// its field untouched when the entry is missing.
void WeaponData::SaveTo(core::SaveObject& save, const core::SaveDocument&) {
    save.Set(SaveTag::UpgradeLevels, _upgradeLevels.Save());
    if (_lastTimeUsed != DateTime()) save.Set(SaveTag::LastTimeUsed, core::SaveUtils::SaveDateTime(_lastTimeUsed));
    if (_lastTimeViewed != DateTime())
        save.Set(SaveTag::LastTimeViewed, core::SaveUtils::SaveDateTime(_lastTimeViewed));
}

void WeaponData::LoadFrom(const core::SaveObject& save, const core::SaveDocument&) {
    _upgradeLevels.Load(save[SaveTag::UpgradeLevels], Name());
    LoadTime(save[SaveTag::LastTimeUsed], _lastTimeUsed);
    LoadTime(save[SaveTag::LastTimeViewed], _lastTimeViewed);
}

}  // namespace karvex::weapons
