/*
 * Keeps a vault that fills as the player spends currency and pays out weapons and currencies when
 * it is opened. Currency changes end in DepositVault, which raises the fill of the current item,
 * and the item's events are passed on from here. Opening takes two steps: a request caches the
 * server's answer, then BreakVaultUsingRewardsCachedFromServer grants it and moves the item to its
 * next tier. The tier list and the item are built on first use, on loading and again when the
 * remote configuration changes. Const getters cannot build them, so they report a disabled vault
 * until an item exists.
 */
#include "game/offers/vault/dezives_vault_interactor.h"

#include <algorithm>
#include <cmath>

#include "base/fields.h"
#include "base/guard.h"
#include "base/log.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/offers/vault/dezives_vault_config.h"
#include "game/profile/profile.h"
#include "game/store/feedback/limited_time_offer_feedback.h"
#include "game/store/items/currency_item_data.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::offers {
namespace {

int TopRegionNumber() {
    // A campaign without cities has no top city: it counts as the first, numbered 0.
    const Ref<campaign::RegionData> top = App::User().Regions().Top();
    return top ? top->Number() : 0;
}

// Only whole seconds are kept, and the kind of the date is not written: LoadDate reads the parts
// back as UTC, so the dates given here have to be in UTC too.
core::SaveObject SaveDate(const DateTime& date) {
    using Tag = DezivesVaultInteractor::ExpirationDateTag;
    return core::SaveObject()
        .Set(Tag::Year, date.Year())
        .Set(Tag::Month, date.Month())
        .Set(Tag::Day, date.Day())
        .Set(Tag::Hour, date.Hour())
        .Set(Tag::Minute, date.Minute())
        .Set(Tag::Second, date.Second());
}

/// A date missing from the save, or damaged there, reads as the earliest date.
DateTime LoadDate(const core::SaveValue& value) {
    using Tag = DezivesVaultInteractor::ExpirationDateTag;
    if (!value.IsObject()) return DateTime::MinValue();
    const core::SaveObject& date = value.AsObject();
    // An exception from reading a part or from building the date ends here, so that one bad date
    // does not stop the rest of Load.
    try {
        return DateTime(date[Tag::Year].AsInt(), date[Tag::Month].AsInt(), date[Tag::Day].AsInt(),
                        date[Tag::Hour].AsInt(), date[Tag::Minute].AsInt(), date[Tag::Second].AsInt(),
                        DateTimeKind::Utc);
    } catch (const std::exception& error) {
        Log::Warning("The vault's saved date cannot be read: {}", error.what());
        return DateTime::MinValue();
    }
}

}  // namespace

KARVEX_COMPONENT(DezivesVaultInteractor);

DezivesVaultInteractor::DezivesVaultInteractor() = default;

DezivesVaultInteractor::~DezivesVaultInteractor() = default;

void DezivesVaultInteractor::Describe(Fields& fields) {
    // The list only lowers the count in NumberOfPossibleWeaponsToReceive. An opening grants the
    // weapons the server names without consulting it.
    fields("blackListedWeapons", _blackListedWeapons);
}

// The values

bool DezivesVaultInteractor::HasCurrentVaultItem() {
    return CurrentVaultItem() != nullptr;
}

// Null when the configuration lists no tiers, so callers have to check. The interactor owns the
// item, and SetCurrentItem destroys it when a new one takes its place, for example after a
// configuration change: fetch the pointer anew instead of keeping it.
DezivesVaultItem* DezivesVaultInteractor::CurrentVaultItem() {
    if (!_currentVaultItem) CreateBuyables();
    return _currentVaultItem.get();
}

const std::vector<DezivesVaultBuyable*>& DezivesVaultInteractor::BuyableList() {
    // The missing item, not an empty list, triggers the building, because CreateBuyables fills
    // both together.
    if (!_currentVaultItem) CreateBuyables();
    return _buyableList;
}

DezivesVaultBuyable* DezivesVaultInteractor::VaultBuyable() {
    DezivesVaultItem* item = CurrentVaultItem();
    return item ? &item->VaultBuyable() : nullptr;
}

