/*
 * Gives one upgradable part of a weapon its level, prices and delivery time. The part owns its
 * list of upgrades and its discounts, while the level lives in the weapon's upgrade map under the
 * part's name. A purchase writes to that map, whose change signal returns to the part and is
 * passed on as `BuyApplyChanged`. The upgrade at index n leads from level n to n + 1, so the next
 * one is found at the current level. Enable must come before anything that reads the level, and
 * Disable undoes it.
 */
#include "game/weapons/model/upgradable_part.h"

#include <algorithm>

#include "base/format.h"
#include "base/numbers.h"
#include "engine/content/content_check.h"
#include "engine/math/scalar.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "game/gear/gear_global_config_data.h"
#include "game/offers/discounts/discounted_price.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::weapons {

using offers::DiscountOn;
using offers::ValueForDiscount;

void UpgradablePart::Describe(Fields& fields) {
    fields.Required("_name", _name);
    fields("_title", _title);
    fields("_uniqueId", _uniqueId);
    fields("_baseUpgradeCost", _baseUpgradeCost);
    fields("_incrementalUpgradeCost", _incrementalUpgradeCost);
    fields("_upgrades", _upgrades);
}

void UpgradablePart::CheckContent(ContentReport& report) const {
    // Caught here as content, because UniqueId() throws for such a part at run time.
    if (_uniqueId.empty()) report.Error(Format("The part {0} has no id", _name));
    report.RequireText(_title);
}

// The title is a localization key, not a text: a part "Barrel" gets "WeaponPartBarrel". No id is
// set here, and UniqueId() throws while there is none.
void UpgradablePart::Init(WeaponData& weapon, const std::string& partName) {
    _name = partName;
    _title = "WeaponPart" + partName;
    Enable(weapon);
}

void UpgradablePart::Enable(WeaponData& weapon) {
    _weaponData = &weapon;
    SetNames();
    // A weapon is enabled when its asset loads and again when the inventory is built: the part listens once.
    weapon.Upgrades().Changed().UnsubscribeAll(this);
    weapon.Upgrades().Changed().Subscribe(this, &UpgradablePart::OnLevelChanged);
    for (Upgrade& upgrade : _upgrades) upgrade.Init(_name, weapon);
}

// Both names are joined once and kept, so a change to the weapon's or the part's name or id shows
// only after another call. Weapon id "w1" and part id "p2" give "w1p2". The weapon must be set
// before.
void UpgradablePart::SetNames() {
    _fullName = _weaponData->Name() + _name;
    _fullUniqueId = _weaponData->UniqueId() + _uniqueId;
}

// The copy points to the same weapon but is not subscribed to its upgrades, so level changes do
// not reach its listeners until Enable is called on it. The discounts are not copied either: it
// starts at full prices.
std::unique_ptr<UpgradablePart> UpgradablePart::Clone() const {
    auto copy = std::make_unique<UpgradablePart>();
    copy->_name = _name;
    copy->_baseUpgradeCost = _baseUpgradeCost;
    copy->_incrementalUpgradeCost = _incrementalUpgradeCost;
    copy->_title = _title;
    copy->_uniqueId = _uniqueId;
    copy->_weaponData = _weaponData;
    for (const Upgrade& upgrade : _upgrades) copy->_upgrades.push_back(upgrade.Clone());
    if (_weaponData) copy->SetNames();
    return copy;
}

std::string UpgradablePart::ToString() const {
    return Format("{0} ({1})", Name(), "UpgradablePart");
}

void UpgradablePart::Disable() {
    // The signal is reached through the weapon, so the subscription has to go before the pointer
    // does.
    if (_weaponData) _weaponData->Upgrades().Changed().UnsubscribeAll(this);
    _weaponData = nullptr;
    // As the weapon's own bag is emptied when it is cleared: a discount given before must not price the next levels.
    _discountBag.Clear();
    BuyApplyChanged.Clear();
}

void UpgradablePart::OnLevelChanged() {
    BuyApplyChanged();
}

const std::string& UpgradablePart::UniqueId() const {
    // The part's own id is tested, not the joined one: with an empty part id the joined id would
    // still hold the weapon's id and pass for a valid one.
    if (_uniqueId.empty()) throw ArgumentError("Invalid Upgrade UniqueId: " + Name() + " " + _uniqueId);
    return _fullUniqueId;
}

std::string UpgradablePart::Title() const {
    // The player counts the part that the weapon comes with as level 1.
    return localization::Localization::Format(_title, _weaponData->Title(), Level() + 2);
}

std::string UpgradablePart::ReportTitle() const {
    // The two numbers differ on purpose of counting: at Level() 0 the title is given 2, and the
    // suffix reads level1.
    return Format("{0} level{1}", Title(), Level() + 1);
}

