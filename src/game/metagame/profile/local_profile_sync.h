#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/ref.h"
#include "engine/routines/routine.h"
#include "framework/core/tasks/routine_helper.h"
#include "game/metagame/core/handler.h"
#include "game/metagame/profile/profile_rebuild.h"
#include "game/metagame/profile/sync_handlers.h"
#include "game/store/store.h"

namespace karvex {
class Component;
}

namespace karvex::economy {
class PerformanceRewardOfflineTutorialOfferPurchase;
}

namespace karvex::gear {
class DecalData;
class GearManager;
class PatternData;
}  // namespace karvex::gear

namespace karvex::mods {
class ModData;
class ModManager;
}  // namespace karvex::mods

namespace karvex::profile {
class Profile;
}

namespace karvex::weapons {
class UpgradablePart;
class WeaponData;
}  // namespace karvex::weapons

namespace karvex::metagame {

class MetagamePlayer;
class PlayerHandler;

/// Brings the local profile and the server's into line after each authentication. Progress, level, equipment and
/// weapons go up to the server where the local side is ahead, and gold stays local; in everything else the server's
/// word holds. After a failure nothing has been rebuilt, though the server may have accepted some steps.
class LocalProfileSync : public Tracked {
public:
    LocalProfileSync(profile::Profile& profile, store::Store& store, gear::GearManager& gearManager,
                     mods::ModManager& modManager, PlayerSyncHandler playerSyncHandler, ItemSyncHandler itemSyncHandler,
                     core::IRoutineHelper& routineHelper, MetagamePlayer& metagamePlayer, PlayerHandler& playerHandler);

    ~LocalProfileSync() override;

    /// The whole sync, on its own fetched server profile; two may run side by side. The callback may be empty. The
    /// connection's tests, which connect players without a game, put a sync of their own in its place.
    virtual void SyncLocalProfile(std::string userId, SuccessCallback callback);

    /// The last step of a successful sync: balances and rank, the running upgrades, weapons, gear, boosts, mods,
    /// consumables, subscriptions and energies take the server's profile, in which the sync has already put what the
    /// local side was ahead in; then the profile's `UpdatedFromServer` is raised. It writes no save.
    void RebuildLocalProfileFromServer(const PlayerProfile& serverProfile);

protected:
    /// For the connection's tests, whose players have no game to sync and whose own `SyncLocalProfile` replaces the
    /// game's steps: nothing of the game is held, nor the offline purchase that only those steps report.
    LocalProfileSync(PlayerSyncHandler playerSyncHandler, ItemSyncHandler itemSyncHandler,
                     core::IRoutineHelper& routineHelper, MetagamePlayer& metagamePlayer, PlayerHandler& playerHandler);

private:
    /// The flags of the steps to take, all from the state before any step runs.
    struct Flags {
        bool syncGold = false;
        bool syncLevel = false;
        bool syncItems = false;
        bool syncEquips = false;
        bool syncPerformanceRewardTutorialPurchase = false;
    };

    static Routine Run(LocalProfileSync sync, std::string userId, SuccessCallback callback);
    ValueRoutine<bool> Sync(PlayerProfile& serverProfile);
    ValueRoutine<bool> PerformSyncLocalProfile(PlayerProfile& serverProfile, Flags flags);

    Routine SettleCharges();
    /// None when the fetch failed or its answer has no player, from which a rebuild would take everything away.
    ValueRoutine<std::optional<PlayerProfile>> FetchServerProfile(std::string userId);
    Routine SyncPlayerCountryCodeAtServer(PlayerProfile& serverProfile);
    Routine SyncSinglePlayerProgress();
    ValueRoutine<bool> SyncLevel(PlayerProfile& serverProfile);
    ValueRoutine<bool> SyncEquippedItems();
    ValueRoutine<bool> SyncItemsAndUpdateProfile(PlayerProfile& serverProfile);
    /// The weapon's parts by name, each with its level and the end of its delivery.
    OrderedMap<std::string, PlayerWeaponPartInfo> BuildUpgradesJson(const weapons::WeaponData& weapon) const;
    /// When the store's pending upgrade of the part is ready, in Unix seconds; `NoDelivery` when there is none.
    std::int64_t GetDeliveryTimeForUpgrade(const weapons::UpgradablePart& part) const;
    /// A performance-reward offer bought while offline; the server answers the gems that it leaves.
    ValueRoutine<bool> SyncPerformanceRewardTutorialPurchase(PlayerProfile& serverProfile);
    void Rebuild(PlayerProfile& serverProfile);

    // The steps of the rebuild, in its order.
    void SyncCurrencyAndRankProfile(const PlayerProfile& serverProfile);
    void ClearAllGearsAndWeaponOrders();
    void SyncWeapons(const PlayerProfile& serverProfile);
    void SyncGears(const PlayerProfile& serverProfile);
    void SyncTemporaryBoosts(const PlayerProfile& serverProfile);
    void SyncMods(const PlayerProfile& serverProfile);
    static void SyncSubscription(const PrivatePlayerInfo& player);
    static void SyncEnergies(const PrivatePlayerInfo& player);
    /// The store's order for the item, made when missing, becomes ready at that Unix time; no item, no order.
    void UpdateOrderWithDeliveryTime(store::IBuyable* item, std::int64_t deliveryTimeSeconds);
    static bool ShouldDeleteWeaponOrder(const store::Store::OrderPtr& order);
    static bool ShouldDeleteGearOrder(const store::Store::OrderPtr& order);

    /// What the sync makes once and keeps, shared by the copy of it that each running sync owns: the offline
    /// purchase, whose client hears the server's answer only while it lives, the local items by unique id, each map
    /// made the first time a rebuild needs it, and the consumables syncer.
    struct Kept {
        std::unique_ptr<economy::PerformanceRewardOfflineTutorialOfferPurchase>
            performanceRewardOfflineTutorialOfferPurchase;
        std::optional<std::map<std::string, Ref<weapons::WeaponData>, std::less<>>> weaponsDict;
        std::optional<std::map<std::string, Ref<gear::DecalData>, std::less<>>> decalsDict;
        std::optional<std::map<std::string, Ref<gear::PatternData>, std::less<>>> patternsDict;
        std::optional<std::map<std::string, Ref<mods::ModData>, std::less<>>> modsDict;
        std::unique_ptr<ILocalProfileConsumablesSyncer> localProfileConsumablesSyncer;
    };

    Ref<profile::Profile> _profile;
    Ref<gear::GearManager> _gearManager;
    Ref<store::Store> _store;
    Ref<mods::ModManager> _modManager;
    PlayerSyncHandler _playerSyncHandler;
    Ref<PlayerHandler> _playerHandler;
    ItemSyncHandler _itemSyncHandler;
    Ref<core::IRoutineHelper> _routineHelper;
    Ref<MetagamePlayer> _metagamePlayer;
    std::shared_ptr<Kept> _kept;
};

}  // namespace karvex::metagame