// Does not build the item: before there is one, the tier read by Load stands in for it.
int DezivesVaultInteractor::Tier() const {
    return _currentVaultItem ? _currentVaultItem->Tier() : _savedTier;
}

bool DezivesVaultInteractor::IsEnabled() const {
    return DezivesVaultConfig::Get().IsEnabled && _currentVaultItem;
}

bool DezivesVaultInteractor::HasExtraIap() const {
    const DezivesVaultConfig& config = DezivesVaultConfig::Get();
    return config.ExtraIap && config.IsEnabled && _currentVaultItem;
}

// Two ways lead to an unlocked vault, both in the first city: a top normal mission numbered above
// the configured minimum, or the second special mission completed. The comparison is strict: with
// a minimum of 5, mission 5 is not enough and mission 6 is. A true result also guarantees that the
// item exists, which DepositVault relies on.
bool DezivesVaultInteractor::IsUnlocked() const {
    if (!DezivesVaultConfig::Get().IsEnabled || !_currentVaultItem) return false;
    profile::RegionList& regions = App::User().Regions();
    // A campaign without cities has no first city whose missions could unlock the vault.
    if (regions.Count() == 0) return false;
    campaign::RegionData& first = regions[0];
    const Ref<campaign::LevelData> top = first.NormalLevels().Top();
    // A first city without normal missions has no mission number to pass the minimum.
    if (top && top->Number() > DezivesVaultConfig::Get().MinimumLevel) return true;
    const campaign::LevelList& specOps = first.SpecialLevels();
    // The first city's content may list fewer than two special missions; then only the normal ones unlock.
    return specOps.Count() > 1 && specOps[1].IsCompleted();
}

float DezivesVaultInteractor::FillAmountCanOpen() const {
    // The configuration gives a percentage and callers need a ratio: 80 becomes 0.8, while 150 is
    // held at 1 and a negative value at 0.
    return std::clamp(DezivesVaultConfig::Get().FillPercentCanOpen / 100.0F, 0.0F, 1.0F);
}

// The item is fetched first because that may create it, and IsUnlocked is false as long as there
// is none. With 500 total points and a ratio of 0.8, the vault opens from 400 points on, so it
// need not be full.
bool DezivesVaultInteractor::CanOpen() {
    DezivesVaultItem* item = CurrentVaultItem();
    if (!item) return false;
    return item->CurrentFillPoints() >= item->TotalFillPoints() * FillAmountCanOpen() && IsUnlocked();
}

bool DezivesVaultInteractor::IsFull() {
    DezivesVaultItem* item = CurrentVaultItem();
    return item && item->IsFull();
}

bool DezivesVaultInteractor::IsLastChance() {
    DezivesVaultItem* item = CurrentVaultItem();
    // True from the very moment of expiry on. CheckAmountExpired uses the same bound, so this
    // state lasts only until its next run resets the vault.
    return item && item->ExpirationTime() <= core::TrustedClock::UtcNow();
}

int DezivesVaultInteractor::IsFullExpireDays() const {
    return DezivesVaultConfig::Get().IsFullExpireDays;
}

bool DezivesVaultInteractor::GetPlus7Dezive() const {
    return DezivesVaultConfig::Get().GetAPlus7Dezive;
}

DateTime DezivesVaultInteractor::ExpirationTime() {
    DezivesVaultItem* item = CurrentVaultItem();
    // Without an item the latest date is given, so a comparison with the present never finds it
    // expired.
    return item ? item->ExpirationTime() : DateTime::MaxValue();
}

DateTime DezivesVaultInteractor::FillTime() {
    DezivesVaultItem* item = CurrentVaultItem();
    return item ? item->FillTime() : DateTime::MinValue();
}

float DezivesVaultInteractor::CurrentFillNormalized() {
    DezivesVaultItem* item = CurrentVaultItem();
    return item ? item->CurrentFillPointsNormalized() : 0;
}

