#include "game/shooting/player/character_shooter.h"
#include "framework/core/app/haptic_shooter.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/mods/effects/level_mods.h"
#include "game/mods/model/mod_manager.h"

#include <algorithm>
#include <utility>

#include "base/guard.h"
#include "base/log.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "game/level/controller/event_manager.h"
#include "game/level/controller/level_controller.h"
#include "game/level/hud/hud.h"
#include "game/shooting/impacts/fake_bullet.h"
#include "game/shooting/weapon/weapon_bob.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::shooting {

using level::EventManager;
using level::LevelController;
using LevelState = level::LevelController::LevelState;
using weapons::WeaponData;

KARVEX_COMPONENT(CharacterShooter);

void CharacterShooter::Describe(Fields& fields) {
    fields.Required("_cameraMovement", _cameraMovement);
    fields.Required("_hand", _hand);
    fields("_distanceMask", _distanceMask);
    fields("_shootMask", _shootMask);
    fields("_shootDuration", _shootDuration);
    fields.Required("_scopeCam", _scopeCam);
    fields.Required("_bulletTrail", _bulletTrail);
    fields("_killDelay", _killDelay);
    fields.Required("_sightControl", _sightControl);
    fields("_normalizeHitPoints", _normalizeHitPoints);
    fields("_prioritizeTargets", _prioritizeTargets);
}

void CharacterShooter::SetUp() {
    // A level scene opened on its own, with no application around it, fires without haptic pulses.
    if (App::IsValid()) _haptic = &App::HapticShooter();
    _shotCamera = _cameraMovement->Camera();
}

Routine CharacterShooter::StartUp() {
    _audioSource = GetComponent<AudioSource>();
    // A scene without a level controller has no weapon to hand over, and ends below as a level started without one.
    const Ref<LevelController> level = LevelController::Instance();
    if (level) {
        _killCam = level->KillCam();
        level->MissionWeaponChanged.Subscribe(this, &CharacterShooter::OnWeaponChanged);
        _weaponData = level->PlayerWeapon();
    }
    if (!_weaponData) {
        Log::Warning("You have no weapon! Go buy one now!");
        co_return;
    }
    _upgradedParams = _weaponData->UpgradedParams();
    co_await SetPlayerWeapon(_weaponData);
    EventManager::InstanceReady(this, Guard(this, [this] { OnEventManagerInstanceReady(); }));
    if (level->State() != LevelState::Briefing) {
        // The mission began while the weapon was still downloading, and its start went by unheard: without this the
        // rifle would stay hidden and the reload button unwired for the whole mission.
        HandleEvent({.eventType = level::EventType::MissionStart});
        co_return;
    }
    co_await EndOfFrame();
    SetShowWeapon(false);
    ShootTest();
}

// The bus's listening lapses with the shooter, as every listening made under an owner does; the level's and the HUD's
// handlers are taken off here.
void CharacterShooter::TearDown() {
    const Ref<LevelController> level = LevelController::Instance();
    if (!level) return;
    level->MissionWeaponChanged.Unsubscribe(this, &CharacterShooter::OnWeaponChanged);
    if (const Ref<level::HUD>& hud = level->HUD())
        hud->ReloadPressed.Unsubscribe(this, &CharacterShooter::ReloadFromButton);
}

void CharacterShooter::OnEventManagerInstanceReady() {
    EventManager::Listen(this, &CharacterShooter::HandleEvent);
}

void CharacterShooter::HandleEvent(const level::Event& event) {
    if (event.eventType != level::EventType::MissionStart) return;
    // A level whose interface has no HUD has no reload button to hang the reload on.
    if (const Ref<level::HUD>& hud = LevelController::Instance()->HUD()) {
        hud->ReloadPressed.Subscribe(this, &CharacterShooter::ReloadFromButton);
    }
    SetShowWeapon(true);
    CarryWeapon();
}

bool CharacterShooter::CanUpdate() const {
    return LevelController::IsInState(LevelState::Sniping) && _weaponData && _weapon;
}

void CharacterShooter::Tick() {
    if (!CanUpdate()) return;
    if (_currentAmmo >= 1 && _autoFiring) Shoot();
    if (!_autoFiring) _weapon->RecoverSpread();
    if (LevelController::Instance()->UseBallistics()) ComputeDistance();
}

// The weapon

Ref<Weapon> CharacterShooter::Weapon() {
    if (_weapon && !_weapon->Enabled()) ChangeWeaponBehavior();
    return _weapon;
}

