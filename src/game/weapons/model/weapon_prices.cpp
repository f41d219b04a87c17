/*
 * Works out what a weapon costs: a base price per currency, cut by the discount that
 * `_discountBag` holds for it, and the cost and delivery time of overload levels. Prices are
 * computed on request, so a discount added or removed shows in the next read. The methods that
 * change the store info or the bag call `BuyApplyChanged()` last, once the new state is in place.
 * Upgrade discounts are handed to the parts instead and never enter the bag.
 */
#include <algorithm>

#include "base/numbers.h"
#include "framework/core/utils/big_numbers.h"
#include "game/app/app.h"
#include "game/offers/discounts/discounted_price.h"
#include "game/profile/profile_interfaces.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::weapons {

using offers::DiscountOn;

namespace {

struct OverloadLevel {
    float cost;
    float delivery;
};

/// From level 5 on.
constexpr OverloadLevel OverloadLevels[] = {
    {11400, 60},       {13860, 600},      {22410, 1200},     {24180, 3600},     {39120, 11400},    {52800, 24900},
    {83160, 43200},    {120300, 54600},   {162375, 77700},   {219225, 97200},   {272460, 116700},  {329850, 147000},
    {404850, 165300},  {483845, 183600},  {614650, 216000},  {738890, 237600},  {837825, 244800},  {988595, 259500},
    {1151700, 287700}, {1351275, 297600}, {1486350, 319800}, {1635000, 345600}, {1810490, 383100}, {2004725, 453600},
    {2292265, 486000}, {2829060, 531000}, {3468355, 555300}, {4363820, 594000}, {5383915, 623100}, {6331465, 664200},
    {6880520, 673800}, {7419800, 731700}, {7790835, 808800}, {8180415, 921000}, {8589445, 1149000}};

// The level is widened before the subtraction so that an extreme int cannot overflow, and the
// signed size keeps a negative index negative in the comparison. The table has 35 entries and
// starts at `MaxUpgradesSinglePlayer`; a level below that, or 35 or more above it, gets {1, 1}
// rather than a read out of bounds.
OverloadLevel OverloadOf(int upgradeLevel) {
    const std::int64_t index = std::int64_t{upgradeLevel} - WeaponData::MaxUpgradesSinglePlayer;
    return index >= 0 && index < std::ssize(OverloadLevels) ? OverloadLevels[index] : OverloadLevel{1, 1};
}

/// By the first currency that it has a price in.
bool CanAffordNextUpgrade(const UpgradablePart& part, const profile::IPurchaser& user) {
    // The maxed-out test has to come first: it keeps `NextUpgrade()` from being dereferenced for a
    // part that has none left.
    if (part.IsMaxedOut() || part.NextUpgrade()->RequiredPatent() > user.Patent()) return false;
    // The first price found settles the answer. A part priced at 100 soft and 5 hard is out of
    // reach with 80 soft, however much hard currency the player has.
    if (const auto price = part.GenericCurrencyCost()) return user.GetGenericCurrency(price->name) >= price->cost;
    if (const auto price = part.SoftCurrencyCost()) return user.SoftCurrency() >= *price;
    if (const auto price = part.HardCurrencyCost()) return user.HardCurrency() >= *price;
    if (const auto price = part.PVPCurrencyCost()) return user.PVPCurrency() >= *price;
    return false;
}

}  // namespace

bool WeaponData::IsAbovePlayersTier() const {
    // The content tool prices weapons with no game running, where there are no application rules to read: there no
    // tier is above the player's.
    return App::IsValid() && App::SuperiorTierWeaponsOnlyBuyableWithHard() && !IsTierUsable();
}

// Concerns just the two types sold for soft currency; a weapon of another type is not locked here,
// even above the player's tier.
bool WeaponData::IsSoftCurrencyPurchaseLocked() const {
    const WeaponCurrencyType type = CurrencyType();
    return (type == WeaponCurrencyType::SoftWeapon || type == WeaponCurrencyType::SoftHardWeapon) &&
           IsAbovePlayersTier();
}

// Made on the first call and kept, so later calls get the same getter.
const IWeaponDataPriceGetter& WeaponData::PriceGetter() const {
    if (!_priceGetter) _priceGetter = std::make_unique<WeaponDataPriceGetter>(*this, _storeInfo);
    return *_priceGetter;
}

std::int64_t WeaponData::CeilingToSix(double value) {
    return core::CeilingToSix(value);
}

std::int64_t WeaponData::RoundToSix(double value) {
    return core::RoundToSix(value);
}

std::optional<int> WeaponData::ValueForDiscount(std::optional<int> value, float fraction) {
    return offers::ValueForDiscount(value, fraction);
}

std::optional<std::int64_t> WeaponData::SoftCurrencyCost() const {
    return offers::DiscountedCeilingToSixValue(IntegralSoftCurrencyCost(), SoftCurrencyCostDiscount());
}

std::optional<std::int64_t> WeaponData::SoftCurrencyCostEvenIfLocked() const {
    return offers::DiscountedCeilingToSixValue(IntegralSoftCurrencyCostValueEvenIfLocked(), SoftCurrencyCostDiscount());
}

std::optional<int> WeaponData::HardCurrencyCost() const {
    return ValueForDiscount(IntegralHardCurrencyCost(), HardCurrencyCostDiscount());
}

