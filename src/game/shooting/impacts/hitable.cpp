#include "game/shooting/impacts/hitable.h"

#include <algorithm>
#include <utility>

#include "game/campaign/model/level_data.h"
#include "game/level/controller/level_controller.h"
#include "game/level/hud/hud.h"
#include "game/level/hud/hud_warnings.h"
#include "game/level/screens/warning_type.h"
#include "game/shooting/player/character_shooter.h"
#include "game/world/current_mission.h"

namespace karvex::shooting {

using level::LevelController;
namespace CurrentMission = world::CurrentMission;

KARVEX_COMPONENT(Hitable);
KARVEX_COMPONENT(HitableTarget);

void Hitable::Describe(Fields& fields) {
    fields("_hitPointMultiplier", _hitPointMultiplier);
    fields("_indestructable", _indestructable);
    fields("_onDamage", _onDamage);
    fields("_onDestroyed", _onDestroyed);
    fields("_onDestroyedFeedback", _onDestroyedFeedback);
    fields("_hitFeedback", _hitFeedback);
    fields("_destroyFeedback", _destroyFeedback);
    fields.Method("SetIndestructable", &Hitable::SetIndestructable);
    fields.Method("ExecuteDestroyedFeedback", &Hitable::ExecuteDestroyedFeedback);
}

void Hitable::OnStart() {
    const Ref<LevelController> level = LevelController::Instance();
    if (!level) return;
    // A level scene opened without the application has no level data, and counts as a campaign level.
    const Ref<campaign::LevelData> data = level->LevelData();
    const bool breaksAtOnce = data && (data->IsDaily() || data->IsTimeEvent());
    _currentHitpoints = breaksAtOnce ? 1 : std::max(1.0, CurrentMission::ExpectedDamage()) * _hitPointMultiplier;
    level->RegisterHitable(*this);
}

void Hitable::OnDestroy() {
    if (const Ref<LevelController> level = LevelController::Instance()) level->RemoveHitable(*this);
}

void Hitable::Takehit(double damage, Vector3 hitPoint, Vector3 hitNormal, Vector3) {
    if (Destroyed()) return;
    if (!_indestructable) _currentHitpoints -= damage;

    const bool destroyed = Destroyed();
    (destroyed ? _onDestroyed : _onDamage).PerformAction(GetSceneObject());
    ShowEffect(destroyed ? _destroyFeedback : _hitFeedback, hitPoint, hitNormal);
}

void Hitable::DoFeedBack() {
    if (!Destroyed()) return;
    SendMessage("DoFeedback");
    _onDestroyedFeedback.PerformAction(GetSceneObject());
}

// Scene actions may call it by name wherever a destructible object stands, also outside a level, where no shot has
// been fired.
void Hitable::ExecuteDestroyedFeedback() const {
    const Ref<LevelController> level = LevelController::Instance();
    const Ref<CharacterShooter> shooter = level ? level->Player() : nullptr;
    if (!shooter) return;
    for (const HitInfo& hit : shooter->LastHits()) {
        if (hit.hitable.Get() == this) ShowEffect(_destroyFeedback, hit.point, hit.normal);
    }
}

void Hitable::ShowEffect(const Ref<SceneObject>& effect, Vector3 point, Vector3 normal) {
    if (effect) Instantiate(effect, point, Quaternion::LookRotation(normal));
}

void HitableTarget::Describe(Fields& fields) {
    fields("_isObjective", _isObjective);
    fields.Method("OnKill", &HitableTarget::OnKill);
    fields.Method("SetCautionToMax", &HitableTarget::SetCautionToMax);
}

// A target counts once: a second "OnKill" (a scene action sending it again) or its removal afterwards would
// otherwise count it again or take it from the targets a second time.
void HitableTarget::OnKill() {
    if (std::exchange(_isListed, false)) CurrentMission::OnTargetEliminated(GetSceneObject());
}

void HitableTarget::SetCautionToMax() {
    // Objects carry no instance ids in our engine, so a target draws an id of its own the first time it warns.
    if (_warningId == 0) _warningId = CurrentMission::NewWarningId();
    if (const Ref<level::HUDWarnings>& warnings = Warnings())
        warnings->AddWarning(level::WarningType::Spotted, _warningId);
}

const Ref<level::HUDWarnings>& HitableTarget::Warnings() {
    const Ref<LevelController> level = LevelController::Instance();
    if (!_warnings && level && level->HUD()) _warnings = level->HUD()->Warnings();
    return _warnings;
}

void HitableTarget::OnStart() {
    _isListed = _isObjective;
    if (_isListed) CurrentMission::RegisterTarget(GetSceneObject());
}

void HitableTarget::OnDisable() {
    if (_warnings) _warnings->RemoveWarning(_warningId);
}

void HitableTarget::OnDestroy() {
    if (_isListed) CurrentMission::OnTargetRemoved(GetSceneObject());
}

}  // namespace karvex::shooting