float DezivesVaultInteractor::LastFillNormalized() {
    DezivesVaultItem* item = CurrentVaultItem();
    return item ? item->LastFillPointsNormalized() : 0;
}

std::int64_t DezivesVaultInteractor::SoftCurrencyRewardCurrentVault() {
    DezivesVaultItem* item = CurrentVaultItem();
    return item ? item->SoftCurrencyReward() : 0;
}

int DezivesVaultInteractor::HardCurrencyRewardCurrentVault() {
    DezivesVaultItem* item = CurrentVaultItem();
    return item ? item->HardCurrencyReward() : 0;
}

int DezivesVaultInteractor::PvpCurrencyRewardCurrentVault() {
    DezivesVaultItem* item = CurrentVaultItem();
    return item ? item->PvpCurrencyReward() : 0;
}

int DezivesVaultInteractor::WeaponRewardCurrentVault() {
    DezivesVaultItem* item = CurrentVaultItem();
    return item ? item->WeaponReward() : 0;
}

int DezivesVaultInteractor::NumberOfWeaponsToReceive() {
    // The configured reward is a promise only as far as there are weapons left to give: a reward
    // of 3 with 2 eligible weapons shows 2.
    return std::min(WeaponRewardCurrentVault(), NumberOfPossibleWeaponsToReceive());
}

int DezivesVaultInteractor::MinimumWeaponTierReward() const {
    // Cities are numbered from 0 and weapon tiers from 1, hence the added one: top city 3 gives a
    // minimum tier of 4.
    return TopRegionNumber() + 1;
}

int DezivesVaultInteractor::MaximumWeaponTierReward() const {
    const Ref<campaign::RegionData> last = App::User().Regions().LastRegion();
    // As for the top city: without cities the range ends at the first city's tier.
    return (last ? last->Number() : 0) + 1;
}

// Counts the weapons not yet owned whose highest tier lies between the two bounds, both included,
// and which are not black-listed. With top city 3 and last city 6, weapons with a highest tier of
// 4 to 7 count.
int DezivesVaultInteractor::NumberOfPossibleWeaponsToReceive() const {
    const int minimum = MinimumWeaponTierReward();
    const int maximum = MaximumWeaponTierReward();
    return static_cast<int>(
        std::ranges::count_if(App::User().AllWeapons(), [&](const Ref<weapons::WeaponData>& weapon) {
            return !weapon->Owned() && weapon->MaxTier() >= minimum && weapon->MaxTier() <= maximum &&
                   std::ranges::find(_blackListedWeapons, weapon) == _blackListedWeapons.end();
        }));
}

std::optional<std::int64_t> DezivesVaultInteractor::HardCurrencyCost() {
    DezivesVaultBuyable* buyable = VaultBuyable();
    // No value means that there is no buyable or that it has no price in hard currency, which
    // callers can thus tell from a price of zero.
    if (!buyable || !buyable->HardCurrencyCost()) return std::nullopt;
    return *buyable->HardCurrencyCost();
}

// The tiers

void DezivesVaultInteractor::CreateBuyables() {
    const int count = DezivesVaultBuyableFactory::TierCount();
    // A configuration without tiers leaves the present list and item as they were, so a vault
    // already in use survives such an update.
    if (count == 0) return;
    std::vector<DezivesVaultBuyable*> list;
    for (int tier = 0; tier < count; ++tier) {
        list.push_back(DezivesVaultBuyableFactory::CreateDezivesVaultBuyableFromRemoteConfig(tier, this));
    }
    // The list has to be in place before the item is made, since BuyableOfTier searches it. It
    // holds at least one tier here, so the pointers dereferenced below are not null.
    _buyableList = std::move(list);
    if (_currentVaultItem) {
        // The new item is built from the old one and the new buyable of the same tier. The
        // argument is complete before SetCurrentItem releases the old item, so the copy reads a
        // live object.
        SetCurrentItem(
            std::make_unique<DezivesVaultItem>(*_currentVaultItem, *BuyableOfTier(_currentVaultItem->Tier())));
    } else {
        SetCurrentItem(std::make_unique<DezivesVaultItem>(*BuyableOfTier(_savedTier)));
    }
}

