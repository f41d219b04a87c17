#include "game/metagame/profile/local_profile_sync.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "base/log.h"
#include "engine/scene/component.h"
#include "framework/core/app/region.h"
#include "framework/core/tasks/task.h"
#include "game/app/app.h"
#include "game/economy/performancerewards/offline_tutorial_offer_purchase.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/metagame/handlers/item_handler.h"
#include "game/metagame/handlers/player_handler.h"
#include "game/metagame/profile/local_profile_builder.h"
#include "game/metagame/profile/metagame_player.h"
#include "game/metagame/profile/player_holder.h"
#include "game/metagame/profile/profile_diff_checker.h"
#include "game/metagame/profile/profile_rebuild.h"
#include "game/metagame/sync/unconfirmed_charges.h"
#include "game/mods/model/mod_manager.h"
#include "game/profile/profile.h"
#include "game/weapons/model/upgradable_part.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::metagame {

namespace {

/// The task on which the routine waits for a step's answer, and the step's callback that completes it. Besides the
/// verdict it carries what the answer brought, which the routine writes into the server profile itself: the profile
/// lives in the routine, and an answer may come after the routine has gone.
template <class Value>
std::shared_ptr<core::ActionTask<Value>> StepTask() {
    return std::make_shared<core::ActionTask<Value>>();
}

template <class Value>
auto CompletionOf(const std::shared_ptr<core::ActionTask<Value>>& task) {
    return [task](Value value) {
        // A second answer to one request changes nothing.
        if (!task->IsFinished()) task->Complete(std::move(value));
    };
}

/// A step of the sync waits for its answer as for a nested routine: looked at once a frame from the next frame on, so
/// that a step whose answer came within its own call (a failure made by the client) still ends in a later frame.
Routine AnswerOf(std::shared_ptr<core::Task> task) {
    co_await NextFrame();
    co_await task;
}

}  // namespace

LocalProfileSync::LocalProfileSync(profile::Profile& profile, store::Store& store, gear::GearManager& gearManager,
                                   mods::ModManager& modManager, PlayerSyncHandler playerSyncHandler,
                                   ItemSyncHandler itemSyncHandler, core::IRoutineHelper& routineHelper,
                                   MetagamePlayer& metagamePlayer, PlayerHandler& playerHandler)
    : LocalProfileSync(std::move(playerSyncHandler), std::move(itemSyncHandler), routineHelper, metagamePlayer,
                       playerHandler) {
    _profile = &profile;
    _gearManager = &gearManager;
    _store = &store;
    _modManager = &modManager;
    _kept->localProfileConsumablesSyncer = std::make_unique<LocalProfileConsumablesSyncer>(profile);
    _kept->performanceRewardOfflineTutorialOfferPurchase =
        std::make_unique<economy::PerformanceRewardOfflineTutorialOfferPurchase>();
}

LocalProfileSync::LocalProfileSync(PlayerSyncHandler playerSyncHandler, ItemSyncHandler itemSyncHandler,
                                   core::IRoutineHelper& routineHelper, MetagamePlayer& metagamePlayer,
                                   PlayerHandler& playerHandler)
    : _playerSyncHandler(std::move(playerSyncHandler)),
      _playerHandler(&playerHandler),
      _itemSyncHandler(std::move(itemSyncHandler)),
      _routineHelper(&routineHelper),
      _metagamePlayer(&metagamePlayer),
      _kept(std::make_shared<Kept>()) {}

LocalProfileSync::~LocalProfileSync() = default;

void LocalProfileSync::SyncLocalProfile(std::string userId, SuccessCallback callback) {
    _routineHelper->StartRoutine(Run(*this, std::move(userId), std::move(callback)));
}

Routine LocalProfileSync::Run(LocalProfileSync sync, std::string userId, SuccessCallback callback) {
    bool success = false;
    try {
        co_await sync.SettleCharges();
        if (std::optional<PlayerProfile> serverProfile = co_await sync.FetchServerProfile(userId)) {
            co_await sync.SyncPlayerCountryCodeAtServer(*serverProfile);
            if (co_await sync.Sync(*serverProfile)) {
                sync.Rebuild(*serverProfile);
                success = true;
            }
        }
    } catch (const std::exception& error) {
        // The attempt to connect must hear of it, or it would wait for ever.
        Log::Exception(error, "Profile sync");
    }
    if (callback) callback(success);
}

