/*
 * Holds the vault's state and rewards, from the configured tiers to the prizes waiting to be
 * shown. The factory turns one index of the configuration's lists into a buyable, which a static
 * map owns and the store sells. A vault item points at one such buyable, counts fill points
 * against its size and scales its rewards by the share filled. Buying goes the other way: the
 * buyable asks the interactor whether the vault can open, then has it break the vault with the
 * rewards cached from the server. What was won is kept as optional amounts and weapon ids, which
 * are collected one at a time.
 */
#include "game/offers/vault/dezives_vault_data.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "base/fields.h"
#include "engine/scene/global.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/platform/core/platform_player.h"
#include "game/app/app.h"
#include "game/campaign/model/region_data.h"
#include "game/offers/vault/dezives_vault_config.h"
#include "game/offers/vault/dezives_vault_interactor.h"
#include "game/profile/profile.h"
#include "game/store/feedback/limited_time_offer_feedback.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::offers {
namespace {

// Differences in fill points up to this size count as no change, so float rounding alone raises no
// signal.
constexpr float ChangeThreshold = 0.0001F;

/// The buyables made this run, by name; the store holds them as long.
Global<std::map<std::string, std::unique_ptr<DezivesVaultBuyable>>> registeredDezivesVaultBuyables;

// Lets the configuration's lists differ in length: with three entries, index 3 gives 0 instead of
// reading past the end.
int EntryOrZero(const std::vector<int>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : 0;
}

}  // namespace

std::int64_t DezivesVaultRewardData::RegionFactor() {
    // A record read outside the running game (content checking) and a player with no city unlocked yet get the
    // amount as authored.
    if (!App::IsValid()) return 1;
    const Ref<campaign::RegionData> top = App::User().Regions().Top();
    // A top number of 3 or less gives exponent 0 and so factor 1; a top number of 5 gives exponent
    // 2 and factor 4.
    const int number = top ? top->Number() : 0;
    return static_cast<std::int64_t>(std::pow(2.0F, static_cast<float>(std::max(0, number - 3))));
}

void DezivesVaultRewardData::Describe(Fields& fields) {
    fields("_softCurrency", _softCurrency);
    fields("_hardCurrency", _hardCurrency);
    fields("_pvpCurrency", _pvpCurrency);
    fields("_weaponAmount", _weaponAmount);
    fields("_weaponMaxExtraTier", _weaponMaxExtraTier);
}

KARVEX_ASSET(DezivesVaultStoreData);

void DezivesVaultStoreData::Describe(Fields& fields) {
    StoreItemPackData::Describe(fields);
    fields("_tier", _tier);
    fields("_totalFillPoints", _totalFillPoints);
    fields("_rewardData", _rewardData);
    fields("_bonusTier", _bonusTier);
}

// Looked up at each use rather than kept: the record is a content asset that outlives a restart of the game, and
// with it the interactor it would have kept.
DezivesVaultInteractor* DezivesVaultStoreData::Interactor() const {
    return App::IsValid() ? &App::DezivesVaultInteractor() : nullptr;
}

// The quantity is ignored, as a vault is opened whole. Without a running App there is no
// interactor, and the answer is no.
bool DezivesVaultStoreData::CanBuyApply(int) const {
    DezivesVaultInteractor* vault = Interactor();
    return vault && vault->CanOpen();
}

// Grants nothing from `_rewardData`: the interactor pays out the rewards it has cached from the
// server, so they must have arrived before this runs.
void DezivesVaultStoreData::BuyApply(int) {
    if (DezivesVaultInteractor* vault = Interactor()) vault->BreakVaultUsingRewardsCachedFromServer();
}

std::vector<store::PackItem> DezivesVaultStoreData::Items() const {
    std::vector<store::PackItem> items = StoreItemPackData::Items();
    for (store::PackItem& extra : ExtraItems()) items.push_back(std::move(extra));
    return items;
}

// The amounts are those of a full vault, not scaled by the current fill. The items are built from
// pointers to the profile's own currency data, hence the check for a running App first.
std::vector<store::PackItem> DezivesVaultStoreData::ExtraItems() const {
    if (!App::IsValid()) return {};
    profile::Profile& user = App::User();
    return {store::PackItem(&user.HardCurrencyData(), _rewardData.HardCurrency()),
            store::PackItem(&user.SoftCurrencyData(), _rewardData.SoftCurrency()),
            store::PackItem(&user.PVPCurrencyData(), _rewardData.PvpCurrency())};
}

