/*
 * Keeps the player's running state on top of the assets that the profile data names. Currencies,
 * energy and rank live in its items and are read from them at each call, while experience,
 * counters and the pending region notice are fields here. The constructor wires the signals: an
 * item's change comes out as a signal of the profile, and a won level comes in as a reward.
 * ApplyReward can re-enter itself by way of SetXP and LevelUp.
 */
#include "game/profile/profile.h"

#include "base/numbers.h"
#include "engine/content/resources.h"
#include "engine/scene/time.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/analytics/economy_variation.h"
#include "game/analytics/level_analytics.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/campaign/model/save_records.h"
#include "game/economy/currency/currency_service.h"
#include "game/economy/rewards_data.h"
#include "game/metagame/profile/player_holder.h"
#include "game/profile/profile_data.h"
#include "game/profile/xp_level_data.h"
#include "game/store/iap/iap_id_chooser.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/items/time_rechargeable_item_data.h"
#include "game/store/store.h"
#include "game/subscriptions/subscription_interactors.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::profile {

namespace {

using core::TrustedClock;

/// Raises `to` with whatever `from` is raised with.
template <class... Args>
void Relay(Profile* owner, Signal<Args...>& from, Signal<Args...>& to) {
    // The lambda holds `to` by reference, so `to` must live as long as the subscription; callers
    // pass members of `owner`.
    from.Subscribe(owner, [&to](Args... args) { to(args...); });
}

void Add(core::ItemData& item, int amount) {
    item.SetAmount(WrappingAdd(item.Amount(), amount));
}

}  // namespace

// Initialisers run in the order in which the class declares the members, not as written here.
// `_weapons` is taken from `_inventory`, so it must stay declared after it. The repository is held
// by reference and must outlive the profile.
Profile::Profile(ProfileData& data, const std::vector<Ref<LevelData>>& timeLimitedEventLevels, store::Store& store,
                 const store::IapIdChooserFactory& iapIdChooserFactory,
                 campaign::SinglePlayerProgressionRepository& repository)
    : _data(&data),
      _regions(data.regionsData),
      _inventory(data.inventoryData, store),
      _store(&store),
      _repository(repository),
      _weapons(_inventory.OfType<WeaponData>()) {
    // Members are built before the constructor's body runs, so the inventory stands before the regions receive their
    // save information; neither reads the other while it is built.
    _timeToReceiveGifts = TrustedClock::UtcNow().AddYears(10);
    FollowRegions();
    for (const Ref<store::StoreItemPackData>& pack : data.storeItemPacks) {
        store.Register(*pack);
        pack->SetIdChooser(iapIdChooserFactory);
    }
    _creationDateTime = TrustedClock::UtcNow();
    FollowItems();
    // Then what happens in the campaign and in the store.
    _regions.RegionLevelWillWin.Subscribe(
        this, [this](campaign::RegionData&, campaign::LevelType, LevelData& level) { ApplyLevelRewards(level); });
    _regions.RegionLevelFailed.Subscribe(this, [this] { ++_numberOfConsecutiveLosses; });
    _regions.RegionUnlocked.Subscribe(this, [this](campaign::RegionData& region) { _regionUnlockNotify = &region; });
    _regions.RegionLevelCompleted.Subscribe(this, &Profile::OnRegionLevelCompleted);
    store.ItemBought.Subscribe(this, &Profile::OnItemBought);
    for (const Ref<LevelData>& level : timeLimitedEventLevels) {
        // The lambda keeps its own Ref, since the loop variable is gone by the time the level is
        // won.
        level->WillWin.Subscribe(this, [this, level] { ApplyLevelRewards(*level); });
    }
    remoteconfig::RemoteConfig::Changed().Subscribe(this, &Profile::ForceEnergyClamping);
}

Profile::~Profile() {
    // The assets outlive the profile, and the next one must find them fresh.
    ExpireReferences();
    for (const Ref<campaign::RegionData>& region : _regions) {
        // A region whose asset is already unloaded has nothing left to clear.
        if (!region) continue;
        region->Clear();
        Resources::UnloadAsset(region);
    }
    _inventory.Clear();
    remoteconfig::RemoteConfig::Changed().Unsubscribe(this, &Profile::ForceEnergyClamping);
}

