#pragma once

#include <string>

#include "base/ref.h"
#include "engine/routines/routine.h"
#include "game/metagame/core/handler.h"
#include "game/metagame/profile/sync_handlers.h"

namespace karvex {
class Component;
}

namespace karvex::metagame {

class MetagamePlayer;
class MetagamePlayerHolder;

/// Brings the local profile and the server's into line after each authentication. Progress, level, equipment and
/// weapons go up to the server where the local side is ahead, and gold stays local; in everything else the server's
/// word holds. After a failure nothing has been rebuilt, though the server may have accepted some steps.
class LocalProfileSync {
public:
    LocalProfileSync(PlayerSyncHandler playerSyncHandler, ItemSyncHandler itemSyncHandler, Component& routineHelper,
                     MetagamePlayer& metagamePlayer, MetagamePlayerHolder& playerHolder,
                     IMetagameCommunication& communication);

    /// The whole sync, on its own fetched server profile; two may run side by side. The callback may be empty.
    void SyncLocalProfile(std::string userId, SuccessCallback callback);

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
    /// A performance-reward offer bought while offline; the server answers the gems that it leaves.
    ValueRoutine<bool> SyncPerformanceRewardTutorialPurchase(PlayerProfile& serverProfile);
    static void Rebuild(PlayerProfile& serverProfile);

    // The profile, store, gear and mods are the application's, reached through its getters rather than held, so that
    // each running sync can own a copy of this object. The player handler and the offline purchase are made for the
    // step that sends through them: the purchase keeps its record in the preferences, so a new one finds it. The
    // rebuild walks the local items and finds each one's server entry, so it keeps no maps of items by id.
    PlayerSyncHandler _playerSyncHandler;
    ItemSyncHandler _itemSyncHandler;
    Ref<Component> _routineHelper;
    Ref<MetagamePlayer> _metagamePlayer;
    Ref<MetagamePlayerHolder> _playerHolder;
    Ref<IMetagameCommunication> _communication;
};

}  // namespace karvex::metagame