// Null only for an empty list. An exact match wins; otherwise a negative tier gives the first
// entry and any other the last: with tiers 0 to 3, tier 6 gives tier 3.
DezivesVaultBuyable* DezivesVaultInteractor::BuyableOfTier(int tier) const {
    // Loading asks for a tier even when the configuration lists none.
    if (_buyableList.empty()) return nullptr;
    for (DezivesVaultBuyable* buyable : _buyableList) {
        if (buyable->Tier == tier) return buyable;
    }
    // A configuration with fewer tiers than the player has reached keeps the player on its last one.
    return tier < 0 ? _buyableList.front() : _buyableList.back();
}

// The one place where the item changes hands, so that the subscriptions always follow the current
// item. The new item must not be null, as it is used at once.
void DezivesVaultInteractor::SetCurrentItem(std::unique_ptr<DezivesVaultItem> item) {
    if (_currentVaultItem) {
        _currentVaultItem->FillPointsChanged.UnsubscribeAll(this);
        _currentVaultItem->VaultBecameFull.UnsubscribeAll(this);
    }
    _currentVaultItem = std::move(item);
    DezivesVaultItem* current = _currentVaultItem.get();
    // The item reports points, and listeners here get ratios: with a total of 200, a step from 50
    // to 100 points is passed on as 0.25 to 0.5. The captured pointer is the item that holds the
    // subscription itself, so it is valid whenever the event fires.
    current->FillPointsChanged.Subscribe(this, [this, current](float oldFill, float newFill) {
        const float total = current->TotalFillPoints();
        FillPointsChangedNormalized(oldFill / total, newFill / total);
    });
    current->VaultBecameFull.Subscribe(this, [this] { BecameFull(); });
}

void DezivesVaultInteractor::ResetVaultTiers() {
    // An existing item implies a list with at least one tier, which makes front() valid below.
    if (!CurrentVaultItem()) return;
    _currentVaultItem->UpgradeVault(*_buyableList.front());
    _shouldShowSecondPopup = true;
}

void DezivesVaultInteractor::SetVaultTier(int tier) {
    if (!CurrentVaultItem()) return;
    // Only an exact match changes the vault. Unlike BuyableOfTier, an unknown tier does not fall
    // back to the first or last one.
    for (DezivesVaultBuyable* buyable : _buyableList) {
        if (buyable->Tier == tier) {
            _currentVaultItem->UpgradeVault(*buyable);
            return;
        }
    }
}

// Filling

// The amounts are subtracted in 64 bits, so that a change across the ends of the 32-bit range is not read as spending.
void DezivesVaultInteractor::OnSoftCurrencyChanged(int oldAmount, int newAmount) {
    const std::int64_t spent = static_cast<std::int64_t>(oldAmount) - newAmount;
    // A gain gives a negative difference and ends here, so currency received, including an
    // opening's own reward, never fills the vault.
    if (spent < 1) return;
    // From city 4 on, each further city halves the worth of soft currency. In city 5 the factor is
    // 2 to the power 2, so 1000 spent count as 250 before the configured ratio; up to city 3 the
    // factor is 1.
    const float factor = std::pow(2.0F, static_cast<float>(std::max(0, TopRegionNumber() - 3)));
    DepositVault(static_cast<float>(spent) / factor * DezivesVaultConfig::Get().SoftToFillPointsRatio);
}

void DezivesVaultInteractor::OnHardCurrencyChanged(int oldAmount, int newAmount) {
    if (_breaking) {
        _breaking = false;
        return;
    }
    const std::int64_t spent = static_cast<std::int64_t>(oldAmount) - newAmount;
    if (spent >= 1) DepositVault(DezivesVaultConfig::Get().HardToFillPointsRatio * static_cast<float>(spent));
}

