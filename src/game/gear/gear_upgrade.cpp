/*
 * Works out the rating, price, delivery time and discounts of one gear item's upgrades, and keeps
 * its current level. The item supplies tier and base rating, the global config turns levels into
 * ratings, costs and times, and what is bought next is priced at _currentLevel + 1. Methods with
 * Integral in their name give the amount before discount; their counterparts reduce it by what
 * _discountBag holds. Buying and changes to the discounts are announced through BuyApplyChanged,
 * and the level is all that is saved.
 */
#include "game/gear/gear_upgrade.h"

#include <algorithm>

#include "base/format.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_global_config_data.h"
#include "game/offers/discounts/discounted_price.h"
#include "game/profile/profile.h"
#include "game/profile/profile_interfaces.h"

namespace karvex::gear {

using offers::ValueForDiscount;

void GearUpgrade::Describe(Fields& fields) {
    fields("_maxLevel", _maxLevel);
    fields("_ratingLevelBased", _ratingLevelBased);
    fields("_levelScale", _levelScale);
    fields("_uniqueId", _uniqueId);
    fields("_storeInfo", _storeInfo);
    fields("OverrideShownDiscount", _overrideShownDiscount);
}

const GearGlobalConfigData& GearUpgrade::GlobalConfigData() {
    return GearGlobalConfigData::Get();
}

const std::string& GearUpgrade::Name() const {
    return _data.Name();
}

std::string GearUpgrade::Title() const {
    return localization::Localization::Format("GearUpgrade", _data.Title());
}

std::string GearUpgrade::ReportTitle() const {
    // Shows one more than the stored level: at _currentLevel 2 the text ends in "level3".
    return Format("{0} level{1}", Title(), _currentLevel + 1);
}

// The result is a rating, not a level. _ratingLevelBased shifts the lookup: with a value of 3,
// level 2 is rated as level 5.
int GearUpgrade::GetUpgradeLevelForLevel(int level) const {
    const GearGlobalConfigData& config = GlobalConfigData();
    return _data.BaseRating() +
           config.GetUpgradeRatingForLevel(_data.Tier(), level + _ratingLevelBased, _data.BaseUpgradeMult());
}

int GearUpgrade::UpgradedRating() const {
    // An item with a base rating below 1 counts as unrated and shows 0, whatever the config would
    // add for its level.
    return _data.BaseRating() < 1 ? 0 : GetUpgradeLevelForLevel(_currentLevel);
}

int GearUpgrade::MaxUpgradeRating() const {
    return _data.BaseRating() < 1 ? 0 : GetUpgradeLevelForLevel(_maxLevel);
}

pvp::Patent GearUpgrade::PatentRequired() const {
    return GlobalConfigData().GetPatentRequiredForUpgrade(_data, *this);
}

int GearUpgrade::CostOfLevel(int level) const {
    return GlobalConfigData().GetGearUpgradeCost(level, _data.Tier());
}

// Walks up level by level, paying undiscounted prices from a copy of the balance. With 250 to
// spend and next prices of 100, 120 and 150, it pays two, has 30 left and returns 2, provided rank
// and maximum allow it. No PVP price means a balance of 0 and so a result of 0.
int GearUpgrade::GetNumberOfAffordableUpgradesBasedOnPlayerBalance(const profile::IPurchaser& purchaser) const {
    const GearGlobalConfigData& config = GlobalConfigData();
    int balance = PVPCurrencyCost() ? purchaser.PVPCurrency() : 0;
    int level = _currentLevel;
    for (; level < _maxLevel && balance >= 1; ++level) {
        // The rank is the player's, whoever's balance is counted.
        if (App::User().Patent() < config.GetPatentRequiredForUpgradeSpecificLevel(_data, level)) break;
        const int price = CostOfLevel(level + 1);
        if (balance < price) break;
        balance -= price;
    }
    return level - _currentLevel;
}

std::optional<int> GearUpgrade::IntegralPVPCurrencyCost() const {
    const auto generic = _storeInfo.GenericCurrencyCost();
    // A generic store cost that is present and not negative hands the decision to the store, whose
    // PVP price is returned even when it is empty. Otherwise the config prices the next level.
    return generic && generic->cost >= 0 ? _storeInfo.PVPCurrencyCost() : CostOfLevel(_currentLevel + 1);
}

float GearUpgrade::PVPCurrencyCostDiscount() const {
    return offers::DiscountOn(IntegralPVPCurrencyCost(), _discountBag.PVPCurrencyCostDiscount());
}

std::optional<int> GearUpgrade::PVPCurrencyCost() const {
    return ValueForDiscount(IntegralPVPCurrencyCost(), PVPCurrencyCostDiscount());
}

std::optional<economy::CurrencyCost> GearUpgrade::GenericCurrencyCost() const {
    // Until the item is owned, the price is that of the item itself.
    if (!_data.Owned()) return _data.GenericCurrencyCost();
    const auto generic = _storeInfo.GenericCurrencyCost();
    if (!generic || IsBlank(generic->name)) return std::nullopt;
    // Only the currency's name comes from the store; the amount is the config's cost for the next
    // level.
    return economy::CurrencyCost{generic->name, CostOfLevel(_currentLevel + 1)};
}

TimeSpan GearUpgrade::DeliveryTime() const {
    const int seconds = GlobalConfigData().GetGearUpgradeDeliveryTime(_currentLevel + 1, _data.Tier());
    return ValueForDiscount(TimeSpan::FromSeconds(seconds), _discountBag.DeliveryTimeDiscount());
}

std::optional<int> GearUpgrade::IntegralRemainingSkipDeliveryCost(TimeSpan remainingTime) const {
    // An order already past its time has none left to pay for; below -300 s the price curve would raise a negative
    // number to a fractional power and give no number at all.
    return TruncateToInt(PvpSkipDeliveryCalculator::GetSkipCostMultiplier(std::max(remainingTime.TotalSeconds(), 0.0)));
}

std::optional<int> GearUpgrade::RemainingSkipDeliveryCost(TimeSpan remainingTime) const {
    return ValueForDiscount(IntegralRemainingSkipDeliveryCost(remainingTime), SkipDeliveryTimeCostDiscount());
}

float GearUpgrade::GetSkipDeliveryTimeCostDiscountViewSafe(TimeSpan remainingTime) const {
    return offers::ViewSafeDiscount(IntegralRemainingSkipDeliveryCost(remainingTime), SkipDeliveryTimeCostDiscount());
}

bool GearUpgrade::CanBuyApply(int quantity) const {
    // For an item not yet owned the quantity is not checked. An owned one needs a rating and
    // enough levels left: at level 8 of 10, 2 is accepted and 3 refused.
    return !_data.Owned() || (_data.BaseRating() >= 1 && quantity <= _maxLevel - _currentLevel);
}

void GearUpgrade::BuyApply(int quantity) {
    // The quantity is cut to the levels left: 5 more at level 8 of 10 gives 10. A loaded level of
    // 12 with the same maximum drops to 10, since the levels left are then -2.
    _currentLevel = std::max(0, _currentLevel + std::min(quantity, _maxLevel - _currentLevel));
    BuyApplyChanged();
}

std::string GearUpgrade::ManiaId() const {
    return DiscountSource() == store::DiscountSource::Upgrademania ? DiscounterId() : std::string();
}

bool GearUpgrade::HasManiaDiscount() const {
    // At the maximum level no mania discount is reported, though ManiaId may still name one.
    return DiscountSource() == store::DiscountSource::Upgrademania && !IsMaxUpgraded();
}

void GearUpgrade::AddUpgradeDiscount(const offers::UpgradeDiscount& discount) {
    // The change is announced only if the discount fits this upgrade and the bag accepts it.
    if (discount.AppliesTo(*this) && _discountBag.TryAddDiscount(discount)) BuyApplyChanged();
}

void GearUpgrade::ClearUpgrademaniaDiscounts() {
    _discountBag.ClearUpgrademaniaDiscounts();
    // Announced even when there was nothing to clear.
    BuyApplyChanged();
}

core::SaveValue GearUpgrade::Save(const core::SaveDocument&) {
    return core::SaveObject().Set(SaveKey(), _currentLevel);
}

void GearUpgrade::Load(const core::SaveValue& value, const core::SaveDocument&) {
    // A level above today's maximum is kept. The bounds only guard against a damaged record: a huge level would stall
    // the rating, which adds level by level, and a negative one would price the next level as if it had no table entry.
    constexpr int highestCredibleLevel = 10'000;
    // A record without the key leaves the level as it is; -3 becomes 0 and 20,000 becomes 10,000.
    _currentLevel = std::clamp(value.AsObject().Get(SaveKey(), _currentLevel).AsInt(), 0, highestCredibleLevel);
}

}  // namespace karvex::gear