// The factor is applied at each read and never stored, so the amount follows the player's progress
// even though the buyable is made only once.
std::int64_t DezivesVaultRewardData::SoftCurrency() const {
    return _softCurrency * RegionFactor();
}

// The base class takes the id first, while this constructor takes it last. All three are strings,
// so a mix-up would still compile.
DezivesVaultBuyable::DezivesVaultBuyable(std::string name, std::string localizationKey, std::string uniqueId,
                                         DezivesVaultInteractor* interactor)
    : SimpleBuyable(std::move(uniqueId), std::move(name), std::move(localizationKey)), Interactor(interactor) {}

// `Interactor` is used without a null check, so a buyable must be made with a real one.
bool DezivesVaultBuyable::CanBuyApply(int) const {
    return Interactor->CanOpen();
}

void DezivesVaultBuyable::BuyApply(int) {
    Interactor->BreakVaultUsingRewardsCachedFromServer();
}

int DezivesVaultBuyableFactory::TierCount() {
    const DezivesVaultConfig& config = DezivesVaultConfig::Get();
    // A tier needs its price and its size; a shorter reward list gives nothing of that kind.
    return static_cast<int>(std::min(config.GemCostToOpen.size(), config.TotalFillPoints.size()));
}

// The lookup comes before the range check, so a tier already made is still found after the
// configuration's lists have shrunk. The map keeps ownership; callers get a plain pointer.
DezivesVaultBuyable* DezivesVaultBuyableFactory::CreateDezivesVaultBuyableFromRemoteConfig(
    int tier, DezivesVaultInteractor* interactor) {
    const std::string key = "DezivesVault" + std::to_string(tier);
    auto& registered = *registeredDezivesVaultBuyables;
    if (const auto found = registered.find(key); found != registered.end()) return found->second.get();
    // A tier beyond the configuration's lists is refused rather than read past their end; the interactor asks only
    // for the tiers there are.
    if (tier < 0 || tier >= TierCount()) return nullptr;

    const DezivesVaultConfig& config = DezivesVaultConfig::Get();
    // The id is generated anew for each buyable made, so it is the key, not the id, that finds a
    // tier again.
    auto buyable = std::make_unique<DezivesVaultBuyable>(key, "DezivesVaultTitle",
                                                         platform::GuidGenerator().GenerateId(), interactor);
    // Everything is filled in before the store sees the buyable. With the built-in configuration,
    // tier 0 gets 23 gems, 1000 coins, 200 tokens, one weapon, 30 fill points and a price of 15.
    buyable->Tier = tier;
    buyable->RewardData.SetHardCurrency(EntryOrZero(config.GemReward, tier));
    buyable->RewardData.SetSoftCurrency(EntryOrZero(config.BaseGoldReward, tier));
    buyable->RewardData.SetPvpCurrency(EntryOrZero(config.PvpTokensReward, tier));
    buyable->RewardData.SetWeaponAmount(EntryOrZero(config.NumberOfRandomWeapons, tier));
    buyable->RewardData.SetWeaponMaxExtraTier(config.MaxWeaponTier);
    buyable->TotalFillPoints = static_cast<float>(EntryOrZero(config.TotalFillPoints, tier));
    buyable->terms.hardCurrencyCost = EntryOrZero(config.GemCostToOpen, tier);
    // Taken before the move below, which leaves `buyable` empty. The object itself stays at the
    // same address when the map grows.
    DezivesVaultBuyable* made = buyable.get();
    // The store is the App's: a tier made while no App runs (one being torn down) is kept but registered nowhere.
    if (App::IsValid()) App::Store().Register(*made);
    registered.emplace(key, std::move(buyable));
    return made;
}

// The vault item

// Each clamp of the fill tops out at max(0, the tier's size): a tier configured with fewer than no points would give a
// range whose top lies under its bottom, which no clamp can hold to. Such a tier holds no points.

DezivesVaultItem::DezivesVaultItem(DezivesVaultBuyable& buyable, float fillPoints,
                                   std::optional<DateTime> expirationTime, std::optional<DateTime> fillTime)
    : _vaultBuyable(&buyable),
      _currentFillPoints(std::clamp(fillPoints, 0.0F, std::max(0.0F, buyable.TotalFillPoints))),
      _lastFillPoints(_currentFillPoints),
      _expirationTime(expirationTime.value_or(DateTime::MaxValue())),
      _fillTime(fillTime.value_or(DateTime::MinValue())) {}