void DezivesVaultInteractor::OnPvpCurrencyChanged(int oldAmount, int newAmount) {
    const std::int64_t spent = static_cast<std::int64_t>(oldAmount) - newAmount;
    // Unlike soft currency, this amount is not scaled by the city reached: 20 spent at a ratio of
    // 0.5 give 10 points.
    if (spent >= 1) DepositVault(DezivesVaultConfig::Get().PvpToFillPointsRatio * static_cast<float>(spent));
}

// Spending while the vault is locked is not remembered, so unlocking it later does not credit
// earlier purchases.
void DezivesVaultInteractor::DepositVault(float fillPoints) {
    if (!IsUnlocked()) return;  // an unlocked vault has its item
    // Both notices go out before the fill changes, so their listeners still see the old fill. The
    // second comes only when the vault was already full before this deposit, not when this deposit
    // fills it.
    AttemptedDeposit();
    DezivesVaultItem& item = *_currentVaultItem;
    if (item.IsFull()) AttemptedDepositAlreadyFull();
    item.SetCurrentFillPoints(item.CurrentFillPoints() + fillPoints);
}

// Runs at the start and after each load of the menus or a level, not on a timer, so an expired
// vault stays as it is in between. An expiry at the latest date, as Load sets it when none was
// saved, never passes this check.
void DezivesVaultInteractor::CheckAmountExpired() {
    DezivesVaultItem* item = CurrentVaultItem();
    if (!item || item->ExpirationTime() > core::TrustedClock::UtcNow()) return;
    item->ResetVault();
}

// Opening

void DezivesVaultInteractor::SendBreakVaultRequestAndCacheResults(std::function<void(bool)> callback) {
    // Before the start there is no handler to ask: the opening is refused, as a failed request would be.
    if (!_dezivesVaultHandler) {
        callback(false);
        return;
    }
    // The answer is cached before the caller hears of it, so the callback may call
    // BreakVaultUsingRewardsCachedFromServer right away. Nothing is granted here.
    _dezivesVaultHandler->BreakVault(
        Guard(this,
              [this, callback](bool success, const std::vector<std::string>& weaponIds,
                               const std::optional<metagame::CurrencyReward>& reward) {
                  // An answer without currencies grants none.
                  CacheVaultRewardsFromServer(success, weaponIds, reward.value_or(metagame::CurrencyReward()));
                  callback(success);
              }),
        Tier(), CurrentFillNormalized(), DezivesVaultConfig::GetTestGroup(), GetPlus7Dezive());
}

void DezivesVaultInteractor::CacheVaultRewardsFromServer(bool success, std::vector<std::string> weaponIds,
                                                         metagame::CurrencyReward reward) {
    // A failed answer is stored too and replaces an earlier success, so the opening cannot grant
    // the rewards of an older request.
    _cachedRewardsFromServer = CachedRewardsFromServer{success, std::move(weaponIds), reward};
}

