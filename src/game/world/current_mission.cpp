/*
 * Answers what people and props ask about the running level, and passes on what they report, by
 * forwarding to the level controller, its player, HUD and pools, or to the generated mission. The
 * private helpers fetch the controller afresh and yield null when there is none. The public
 * functions turn that null into a neutral value, a search of the scene, or no action. The only
 * state kept here is the counter of warning ids.
 */
#include "game/world/current_mission.h"

#include "engine/math/random.h"
#include "engine/scene/global.h"
#include "framework/core/pools/object_pool.h"
#include "framework/core/random/random_generator.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/graphics/quality/karvex_quality_settings.h"
#include "game/level/controller/level_controller.h"
#include "game/level/hud/goal_ui_feedback.h"
#include "game/level/hud/hud.h"
#include "game/level/hud/hud_warnings.h"
#include "game/level/scene/scenery_data.h"
#include "game/level/scripting/generated_mission.h"
#include "game/level/scripting/vip.h"
#include "game/profile/profile.h"
#include "game/shooting/camera/camera_movement.h"
#include "game/shooting/impacts/hitable.h"
#include "game/shooting/player/character_shooter.h"
#include "game/weapons/model/weapon_data.h"
#include "game/world/movement/linked_waypoint.h"
#include "game/world/movement/runaway_point.h"
#include "game/world/people/person.h"