ValueRoutine<bool> LocalProfileSync::Sync(PlayerProfile& serverProfile) {
    using Checker = ServerProfileDiffChecker;
    const Flags flags{
        .syncGold = Checker::GoldAndRegionMismatch(*_profile, serverProfile),
        .syncLevel = Checker::LevelUpMismatch(*_profile, serverProfile),
        .syncItems = Checker::WeaponsMismatch(*_profile, serverProfile, *_store),
        .syncEquips = Checker::EquipsMismatch(*_profile, serverProfile, *_gearManager),
        .syncPerformanceRewardTutorialPurchase =
            _kept->performanceRewardOfflineTutorialOfferPurchase->HasOfflinePurchasedOffer(),
    };
    co_return co_await PerformSyncLocalProfile(serverProfile, flags);
}

ValueRoutine<bool> LocalProfileSync::PerformSyncLocalProfile(PlayerProfile& serverProfile, Flags flags) {
    _profile->CreatedAt = DateTime::FromUnixSeconds(serverProfile.player.createdAt).ToString("yyyy-MM-dd HH:mm:ss");
    if (flags.syncGold) serverProfile.player.gold = _profile->SoftCurrency();
    co_await SyncSinglePlayerProgress();
    if (flags.syncLevel && !co_await SyncLevel(serverProfile)) co_return false;
    if (flags.syncEquips && !co_await SyncEquippedItems()) co_return false;
    if (flags.syncItems && !co_await SyncItemsAndUpdateProfile(serverProfile)) co_return false;
    if (flags.syncPerformanceRewardTutorialPurchase && !co_await SyncPerformanceRewardTutorialPurchase(serverProfile))
        co_return false;
    co_return true;
}

Routine LocalProfileSync::SettleCharges() {
    // Charges that the game made while the server did not answer are confirmed before anything is compared.
    const JsonValue charges = UnconfirmedCharges::All();
    if (charges.Members().empty()) co_return;
    // A charge whose item lives on the server's records alone goes with its report, or the profile fetched next would
    // not hold the item that it paid for. The server handles a charge once: a report that did arrive takes nothing
    // again, and one that it refuses leaves the price to be refunded.
    const JsonValue reports = UnconfirmedCharges::Reports();
    for (const auto& [chargeId, report] : reports.Members()) {
        const auto task = StepTask<bool>();
        _itemSyncHandler.SendChargeReport(report["action"].AsString(), report["request"],
                                          [done = CompletionOf(task)](bool success, const std::string& code) {
                                              BasePayloadResponse answer;
                                              answer.code = code;
                                              done(success || answer.IsRefusal());
                                          });
        co_await task;
        // Unanswered, it waits for the next sync with every charge.
        if (!task->Result()) co_return;
    }
    const auto task = StepTask<bool>();
    _itemSyncHandler.SettleCharges(charges, CompletionOf(task));
    co_await task;
    if (!task->Result()) co_return;
    for (const auto& [chargeId, cost] : charges.Members()) UnconfirmedCharges::Forget(chargeId);
}

ValueRoutine<std::optional<PlayerProfile>> LocalProfileSync::FetchServerProfile(std::string userId) {
    const auto task = StepTask<std::optional<PlayerProfile>>();
    _playerSyncHandler.GetPlayerProfile(userId, [done = CompletionOf(task)](const auto& profile, bool success) {
        done(success ? profile : std::nullopt);
    });
    co_await task;
    std::optional<PlayerProfile> serverProfile = task->Result();
    // Rebuilding from an answer without a player would take away everything that the player owns.
    if (!serverProfile || serverProfile->player.userId.empty()) co_return std::nullopt;
    _metagamePlayer->SetupNameAndIds(*serverProfile);
    _metagamePlayer->SetThatPlayerExistsOnMetagameOnline();
    co_return std::move(serverProfile);
}

Routine LocalProfileSync::SyncPlayerCountryCodeAtServer(PlayerProfile& serverProfile) {
    const std::string code = core::Region::Id();
    if (serverProfile.player.countryCode == code) co_return;
    const auto task = StepTask<bool>();
    _playerHandler->ChangeCountry(code, CompletionOf(task));
    co_await task;
    // The sync goes on whatever the change answers.
    if (!task->Result()) co_return;
    // The player's record took the old country from the fetched profile; without this it would go on naming a
    // country that the server no longer holds until the next sync.
    serverProfile.player.countryCode = code;
    App::MetagamePlayerHolder().Player().countryCode = code;
}

Routine LocalProfileSync::SyncSinglePlayerProgress() {
    const PlayerSyncHandler::PlayerCampaignRequest progress = CampaignProgressOf(*_profile);
    const auto task = StepTask<bool>();
    _playerSyncHandler.SyncPlayerCampaign(
        progress.topRegion, progress.topSpecOps, progress.topPrimary,
        [done = CompletionOf(task)](bool success, const std::string&) { done(success); });
    // Its result does not stop the sync.
    co_await AnswerOf(task);
}

