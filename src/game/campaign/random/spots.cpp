#include "game/campaign/random/spots.h"

#include <algorithm>

#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/scene/scene_object.h"
#include "framework/core/random/random_generator.h"
#include "game/campaign/random/random_level_controller.h"
#include "game/campaign/random/spot_managers.h"
#include "game/level/scripting/timed_spawner.h"
#include "game/level/scripting/vip.h"
#include "game/shooting/camera/camera_movement.h"
#include "game/shooting/player/character_shooter.h"
#include "game/world/movement/linked_waypoint.h"
#include "game/world/movement/runaway_point.h"
#include "game/world/people/person.h"
#include "game/world/props/volume.h"

namespace karvex::campaign {
namespace {

float YawOf(const Quaternion& rotation) {
    return rotation.EulerAngles().y;
}

template <class Manager>
Ref<Manager> ManagerOf(const Spot& spot) {
    const Ref<Transform> parent = spot.GetTransform().Parent();
    return parent ? parent->GetComponent<Manager>() : nullptr;
}

/// The generated mission's draws, from which a person or a target is picked. A scene opened outside a generated
/// mission has no such draws, and picks from the engine's source instead, as its managers do.
core::IRandom& LevelRandom() {
    return SpotManager::Random();
}

}  // namespace

KARVEX_COMPONENT(PersonSpot);
KARVEX_COMPONENT(PersonVolumeSpot);
KARVEX_COMPONENT(TargetSpot);
KARVEX_COMPONENT(PlayerSpot);
KARVEX_COMPONENT(PlayerVolumeSpot);

core::IRandom& PlayerSpot::Random() {
    return SpotManager::Random();
}

// Person spots

void PersonSpot::Describe(Fields& fields) {
    fields("_inPlayerSight", _inPlayerSight);
    fields("_sceneObjectList", _sceneObjectList);
}

// The copies that the spots place are switched on: a template given as an object of the scene is kept switched off so
// that it takes no part itself.
Ref<SceneObject> PersonSpot::DrawTemplate() const {
    return _sceneObjectList.at(LevelRandom().Range(0, static_cast<int>(_sceneObjectList.size())));
}

Ref<SceneObject> PersonSpot::Place() {
    const Ref<SceneObject> original = DrawTemplate();
    const Ref<SceneObject> placed = Instantiate(original, GetTransform().Position(), GetTransform().Rotation());
    placed->SetActive(true);
    _inPlayerSight = false;
    GetSceneObject().SetActive(false);
    return placed;
}

void PersonVolumeSpot::Describe(Fields& fields) {
    PersonSpot::Describe(fields);
    fields("_volume", _volume);
}

Ref<SceneObject> PersonVolumeSpot::Place() {
    const Ref<SceneObject> original = DrawTemplate();
    const Ref<SceneObject> placed = Instantiate(original, _volume->RandomPoint(), GetTransform().Rotation());
    placed->SetActive(true);
    return placed;
}

// Target spots

void TargetSpot::Describe(Fields& fields) {
    fields("_inPlayerSight", _inPlayerSight);
}

Ref<SceneObject> TargetSpot::Place() {
    const std::vector<Ref<world::Person>>& people = ManagerOf<TargetSpotManager>(*this)->PersonList();
    const Ref<world::Person> person = people.at(LevelRandom().Range(0, static_cast<int>(people.size())));
    const Ref<SceneObject> placed =
        Instantiate(Ref(&person->GetSceneObject()), GetTransform().Position(), GetTransform().Rotation());
    placed->SetActive(true);
    Destroy(GetSceneObject());
    return placed;
}

// Player spots

void PlayerSpot::Describe(Fields& fields) {
    fields("_lookVerticalAngle", _lookVerticalAngle);
    fields("_visiblePersons", _visiblePersons);
    fields("_targetGenerators", _targetGenerators);
    fields("_secondaryTargetGenerators", _secondaryTargetGenerators);
    fields("_possibleVips", _possibleVips);
    fields("_setPathToPlayer", _setPathToPlayer);
    fields("_visibleWaypoints", _visibleWaypoints);
    fields("_peopleSpawnCenter", _peopleSpawnCenter);
    fields("_peopleSpawnRadius", _peopleSpawnRadius);
    fields("_useAllPaths", _useAllPaths);
}

Ref<SceneObject> PlayerSpot::Place() {
    return PlacePlayer();
}

Ref<SceneObject> PlayerSpot::PlacePlayer() {
    const Ref<shooting::CharacterShooter> player = FindObjectOfType<shooting::CharacterShooter>();
    const Ref<PlayerSpotManager> manager = ManagerOf<PlayerSpotManager>(*this);
    // A spot outside a player manager stands the player at its own height, and a scene without a player (one opened on
    // its own) still gets its paths chosen.
    const float headHeight = manager ? manager->HeadHeight() : 0;
    if (player) {
        MovePlayer(player->GetSceneObject(), headHeight);
        if (const Ref<shooting::CameraMovement> camera = player->CameraMovement()) {
            camera->GetTransform().SetLocalRotation(Quaternion::Euler(_lookVerticalAngle, 0, 0));
        }
        // The rig's start position becomes where it now stands, once the player is placed and the camera turned.
        if (const Ref movement = player->GetComponent<shooting::CharacterMovement>()) movement->Reset();
    }
    SelectTargetGenerator();
    SelectSecondaryTargetGenerator();
    DestroyUnusedPaths();
    if (_setPathToPlayer) SetPathsToPlayer();
    return player ? Ref(&player->GetSceneObject()) : nullptr;
}

void PlayerSpot::MovePlayer(SceneObject& player, float headHeight) {
    player.GetTransform().SetPosition(GetTransform().Position() + Vector3::Up * headHeight);
    player.GetTransform().SetRotation(Quaternion::Euler(0, YawOf(GetTransform().Rotation()), 0));
}

void PlayerSpot::Select(std::vector<Ref<level::TargetGenerator>>& from,
                        std::vector<Ref<level::TargetGenerator>>& into) const {
    if (from.empty()) return;
    const Ref<RandomLevelController> level = RandomLevelController::Instance();
    // Outside a generated mission there is no limit to read, and one path is kept as with a limit of 0.
    const int maxPaths = level ? level->MaxTargetPaths() : 0;
    const int count = _useAllPaths ? static_cast<int>(from.size()) : Random().Range(1, maxPaths + 1);
    for (int n = 0; n < count && !from.empty(); ++n) {
        const int index = Random().Range(0, static_cast<int>(from.size()));
        into.push_back(from[index]);
        from.erase(from.begin() + index);
    }
}

void PlayerSpot::SelectTargetGenerator() {
    Select(_targetGenerators, _selectedGeneratorPaths);
}

void PlayerSpot::SelectSecondaryTargetGenerator() {
    Select(_secondaryTargetGenerators, _selectedSecondaryGeneratorPaths);
}

void PlayerSpot::DestroyUnusedPaths() {
    const auto kept = [this](const Ref<level::TargetGenerator>& generator) {
        return std::ranges::find(_selectedGeneratorPaths, generator) != _selectedGeneratorPaths.end() ||
               std::ranges::find(_selectedSecondaryGeneratorPaths, generator) != _selectedSecondaryGeneratorPaths.end();
    };
    for (const Ref<level::TargetGenerator>& generator : FindObjectsOfType<level::TargetGenerator>()) {
        if (!kept(generator)) Destroy(generator->GetSceneObject());
    }
}

void PlayerSpot::SetPathsToPlayer() {
    SetPathToPlayer();
    SetSecondaryPathToPlayer();
}

void PlayerSpot::ExtendToPlayer(const std::vector<Ref<level::TargetGenerator>>& paths) const {
    for (const Ref<level::TargetGenerator>& generator : paths) {
        // A path removed from the scene, or one authored without points, has nothing to extend.
        if (!generator || !generator->FirstWaypoint()) continue;
        Ref<world::RunawayPoint> last = generator->FirstWaypoint();
        while (last->Next()) last = last->Next();

        SceneObject& object = SceneObject::Create("LastPoint", last->GetTransform().Parent());
        world::RunawayPoint& point = object.AddComponent<world::RunawayPoint>();
        point.SetRadius(2);
        last->SetNext(&point);
        object.GetTransform().SetPosition(GetTransform().Position());
        Vector3 local = object.GetTransform().LocalPosition();
        local.y = 0;
        object.GetTransform().SetLocalPosition(local);
    }
}

void PlayerSpot::SetPathToPlayer() {
    ExtendToPlayer(_selectedGeneratorPaths);
}

void PlayerSpot::SetSecondaryPathToPlayer() {
    ExtendToPlayer(_selectedSecondaryGeneratorPaths);
}

Vector3 PlayerSpot::GetInnocentSpawnPosition() const {
    const Vector3 r = karvex::Random::InsideUnitSphere();
    const Vector3 spot = GetTransform().Position();
    return {spot.x + _peopleSpawnCenter.x + r.x * _peopleSpawnRadius, spot.y + _peopleSpawnCenter.y,
            spot.z + _peopleSpawnCenter.z + r.z * _peopleSpawnRadius};
}

bool PlayerSpot::VerifyView(Vector3 direction) const {
    const Transform& spot = GetTransform();
    const Vector3 h = direction - Vector3::Project(direction, spot.Up());
    const Vector3 v = direction - Vector3::Project(direction, spot.Right());
    float angleH = 0;
    float angleV = 0;
    if (h.LengthSquared() > 0 && v.LengthSquared() > 0) {
        angleH = Vector3::Angle(h, spot.Forward());
        angleV = Vector3::Angle(v, spot.Forward());
        if (v.y < 0) angleV = -angleV;
    }
    const Ref<shooting::CameraMovement> camera = FindObjectOfType<shooting::CameraMovement>();
    const Ref<PlayerSpotManager> manager = ManagerOf<PlayerSpotManager>(*this);
    // Without a camera's limits or a manager's threshold there is nothing to measure the view against.
    if (!camera || !manager) return false;
    const float t = manager->DirectionThreshold();
    return angleH < camera->MaxRotation().x * t && camera->MinRotation().y * t < angleV &&
           angleV < camera->MaxRotation().y * t;
}

// Player volume spots

void PlayerVolumeSpot::Describe(Fields& fields) {
    PlayerSpot::Describe(fields);
    fields("_volume", _volume);
}

void PlayerVolumeSpot::MovePlayer(SceneObject& player, float headHeight) {
    player.GetTransform().SetPosition(_volume->RandomPoint() + Vector3::Up * headHeight);
    player.GetTransform().SetRotation(Quaternion::Identity);
}

}  // namespace karvex::campaign
