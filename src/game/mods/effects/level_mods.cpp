/*
 * Runs the mods that act inside a level: instant reload, slow motion, exploding bodies, paid
 * headshots and split shots. The chance-based ones subscribe to a signal of the shooter or the
 * level controller in ModInLevelAction; the callback rolls against _successRate and then either
 * acts at once or raises a flag that a per-frame loop or another class reads. Split shot rolls
 * nothing and swaps the player's weapon component for the length of the level instead. What a mod
 * hooks or swaps is undone in FinalizeInLevelAction, except for slow motion, which cleans up when
 * its own loop ends.
 */
#include "game/mods/effects/level_mods.h"

#include <algorithm>
#include <cmath>

#include "base/errors.h"
#include "base/numbers.h"
#include "engine/math/random.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/tournament/tournament_in_game_controller.h"
#include "game/level/controller/event_manager.h"
#include "game/level/controller/game_time.h"
#include "game/level/controller/level_controller.h"
#include "game/profile/profile.h"
#include "game/shooting/camera/camera_movement.h"
#include "game/shooting/impacts/explosion.h"
#include "game/shooting/player/character_shooter.h"
#include "game/shooting/weapon/weapon.h"
#include "game/shooting/weapon/weapon_variants.h"
#include "game/weapons/model/params.h"
#include "game/weapons/model/weapon_data.h"
#include "game/world/people/person.h"