namespace karvex::world::CurrentMission {
namespace {

using level::LevelController;

/// Gives a bystander a health of 1.
constexpr double ExpectedDamageOutsideMissions = 2;

Global<int> lastWarningId;

Ref<LevelController> Level() {
    return LevelController::Instance();
}

Ref<campaign::LevelData> Data() {
    // The mission data is asked for only while a controller exists.
    return Level() ? LevelController::Data() : nullptr;
}

Ref<shooting::CharacterShooter> Shooter() {
    return Level() ? Level()->Player() : nullptr;
}

bool IsSilenced(const Ref<weapons::WeaponData>& weapon) {
    // A missing weapon counts as not silenced.
    return weapon && weapon->UpgradedParams().Silenced();
}

}  // namespace

bool IsBriefing() {
    return LevelController::IsInState(level::LevelController::LevelState::Briefing);
}

core::IRandom& Random() {
    return level::GeneratedMission::Random();
}

Ref<Transform> Vip() {
    const Ref<level::VIP> vip = level::GeneratedMission::Vip();
    return vip ? &vip->GetTransform() : nullptr;
}

void ShowGoal() {
    const Ref<level::LevelController> controller = level::LevelController::Instance();
    if (controller && controller->GoalUiFeedback()) controller->GoalUiFeedback()->Show();
}

Ref<Transform> Player() {
    // The level's shooter comes first; the search by tag serves scenes that have no level or no
    // shooter in it.
    if (Shooter()) return &Shooter()->GetTransform();
    const Ref<SceneObject> player = SceneObject::FindWithTag("Player");
    return player ? &player->GetTransform() : nullptr;
}

Ref<Transform> PlayerCamera() {
    const Ref<shooting::CameraMovement> rig = Shooter() ? Shooter()->CameraMovement() : nullptr;
    // A player without a camera rig is stood in for by its own transform, so the result is null
    // only when no player is found either.
    return rig ? Ref(&rig->GetTransform()) : Player();
}

bool PlayerCanAimAt(Vector3 point) {
    if (!Level() || !Level()->Player()) return true;
    const shooting::CameraMovement& view = *Level()->Player()->CameraMovement();
    // The view test takes an offset from the camera, not a world position: with the camera at (0,
    // 2, 0), the point (0, 2, 10) is passed as (0, 0, 10).
    return view.VerifyView(point - view.GetTransform().Position());
}

Signal<Vector3>* ShotMiss() {
    // The signal is a member of the shooter and lives no longer than it, so callers should ask
    // again instead of keeping the pointer.
    return Shooter() ? &Shooter()->ShotMiss : nullptr;
}

bool IsPlayerWeaponSilenced() {
    return Level() && IsSilenced(Level()->PlayerWeapon());
}

bool IsSelectedWeaponSilenced() {
    // Reads the choice in the user's profile, not the weapon held in a level, so it needs the app
    // but no level.
    return App::IsValid() && IsSilenced(App::User().SelectedWeapon());
}

double ExpectedDamage() {
    return Data() ? Data()->WeaponRequirements().ExpDamage() : ExpectedDamageOutsideMissions;
}

bool SetsTargetHealth() {
    // Any one of the three kinds is enough to say no; without mission data the answer is yes.
    return !Data() || !(Data()->IsDaily() || Data()->IsTimeEvent() || Data()->IsDetached());
}

float BodyColliderScale() {
    return Level() ? Level()->ScalePersonBodyColliders() : 0;
}

float HeadColliderScale() {
    return Level() ? Level()->ScalePersonHeadColliders() : 0;
}

Ref<SceneObject> DrawHeadAttachment(bool forMan) {
    const Ref<level::SceneryData> scenery = Data() ? Data()->Scenery() : nullptr;
    if (!scenery) return {};
    const auto& items = forMan ? scenery->ManGlobalAttachments() : scenery->WomanGlobalAttachments();
    // An empty list gives null without drawing. The draw uses the engine's generator directly, not
    // the source returned by Random() above.
    return items.AttachToHeadCount() > 0 ? items.GetAttachToHead(karvex::Random::Range(0, items.AttachToHeadCount()))
                                         : nullptr;
}

void Register(Person& person) {
    if (Level()) Level()->RegisterPerson(person);
}

void Register(RunawayPoint& point) {
    if (Level()) Level()->RegisterRunawayPoint(point);
}

void Register(LinkedWaypoint& waypoint) {
    if (Level()) Level()->RegisterLinkedWaypoint(waypoint);
}

std::vector<Ref<Person>> Persons() {
    // Without a level there is no register to read, so the scene itself is searched, and the order
    // of registration does not apply.
    return Level() ? Level()->PersonList() : FindObjectsOfType<Person>();
}

std::vector<Ref<RunawayPoint>> RunawayPoints() {
    return Level() ? Level()->RunawayPoints() : FindObjectsOfType<RunawayPoint>();
}

std::vector<Ref<LinkedWaypoint>> LinkedWaypoints() {
    return Level() ? Level()->LinkedWaypoints() : FindObjectsOfType<LinkedWaypoint>();
}

std::vector<Ref<SceneObject>> Hitables() {
    std::vector<Ref<SceneObject>> objects;
    if (!Level()) return objects;
    for (const Ref<shooting::Hitable>& hitable : Level()->HitableList()) {
        // Null entries are left out, because SeekTarget reads the tag of each object without
        // testing it. Unlike the lists above, this one is empty outside a level.
        if (hitable) objects.emplace_back(&hitable->GetSceneObject());
    }
    return objects;
}

void RegisterTarget(SceneObject& target) {
    if (Level()) Level()->RegisterTarget(target);
}

void OnTargetEliminated(SceneObject& target) {
    if (Level()) Level()->OnTargetEliminated(target);
}

void OnTargetRemoved(SceneObject& target) {
    if (Level()) Level()->OnTargetRemoved(target);
}

int NewWarningId() {
    // Raised before it is returned, so each call gives a different id from the one before.
    return ++*lastWarningId;
}

Ref<level::HUDWarnings> Warnings() {
    return Level() && Level()->HUD() ? Level()->HUD()->Warnings() : nullptr;
}

bool ShowsWallBlood() {
    // Both must agree: the level must not forbid wall blood, and the quality in force must allow
    // at least one wall effect.
    return Level() && !Level()->DisableWallBlood() &&
           graphics::KarvexQualitySettings::InForce().CurrentQualityDescriptor().MaxWallFx() > 0;
}

void KeepKillHit(SceneObject& effect) {
    // Outside a level the effect joins no pool and is left as it is.
    if (Level()) Level()->KillHitPool().AddObject(&effect);
}

void KeepWallEffect(SceneObject& effect) {
    if (Level()) Level()->WallFxPool().AddObject(&effect);
}

}  // namespace karvex::world::CurrentMission