ValueRoutine<bool> LocalProfileSync::SyncLevel(PlayerProfile& serverProfile) {
    const int level = _profile->XPLevel();
    const auto task = StepTask<std::optional<int>>();
    _playerSyncHandler.SyncLevel(level, [done = CompletionOf(task)](bool success, int gems) {
        done(success ? std::optional(gems) : std::nullopt);
    });
    co_await AnswerOf(task);
    const std::optional<int> gems = task->Result();
    if (!gems) co_return false;
    serverProfile.player.xpLevel = level;
    serverProfile.player.gems = *gems;
    co_return true;
}

ValueRoutine<bool> LocalProfileSync::SyncEquippedItems() {
    std::optional<std::string> weaponId;
    if (const auto weapon = _profile->SelectedWeapon()) weaponId = weapon->UniqueId();
    std::vector<std::string> gearIds;
    for (const auto& [slot, gear] : _gearManager->EquippedGear()) {
        // A slot of the set may be empty; it has no id to send.
        if (gear) gearIds.push_back(gear->UniqueId());
    }
    const auto task = StepTask<bool>();
    _itemSyncHandler.SyncEquippedItems(std::move(weaponId), std::move(gearIds), CompletionOf(task));
    co_await AnswerOf(task);
    co_return task->Result();
}

ValueRoutine<bool> LocalProfileSync::SyncItemsAndUpdateProfile(PlayerProfile& serverProfile) {
    const auto task = StepTask<std::optional<std::vector<PlayerWeaponInfo>>>();
    std::vector<PlayerWeaponInfo> weapons;
    for (const auto& weapon : _profile->OwnedWeapons())
        weapons.push_back({.weaponId = weapon->UniqueId(), .upgrades = BuildUpgradesJson(*weapon)});
    _itemSyncHandler.SyncLocalItems(std::move(weapons),
                                    [done = CompletionOf(task)](const auto& serverWeapons, bool success) {
                                        done(success ? std::optional(serverWeapons) : std::nullopt);
                                    });
    co_await AnswerOf(task);
    if (!task->Result()) co_return false;
    serverProfile.weapons = *task->Result();
    co_return true;
}

OrderedMap<std::string, PlayerWeaponPartInfo> LocalProfileSync::BuildUpgradesJson(
    const weapons::WeaponData& weapon) const {
    OrderedMap<std::string, PlayerWeaponPartInfo> upgrades;
    for (const auto& part : weapon.PartsUpgrades())
        upgrades[part->PartName()] = {part->Level(), GetDeliveryTimeForUpgrade(*part)};
    return upgrades;
}

std::int64_t LocalProfileSync::GetDeliveryTimeForUpgrade(const weapons::UpgradablePart& part) const {
    const auto order = _store->GetPendingOrderForItem(&part);
    return order ? order->ReadyTime().ToUnixSeconds() : NoDelivery;
}

ValueRoutine<bool> LocalProfileSync::SyncPerformanceRewardTutorialPurchase(PlayerProfile& serverProfile) {
    economy::PerformanceRewardOfflineTutorialOfferPurchase& purchase =
        *_kept->performanceRewardOfflineTutorialOfferPurchase;
    const auto task = StepTask<std::optional<int>>();
    purchase.SyncTutorialOfflinePurchasedOffer(
        // The purchase's client hears answers only while the purchase lives, and the kept purchase lives with the
        // sync. The offer is cleared as the server takes it, even when this sync is gone before its next step.
        [kept = _kept, done = CompletionOf(task)](const economy::SyncOfflinePurchasedOfferResponse& answer) {
            kept->performanceRewardOfflineTutorialOfferPurchase->ClearPurchaseOfflineOffer();
            done(answer.SyncedTutorialOfflinePurchaseData.PlayerGems);
        },
        [done = CompletionOf(task)](const net::ErrorResponse&) { done(std::nullopt); });
    co_await AnswerOf(task);
    const std::optional<int> gems = task->Result();
    if (!gems) co_return false;
    serverProfile.player.gems = *gems;
    co_return true;
}

void LocalProfileSync::Rebuild(PlayerProfile& serverProfile) {
    // Gold earned during the sync is kept; gold spent on something that the rebuild takes away comes back.
    serverProfile.player.gold = std::max(serverProfile.player.gold, _profile->SoftCurrency());
    RebuildLocalProfileFromServer(serverProfile);
}

}  // namespace karvex::metagame