void CharacterShooter::ChangeWeaponBehavior() {
    const std::vector<Ref<shooting::Weapon>> variants = _weapon->GetComponents<shooting::Weapon>();
    const auto enabled = std::ranges::find_if(variants, [](const auto& variant) { return variant->Enabled(); });
    if (enabled != variants.end()) _weapon = *enabled;
    _weapon->SetEnabled(true);
}

bool CharacterShooter::ShowWeapon() const {
    // Nothing is shown before the weapon is built, nor in a level started without one.
    return _weapon && _weapon->GetSceneObject().ActiveSelf();
}

void CharacterShooter::SetShowWeapon(bool show) {
    _weapon->GetSceneObject().SetActive(show);
}

Ref<Animator> CharacterShooter::HandAnimator() const {
    Log::Info("GetHandAnimator");
    return _hand->GetComponentInChildren<Animator>();
}

void CharacterShooter::OnWeaponChanged(Ref<WeaponData> /*oldWeapon*/, Ref<WeaponData> selectedWeapon) {
    if (selectedWeapon) StartRoutine(ChangePlayerWeapon(selectedWeapon));
}

Routine CharacterShooter::SetPlayerWeapon(Ref<WeaponData> weapon) {
    if (!weapon->IsReady()) weapon->Request();
    while (!weapon->IsReady()) co_await NextFrame();

    if (_weapon) Destroy(Ref<SceneObject>(&_weapon->GetSceneObject()));
    _weaponData = weapon;
    _upgradedParams = weapon->UpgradedParams();
    _weapon = Instantiate(weapon->Template())->GetComponent<shooting::Weapon>();
    _weapon->SetData(weapon);
    _hand->SetWeapon(_weapon);
    _currentAmmo = _upgradedParams.ClipSize();
    _weaponAnimation = _weapon->GetComponentsInChildren<Animator>();
    for (const Ref<Animator>& animator : _weaponAnimation) animator->SetBool("bolled", true);
}

Routine CharacterShooter::ChangePlayerWeapon(Ref<WeaponData> weapon) {
    co_await SetPlayerWeapon(weapon);
    co_await NextFrame();
    CarryWeapon();
}

void CharacterShooter::CarryWeapon() {
    if (!_weapon->UseProceduralReload()) StartRoutine(AdjustWeapon());
    TriggerAnimators("Carry");
}

/// Runs the arms through their reload at once, which leaves them in the loaded pose.
Routine CharacterShooter::AdjustWeapon() {
    _hasReloadScaleAdjusted = true;
    for (const Ref<Animator>& arms : ArmsRigs()) arms->SetSpeed(1000);
    TriggerAnimators("Reload");
    co_await NextFrame();
    co_await Seconds(0.5F);
    for (const Ref<Animator>& arms : ArmsRigs()) arms->SetSpeed(1);
    _hasReloadScaleAdjusted = false;
}

void CharacterShooter::TriggerAnimators(std::string_view trigger) const {
    for (const Ref<Animator>& animator : _weaponAnimation) animator->SetTrigger(trigger);
}

std::vector<Ref<Animator>> CharacterShooter::ArmsRigs() const {
    std::vector<Ref<Animator>> rigs = _weaponAnimation;
    std::erase_if(rigs, [](const Ref<Animator>& animator) { return animator->Name() != "ArmsRig"; });
    return rigs;
}

// The trigger

bool CharacterShooter::IsAutomatic() const {
    return _weaponData && _weaponData->AutomaticFire();
}

bool CharacterShooter::MayFireFromHere() const {
    return _weaponData && (_hipShotsAllowed || _weaponData->AllowedHipShot() || _cameraMovement->IsAiming());
}

void CharacterShooter::ShootUp() {
    if (!TryStopAutoShooting()) TryNormalShoot();
}

void CharacterShooter::ForceTouchShootDown() {
    if (!TryStartAutoShooting()) TryNormalShoot();
}

bool CharacterShooter::TryStartAutoShooting() {
    if (!IsAutomatic()) return false;
    if (!MayFireFromHere()) {
        ShotRefusedUnzoomed();
        return false;
    }
    _autoFiring = true;
    return true;
}

bool CharacterShooter::TryStopAutoShooting() {
    // Cleared for any weapon: an automatic rifle swapped for one that is not while its trigger is held would otherwise
    // go on firing by itself, as nothing else stops it.
    _autoFiring = false;
    return IsAutomatic();
}

