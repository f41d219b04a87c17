#include "game/gear/powerscore/power_score_service.h"

#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/powerscore/power_score_config.h"
#include "game/metagame/records/player_profile.h"
#include "game/metagame/sync/server_sync.h"
#include "game/profile/inventory.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::gear {

void PowerScoreConfig::Describe(Fields& fields) {
    fields("enabled", enabled);
    fields("leaderboardsEnabled", leaderboardsEnabled);
    fields("minLevelIndexToAccessScorePage", minLevelIndexToAccessScorePage);
}

PowerScoreService::PowerScoreService(metagame::IMetagameCommunication& communication,
                                     metagame::MetagameServerSync& serverSync, app::IRoutineRunner& routineRunner)
    : _metagameServerSync(serverSync), _powerScoreDataFetcherOrchestrator(communication, _logger, routineRunner) {
    _powerScoreDataFetcherOrchestrator.TotalPowerScoreUpdated.Subscribe(this, [this] { TotalPowerScoreUpdated(); });
    _powerScoreDataFetcherOrchestrator.WeaponPowerScoreUpdated.Subscribe(this, [this] { WeaponPowerScoreUpdated(); });
    _powerScoreDataFetcherOrchestrator.GearPowerScoreUpdated.Subscribe(this, [this] { GearPowerScoreUpdated(); });
    _metagameServerSync.WeaponBought.Subscribe(this,
                                               [this](bool success, weapons::WeaponData&) { OnItemBought(success); });
    _metagameServerSync.WeaponUpgradeBought.Subscribe(this, &PowerScoreService::OnWeaponUpgraded);
    _metagameServerSync.WeaponUpgradeDelivered.Subscribe(this, &PowerScoreService::OnWeaponUpgraded);
    _metagameServerSync.GearBought.Subscribe(this, [this](bool success, GearData&) { OnItemBought(success); });
    _metagameServerSync.GearUpgradeBought.Subscribe(this, &PowerScoreService::OnGearUpgraded);
    _metagameServerSync.GearUpgradeDelivered.Subscribe(this, &PowerScoreService::OnGearUpgraded);
}

PowerScoreService::~PowerScoreService() {
    Dispose();
}

void PowerScoreService::Dispose() {
    // The service list ends a service by destroying it, so the destructor disposes it; an earlier call leaves that
    // one nothing to undo.
    if (_disposed) return;
    _disposed = true;
    _powerScoreDataFetcherOrchestrator.Dispose();
    _metagameServerSync.WeaponBought.UnsubscribeAll(this);
    _metagameServerSync.WeaponUpgradeBought.UnsubscribeAll(this);
    _metagameServerSync.WeaponUpgradeDelivered.UnsubscribeAll(this);
    _metagameServerSync.GearBought.UnsubscribeAll(this);
    _metagameServerSync.GearUpgradeBought.UnsubscribeAll(this);
    _metagameServerSync.GearUpgradeDelivered.UnsubscribeAll(this);
    if (_followsTheCollection && App::IsValid()) {
        App::User().Inventory().ItemAmountChanged.UnsubscribeAll(this);
        App::GearManager().OwnedGearChanged.UnsubscribeAll(this);
    }
}

bool PowerScoreService::HasWeaponPowerScore(const std::string& weaponId, bool isWeaponOwned) {
    return _powerScoreDataFetcherOrchestrator.HasWeaponPowerScore(weaponId, isWeaponOwned);
}

std::int64_t PowerScoreService::GetWeaponPowerScore(const std::string& weaponId, bool isWeaponOwned) {
    return _powerScoreDataFetcherOrchestrator.GetWeaponPowerScore(weaponId, isWeaponOwned);
}

bool PowerScoreService::HasGearPowerScore(const std::string& gearId, bool isGearOwned) {
    return _powerScoreDataFetcherOrchestrator.HasGearPowerScore(gearId, isGearOwned);
}

std::int64_t PowerScoreService::GetGearPowerScore(const std::string& gearId, bool isGearOwned) {
    return _powerScoreDataFetcherOrchestrator.GetGearPowerScore(gearId, isGearOwned);
}

void PowerScoreService::OnMetagameConnectOnce() {
    _powerScoreDataFetcherOrchestrator.Fetch();
    // Purchases and upgrades are not the only way into the collection: a weapon or a gear item won in a vault, a prize
    // or a pack raises no purchase event, and without this the total in the top bar and the profile would leave it out
    // until the next purchase.
    FollowTheCollection();
}

void PowerScoreService::FollowTheCollection() {
    if (_followsTheCollection || _disposed || !App::IsValid()) return;
    _followsTheCollection = true;
    App::User().Inventory().ItemAmountChanged.Subscribe(this, &PowerScoreService::OnItemAmountChanged);
    // The server counts a gear item in the totals from the moment it is owned, however it came.
    App::GearManager().OwnedGearChanged.Subscribe(
        this, [this](GearData&) { _powerScoreDataFetcherOrchestrator.FetchTotalPowerScore(); });
}

void PowerScoreService::OnItemAmountChanged(core::ItemData& item, int oldAmount, int newAmount) {
    // A weapon given rather than bought (a vault, a prize, a pack) changes the totals as a purchase does.
    if ((oldAmount > 0) == (newAmount > 0) || !dynamic_cast<weapons::WeaponData*>(&item)) return;
    _powerScoreDataFetcherOrchestrator.FetchTotalPowerScore();
}

void PowerScoreService::OnItemBought(bool success) {
    if (success) _powerScoreDataFetcherOrchestrator.FetchTotalPowerScore();
}

void PowerScoreService::OnWeaponUpgraded(bool success, const std::optional<metagame::PlayerWeaponInfo>& info) {
    if (!success) return;
    // A success that names no weapon has no score to store; the totals may still have moved.
    if (info) _powerScoreDataFetcherOrchestrator.SetWeaponPowerScore(*info);
    _powerScoreDataFetcherOrchestrator.FetchTotalPowerScore();
}

void PowerScoreService::OnGearUpgraded(bool success, const std::optional<metagame::PlayerGearInfo>& info) {
    if (!success) return;
    // A success that names no gear item has no score to store; the totals may still have moved.
    if (info) _powerScoreDataFetcherOrchestrator.SetGearPowerScore(*info);
    _powerScoreDataFetcherOrchestrator.FetchTotalPowerScore();
}

}  // namespace karvex::gear