int UpgradablePart::Level() const {
    return _weaponData->Upgrades().GetLevel(_name);
}

const Upgrade* UpgradablePart::GetNextUpgradeForLevel(int level) const {
    // The level comes from callers' arithmetic as well as from the map; below 0 there is no level to read either.
    return level >= 0 && level < LevelCount() ? &_upgrades[level] : nullptr;
}

const Upgrade* UpgradablePart::CurrentUprade() const {
    // Level 3 was reached by the upgrade at index 2. At level 0 nothing has been bought, and the
    // first upgrade stands in.
    return _upgrades.empty() ? nullptr : &_upgrades[std::max(0, Level() - 1)];
}

// Fills every gap up to the level: with 2 upgrades, asking for level 4 adds indexes 2, 3 and 4. A
// negative level adds nothing and makes `at` throw.
Upgrade& UpgradablePart::GetOrCreateUpgrade(int level) {
    while (LevelCount() <= level) _upgrades.emplace_back().Init(_name, *_weaponData);
    return _upgrades.at(level);
}

void UpgradablePart::ComputeUpgrades(Params& params, int level) const {
    // The effects build on one another in the same `params`: level 2 applies indexes 0 and 1. A
    // level beyond the list applies the whole list, a negative one nothing.
    for (int index = 0; index < std::min(level, LevelCount()); ++index) _upgrades[index].Compute(params, _name);
}

// A part whose weapon has been cleared has no owner until the weapon is enabled again: it then has no level to set,
// and cannot be bought.
void UpgradablePart::ResetPart() {
    if (_weaponData) _weaponData->Upgrades().SetLevel(_name, 0);
}

// The price before any discount, as in the Integral getters below. The test for the last level
// comes first, since there is no next upgrade to read a price from then.
std::optional<std::int64_t> UpgradablePart::IntegralSoftCurrencyCost() const {
    return IsMaxedOut() ? std::nullopt : NextUpgrade()->SoftCurrencyCost();
}

std::optional<int> UpgradablePart::IntegralHardCurrencyCost() const {
    return IsMaxedOut() ? std::nullopt : NextUpgrade()->HardCurrencyCost();
}

std::optional<int> UpgradablePart::IntegralPVPCurrencyCost() const {
    return IsMaxedOut() ? std::nullopt : NextUpgrade()->PVPCurrencyCost();
}

std::optional<economy::CurrencyCost> UpgradablePart::IntegralGenericCurrencyCost() const {
    return IsMaxedOut() ? std::nullopt : NextUpgrade()->GenericCurrencyCost();
}

std::optional<int> UpgradablePart::IntegralRemainingSkipDeliveryCost(TimeSpan remaining) const {
    return RemainingSkipDeliveryCost(remaining, Level());
}

// The level chooses only between the two calculations; the delivery time and the skip cost are
// read for the part's current level. The result is undiscounted.
std::optional<int> UpgradablePart::RemainingSkipDeliveryCost(TimeSpan remaining, int level) const {
    if (remaining < TimeSpan::Zero()) return std::nullopt;
    // Stands before the test for zero, so at these levels the calculator also prices a delivery
    // with no time left.
    if (level >= WeaponData::MaxUpgradesSinglePlayer && _weaponData->UsePvpSkipDeliveryCalculator()) {
        return CeilToInt(gear::PvpSkipDeliveryCalculator::GetSkipCostMultiplier(remaining.TotalSeconds()));
    }
    // Nothing left costs nothing, and a level without a delivery time is not divided by: its share left is whole.
    if (remaining == TimeSpan::Zero()) return 0;
    const std::int64_t wholeTicks = std::max<std::int64_t>(DeliveryTime().Ticks(), 1);
    // Divided as doubles, because tick counts can exceed what a float holds exactly; the share
    // itself fits a float well enough.
    const auto share = static_cast<float>(static_cast<double>(remaining.Ticks()) / static_cast<double>(wholeTicks));
    // With 15 minutes left of an hour and a skip cost of 50, the share is 0.25 and 12.5 is rounded
    // up to 13. The clamp keeps the price at the full cost when more time is left than the
    // discounted delivery takes.
    return CeilToInt(Clamp01(share) * static_cast<float>(SkipDeliveryCost().value_or(0)));
}

float UpgradablePart::HardCurrencyCostDiscount() const {
    return DiscountOn(IntegralHardCurrencyCost(), _discountBag.HardCurrencyCostDiscount());
}

float UpgradablePart::SoftCurrencyCostDiscount() const {
    return DiscountOn(IntegralSoftCurrencyCost(), _discountBag.SoftCurrencyCostDiscount());
}

float UpgradablePart::PVPCurrencyCostDiscount() const {
    return DiscountOn(IntegralPVPCurrencyCost(), _discountBag.PVPCurrencyCostDiscount());
}

