#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "game/economy/reward_info.h"
#include "game/profile/inventory.h"
#include "game/profile/profile_interfaces.h"
#include "game/profile/region_list.h"

namespace karvex::profile {

class ProfileData;

/// The player's local state: currencies, energy, experience, rank, items and campaign progress. No setter clamps.
class Profile final : public Tracked,
                      public core::ISaveable,
                      public IEnergyHolder,
                      public IPurchaser,
                      public IWeaponManager,
                      public IConsumableManager {
public:
    /// The profile's designer record. It is declared beside the profile so that headers can name it ahead.
    using ProfileData = profile::ProfileData;
    using WeaponData = weapons::WeaponData;
    using LevelData = campaign::LevelData;

    /// The patents before and after the last change of rank.
    class PatentHistory {
    public:
        void Update(pvp::Patent oldPatent, pvp::Patent newPatent) {
            _oldPatent = oldPatent;
            _newPatent = newPatent;
        }
        pvp::Patent OldPatent() const { return _oldPatent; }
        pvp::Patent NewPatent() const { return _newPatent; }
        bool IsNewPatentUnlocked() const { return _oldPatent != _newPatent; }
        void NormalizePatent() { _oldPatent = _newPatent; }

    private:
        pvp::Patent _oldPatent{};
        pvp::Patent _newPatent{};
    };

    /// The members of the profile's save section, written by name. `PendingPowerupGift` is neither written nor read.
    KARVEX_ENUM(SaveTag, Regions, Inventory, SelectedWeapon, TimeToReceiveGifts, TotalPlayingTime, XPLevel, XP,
                CreationDateTime, RegionUnlockNotify, NumberOfOutOfEnergy, NumberOfEnergyRefills,
                BetterWeaponNeededNotify, ArsenalNotify, StarterPackNotify, MultiKillNotify, NumberOfHeadshots,
                DailyMissionNotify, SpecOpsNotify, NumberOfGiftedSC, NumberOfGiftedPowerUps, PendingSCGift,
                PendingPowerupGift, PendingUpgradeGift, PendingFrustrationGift, HasReceivedFacebookGems,
                HasSeenWantedTutorialPopup, HasSeenSilencerTutorial, HasSeenSilencerReminder, HasSeenSilencerReminder2,
                NumberOfConsecutiveLosses, HasSeenModsTutorial, HasSeenPvPLockedTutorial, HasSeenDezivesNestTutorial);

    /// The store packs of the record take their IAP id choosers from `iapIdChooserFactory`.
    Profile(ProfileData& data, const std::vector<Ref<LevelData>>& timeLimitedEventLevels, store::Store& store,
            const store::IapIdChooserFactory& iapIdChooserFactory,
            campaign::SinglePlayerProgressionRepository& repository);
    /// Clears the profile when the application goes: the regions are cleared and unloaded and the inventory is
    /// cleared. Every subscription the profile made ends with it, those to the time-limited event levels too, since a
    /// handler may not outlive the object it calls.
    ~Profile() override;

    // Those with two amounts give the old one first.
    Signal<std::int64_t, std::int64_t> SoftCurrencyChanged;
    Signal<int, int> HardCurrencyChanged;
    Signal<int, int> PVPCurrencyChanged;
    Signal<int, int> RankChanged;
    Signal<pvp::Patent, pvp::Patent> PatentChanged;
    Signal<int, int> XPChanged;
    Signal<int, int, const economy::RewardInfo&> XPLevelChanged;
    Signal<int, int> PvPWinStreakChanged;
    Signal<int, int> ArenaRespawnBought;
    Signal<int> HeadShotScored;
    Signal<Ref<WeaponData>, Ref<WeaponData>> SelectedWeaponChanged;
    Signal<WeaponData&, store::Currency> WeaponBought;
    /// The weapon's unique id.
    Signal<const std::string&> WeaponAssembled;
    /// The game server's copy has replaced the local amounts, without their own events.
    Signal<> UpdatedFromServer;
    Signal<>& PlayerNameChanged();

    // The flags and counters that other features keep in the profile, to show each hint and gift once. All are saved.
    int NumberOfOutOfEnergy() const { return _numberOfOutOfEnergy; }
    void SetNumberOfOutOfEnergy(int value) { _numberOfOutOfEnergy = value; }
    int NumberOfEnergyRefills() const { return _numberOfEnergyRefills; }
    void SetNumberOfEnergyRefills(int value) { _numberOfEnergyRefills = value; }
    int NumberOfGiftedPowerUps() const { return _numberOfGiftedPowerUps; }
    void SetNumberOfGiftedPowerUps(int value) { _numberOfGiftedPowerUps = value; }
    int NumberOfGiftedSC() const { return _numberOfGiftedSC; }
    void SetNumberOfGiftedSC(int value) { _numberOfGiftedSC = value; }
    int NumberOfConsecutiveLosses() const { return _numberOfConsecutiveLosses; }
    void SetNumberOfConsecutiveLosses(int value) { _numberOfConsecutiveLosses = value; }
    std::int64_t PendingSCGift() const { return _pendingSCGift; }
    void SetPendingSCGift(std::int64_t value) { _pendingSCGift = value; }
    bool PendingFrustrationGift() const { return _pendingFrustrationGift; }
    void SetPendingFrustrationGift(bool value) { _pendingFrustrationGift = value; }
    /// The spelling that its callers know; its save member is "PendingUpgradeGift".
    bool PengingUpgradeGift() const { return _pendingUpgradeGift; }
    void SetPengingUpgradeGift(bool value) { _pendingUpgradeGift = value; }
    bool BetterWeaponNeededNotify() const { return _betterWeaponNeededNotify; }
    void SetBetterWeaponNeededNotify(bool value) { _betterWeaponNeededNotify = value; }
    bool ArsenalNotify() const { return _arsenalNotify; }
    void SetArsenalNotify(bool value) { _arsenalNotify = value; }
    bool StarterPackNotify() const { return _starterPackNotify; }
    void SetStarterPackNotify(bool value) { _starterPackNotify = value; }
    bool MultiKillNotify() const { return _multiKillNotify; }
    void SetMultiKillNotify(bool value) { _multiKillNotify = value; }
    bool DailyNotify() const { return _dailyMissionNotify; }
    void SetDailyNotify(bool value) { _dailyMissionNotify = value; }
    bool SpecOpsNotify() const { return _specOpsNotify; }
    void SetSpecOpsNotify(bool value) { _specOpsNotify = value; }
    bool HasReceivedFacebookGems() const { return _hasReceivedFacebookGems; }
    void SetHasReceivedFacebookGems(bool value) { _hasReceivedFacebookGems = value; }
    bool HasSeenWantedTutorialPopup() const { return _hasSeenWantedTutorialPopup; }
    void SetHasSeenWantedTutorialPopup(bool value) { _hasSeenWantedTutorialPopup = value; }
    bool HasSeenSilencerTutorial() const { return _hasSeenSilencerTutorial; }
    void SetHasSeenSilencerTutorial(bool value) { _hasSeenSilencerTutorial = value; }
    bool HasSeenSilencerReminder2() const { return _hasSeenSilencerReminder2; }
    void SetHasSeenSilencerReminder2(bool value) { _hasSeenSilencerReminder2 = value; }
    bool HasSeenSilencerReminder() const { return _hasSeenSilencerReminder; }
    void SetHasSeenSilencerReminder(bool value) { _hasSeenSilencerReminder = value; }
    bool HasSeenModsTutorial() const { return _hasSeenModsTutorial; }
    void SetHasSeenModsTutorial(bool value) { _hasSeenModsTutorial = value; }
    bool HasSeenPvPLockedDialog() const { return _hasSeenPvPLockedDialog; }
    void SetHasSeenPvPLockedDialog(bool value) { _hasSeenPvPLockedDialog = value; }
    bool HasSeenDezivesNestTutorial() const { return _hasSeenDezivesNestTutorial; }
    void SetHasSeenDezivesNestTutorial(bool value) { _hasSeenDezivesNestTutorial = value; }
    const DateTime& TimeToReceiveGifts() const { return _timeToReceiveGifts; }
    void SetTimeToReceiveGifts(const DateTime& value) { _timeToReceiveGifts = value; }

    // These last for the run only.
    std::string CreatedAt;
    /// The spec-ops level just won, until the menus have celebrated it.
    Ref<LevelData> SpecialFinished;
    PatentHistory PatentHistoryRef;
    int CurrentLeague = 0;

    RegionList& Regions() { return _regions; }
    const RegionList& Regions() const { return _regions; }
    profile::Inventory& Inventory() { return _inventory; }
    const profile::Inventory& Inventory() const { return _inventory; }
    std::string PlayerName() const;
    DateTime CreationDateTime() const { return _creationDateTime; }
    TimeSpan TotalPlayingTime() const { return _totalPlayingTime; }

    // The authored data.
    const ProfileData& Data() const { return *_data; }
    store::CurrencyItemData& SoftCurrencyData() const;
    store::CurrencyItemData& HardCurrencyData() const;
    store::CurrencyItemData& PVPCurrencyData() const;
    store::CurrencyItemData& RankData() const;
    store::TimeRechargeableItemData& EnergyItem() const;
    /// Consecutive PvP wins.
    core::GenericItemData& PvPWinStreak() const;
    /// A respawn bought in a match: giving it an amount raises `ArenaRespawnBought`, and it goes back to 0.
    core::GenericItemData& ArenaRespawn() const;
    const std::vector<Ref<store::StoreItemPackData>>& StoreItemPacks() const;
    WeaponData& FirstWeapon() const;
    store::StoreItemPackData& SkipData() const;
    economy::RewardsData& HeadshotReward() const;
    core::ItemData& DoNothingItem() const;

    // Currencies and rewards.
    std::int64_t SoftCurrency() const override;
    void SetSoftCurrency(std::int64_t amount);
    int HardCurrency() const override;
    void SetHardCurrency(int amount);
    int PVPCurrency() const override;
    void SetPVPCurrency(int amount);
    int GetGenericCurrency(const std::string& name) const override;
    /// Adds the amount.
    void UpdateGenericCurrency(const std::string& name, int amount);
    void SetCurrenciesSilently(std::int64_t soft, int hard, int pvp);
    void RaiseUpdatedFromServer() {
        ++_rebuildsFromServer;
        UpdatedFromServer();
    }
    /// How many times this run the game server's copy has replaced the local amounts. A tournament prize handed out
    /// before such a replacement is already in the server's copy, and this count lets its collector tell, so that the
    /// collect tap does not grant it a second time.
    int RebuildsFromServer() const { return _rebuildsFromServer; }
    void ApplyReward(const economy::RewardInfo& reward);
    void ApplyLevelRewards(LevelData& level);

    // Energy.
    int Energy() const override;
    void SetEnergy(int energy) override;
    int MaxEnergy() const override;
    bool HasSubscriptionExtraFill() const override;
    bool IsOnSubscriptionExtraFillGroup() const override;
    bool IsEnergyFull() const;
    void RefillEnergy();
    DateTime NextEnergyTime() const;
    TimeSpan TimeToNextEnergy() const;
    DateTime GetRechargeEnergyTime(int amount) const;
    TimeSpan GetTimeToRechargeEnergy(int amount) const;
    DateTime FullRechargeEnergyTime() const { return GetRechargeEnergyTime(MaxEnergy()); }
    TimeSpan TimeToFullRechargeEnergy() const { return GetTimeToRechargeEnergy(MaxEnergy()); }

    // Experience and rank.
    int XPLevel() const { return _xpLevel; }
    /// Counted from 0 within the level.
    int XP() const { return _xp; }
    int XPToNextLevel() const { return GetXPToNextLevel(_xpLevel); }
    int GetXPToNextLevel(int level) const;
    int Rank() const;
    void SetRank(int rank);
    pvp::Patent Patent() const override { return _arenaRank.RankToPatent(Rank()); }
    pvp::RankBounds RankToNextLevel() const { return _arenaRank.RankToNextLevel(Rank()); }
    int TotalHeadShots() const { return _numberOfHeadShots; }
    void RegisterHeadShot();

    // Progress.
    int FirstRegionTopLevel() const;
    int CurrentProgressTier() const;
    /// Of the application's profile.
    static int NumberOfCompletedPrimaryMissions();
    int NumberOfPlayedRepetitionLevels() const;
    /// The region whose unlocking waits to be announced.
    Ref<campaign::RegionData> RegionUnlockNotify() const { return _regionUnlockNotify; }
    void ClearUnlockRegion() { _regionUnlockNotify = nullptr; }

    // Weapons.
    const std::vector<Ref<WeaponData>>& AllWeapons() const override { return _weapons; }
    std::vector<Ref<WeaponData>> OwnedWeapons() const;
    Ref<WeaponData> SelectedWeapon() const override { return _selectedWeapon; }
    void SetSelectedWeapon(const Ref<WeaponData>& weapon) override;
    /// It is owned, and the first three missions are done.
    bool CanSelectWeapon(const Ref<WeaponData>& weapon) const override;
    Ref<WeaponData> FirstSelectableWeapon() const;
    Ref<WeaponData> GetGearFromId(std::string_view id) const;
    /// By damage when fully upgraded; empty when there is none.
    Ref<WeaponData> BestWeaponOwned() const;
    Ref<WeaponData> BestRifleOwned() const;
    /// Leaves out the special weapons.
    Ref<WeaponData> BestDeziveOwned() const;
    bool HasMadeAnyUpgrade() const;
    bool HasBoughtAnyUpgradeWithDeliveryTime() const;

    // The selected weapon against a level; all answer false while no weapon is selected.
    bool HasAnyRecommendedParam() const;
    bool IsUpgradeRequired() const;
    bool IsUpgradeRecommended() const;
    bool HasMoneyForSelectedLevel() const;
    bool HasMoneyForLevel(LevelData& level) const;
    /// The largest int when no upgrades would do.
    int UpgradesCountForlevel(LevelData& level) const;

    // Consumables and prices.
    std::vector<Ref<store::IConsumableItem>> AllConsumables() const override;
    std::vector<Ref<store::IConsumableItem>> OwnedConsumables() const;
    std::vector<Ref<store::IConsumableItem>> OwnedConsumablesExceptSpecialBullets() const;
    std::optional<bool> CanAffordWeaponPurchase(WeaponData& weapon) const override;
    bool HasAnyWeaponUpgradeAffordable(WeaponData& weapon) const override;
    std::optional<bool> CanAffordGearPurchase(gear::GearData& gear) const override;
    int GetNumberOfGearUpgradeAffordable(gear::GearData& gear) const override;

    /// Once a frame: recharges energy and counts the playing time.
    void Update();
    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;
    /// Brings a loaded state back into range; the load runs it last.
    void CheckLoad();
    /// Run at every change of the remote configuration: sets the energy to its own amount, which changes nothing.
    void ForceEnergyClamping();

private:
    void FollowItems();
    void FollowRegions();
    void SetXP(int xp);
    void LevelUp();
    void OnRankChanged(int oldRank, int newRank);
    void OnRegionLevelCompleted(campaign::RegionData& region, campaign::LevelType type, LevelData& level);
    void OnItemBought(store::IBuyable& item, int quantity, store::Currency currency);

    Ref<ProfileData> _data;
    RegionList _regions;
    profile::Inventory _inventory;
    Ref<store::Store> _store;
    campaign::SinglePlayerProgressionRepository& _repository;
    /// The inventory's weapons, in its order. The weapon manager hands its list out by reference, which needs a list
    /// that stands; the inventory's items never change, so it is made once.
    std::vector<Ref<WeaponData>> _weapons;
    Ref<WeaponData> _selectedWeapon;
    DateTime _timeToReceiveGifts;
    TimeSpan _totalPlayingTime;
    DateTime _creationDateTime;
    int _numberOfOutOfEnergy = 0;
    int _numberOfEnergyRefills = 0;
    int _numberOfGiftedPowerUps = 0;
    int _numberOfGiftedSC = 0;
    std::int64_t _pendingSCGift = 0;
    bool _pendingFrustrationGift = false;
    bool _pendingUpgradeGift = false;
    bool _betterWeaponNeededNotify = false;
    bool _arsenalNotify = false;
    bool _starterPackNotify = false;
    bool _multiKillNotify = false;
    bool _dailyMissionNotify = false;
    bool _specOpsNotify = false;
    int _numberOfHeadShots = 0;
    bool _hasReceivedFacebookGems = false;
    bool _hasSeenWantedTutorialPopup = false;
    bool _hasSeenSilencerTutorial = false;
    bool _hasSeenSilencerReminder = false;
    bool _hasSeenSilencerReminder2 = false;
    bool _hasSeenModsTutorial = false;
    bool _hasSeenPvPLockedDialog = false;
    bool _hasSeenDezivesNestTutorial = false;
    int _numberOfConsecutiveLosses = 0;
    Ref<campaign::RegionData> _regionUnlockNotify;
    int _xpLevel = 1;
    int _xp = 0;
    pvp::ArenaRank _arenaRank;
    int _rebuildsFromServer = 0;
};

}  // namespace karvex::profile