std::optional<int> WeaponData::PVPCurrencyCost() const {
    return ValueForDiscount(IntegralPVPCurrencyCost(), PVPCurrencyCostDiscount());
}

std::optional<economy::CurrencyCost> WeaponData::GenericCurrencyCost() const {
    return offers::DiscountedValue(IntegralGenericCurrencyCost(), GenericCurrencyDiscount());
}

// The store info is held by value, so there is always one to take the server's prices.
void WeaponData::OverrideCost(const metagame::Cost& cost) {
    _storeInfo.OverrideCost(cost);
    BuyApplyChanged();
}

// With a multiplier of 1, the first table entry gives 11400 * 0.04 * 0.25 = 114. A level outside
// the table has cost 1, which comes to 0.01 and rounds to 0.
int WeaponData::GetOverloadCost(int upgradeLevel) const {
    return RoundToInt(_overloadUpgradeCostMultiplier * 0.04F * OverloadOf(upgradeLevel).cost * 0.25F);
}

int WeaponData::GetOverloadDeliveryTime(int upgradeLevel) const {
    return RoundToInt(_overloadUpgradeDeliveryMultiplier * OverloadOf(upgradeLevel).delivery);
}

// Each part is tested alone against the whole balance, so one affordable part is enough. A weapon
// without parts gives false.
bool WeaponData::IsAnyUpgradeAffordableByPlayer(const profile::IPurchaser& user) const {
    return std::ranges::any_of(_partsUpgrades, [&](const auto& part) { return CanAffordNextUpgrade(*part, user); });
}

float WeaponData::SoftCurrencyCostDiscount() const {
    return DiscountOn(IntegralSoftCurrencyCost(), _discountBag.SoftCurrencyCostDiscount());
}

float WeaponData::HardCurrencyCostDiscount() const {
    return DiscountOn(IntegralHardCurrencyCost(), _discountBag.HardCurrencyCostDiscount());
}

float WeaponData::PVPCurrencyCostDiscount() const {
    return DiscountOn(IntegralPVPCurrencyCost(), _discountBag.PVPCurrencyCostDiscount());
}

// The cost is passed along because a generic price names its own currency, which the bag cannot
// know beforehand.
float WeaponData::GenericCurrencyDiscount() const {
    return _discountBag.GetGenericCurrencyDiscount(IntegralGenericCurrencyCost());
}

std::string WeaponData::ManiaId() const {
    return DiscountSource() == store::DiscountSource::Upgrademania ? DiscounterId() : AcquisitionRequirementChangerId();
}

// The id decides, not the fraction: a second call with the id already in force changes nothing,
// even if its fraction differs.
void WeaponData::SetDiscount(float fraction, const std::string& discounterId) {
    if (DiscounterId() == discounterId) return;
    AddAcquisitionDiscount(offers::AcquisitionDiscount::FromLegacyDiscount(fraction, discounterId));
}

// The bag is asked only when the discount applies to this weapon, and it may still refuse; a
// change is signalled only when it accepts.
void WeaponData::AddAcquisitionDiscount(const offers::AcquisitionDiscount& discount) {
    if (discount.AppliesTo(*this) && _discountBag.TryAddDiscount(discount)) BuyApplyChanged();
}

void WeaponData::AddUpgradeDiscount(const offers::UpgradeDiscount& discount) {
    for (const auto& part : _partsUpgrades) part->AddUpgradeDiscount(discount);
}

// The check is for discounts of any kind, so the change is signalled even if the bag held none
// that came from an offer.
void WeaponData::ClearOfferDiscount() {
    if (!_discountBag.HasAny()) return;
    _discountBag.ClearOfferDiscounts();
    BuyApplyChanged();
}

void WeaponData::RemoveOfferDiscount(const std::string& discounterId) {
    if (!discounterId.empty() && _discountBag.RemoveDiscount(discounterId)) BuyApplyChanged();
}

void WeaponData::ClearDiscount() {
    if (!_discountBag.HasAny()) return;
    _discountBag.Clear();
    BuyApplyChanged();
}

// The parts are cleared before the signal, so a handler that reads upgrade prices no longer finds
// these discounts. Unlike the other clearing methods, this one signals even when the bag was
// empty.
void WeaponData::ClearUpgrademaniaDiscounts() {
    _discountBag.ClearUpgrademaniaDiscounts();
    for (const auto& part : _partsUpgrades) part->ClearUpgrademaniaDiscounts();
    BuyApplyChanged();
}

bool WeaponData::HasManiaDiscountOnAcquisition() const {
    return DiscountSource() == store::DiscountSource::Upgrademania && !Owned();
}

bool WeaponData::HasManiaDiscountOnUpgrade() const {
    return std::ranges::any_of(_partsUpgrades, [](const auto& part) { return part->HasManiaDiscount(); });
}

// Parts are looked up by name, so the enum value's name must match the part's exactly. A weapon
// without that part gives false.
bool WeaponData::HasManiaDiscountOnUpgradeForPart(WeaponPart part) const {
    const Ref<UpgradablePart> found = GetPartUpgrade(EnumName(part));
    return found && found->HasManiaDiscount();
}

}  // namespace karvex::weapons
