#pragma once

#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "engine/math/vector.h"

namespace karvex {
class SceneObject;
class Transform;
}  // namespace karvex

namespace karvex::core {
class IRandom;
}

namespace karvex::level {
class HUDWarnings;
enum class WarningType;
}  // namespace karvex::level

namespace karvex::world {

class LinkedWaypoint;
class Person;
class RunawayPoint;

/// All that people and props ask of the mission being played. Outside one, each question has a harmless answer.
namespace CurrentMission {

bool IsBriefing();
/// The seeded source of a generated mission, else the engine's.
core::IRandom& Random();
/// The person to be guarded in a generated mission.
Ref<Transform> Vip();
void ShowGoal();

Ref<Transform> Player();
Ref<Transform> PlayerCamera();
bool PlayerCanAimAt(Vector3 point);
/// Raised with the end of each shot that hit nobody and nothing that breaks. Null without a player.
Signal<Vector3>* ShotMiss();
bool IsPlayerWeaponSilenced();
bool IsSelectedWeaponSilenced();

/// What one shot of the weapon that the mission asks for deals.
double ExpectedDamage();
bool SetsTargetHealth();
// 0 leaves the hit colliders as they are.
float BodyColliderScale();
float HeadColliderScale();
/// One of the scenery's head items for everybody, drawn at random.
Ref<SceneObject> DrawHeadAttachment(bool forMan);

void Register(Person& person);
void Register(RunawayPoint& point);
void Register(LinkedWaypoint& waypoint);
// In order of registration.
std::vector<Ref<Person>> Persons();
std::vector<Ref<RunawayPoint>> RunawayPoints();
std::vector<Ref<LinkedWaypoint>> LinkedWaypoints();
std::vector<Ref<SceneObject>> Hitables();

void RegisterTarget(SceneObject& target);
void OnTargetEliminated(SceneObject& target);
void OnTargetRemoved(SceneObject& target);
/// Never 0.
int NewWarningId();
/// The level HUD's list of warnings; none on a level without a HUD.
Ref<level::HUDWarnings> Warnings();

bool ShowsWallBlood();
// The oldest effects make way for new ones.
void KeepKillHit(SceneObject& effect);
void KeepWallEffect(SceneObject& effect);

}  // namespace CurrentMission

}  // namespace karvex::world