// Members are set directly, so no signal is raised. For example, 50 points carried to a tier of 34
// become 34.
DezivesVaultItem::DezivesVaultItem(const DezivesVaultItem& other, DezivesVaultBuyable& buyable)
    : _vaultBuyable(&buyable),
      _currentFillPoints(std::clamp(other._currentFillPoints, 0.0F, std::max(0.0F, buyable.TotalFillPoints))),
      _lastFillPoints(std::clamp(other._lastFillPoints, 0.0F, std::max(0.0F, buyable.TotalFillPoints))),
      _expirationTime(other._expirationTime),
      _fillTime(other._fillTime) {}

// Going from 30 to 40 on a tier of 34 stores 34, remembers 30 as the last fill, raises the change
// with 30 and 34, then starts the full period and raises `VaultBecameFull`.
void DezivesVaultItem::SetCurrentFillPoints(float value) {
    const float old = _currentFillPoints;
    const float total = TotalFillPoints();
    // Setting the fill to zero clears the last fill too, so an emptied vault keeps no trace of its
    // earlier level.
    _lastFillPoints = std::abs(value) > ChangeThreshold ? old : 0.0F;
    _currentFillPoints = std::clamp(value, 0.0F, std::max(0.0F, total));
    // Listeners run before the times below are set, so on the filling change they still read the
    // former expiration time.
    if (std::abs(old - _currentFillPoints) > ChangeThreshold) FillPointsChanged(old, _currentFillPoints);
    // Only the step from below the total to the total counts. Setting a full vault again neither
    // restarts its expiration nor announces it twice.
    if (old < total && _currentFillPoints >= total) {
        _fillTime = core::TrustedClock::UtcNow();
        _expirationTime = _fillTime.AddDays(DezivesVaultConfig::Get().IsFullExpireDays);
        if (App::IsValid()) {
            App::LimitedTimeOfferFeedback().AddOffer(store::LimitedTimeOfferFeedback::OfferStoreType::Packages,
                                                     store::LimitedTimeOfferFeedback::OfferType::DezivesVault,
                                                     _expirationTime);
        }
        // Raised last, so listeners can already read the new fill and expiration times.
        VaultBecameFull();
    }
}

// The share that scales all four rewards below; 15 points of 30 give 0.5.
float DezivesVaultItem::FillRatio() const {
    const float total = TotalFillPoints();
    // A tier configured without fill points has no share to divide by: such a vault is full from the start.
    if (total <= 0) return 1;
    return std::clamp(_currentFillPoints / total, 0.0F, 1.0F);
}

float DezivesVaultItem::CurrentFillPointsNormalized() const {
    return FillRatio();
}

// Divides by the present tier's total, which stays consistent because moving to another tier
// resets the last fill to zero.
float DezivesVaultItem::LastFillPointsNormalized() const {
    const float total = TotalFillPoints();
    if (total <= 0) return 1;  // as in FillRatio
    return std::clamp(_lastFillPoints / total, 0.0F, 1.0F);
}

std::int64_t DezivesVaultItem::SoftCurrencyReward() const {
    return static_cast<std::int64_t>(std::floor(FillRatio() * static_cast<float>(Reward().SoftCurrency())));
}

// Rounds down: 23 gems in a half-full vault show as 11, not 12.
int DezivesVaultItem::HardCurrencyReward() const {
    return static_cast<int>(std::floor(FillRatio() * static_cast<float>(Reward().HardCurrency())));
}

int DezivesVaultItem::PvpCurrencyReward() const {
    return static_cast<int>(std::floor(FillRatio() * static_cast<float>(Reward().PvpCurrency())));
}

// Rounding down matters most here: a tier with a single weapon gives 0 until the vault is
// completely full, while seven weapons at half give 3.
int DezivesVaultItem::WeaponReward() const {
    return static_cast<int>(std::floor(FillRatio() * static_cast<float>(Reward().WeaponAmount())));
}

// The fill goes first, so `FillPointsChanged` is raised while the old times still stand. A vault
// that is already empty raises nothing.
void DezivesVaultItem::ResetVault() {
    SetCurrentFillPoints(0);
    _expirationTime = DateTime::MaxValue();
    _fillTime = DateTime::MinValue();
}