void DezivesVaultInteractor::BreakVaultUsingRewardsCachedFromServer() {
    // Without a successful answer nothing happens: no reward, no change of tier and no save.
    if (!_cachedRewardsFromServer || !_cachedRewardsFromServer->success) return;
    // Without tiers (a configuration with none) there is no vault to open and move on.
    DezivesVaultItem* item = CurrentVaultItem();
    if (!item) return;
    _breaking = false;
    const CachedRewardsFromServer& cached = *_cachedRewardsFromServer;
    std::vector<Ref<weapons::WeaponData>> weapons;
    // The server names weapons by id, and an id unknown to this build of the game is passed over
    // while the others are still granted.
    for (const std::string& id : cached.weaponIds) {
        for (const Ref<weapons::WeaponData>& weapon : App::User().AllWeapons()) {
            if (weapon->UniqueId() == id) {
                weapons.push_back(weapon);
                break;
            }
        }
    }
    // A server's amount below zero would take currency away: an opening only ever gives.
    const metagame::CurrencyReward& reward = cached.currencyReward;
    _rewardToDeliver.emplace(std::max<std::int64_t>(0, reward.gold), std::max(0, reward.gems),
                             std::max(0, reward.tokens), weapons);
    // Both steps read `_rewardToDeliver`, so it has to be filled first; each does nothing without
    // it.
    ApplyCurrencyReward();
    ApplyWeaponReward();

    // Reported before UpgradeVault, which changes this same item: afterwards its points and tier
    // would no longer be those of the vault just opened.
    Analytics().OnOpenedVault(item->CurrentFillPoints(), item->TotalFillPoints(), item->Tier(), IsLastChance(), weapons,
                              _rewardToDeliver->SoftCurrencyRewardAmount().value_or(0),
                              _rewardToDeliver->HardCurrencyRewardAmount().value_or(0),
                              _rewardToDeliver->PvpCurrencyRewardAmount().value_or(0));
    RemoveDezivesVaultOffer();

    int highest = 0;
    for (const DezivesVaultBuyable* buyable : _buyableList) highest = std::max(highest, buyable->Tier);
    // The last tier repeats: with tiers 0 to 3, opening tier 2 leads to 3, and opening tier 3
    // leads to 3 again.
    int next = std::clamp(item->Tier() + 1, 0, highest);
    DezivesVaultBuyable* buyable = BuyableOfTier(next);
    // A bonus tier is meant only for a vault with the extra purchase. Without it, a bonus tier 3
    // among tiers 0 to 4 is skipped, and opening tier 2 leads straight to 4.
    if (buyable->BonusTier && !HasExtraIap()) buyable = BuyableOfTier(next + 1);
    item->UpgradeVault(*buyable);
    // Listeners are told after the upgrade, so what they read from the vault is already the next
    // tier; the reward comes as an argument. The save follows last and holds both the reward and
    // the new tier.
    BrokeVault(*_rewardToDeliver);
    App::SaveGame();
}

void DezivesVaultInteractor::ApplyCurrencyReward() {
    if (!_rewardToDeliver) return;
    profile::Profile& user = App::User();
    const DezivesVaultRewardToDeliver& reward = *_rewardToDeliver;
    // Amounts are added to the present balance, and a currency missing from the reward counts as
    // zero, which leaves its balance unchanged.
    user.SetSoftCurrency(user.SoftCurrency() + reward.SoftCurrencyRewardAmount().value_or(0));
    user.SetHardCurrency(user.HardCurrency() + reward.HardCurrencyRewardAmount().value_or(0));
    user.SetPVPCurrency(user.PVPCurrency() + reward.PvpCurrencyRewardAmount().value_or(0));
}

void DezivesVaultInteractor::ApplyWeaponReward() {
    if (!_rewardToDeliver) return;
    for (const Ref<weapons::WeaponData>& weapon : _rewardToDeliver->WeaponDataList()) weapon->BuyApply(1);
}

// Unlike CheckAmountExpired, this resets the vault whatever its expiry and saves the game at once.
void DezivesVaultInteractor::ResetVault() {
    if (DezivesVaultItem* item = CurrentVaultItem()) item->ResetVault();
    _shouldShowSecondPopup = true;
    App::SaveGame();
}

void DezivesVaultInteractor::RemoveDezivesVaultOffer() {
    App::LimitedTimeOfferFeedback().RemoveOffer(store::LimitedTimeOfferFeedback::OfferStoreType::Packages,
                                                store::LimitedTimeOfferFeedback::OfferType::DezivesVault);
}

// Analytics

DezivesVaultAnalytics& DezivesVaultInteractor::Analytics() {
    // Created on first use, so the analytics service is not asked for before there is something to
    // report.
    if (!_analytics) _analytics = std::make_unique<DezivesVaultAnalytics>(analytics::Analytics::ToolsAnalytics());
    return *_analytics;
}

void DezivesVaultInteractor::OnMiniCardClicked(const std::string& location) {
    DezivesVaultItem* item = CurrentVaultItem();
    // Points are reported as zero when there is no item, while Tier() still gives the saved tier.
    Analytics().OnMiniCardClicked(location, item ? item->CurrentFillPoints() : 0, item ? item->TotalFillPoints() : 0,
                                  Tier());
}