// A pull of the trigger that the unzoomed view refuses is announced (`ShotRefusedUnzoomed`, which the HUD shows), as a
// rifle that stays silent otherwise reads as broken to a player who has not zoomed.
void CharacterShooter::TryNormalShoot() {
    if (IsAutomatic()) return;
    if (MayFireFromHere()) {
        if (_currentAmmo > 0) Shoot();
        return;
    }
    if (_weaponData) ShotRefusedUnzoomed();
}

void CharacterShooter::Shoot() {
    if (_coolingDown || _currentAmmo == 0) return;
    StartRoutine(WaitCoolDown());
    StartRoutine(PerformShoot());
}

float CharacterShooter::GetCoolDownDelay() const {
    return 1 / _weaponData->UpgradedParams().FireRate();
}

Routine CharacterShooter::WaitCoolDown() {
    _coolingDown = true;
    if (!IsAutomatic()) CoolDownStart();
    for (float timer = GetCoolDownDelay(); timer > 0;) {
        if (CanUpdate()) timer -= Time::DeltaTime();
        co_await NextFrame();
    }
    if (!IsAutomatic()) CoolDownEnd();
    _coolingDown = false;
}

// The clip

void CharacterShooter::OnAfterShot() {
    AfterShot();
    _weapon->IncreaseSpread();
    // A reload that began since the shot has emptied the clip already: counting the round again would show -1 rounds
    // and keep the empty clip from starting its own reload.
    const bool counted = _currentAmmo > 0;
    if (counted) --_currentAmmo;
    _cameraMovement->ShootAnimation();
    if (!counted) return;
    CurrentAmmoChanged(_currentAmmo);
    if (_currentAmmo == 0) StartRoutine(ReloadAfterLastShot());
}

Routine CharacterShooter::ReloadAfterLastShot() {
    co_await Seconds(_shootDuration);
    Reload();
}

void CharacterShooter::ReloadFromButton() {
    if (_currentAmmo != _upgradedParams.ClipSize()) Reload();
}

void CharacterShooter::Reload() {
    _autoFiring = false;
    _currentAmmo = 0;
    CurrentAmmoChanged(0);
    StartRoutine(Reloading());
}

Routine CharacterShooter::Reloading() {
    if (_reloading) co_return;
    _reloading = true;
    StartReloading();
    if (LevelController::IsInState(LevelState::KillCam)) co_return;

    TriggerAnimators("Reload");
    mods::InstantReloadMod* instant = nullptr;
    if (mods::ModManager* manager = app::Holdings::Find<mods::ModManager>();
        manager && manager->CheckEquippedMod(&instant)) {
        if (instant && !instant->MustInstaReload()) instant = nullptr;
    }
    // The arms are timed afresh whenever the reload changes between the mod's time and the weapon's own.
    if (instant) {
        if (!std::exchange(_instaReloadWasTriggered, true)) _hasReloadScaleAdjusted = false;
        _hand->StartReloadAnimation(-1, true);
    } else {
        _hand->StartReloadAnimation(-1, false);
        if (std::exchange(_instaReloadWasTriggered, false)) _hasReloadScaleAdjusted = false;
    }
    const float seconds = instant ? instant->InstaReloadTime() : _weaponData->UpgradedParams().ReloadTime();
    if (!_hasReloadScaleAdjusted) co_await FitArmsToReload(seconds);
    if (_weapon->UseProceduralReload())
        core::AudioSourceExtensions::PlayOneShot(*_audioSource, _weapon->ReloadingSounds());
    StartRoutine(ReloadFeedback(seconds / 2));
    co_await Seconds(seconds);

    EndReloading();
    _currentAmmo = _upgradedParams.ClipSize();
    CurrentAmmoChanged(_currentAmmo);
    _reloading = false;
}

Routine CharacterShooter::FitArmsToReload(float seconds) {
    co_await NextFrame();
    // A weapon change during the waits destroys the old model with its arms; their references then read as none.
    for (const Ref<Animator>& arms : ArmsRigs()) {
        if (arms) arms->SetSpeed(1);
        co_await NextFrame();
        if (arms) arms->SetSpeed(arms->CurrentState().length / seconds);
    }
    _hasReloadScaleAdjusted = true;
}

Routine CharacterShooter::ReloadFeedback(float delay) {
    co_await Seconds(delay);
    _weapon->ReloadFinished();
}

}  // namespace karvex::shooting
