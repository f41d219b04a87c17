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
    : _serverSync(serverSync), _orchestrator(communication, _logger, routineRunner) {
    _orchestrator.TotalPowerScoreUpdated.Subscribe(this, [this] { TotalPowerScoreUpdated(); });
    _orchestrator.WeaponPowerScoreUpdated.Subscribe(this, [this] { WeaponPowerScoreUpdated(); });
    _orchestrator.GearPowerScoreUpdated.Subscribe(this, [this] { GearPowerScoreUpdated(); });
    _serverSync.WeaponBought.Subscribe(this, [this](bool success, weapons::WeaponData&) { OnItemBought(success); });
    _serverSync.WeaponUpgradeBought.Subscribe(this, &PowerScoreService::OnWeaponUpgraded);
    _serverSync.WeaponUpgradeDelivered.Subscribe(this, &PowerScoreService::OnWeaponUpgraded);
    _serverSync.GearBought.Subscribe(this, [this](bool success, GearData&) { OnItemBought(success); });
    _serverSync.GearUpgradeBought.Subscribe(this, &PowerScoreService::OnGearUpgraded);
    _serverSync.GearUpgradeDelivered.Subscribe(this, &PowerScoreService::OnGearUpgraded);
}

PowerScoreService::~PowerScoreService() {
    Dispose();
}

void PowerScoreService::Dispose() {
    // The service list ends a service by destroying it, so the destructor disposes it; an earlier call leaves that
    // one nothing to undo.
    if (_disposed) return;
    _disposed = true;
    _orchestrator.Dispose();
    _serverSync.WeaponBought.UnsubscribeAll(this);
    _serverSync.WeaponUpgradeBought.UnsubscribeAll(this);
    _serverSync.WeaponUpgradeDelivered.UnsubscribeAll(this);
    _serverSync.GearBought.UnsubscribeAll(this);
    _serverSync.GearUpgradeBought.UnsubscribeAll(this);
    _serverSync.GearUpgradeDelivered.UnsubscribeAll(this);
    if (_followsTheCollection && App::IsValid()) {
        App::User().Inventory().ItemAmountChanged.UnsubscribeAll(this);
        App::GearManager().OwnedGearChanged.UnsubscribeAll(this);
    }
}

bool PowerScoreService::HasWeaponPowerScore(const std::string& weaponId, bool isWeaponOwned) {
    return _orchestrator.HasWeaponPowerScore(weaponId, isWeaponOwned);
}

std::int64_t PowerScoreService::GetWeaponPowerScore(const std::string& weaponId, bool isWeaponOwned) {
    return _orchestrator.GetWeaponPowerScore(weaponId, isWeaponOwned);
}

bool PowerScoreService::HasGearPowerScore(const std::string& gearId, bool isGearOwned) {
    return _orchestrator.HasGearPowerScore(gearId, isGearOwned);
}

std::int64_t PowerScoreService::GetGearPowerScore(const std::string& gearId, bool isGearOwned) {
    return _orchestrator.GetGearPowerScore(gearId, isGearOwned);
}

void PowerScoreService::OnMetagameConnectOnce() {
    _orchestrator.Fetch();
    FollowTheCollection();
}

void PowerScoreService::FollowTheCollection() {
    if (_followsTheCollection || _disposed || !App::IsValid()) return;
    _followsTheCollection = true;
    App::User().Inventory().ItemAmountChanged.Subscribe(this, &PowerScoreService::OnItemAmountChanged);
    // The server counts a gear item in the totals from the moment it is owned, however it came.
    App::GearManager().OwnedGearChanged.Subscribe(this, [this](GearData&) { _orchestrator.FetchTotalPowerScore(); });
}

void PowerScoreService::OnItemAmountChanged(core::ItemData& item, int oldAmount, int newAmount) {
    // A weapon given rather than bought (a vault, a prize, a pack) changes the totals as a purchase does.
    if ((oldAmount > 0) == (newAmount > 0) || !dynamic_cast<weapons::WeaponData*>(&item)) return;
    _orchestrator.FetchTotalPowerScore();
}

void PowerScoreService::OnItemBought(bool success) {
    if (success) _orchestrator.FetchTotalPowerScore();
}

void PowerScoreService::OnWeaponUpgraded(bool success, const std::optional<metagame::PlayerWeaponInfo>& info) {
    if (!success) return;
    // A success that names no weapon has no score to store; the totals may still have moved.
    if (info) _orchestrator.SetWeaponPowerScore(*info);
    _orchestrator.FetchTotalPowerScore();
}

void PowerScoreService::OnGearUpgraded(bool success, const std::optional<metagame::PlayerGearInfo>& info) {
    if (!success) return;
    // A success that names no gear item has no score to store; the totals may still have moved.
    if (info) _orchestrator.SetGearPowerScore(*info);
    _orchestrator.FetchTotalPowerScore();
}

}  // namespace karvex::gear