// The tier is switched before the reset, so listeners to the change see the new tier, although the
// old points they receive were counted on the former one. The buyable is kept by pointer and must
// outlive the item.
void DezivesVaultItem::UpgradeVault(DezivesVaultBuyable& buyable) {
    _vaultBuyable = &buyable;
    ResetVault();
}

// The reward to deliver

DezivesVaultRewardToDeliver::DezivesVaultRewardToDeliver(std::optional<std::int64_t> soft, std::optional<int> hard,
                                                         std::optional<int> pvp,
                                                         const std::vector<Ref<weapons::WeaponData>>& weapons)
    : _softCurrencyAmount(soft), _hardCurrencyAmount(hard), _pvpCurrencyAmount(pvp) {
    // Ids are kept instead of references, so each weapon is looked up in the profile again when it
    // is shown.
    for (const Ref<weapons::WeaponData>& weapon : weapons) {
        // A weapon destroyed since it was listed has no id to keep.
        if (weapon) _weaponRewardIdList.push_back(weapon->UniqueId());
    }
}

// The ids are taken as they come; whether the profile knows them is found out only on lookup.
DezivesVaultRewardToDeliver::DezivesVaultRewardToDeliver(std::optional<std::int64_t> soft, std::optional<int> hard,
                                                         std::optional<int> pvp, std::vector<std::string> weaponIds)
    : _softCurrencyAmount(soft),
      _hardCurrencyAmount(hard),
      _pvpCurrencyAmount(pvp),
      _weaponRewardIdList(std::move(weaponIds)) {}

// A missing amount and an amount of zero both count as no reward.
bool DezivesVaultRewardToDeliver::HasCurerncyReward() const {
    return _softCurrencyAmount.value_or(0) > 0 || _hardCurrencyAmount.value_or(0) > 0 ||
           _pvpCurrencyAmount.value_or(0) > 0;
}

// The exchange reads the amount and empties it in one step, so a reward of 500 answers 500 once
// and 0 from then on.
std::int64_t DezivesVaultRewardToDeliver::CollectSoftCurrencyReward() {
    return std::exchange(_softCurrencyAmount, std::nullopt).value_or(0);
}

int DezivesVaultRewardToDeliver::CollectHardCurrencyReward() {
    return std::exchange(_hardCurrencyAmount, std::nullopt).value_or(0);
}

int DezivesVaultRewardToDeliver::CollectPvpCurrencyReward() {
    return std::exchange(_pvpCurrencyAmount, std::nullopt).value_or(0);
}

namespace {

// Walks the profile's weapons until an id matches and gives an empty reference when none does. It
// asks for the App's user directly, so it needs a running App.
Ref<weapons::WeaponData> ProfileWeapon(const std::string& id) {
    for (const Ref<weapons::WeaponData>& weapon : App::User().AllWeapons()) {
        if (weapon->UniqueId() == id) return weapon;
    }
    return {};
}

}  // namespace

// Leaves the stored ids alone. The result can be shorter than the id list: with A, X and B stored
// and X unknown to the profile, it holds A and B.
std::vector<Ref<weapons::WeaponData>> DezivesVaultRewardToDeliver::WeaponDataList() const {
    std::vector<Ref<weapons::WeaponData>> weapons;
    for (const std::string& id : _weaponRewardIdList) {
        if (Ref<weapons::WeaponData> weapon = ProfileWeapon(id)) weapons.push_back(std::move(weapon));
    }
    return weapons;
}

// Looks only at the first id. An empty result means either that no ids are left or that the
// profile lacks this weapon; `HasWeaponReward` tells the two apart.
Ref<weapons::WeaponData> DezivesVaultRewardToDeliver::GetNextRewardWeaponData() const {
    return _weaponRewardIdList.empty() ? Ref<weapons::WeaponData>() : ProfileWeapon(_weaponRewardIdList.front());
}

Ref<weapons::WeaponData> DezivesVaultRewardToDeliver::CollectNextWeaponReward() {
    // Looked up before the erase, since the lookup reads the front id that the erase removes.
    Ref<weapons::WeaponData> weapon = GetNextRewardWeaponData();
    if (weapon) _weaponRewardIdList.erase(_weaponRewardIdList.begin());
    return weapon;
}

}  // namespace karvex::offers
