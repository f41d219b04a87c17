/*
 * Gives shots at tournament targets a chance to freeze them, and plays the blast when a frozen
 * statue shatters. A successful roll in FreezeShotMod starts ApplyFreeze, which changes the body's
 * shader, attaches the effect and enters the person in _frozenTargets. ModInLevelAction goes
 * through that table every frame, slowing the animation and blending in the tint until the entry's
 * time is up. FreezeController handles the shattering separately and holds back the explosion's
 * feedback while a kill cam is running.
 */
#include "game/mods/effects/freeze_shot_mod.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/numbers.h"
#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/routines/waits.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "framework/core/utils/scene_utils.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/challenges/tournament/tournament_in_game_controller.h"
#include "game/level/controller/event_manager.h"
#include "game/level/controller/level_controller.h"
#include "game/mods/model/mod_manager.h"
#include "game/shooting/impacts/explosion.h"
#include "game/world/people/person.h"

namespace karvex::mods {

KARVEX_COMPONENT(FreezeController);
KARVEX_ASSET(FreezeShotMod);

using level::LevelController;
using LevelState = level::LevelController::LevelState;

namespace {

/// Only materials with this colour take the ice tint.
const PropertyId TintColorId("_Color");

}  // namespace

void FreezeController::Describe(Fields& fields) {
    fields("_explosion", _explosion);
    fields("_iceSmoke", _iceSmoke);
}

void FreezeController::OnCreate() {
    if (_iceSmoke) _iceSmoke->SetActive(true);
}

// The parent's scene object is remembered now because the feedback comes at least a frame later;
// without a parent the target is null. With no explosion set, only the smoke is turned off.
void FreezeController::ShatterExplosion() {
    if (_iceSmoke) _iceSmoke->SetActive(false);
    const Ref<Transform> parent = GetTransform().Parent();
    _targetHit = parent ? Ref<SceneObject>(&parent->GetSceneObject()) : nullptr;
    if (!_explosion) return;
    _explosion->Explode();
    StartRoutine(Feedback());
}

// Gives the feedback one frame after the blast, or, if a kill cam is running by then, leaves it to
// WaitKillCam.
Routine FreezeController::Feedback() {
    if (!LevelController::Instance() || !level::EventManager::Instance()) co_return;
    co_await NextFrame();
    if (LevelController::IsInState(LevelState::KillCam)) {
        if (const Ref<level::EventManager> bus = level::EventManager::Instance()) {
            // Unsubscribing first keeps a single subscription when the statue is shattered more
            // than once; otherwise one KillCamEnded would give the feedback twice.
            bus->NotifEvent.Unsubscribe(this, &FreezeController::WaitKillCam);
            bus->NotifEvent.Subscribe(this, &FreezeController::WaitKillCam);
        }
        co_return;
    }
    // The blast may have gone with the statue's pieces during the frame waited.
    if (_explosion) _explosion->DoFeedback(_targetHit);
}

// Other events leave the subscription in place; the first KillCamEnded uses it up.
void FreezeController::WaitKillCam(const level::Event& event) {
    if (event.eventType != level::EventType::KillCamEnded) return;
    // As in the feedback routine: the blast may be gone by the time the kill cam ends.
    if (_explosion) _explosion->DoFeedback(_targetHit);
    if (const Ref<level::EventManager> bus = level::EventManager::Instance())
        bus->NotifEvent.Unsubscribe(this, &FreezeController::WaitKillCam);
}

void FreezeShotMod::Describe(Fields& fields) {
    UpgradableModData::Describe(fields);
    fields("_freezeTiming", _freezeTiming);
    fields("_freezeTintColor", _freezeTintColor);
    fields("freezeShader", _freezeShader);
    fields("freezeEffectTemplate", _freezeEffectTemplate);
}

// The rate is kept as a fraction rounded to two decimals, so 0.3 means three hits in ten and is
// passed to the description as 30.
void FreezeShotMod::CalcSpecificModStats(int modLevel) {
    _successRate = RoundStat(CalcStat(static_cast<float>(modLevel), {0.2737F, 0.0263F}), 2);
}

std::string FreezeShotMod::GetModDescription() {
    return localization::Localization::Format(DescriptionKey(), _successRate * 100);
}

bool FreezeShotMod::Checkforbomber(const SceneObject& target) {
    return static_cast<bool>(target.GetComponent<shooting::Explosion>());
}

bool FreezeShotMod::CheckforTournamentTarget(const SceneObject& target) {
    return static_cast<bool>(target.GetComponent<challenges::TournamentTargetReward>());
}

// Returns true once a freeze is scheduled, not once it is applied: ApplyFreeze can still give up a
// frame later. A target carrying an Explosion, or lacking a TournamentTargetReward, is turned down
// before any roll is made.
bool FreezeShotMod::RollFreezeChance(world::Person& targetHit) {
    if (LevelController::IsInState(LevelState::KillCam)) return false;
    if (Checkforbomber(targetHit.GetSceneObject()) || !CheckforTournamentTarget(targetHit.GetSceneObject()))
        return false;
    // With a rate of 0.30, a roll of 0.25 freezes the target and one of 0.31 does not.
    if (Random::Value() > _successRate) return false;
    ShowGameUIFeedback(true);
    // The mod is an asset, so the mod manager runs the routine for it. The mod and the person
    // travel as Refs, which the routine tests again after its wait.
    app::App::ModManager().StartRoutine(ApplyFreeze(this, &targetHit));
    return true;
}

Routine FreezeShotMod::ApplyFreeze(Ref<FreezeShotMod> mod, Ref<world::Person> targetHit) {
    co_await NextFrame();
    if (!mod || !targetHit || LevelController::IsInState(LevelState::KillCam)) co_return;
    // Without the shader or the effect (their bundle not here yet) the body still freezes and takes the tint.
    if (const Ref<Shader> ice = mod->_freezeShader.GetAssetReference<Shader>()) {
        // The body's own meshes, not its hit boxes or ragdoll: those on the layer of people.
        const int people = Layers::NameToLayer("People");
        for (const Ref<Renderer>& renderer : targetHit->GetComponentsInChildren<Renderer>()) {
            if (renderer->GetSceneObject().Layer() != people) continue;
            for (const Ref<Material>& material : renderer->OwnMaterials()) material->SetShader(ice);
        }
    }
    if (mod->_freezeEffectTemplate) {
        const Ref<SceneObject> effect = Instantiate(mod->_freezeEffectTemplate, targetHit->GetTransform());
        core::KarvexUtils::ResetLocal(effect->GetTransform());
    }
    // The clock starts at zero. Freezing someone already in the table restarts their entry instead
    // of adding a second one.
    mod->_frozenTargets[targetHit] = {0, mod->_freezeTiming};
}

// The flag is lowered first and raised only once the table has been emptied for a tournament
// level, so it stays false in every other kind of level and FinalizeInLevelAction then does
// nothing.
Routine FreezeShotMod::ModInLevelAction() {
    _hasInitialized = false;
    co_await NextFrame();
    const Ref<campaign::LevelData> level = LevelController::Data();
    if (!level || !level->IsTournament() || !IsExecutingInLevel()) co_return;
    _frozenTargets.clear();
    _hasInitialized = true;
    while (IsExecutingInLevel()) {
        // The keys are copied because entries are erased during the pass, which would invalidate
        // an iterator over the table itself.
        std::vector<Ref<world::Person>> people;
        for (const auto& [person, info] : _frozenTargets) people.push_back(person);
        for (const Ref<world::Person>& person : people) {
            FreezeInfo& info = _frozenTargets[person];
            // Drops people who are gone and those whose time has run out. The comparison is
            // strict, so a timing of 0 still gets one pass, at t = 1, before its entry is removed.
            if (!person || info.CurTime > info.EndTime) {
                _frozenTargets.erase(person);
                continue;
            }
            // A timing of 0 turns the body to ice at once rather than dividing by it.
            const float t = info.EndTime > 0 ? info.CurTime / info.EndTime : 1;
            // Advanced after t is taken, so the first pass runs at t = 0 and changes neither speed
            // nor colour.
            info.CurTime += Time::DeltaTime();
            // The factor applies to the speed left by the previous frame, so the slowdown
            // compounds: at t = 0.25 the current speed, already reduced, is multiplied by 0.75.
            // Nothing here restores the speed when the entry is dropped.
            if (const Ref<Animator> animator = person->GetComponentInChildren<Animator>())
                animator->SetSpeed(animator->Speed() * (1 - std::clamp(t, 0.0F, 1.0F)));
            for (const Ref<Renderer>& renderer : person->GetComponentsInChildren<Renderer>()) {
                for (const Ref<Material>& material : renderer->OwnMaterials()) {
                    if (!material->HasProperty(TintColorId)) continue;
                    const Color color = material->MainColor();
                    // The tint runs at twice the pace of the slowdown: with a timing of 2 seconds,
                    // the share is 0.5 after half a second and 1 after one second. It is a share
                    // of the distance still left to the ice colour, since the current colour is
                    // read back each frame.
                    const float share = std::clamp(2 * t, 0.0F, 1.0F);
                    material->SetMainColor(color + (_freezeTintColor - color) * share);
                }
            }
        }
        co_await NextFrame();
    }
}

void FreezeShotMod::FinalizeInLevelAction() {
    if (_hasInitialized) _frozenTargets.clear();
}

}  // namespace karvex::mods