void DezivesVaultInteractor::OnPopupShow(const std::string& location) {
    DezivesVaultItem* item = CurrentVaultItem();
    Analytics().OnPopupOpen(location, item ? item->CurrentFillPoints() : 0, item ? item->TotalFillPoints() : 0, Tier());
}

void DezivesVaultInteractor::OnPopupClose(const std::string& location) {
    DezivesVaultItem* item = CurrentVaultItem();
    Analytics().OnPopupClosed(location, item ? item->CurrentFillPoints() : 0, item ? item->TotalFillPoints() : 0,
                              Tier());
}

void DezivesVaultInteractor::OnLosePrizesPressed(const std::string& location) {
    DezivesVaultItem* item = CurrentVaultItem();
    Analytics().OnLosePrizesPressed(location, item ? item->CurrentFillPoints() : 0, item ? item->TotalFillPoints() : 0,
                                    Tier());
    // Giving up the prizes takes the offer away but does not itself touch the vault's fill or
    // tier.
    RemoveDezivesVaultOffer();
}

void DezivesVaultInteractor::OpenPressed(const std::string& location) {
    DezivesVaultItem* item = CurrentVaultItem();
    Analytics().OpenPressed(item ? item->CurrentFillPoints() : 0, item ? item->TotalFillPoints() : 0, Tier(),
                            IsLastChance(), location);
}

// The life of the component

void DezivesVaultInteractor::OnCreate() {
    // Followed from creation on, before the profile is used, so a configuration that arrives
    // before OnStart already rebuilds the tiers.
    remoteconfig::RemoteConfig::Changed().Subscribe(this, &DezivesVaultInteractor::CreateBuyables);
}

void DezivesVaultInteractor::OnStart() {
    profile::Profile& user = App::User();
    user.SoftCurrencyData().CurrencyAmountChanged.Subscribe(this, &DezivesVaultInteractor::OnSoftCurrencyChanged);
    user.HardCurrencyData().CurrencyAmountChanged.Subscribe(this, &DezivesVaultInteractor::OnHardCurrencyChanged);
    user.PVPCurrencyData().CurrencyAmountChanged.Subscribe(this, &DezivesVaultInteractor::OnPvpCurrencyChanged);
    // Tells OnDestroy that the profile was reached: a component destroyed before its start must
    // not ask for the user just to unsubscribe.
    _followsCurrencies = true;
    App::MenusLoaded().Subscribe(this, &DezivesVaultInteractor::CheckAmountExpired);
    App::LevelLoaded().Subscribe(this, [this](const std::string&, int) { CheckAmountExpired(); });
    // Until this line runs, SendBreakVaultRequestAndCacheResults refuses every opening.
    _dezivesVaultHandler = std::make_unique<DezivesVaultHandler>(App::MetagameCommunication());
    // Catches a vault that expired while the game was closed, without waiting for the next menu or
    // level.
    CheckAmountExpired();
    CreateBuyables();
}

void DezivesVaultInteractor::OnDestroy() {
    if (_currentVaultItem) {
        _currentVaultItem->FillPointsChanged.UnsubscribeAll(this);
        _currentVaultItem->VaultBecameFull.UnsubscribeAll(this);
    }
    remoteconfig::RemoteConfig::Changed().UnsubscribeAll(this);
    // The item and the remote configuration are released above because they do not go through App.
    // Everything below does, and must be skipped once the application is gone.
    if (!App::IsValid()) return;
    if (_followsCurrencies) {
        profile::Profile& user = App::User();
        user.SoftCurrencyData().CurrencyAmountChanged.UnsubscribeAll(this);
        user.HardCurrencyData().CurrencyAmountChanged.UnsubscribeAll(this);
        user.PVPCurrencyData().CurrencyAmountChanged.UnsubscribeAll(this);
    }
    App::MenusLoaded().UnsubscribeAll(this);
    App::LevelLoaded().UnsubscribeAll(this);
}

// The save