void Profile::ForceEnergyClamping() {
    SetEnergy(Energy());
}

// Gives each region a save record. An empty region gets a fresh one without a lookup in the
// repository; any other takes the record stored under its unique id.
void Profile::FollowRegions() {
    _repository.Loaded.Subscribe(&_regions, &RegionList::SetupAfterLoad);
    for (const Ref<campaign::RegionData>& region : _regions) {
        region->SetSaveInfo(region->IsEmpty() ? std::make_shared<campaign::RegionSaveInfo>()
                                              : _repository.Regions().at(region->UniqueId()));
    }
}

void Profile::OnRegionLevelCompleted(campaign::RegionData& region, campaign::LevelType type, LevelData& level) {
    // The last region may be an empty one, which never unlocks but is announced all the same.
    const int next = _regions.IndexOf(region) + 1;
    // With five regions, ending the fourth gives index 3 and next 4, the last one, so it is
    // announced here. Ending the third gives 3 and is left to RegionUnlocked; ending the fifth
    // gives 5, which fails the test.
    if (RegionList::EndsRegion(region, type, level) && next == _regions.Count() - 1)
        _regionUnlockNotify = &_regions[next];
}

// Lets listeners subscribe to the profile instead of its items. Rank goes through OnRankChanged,
// because a new rank may also bring a new patent.
void Profile::FollowItems() {
    Relay(this, SoftCurrencyData().LongAmountChanged, SoftCurrencyChanged);
    SoftCurrencyData().SetType(store::Currency::Soft);
    Relay(this, HardCurrencyData().AmountChanged, HardCurrencyChanged);
    HardCurrencyData().SetType(store::Currency::Hard);
    Relay(this, PVPCurrencyData().AmountChanged, PVPCurrencyChanged);
    PVPCurrencyData().SetType(store::Currency::PVP);
    RankData().AmountChanged.Subscribe(this, &Profile::OnRankChanged);
    Relay(this, _data->pvpWinStreak->AmountChanged, PvPWinStreakChanged);
    _data->arenaRespawnData->AmountChanged.Subscribe(this, [this](int oldAmount, int amount) {
        // The reset to 0 below raises this same signal. Going from 0 to 1 announces (0, 1); the
        // reset then arrives as (1, 0) and stops here.
        if (amount == 0) return;
        ArenaRespawnBought(oldAmount, amount);
        _data->arenaRespawnData->SetAmount(0);
    });
    Relay(this, EnergyItem().AmountChanged, EnergyChanged);
    Relay(this, EnergyItem().OnRechargeTimeChanged, EnergyRechargeTimeChanged);
}

void Profile::Update() {
    EnergyItem().CheckRecharge();
    _totalPlayingTime += TimeSpan::FromSeconds(Time::UnscaledDeltaTime());
}

std::string Profile::PlayerName() const {
    return App::MetagamePlayerHolder().PlayerName();
}
Signal<>& Profile::PlayerNameChanged() {
    return App::MetagamePlayerHolder().NameChanged;
}

// clang-format off
store::CurrencyItemData& Profile::SoftCurrencyData() const { return *_data->softCurrencyData; }
store::CurrencyItemData& Profile::HardCurrencyData() const { return *_data->hardCurrencyData; }
store::CurrencyItemData& Profile::PVPCurrencyData() const { return *_data->pvpCurrencyData; }
store::CurrencyItemData& Profile::RankData() const { return *_data->rankData; }
core::GenericItemData& Profile::ArenaRespawn() const { return *_data->arenaRespawnData; }
store::TimeRechargeableItemData& Profile::EnergyItem() const { return *_data->energyItem; }
core::GenericItemData& Profile::PvPWinStreak() const { return *_data->pvpWinStreak; }
const std::vector<Ref<store::StoreItemPackData>>& Profile::StoreItemPacks() const { return _data->storeItemPacks; }
weapons::WeaponData& Profile::FirstWeapon() const { return *_data->firstWeapon; }
store::StoreItemPackData& Profile::SkipData() const { return *_data->skip; }
economy::RewardsData& Profile::HeadshotReward() const { return *_data->headshotReward; }
core::ItemData& Profile::DoNothingItem() const { return *_data->doNothingItem; }