float UpgradablePart::GenericCurrencyDiscount() const {
    return _discountBag.GetGenericCurrencyDiscount(IntegralGenericCurrencyCost());
}

float UpgradablePart::GetSkipDeliveryTimeCostDiscountViewSafe(TimeSpan remaining) const {
    return offers::ViewSafeDiscount(RemainingSkipDeliveryCost(remaining, Level()), SkipDeliveryTimeCostDiscount());
}

std::string UpgradablePart::ManiaId() const {
    return DiscountSource() == store::DiscountSource::Upgrademania ? DiscounterId() : std::string();
}

// Unlike ManiaId(), this turns false at the last level, where no purchase is left to discount.
bool UpgradablePart::HasManiaDiscount() const {
    return DiscountSource() == store::DiscountSource::Upgrademania && !IsMaxedOut();
}

void UpgradablePart::AddUpgradeDiscount(const offers::UpgradeDiscount& discount) {
    // A discount meant for something else is turned away before it can reach the bag, and
    // listeners are told only if the bag took it.
    if (discount.AppliesTo(*this) && _discountBag.TryAddDiscount(discount)) BuyApplyChanged();
}

void UpgradablePart::ClearUpgrademaniaDiscounts() {
    _discountBag.ClearUpgrademaniaDiscounts();
    BuyApplyChanged();
}

std::int64_t UpgradablePart::CeilingToSix(double value) {
    return core::CeilingToSix(value);
}

// Computed anew on each call, like the other discounted prices. A change in the bag therefore
// needs no recalculation, only the signal that makes listeners read again.
std::optional<std::int64_t> UpgradablePart::SoftCurrencyCost() const {
    return offers::DiscountedCeilingToSixValue(IntegralSoftCurrencyCost(), SoftCurrencyCostDiscount());
}

std::optional<int> UpgradablePart::HardCurrencyCost() const {
    return ValueForDiscount(IntegralHardCurrencyCost(), HardCurrencyCostDiscount());
}

std::optional<int> UpgradablePart::PVPCurrencyCost() const {
    return ValueForDiscount(IntegralPVPCurrencyCost(), PVPCurrencyCostDiscount());
}

std::optional<economy::CurrencyCost> UpgradablePart::GenericCurrencyCost() const {
    return offers::DiscountedValue(IntegralGenericCurrencyCost(), GenericCurrencyDiscount());
}

TimeSpan UpgradablePart::DeliveryTime() const {
    if (IsMaxedOut()) return TimeSpan::Zero();
    return ValueForDiscount(NextUpgrade()->DeliveryTime(), _discountBag.DeliveryTimeDiscount());
}

void UpgradablePart::SetDeliveryTime(TimeSpan time) {
    // Sets the time before the discount. A value read from DeliveryTime() and set back here would
    // have the discount taken off twice.
    if (!IsMaxedOut()) _upgrades[Level()].SetDeliveryTime(time);
}

std::optional<int> UpgradablePart::SkipDeliveryCost() const {
    return IsMaxedOut() ? std::nullopt : NextUpgrade()->SkipDeliveryCost();
}

std::optional<int> UpgradablePart::RemainingSkipDeliveryCost(TimeSpan remaining) const {
    // The share of the cost is rounded up to a whole number first, and the discount is applied to
    // that number.
    return ValueForDiscount(RemainingSkipDeliveryCost(remaining, Level()), SkipDeliveryTimeCostDiscount());
}

// The full cost of that level, without discount or regard to the time left. A level outside the
// list and an upgrade without a skip cost both give 0.
float UpgradablePart::GetSkipDeliveryCostForLevel(int level) const {
    const Upgrade* upgrade = GetNextUpgradeForLevel(level);
    return upgrade ? static_cast<float>(upgrade->SkipDeliveryCost().value_or(0)) : 0;
}

pvp::Patent UpgradablePart::PatentRequired() const {
    return _weaponData->PatentRequired();
}

// A part of a weapon that has been cleared has no owner until it is enabled again: there is no weapon to own then.
bool UpgradablePart::CanBuyApply(int quantity) const {
    return _weaponData && _weaponData->Owned() && _weaponData->Upgrades().CanUpgrade(_name, quantity);
}

// Ownership is not tested here but in CanBuyApply(). With 5 levels, a part at level 2 and a huge
// quantity ask for 2 + 5 = 7, which the setter brings down.
void UpgradablePart::BuyApply(int quantity) {
    // The setter clamps; the quantity is bounded first only so that the sum cannot overflow.
    if (_weaponData) _weaponData->Upgrades().SetLevel(_name, Level() + std::min(quantity, LevelCount()));
}

}  // namespace karvex::weapons