core::SaveValue DezivesVaultInteractor::Save(const core::SaveDocument&) {
    core::SaveObject save;
    DezivesVaultItem* item = CurrentVaultItem();
    if (!item) return save;
    save.Set(SaveTag::CurrentVaultTier, item->Tier());
    save.Set(SaveTag::CurrentFill, static_cast<double>(item->CurrentFillPoints()));
    save.Set(SaveTag::ShouldShowSecondPopup, _shouldShowSecondPopup);
    save.Set(SaveTag::ExpirationTime, SaveDate(item->ExpirationTime()));
    save.Set(SaveTag::FillTime, SaveDate(item->FillTime()));
    // An empty reward is left out, so Load finds no object under this tag and sets no reward.
    if (_rewardToDeliver && _rewardToDeliver->HasAnyReward()) {
        core::SaveArray weaponIds;
        // Weapons are saved by id only, each in its own object, the form in which Load reads them
        // back.
        for (const std::string& id : _rewardToDeliver->WeaponIdList()) {
            weaponIds.Add(core::SaveObject().Set(RewardTag::WeaponId, id));
        }
        save.Set(SaveTag::RewardToDeliver,
                 core::SaveObject()
                     .Set(RewardTag::SoftCurrency, _rewardToDeliver->SoftCurrencyRewardAmount().value_or(0))
                     .Set(RewardTag::HardCurrency, _rewardToDeliver->HardCurrencyRewardAmount().value_or(0))
                     .Set(RewardTag::PvpCurrency, _rewardToDeliver->PvpCurrencyRewardAmount().value_or(0))
                     .Set(RewardTag::WeaponIdList, std::move(weaponIds)));
    }
    return save;
}

void DezivesVaultInteractor::Load(const core::SaveValue& value, const core::SaveDocument&) {
    // Anything but an object, such as a save made before there was a vault, leaves the defaults in
    // place.
    if (!value.IsObject()) return;
    const core::SaveObject& save = value.AsObject();
    // A tier below the first, from a damaged save, is the first.
    if (save.Has(SaveTag::CurrentVaultTier)) _savedTier = std::max(0, save[SaveTag::CurrentVaultTier].AsInt());
    const float fill = save.Has(SaveTag::CurrentFill) ? save[SaveTag::CurrentFill].AsFloat() : 0.0F;
    // A save without this flag reads as true, the same value a reset sets.
    _shouldShowSecondPopup = save.Get(SaveTag::ShouldShowSecondPopup, true).AsBool();
    // A vault saved without its expiry was not full: it must not empty at the next check.
    const DateTime expiration =
        save.Has(SaveTag::ExpirationTime) ? LoadDate(save[SaveTag::ExpirationTime]) : DateTime::MaxValue();
    // A missing fill time becomes the earliest date, as FillTime() also gives without an item.
    const DateTime fillTime = LoadDate(save[SaveTag::FillTime]);
    // `_savedTier` has to be read before this call, which picks the first item by it. That item is
    // only provisional: the one made below replaces it with the saved fill and dates.
    if (_buyableList.empty()) CreateBuyables();
    if (DezivesVaultBuyable* buyable = BuyableOfTier(_savedTier)) {
        SetCurrentItem(
            // A fill that is not a number (a damaged save) would stay so through every deposit: it reads as empty.
            std::make_unique<DezivesVaultItem>(*buyable, std::isfinite(fill) ? fill : 0.0F, expiration, fillTime));
    }
    // The reward is restored from ids, without looking the weapons up, and is only held here:
    // loading adds nothing to the balances.
    if (save[SaveTag::RewardToDeliver].IsObject()) {
        const core::SaveObject& reward = save[SaveTag::RewardToDeliver].AsObject();
        std::vector<std::string> weaponIds;
        for (const core::SaveValue& entry : reward[RewardTag::WeaponIdList].AsArray()) {
            if (entry.IsObject()) weaponIds.push_back(entry.AsObject()[RewardTag::WeaponId].AsString());
        }
        _rewardToDeliver.emplace(reward[RewardTag::SoftCurrency].AsLong(), reward[RewardTag::HardCurrency].AsInt(),
                                 reward[RewardTag::PvpCurrency].AsInt(), std::move(weaponIds));
    }
}

}  // namespace karvex::offers