std::int64_t Profile::SoftCurrency() const { return SoftCurrencyData().LongAmount(); }
void Profile::SetSoftCurrency(std::int64_t amount) { SoftCurrencyData().SetLongAmount(amount); }
int Profile::HardCurrency() const { return HardCurrencyData().Amount(); }
void Profile::SetHardCurrency(int amount) { HardCurrencyData().SetAmount(amount); }
int Profile::PVPCurrency() const { return PVPCurrencyData().Amount(); }
void Profile::SetPVPCurrency(int amount) { PVPCurrencyData().SetAmount(amount); }
int Profile::Rank() const { return RankData().Amount(); }
void Profile::SetRank(int rank) { RankData().SetAmount(rank); }

int Profile::Energy() const { return EnergyItem().Amount(); }
void Profile::SetEnergy(int energy) { EnergyItem().SetAmount(energy); }
int Profile::MaxEnergy() const { return EnergyItem().MaxQuantity(); }
bool Profile::IsEnergyFull() const { return EnergyItem().IsMaxedOut(); }
void Profile::RefillEnergy() { EnergyItem().Refill(); }
DateTime Profile::NextEnergyTime() const { return EnergyItem().NextRechargeDate(); }
TimeSpan Profile::TimeToNextEnergy() const { return NextEnergyTime() - TrustedClock::UtcNow(); }
bool Profile::HasSubscriptionExtraFill() const { return App::SinglePlayerSubscriptionInteractor().IsSubscriber(); }
bool Profile::IsOnSubscriptionExtraFillGroup() const { return App::SinglePlayerSubscriptionInteractor().IsEnabled(); }
// clang-format on

DateTime Profile::GetRechargeEnergyTime(int amount) const {
    if (Energy() >= amount) return TrustedClock::UtcNow();
    // The next recharge brings one unit, so only the units after it cost a full interval. From 2
    // energy to 5, that is the next date plus 5 - 2 - 1 = 2 intervals.
    return NextEnergyTime() + _data->timePerNextEnergy * (amount - Energy() - 1);
}

TimeSpan Profile::GetTimeToRechargeEnergy(int amount) const {
    return amount < Energy() ? TimeSpan::Zero() : GetRechargeEnergyTime(amount) - TrustedClock::UtcNow();
}

// Named currencies are held by the application's currency service, not by an item, so FollowItems
// relays no change of theirs.
int Profile::GetGenericCurrency(const std::string& name) const {
    return App::ServicesProvider().GetCurrencyService().GetCurrencyValue(name);
}

void Profile::UpdateGenericCurrency(const std::string& name, int amount) {
    App::ServicesProvider().GetCurrencyService().UpdateCurrency(name, amount, false);
}

// Uses the silent setters and does not raise UpdatedFromServer itself; RaiseUpdatedFromServer does
// that.
void Profile::SetCurrenciesSilently(std::int64_t soft, int hard, int pvp) {
    SoftCurrencyData().SetLongAmountSilent(soft, true);
    HardCurrencyData().SetLongAmountSilent(hard, false);
    PVPCurrencyData().SetLongAmountSilent(pvp, true);
}

// The order matters because SetXP may level up and call this method again with the level's reward.
// By then this reward's currencies and energy are in place and its rank is still to come. Each
// step reads the current amount, so what the inner call adds is kept.
void Profile::ApplyReward(const economy::RewardInfo& reward) {
    SetSoftCurrency(WrappingAdd(SoftCurrency(), reward.softCurrency));
    Add(HardCurrencyData(), reward.hardCurrency);
    Add(PVPCurrencyData(), reward.pvpCurrency);
    Add(EnergyItem(), reward.energy);
    SetXP(WrappingAdd(_xp, reward.xp));
    Add(RankData(), reward.rank);
}