namespace karvex::mods {

KARVEX_ASSET(InstantReloadMod);
KARVEX_ASSET(SlowMotionMod);
KARVEX_ASSET(SplitShotMod);
KARVEX_ASSET(GoldHeadshotMod);
KARVEX_ASSET(BodyBlowMod);

using localization::Localization;

namespace {

// The controller and the data are both tested before IsTournament is asked, so a scene with
// neither simply counts as no tournament.
bool InTournamentLevel() {
    const Ref<campaign::LevelData> level = level::LevelController::Data();
    return level::LevelController::Instance() && level && level->IsTournament();
}

// A tournament mission has its level controller, its player and his camera. A scene that lacks one (a mission scene
// being put together, or one torn down under a routine) has nothing to hook, so the mods below pass over it instead
// of failing in the middle of a level.
Ref<shooting::CharacterShooter> PlayerShooter() {
    const Ref<level::LevelController> controller = level::LevelController::Instance();
    return controller ? controller->Player() : nullptr;
}

// The rate is a fraction, not a percentage: 0.3 passes when the random value is at most 0.3. The
// descriptions multiply by 100 for display only.
bool Roll(float rate) {
    return Random::Value() <= rate;
}

}  // namespace

void InstantReloadMod::Describe(Fields& fields) {
    UpgradableModData::Describe(fields);
    fields("_instaReloadTime", _instaReloadTime);
}

void InstantReloadMod::CalcSpecificModStats(int modLevel) {
    // Rounded to two decimals, so the chance that is rolled is the same whole percentage that the
    // description shows.
    _successRate = RoundStat(CalcStat(static_cast<float>(modLevel), {0.2737F, 0.0263F}), 2);
}

std::string InstantReloadMod::GetModDescription() {
    return Localization::Format(DescriptionKey(), _successRate * 100);
}

// Runs as a reload starts. A failed roll leaves the flag untouched, so it counts on
// ResetReloadChance having cleared it when the previous reload ended.
void InstantReloadMod::RollReloadChance() {
    if (!Roll(_successRate)) return;
    _mustInstaReload = true;
    ShowGameUIFeedback(true);
}

Routine InstantReloadMod::ModInLevelAction() {
    // Lowered before the wait, so that FinalizeInLevelAction has nothing to undo if the mod ends
    // before it has subscribed.
    _hasInitialized = false;
    co_await NextFrame();
    const Ref<shooting::CharacterShooter> shooter = PlayerShooter();
    if (!InTournamentLevel() || !IsExecutingInLevel() || !shooter) co_return;
    _mustInstaReload = false;
    // The routine ends right after this; the two subscriptions carry the effect until
    // FinalizeInLevelAction removes them.
    shooter->StartReloading.Subscribe(this, &InstantReloadMod::RollReloadChance);
    shooter->EndReloading.Subscribe(this, &InstantReloadMod::ResetReloadChance);
    _hasInitialized = true;
}

void InstantReloadMod::FinalizeInLevelAction() {
    if (!_hasInitialized) return;
    if (const Ref<shooting::CharacterShooter> shooter = PlayerShooter()) {
        shooter->StartReloading.UnsubscribeAll(this);
        shooter->EndReloading.UnsubscribeAll(this);
    }
    // Cleared even when the player is already gone, so an unused instant reload does not stay
    // pending on the mod after the level.
    _mustInstaReload = false;
}

void SlowMotionMod::Describe(Fields& fields) {
    UpgradableModData::Describe(fields);
    fields("_slowMotionTimeScale", _slowMotionTimeScale);
    fields("_slowDownTransSpeed", _slowDownTransSpeed);
    fields("_slowDownReturnSpeed", _slowDownReturnSpeed);
}

void SlowMotionMod::CalcSpecificModStats(int modLevel) {
    _slowDownTime = RoundStat(CalcStat(static_cast<float>(modLevel), {4.85F, 0.1575F}), 1);
    _successRate = RoundStat(CalcStat(static_cast<float>(modLevel), {0.2737F, 0.0263F}), 2);
}

std::string SlowMotionMod::GetModDescription() {
    return Localization::Format(DescriptionKey(), _successRate * 100, _slowDownTime);
}

// A successful roll restarts the clock, so another headshot during a slowdown gives the full time
// again. A failed one leaves a running slowdown as it is.
void SlowMotionMod::RollSlowdownChance() {
    if (!Roll(_successRate)) return;
    _timeElapsed = 0;
    _mustSlowDown = true;
}

// Eases the time scale once per frame from the flag and the clock that RollSlowdownChance sets. It
// has three cases: not aiming, aiming with slow time left, and aiming with none left.
Routine SlowMotionMod::ModInLevelAction() {
    co_await NextFrame();
    double lastReal = Time::RealtimeSinceStartup();
    _timeElapsed = 0;
    _mustSlowDown = false;
    _isShowingFeedback = false;
    // Looked up after the first frame's wait, the shooter like the controller, in case the level went meanwhile.
    const Ref<shooting::CharacterShooter> shooter = PlayerShooter();
    const Ref<shooting::CameraMovement> camera = shooter ? shooter->CameraMovement() : nullptr;
    const Ref<level::LevelController> controller = level::LevelController::Instance();
    if (controller) controller->HeadshotScored.Subscribe(this, &SlowMotionMod::RollSlowdownChance);
    while (IsExecutingInLevel()) {
        co_await EndOfFrame();
        const double now = Time::RealtimeSinceStartup();
        // Measured in real time, since the scale changed here would otherwise stretch the mod's
        // own clock. The cap keeps a long frame from using up the slowdown or jumping the easing:
        // a frame of 0.1 seconds counts as 0.02.
        const float dt = std::clamp(static_cast<float>(now - lastReal), 0.0F, 0.02F);
        lastReal = now;
        _timeElapsed += dt;
        const float scale = level::GameTime::TimeScale();
        // Leaving the aim restores normal speed at once, without easing. The flag stays up and the
        // clock keeps running, so aiming again before _slowDownTime has passed resumes the
        // slowdown.
        if (!camera || !camera->IsAiming()) {
            level::GameTime::SetTimeScale(1);
            if (_isShowingFeedback) {
                DismissGameUIFeedback(false);
                _isShowingFeedback = false;
            }
        } else if (_mustSlowDown && _timeElapsed < _slowDownTime) {
            // Moves a share of the remaining distance each frame, and the clamp on that share
            // prevents overshooting. With the default values and a dt of 0.02 the share is 8 *
            // 0.02 = 0.16, so a scale of 1 becomes 1 - 0.7 * 0.16 = 0.888, which is already low
            // enough to show the feedback.
            const float next =
                scale + (_slowMotionTimeScale - scale) * std::clamp(dt * _slowDownTransSpeed, 0.0F, 1.0F);
            level::GameTime::SetTimeScale(next);
            if (next <= 0.9F && !_isShowingFeedback) {
                ShowGameUIFeedback(true);
                _isShowingFeedback = true;
            }
        } else {
            const float next = scale + (1 - scale) * std::clamp(dt * _slowDownReturnSpeed, 0.0F, 1.0F);
            level::GameTime::SetTimeScale(next);
            // The feedback goes once the scale is back to 0.8, before normal speed is fully
            // reached. _isShowingFeedback keeps it from being dismissed again on the frames that
            // follow.
            if (next >= 0.8F && _isShowingFeedback) {
                DismissGameUIFeedback(false);
                _isShowingFeedback = false;
            }
            // Ends the slowdown for good: only another successful roll can start the next one, and
            // it starts from a clock at zero.
            _timeElapsed = 0;
            _mustSlowDown = false;
        }
    }
    // FinalizeInLevelAction is empty for this mod, so the unsubscribing and the return to normal
    // speed happen here, once IsExecutingInLevel turns false. The controller is looked up again
    // because it may have gone while the loop ran.
    if (const Ref<level::LevelController> still = level::LevelController::Instance())
        still->HeadshotScored.UnsubscribeAll(this);
    DismissGameUIFeedback(false);
    level::GameTime::SetTimeScale(1);
}

void BodyBlowMod::Describe(Fields& fields) {
    UpgradableModData::Describe(fields);
    fields("explosionGroundTemplate", _explosionGroundTemplate);
    fields("explosionAirTemplate", _explosionAirTemplate);
}

void BodyBlowMod::CalcSpecificModStats(int modLevel) {
    _successRate = RoundStat(CalcStat(static_cast<float>(modLevel), {0.18F, 0.021F}), 2);
}

std::string BodyBlowMod::GetModDescription() {
    return Localization::Format(DescriptionKey(), _successRate * 100);
}

// An Explosion component on the person's own object marks a bomber, whom RollExplosionChance
// passes over.
bool BodyBlowMod::Checkforbomber(const SceneObject& target) {
    return static_cast<bool>(target.GetComponent<shooting::Explosion>());
}

bool BodyBlowMod::CheckforTournamentTarget(const SceneObject& target) {
    return static_cast<bool>(target.GetComponent<challenges::TournamentTargetReward>());
}

// Only decides and records the target; the loop in ModInLevelAction creates the blast on a later
// pass. Just the first hit counts, so a shot that goes through several people is judged by the
// first of them.
void BodyBlowMod::RollExplosionChance(const std::vector<shooting::HitInfo>& hits) {
    // A shot reports a hit with at least one entry; an empty list has no first hit to judge.
    if (hits.empty()) return;
    const Ref<world::Person>& person = hits.front().person;
    if (!person || Checkforbomber(person->GetSceneObject()) || !CheckforTournamentTarget(person->GetSceneObject())) {
        _mustExplode = false;
        return;
    }
    // The kill is read from the person's state, so this relies on the damage having been applied
    // before ShotHit is raised. A target that survives gets no roll.
    if (person->IsAlive()) return;
    if (!Roll(_successRate)) return;
    _targetHit = &person->GetSceneObject();
    _mustExplode = true;
}

// Other events on the bus are ignored; the feedback held back during the kill cam is released by
// its end alone.
void BodyBlowMod::WaitKillCam(const level::Event& event) {
    if (event.eventType == level::EventType::KillCamEnded) DoExplosionFeedback();
}

void BodyBlowMod::DoExplosionFeedback() {
    ShowGameUIFeedback(true);
    // The kill-cam listener stays with the level's bus, so a later kill cam's end comes here with no blast pending,
    // as does a blast template made without its explosion.
    if (_curExplosion) _curExplosion->DoFeedback(_targetHit);
    // Letting go of the blast keeps a later call from playing its feedback a second time, and
    // lowering the flag lets the loop wait for the next successful roll.
    _curExplosion = nullptr;
    _mustExplode = false;
}

Routine BodyBlowMod::ModInLevelAction() {
    _hasInitialized = false;
    co_await NextFrame();
    const Ref<shooting::CharacterShooter> shooter = PlayerShooter();
    if (!InTournamentLevel() || !IsExecutingInLevel() || !shooter) co_return;
    // Removing an earlier subscription first keeps a restarted routine from rolling twice for one
    // shot.
    shooter->ShotHit.UnsubscribeAll(this);
    shooter->ShotHit.Subscribe(this, &BodyBlowMod::RollExplosionChance);
    _curExplosion = nullptr;
    _mustExplode = false;
    _hasInitialized = true;
    while (IsExecutingInLevel()) {
        if (_mustExplode) {
            if (!_targetHit) throw InvalidOperationError("BodyBlowMod: Tried to explode but _targetHit is null!");
            // The reward component is asked for again because it also tells the kind of target: a
            // JetpackMan takes the air blast, the others the ground one.
            const auto reward = _targetHit->GetComponent<challenges::TournamentTargetReward>();
            if (reward) {
                const bool flying = reward->TargetType() == challenges::TournamentTargetType::JetpackMan;
                const Ref<SceneObject> blast =
                    (flying ? _explosionAirTemplate : _explosionGroundTemplate).GetSceneObject();
                if (!blast) {
                    // Its bundle is not here yet: the body stays whole.
                    _mustExplode = false;
                } else {
                    const Ref<SceneObject> instance = Instantiate(blast);
                    instance->GetTransform().SetPosition(_targetHit->GetTransform().Position());
                    // Only the body's position is taken over. A fallen or turned body does not
                    // tilt the blast, and the scale is set to one whatever the template has.
                    instance->GetTransform().SetRotation(Quaternion::Identity);
                    instance->GetTransform().SetLocalScale(Vector3::One);
                    // A template made without its blast still shows the mod's flash, with nothing to push.
                    _curExplosion = instance->GetComponent<shooting::Explosion>();
                    if (_curExplosion) _curExplosion->Explode();
                    // The blast has gone off by now, but its feedback waits a frame so that the
                    // level state can be checked for a kill cam first.
                    co_await NextFrame();
                    if (level::LevelController::IsInState(level::LevelController::LevelState::KillCam)) {
                        if (const Ref<level::EventManager> bus = level::EventManager::Instance()) {
                            // The old listener goes before the new one is added, so the end of the
                            // kill cam calls WaitKillCam once. The routine then ends and leaves
                            // the feedback to that call.
                            bus->NotifEvent.UnsubscribeAll(this);
                            bus->NotifEvent.Subscribe(this, &BodyBlowMod::WaitKillCam);
                        }
                        co_return;
                    }
                    DoExplosionFeedback();
                }
            } else {
                // Without a reward component there is no blast to choose, so the request is
                // dropped rather than tried again on the next frame.
                _mustExplode = false;
            }
        }
        co_await NextFrame();
    }
}

void BodyBlowMod::FinalizeInLevelAction() {
    // The bus is unhooked as well as the shooter, because a kill cam may have left WaitKillCam
    // subscribed after the routine itself ended.
    if (!_hasInitialized || !level::LevelController::Instance()) return;
    if (const Ref<shooting::CharacterShooter> shooter = PlayerShooter()) shooter->ShotHit.UnsubscribeAll(this);
    if (const Ref<level::EventManager> bus = level::EventManager::Instance()) bus->NotifEvent.UnsubscribeAll(this);
}

void GoldHeadshotMod::CalcSpecificModStats(int modLevel) {
    // Before the profile has a city (or without an application, as a definition read on its own) the furthest city is
    // the first, number 0.
    const Ref<campaign::RegionData> top = app::App::IsValid() ? app::App::User().Regions().Top() : nullptr;
    const int city = top ? top->Number() : 0;
    // City numbers start at 0, so one is added before the curve is read. A mod at level 3 pays 5 *
    // 3 = 15 times the curve's value for that city. The city is read here, so the amount stays the
    // same until the stats are calculated again.
    _softCurAmount = 5 * modLevel * CalcStat(city + 1, ModStatCurve::PowerOf2);
    _successRate = 0.3F;
}

std::string GoldHeadshotMod::GetModDescription() {
    return Localization::Format(DescriptionKey(), _successRate * 100, _softCurAmount);
}

void GoldHeadshotMod::RollRewardChance() {
    if (!Roll(_successRate)) return;
    profile::Profile& user = app::App::User();
    user.SetSoftCurrency(user.SoftCurrency() + _softCurAmount);
    // The money is paid in any level state, but the feedback is shown only while the player is
    // sniping.
    if (level::LevelController::IsInState(level::LevelController::LevelState::Sniping)) ShowGameUIFeedback(true);
}

Routine GoldHeadshotMod::ModInLevelAction() {
    _hasInitialized = false;
    co_await NextFrame();
    const Ref<level::LevelController> controller = level::LevelController::Instance();
    if (!InTournamentLevel() || !IsExecutingInLevel() || !controller) co_return;
    controller->HeadshotScored.Subscribe(this, &GoldHeadshotMod::RollRewardChance);
    _hasInitialized = true;
}

void GoldHeadshotMod::FinalizeInLevelAction() {
    if (!_hasInitialized) return;
    if (const Ref<level::LevelController> controller = level::LevelController::Instance())
        controller->HeadshotScored.UnsubscribeAll(this);
}

void SplitShotMod::Describe(Fields& fields) {
    TempStatModData::Describe(fields);
    fields("bulletTemplate", _bulletTemplate);
    fields("_spreadMaxHits", _spreadMaxHits);
    fields("_spreadCurve", _spreadCurve);
    fields("_damageOverDistanceCurve", _damageOverDistanceCurve);
    fields("_damageFalloffCurve", _damageFalloffCurve);
    fields("_spreadRecoverSpeed", _spreadRecoverSpeed);
    fields("_spreadSensitivity", _spreadSensitivity);
    fields("_headShotChance", _headShotChance);
    fields("_visibilityMask", _visibilityMask);
}

void SplitShotMod::CalcSpecificModStats(int modLevel) {
    // Level 1 gives 6 pellets, and each further level adds one.
    _shotCount = modLevel + 5;
    _spread = CalcStat(static_cast<float>(modLevel), {0.95F, 0.11F});
    SetDurationMinutes(CalcStat(modLevel, ModStatCurve::DefaultDurationCurve));
}

std::string SplitShotMod::GetModDescription() {
    return Localization::Format(DescriptionKey(), _shotCount);
}

// Changes the given parameters in place and returns the same object. Until the weapon has been
// swapped they pass through untouched, so a shotgun or a level outside a tournament keeps its own
// spread and shot count.
weapons::Params& SplitShotMod::ApplyMod(weapons::Params& param) {
    if (!_canApplySplit) return param;
    param.SetSpread(_spread);
    param.SetShotCount(_shotCount);
    return param;
}

Routine SplitShotMod::ModInLevelAction() {
    // Goes up again only after the whole swap below. Every early return therefore leaves it down,
    // which tells both ApplyMod and FinalizeInLevelAction that there is nothing to do.
    _canApplySplit = false;
    const Ref<level::LevelController> controller = level::LevelController::Instance();
    const Ref<shooting::CharacterShooter> shooter = PlayerShooter();
    if (!controller || !InTournamentLevel() || !IsExecutingInLevel() || !shooter) co_return;
    const Ref<weapons::WeaponData> weapon = controller->PlayerWeapon();
    // As a scene without its player (above): a mission with no weapon in hand has no rifle to split.
    if (!weapon || weapon->WeaponCategory() == weapons::Category::Shotgun) co_return;
    // A rifle without its shooting component (a player still being put together) has nothing to swap.
    _origWeaponConfig = shooter->Weapon();
    if (!_origWeaponConfig) co_return;
    // The rifle's component is disabled, not destroyed: its settings are cloned into the pellet
    // one next, and FinalizeInLevelAction switches it back on.
    _origWeaponConfig->SetEnabled(false);
    _shotConfig = &_origWeaponConfig->GetSceneObject().AddComponent<shooting::WeaponSpread>();
    _shotConfig->Clone(*_origWeaponConfig, _headShotChance, _visibilityMask);
    // Called once the pellet component is set up and the rifle's is off, so that the shooter takes
    // up the new one.
    shooter->ChangeWeaponBehavior();
    // Without the bullet's asset the kill cam keeps flying the rifle's own.
    if (const Ref<SceneObject> bullet = _bulletTemplate.GetAssetReference<SceneObject>())
        shooter->ChangeKillCamBullet(bullet);
    _canApplySplit = true;
}

void SplitShotMod::FinalizeInLevelAction() {
    // Also makes a second call harmless, since the first one lowers the flag at its end.
    if (!_canApplySplit) return;
    // The components may be gone already when the level scene is unloading under the mod. The pellet one goes off
    // before the shooter looks again, since a destroyed component only goes at the end of the frame.
    if (_shotConfig) _shotConfig->SetEnabled(false);
    if (_origWeaponConfig) {
        _origWeaponConfig->SetEnabled(true);
        if (const Ref<shooting::CharacterShooter> shooter = PlayerShooter()) shooter->ChangeWeaponBehavior();
    }
    if (_shotConfig) Destroy(*_shotConfig);
    // The mod's asset outlives the level: it lets go of the level's components rather than hold them into the next.
    _shotConfig = nullptr;
    _origWeaponConfig = nullptr;
    _canApplySplit = false;
}

}  // namespace karvex::mods