void Profile::ApplyLevelRewards(LevelData& level) {
    ApplyReward(level.MissionReward());
    // The reward is per headshot: three in the level triple it.
    ApplyReward(HeadshotReward().Reward() * static_cast<float>(level.RecentHeadshots()));
    _numberOfConsecutiveLosses = 0;
}

void Profile::RegisterHeadShot() {
    HeadShotScored(++_numberOfHeadShots);
}

int Profile::GetXPToNextLevel(int level) const {
    return _data->GetXPLevelInfo(level).xpToNextLevel;
}

// Accepts only a value above the present one, so a negative reward takes nothing away. With
// thresholds of 100 and 200 for levels 1 and 2 and no experience in the reward, going from 50 to
// 250 at level 1 ends at level 2 with 150.
void Profile::SetXP(int xp) {
    if (xp <= _xp) return;
    const int oldXP = std::exchange(_xp, xp);
    while (_xp >= XPToNextLevel() && _xpLevel < _data->MaxXPLevel()) LevelUp();
    // Takes effect at the highest level, where the loop stops with the threshold still reached.
    // Experience then rests one short of it.
    _xp = std::min(_xp, XPToNextLevel() - 1);
    if (_xp != oldXP) XPChanged(oldXP, _xp);
}

void Profile::LevelUp() {
    // Read before the level goes up: the threshold to subtract and the reward both belong to the
    // level being left.
    const XPLevelInfo left = _data->GetXPLevelInfo(_xpLevel);
    const economy::RewardInfo& rewards = left.levelUpRewards;
    // Kept in a local, since the reward below may move `_xpLevel` on.
    const int newLevel = ++_xpLevel;
    // Never below 0: a level is left only once the experience has reached its threshold.
    _xp -= left.xpToNextLevel;
    // Experience in the reward may raise further levels inside this call.
    ApplyReward(rewards);
    RefillEnergy();

    analytics::EconomyVariation variation;
    variation.AddCurrencyVariations(rewards.softCurrency, rewards.hardCurrency, rewards.pvpCurrency);
    analytics::LevelAnalytics::LevelUp(variation, newLevel);
    App::MetagamePlayerHolder().SetLevel(newLevel);
    XPLevelChanged(left.level, newLevel, rewards);
}

// RankChanged goes out before the history is updated, so its listeners still find the previous
// change in PatentHistoryRef. PatentChanged comes last, with the new pair.
void Profile::OnRankChanged(int oldRank, int newRank) {
    RankChanged(oldRank, newRank);
    PatentHistoryRef.Update(pvp::ArenaRank::RankToPatent(oldRank), pvp::ArenaRank::RankToPatent(newRank));
    // The first rank that a player gets is no promotion.
    if (oldRank == 0) PatentHistoryRef.NormalizePatent();
    if (PatentHistoryRef.IsNewPatentUnlocked()) {
        PatentChanged(PatentHistoryRef.OldPatent(), PatentHistoryRef.NewPatent());
    }
}

int Profile::FirstRegionTopLevel() const {
    return _regions[0].NormalLevels().Top()->Number();
}

// Region numbers start at 0 and double as indexes into the list, so a top region numbered 2 gives
// 3.
int Profile::CurrentProgressTier() const {
    return _regions.Top()->Number() + 1;
}

int Profile::NumberOfCompletedPrimaryMissions() {
    const RegionList& regions = App::User().Regions();
    int completed = 0;
    // The bound is inclusive: with a top region numbered 2, regions 0, 1 and 2 are counted and
    // later ones are not visited.
    for (int index = 0; index <= regions.Top()->Number(); ++index) {
        for (const auto& level : regions[index].NormalLevels()) completed += level->IsCompleted() ? 1 : 0;
    }
    return completed;
}

int Profile::NumberOfPlayedRepetitionLevels() const {
    int wins = 0;
    // Regions past the top one are summed too, and a level won three times adds 3.
    for (const Ref<campaign::RegionData>& region : _regions) {
        for (const auto& level : region->RepetitionLevels()) wins += level->NumberOfWins();
    }
    return wins;
}

}  // namespace karvex::profile
