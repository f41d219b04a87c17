#include "game/campaign/random/spot_managers.h"

#include "engine/content/content_check.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"
#include "framework/core/random/random_generator.h"
#include "game/campaign/random/random_attachment.h"
#include "game/campaign/random/random_level_controller.h"
#include "game/campaign/random/spots.h"
#include "game/level/scripting/vip.h"
#include "game/shooting/impacts/hitable.h"
#include "game/shooting/player/character_shooter.h"
#include "game/world/movement/linked_waypoint.h"
#include "game/world/people/person.h"

namespace karvex::campaign {
namespace {

/// The six fields that the spot-laying tools read, which the filling managers share.
void DescribeAuthoring(Fields& fields, const char* templateField, Ref<SceneObject>& spotTemplate, Bounds& cityBounds,
                       float& spotPlaceCount, LayerMask& placeLayerMask, LayerMask& distanceLayerMask,
                       std::vector<std::string>& placeTagsCondition) {
    fields(templateField, spotTemplate);
    fields("_cityBounds", cityBounds);
    fields("_spotPlaceCount", spotPlaceCount);
    fields("_placeLayerMask", placeLayerMask);
    fields("_distanceLayerMask", distanceLayerMask);
    fields("_placeTagsCondition", placeTagsCondition);
}

/// Hands a person spot its templates, places it, and dresses the placed person in the mission's attachment when asked.
void FillSpot(PersonSpot& spot, std::vector<Ref<SceneObject>> templates, bool applyRandomAttach) {
    spot.SetSceneObjectList(std::move(templates));
    const Ref<SceneObject> placed = spot.Place();
    if (!applyRandomAttach) return;
    // A scene opened outside a generated mission has no controller and so no attachment; a generic manager's template
    // need not be a person, and such an object is not dressed.
    const Ref<RandomLevelController> level = RandomLevelController::Instance();
    const Ref<RandomAttachment> attachment = level ? level->GetComponent<RandomAttachment>() : nullptr;
    const Ref<world::Person> person = placed->GetComponent<world::Person>();
    if (attachment && person) attachment->ApplyAttachment(*person);
}

/// The filling managers' placing: their chosen names are not recorded. Only person spots can be filled; a spot of
/// another kind under a filling manager (a mistaken scene) stays empty.
void FillChosen(const std::vector<Ref<Spot>>& chosen, const std::vector<Ref<SceneObject>>& templates,
                bool applyRandomAttach) {
    for (const Ref<Spot>& each : chosen) {
        if (auto* spot = dynamic_cast<PersonSpot*>(each.Get())) FillSpot(*spot, templates, applyRandomAttach);
    }
}

template <class Owner>
std::vector<Ref<SceneObject>> ObjectsOf(const std::vector<Ref<Owner>>& components) {
    std::vector<Ref<SceneObject>> objects;
    for (const Ref<Owner>& component : components) objects.emplace_back(&component->GetSceneObject());
    return objects;
}

}  // namespace

KARVEX_COMPONENT(SpotManager);
KARVEX_COMPONENT(PlayerSpotManager);
KARVEX_COMPONENT(PlayerSpotVolumeManager);
KARVEX_COMPONENT(TargetSpotManager);
KARVEX_COMPONENT(PersonSpotManager);
KARVEX_COMPONENT(GenericSpotManager);
KARVEX_COMPONENT(GenericSpotVolumeManager);
KARVEX_COMPONENT(HitableSpotManager);

// The choice

void SpotManager::Describe(Fields& fields) {
    fields("_chooseCounts", _chooseCounts);
    fields("_autoPlaceSpots", _autoPlaceSpots);
    fields("_autoUpdateSpotList", _autoUpdateSpotList);
    fields("_spots", _spots);
    fields.Method("PlaceSpots", &SpotManager::PlaceSpots);
}

// With no editor to reset a missing or zero first count to [1] while the scene is written, the content check asks the
// scene's author to set it instead.
void SpotManager::CheckContent(ContentReport& report) {
    if (_chooseCounts.empty() || _chooseCounts.front() == 0) report.Error("_chooseCounts needs a first count above 0");
}

core::IRandom& SpotManager::Random() {
    core::IRandom* seeded = RandomLevelController::Random();
    return seeded ? *seeded : core::RandomGenerator::Engine();
}

void SpotManager::OnCreate() {
    // Our scenes are written by hand, with no editor to keep the list in step with the children: a manager whose
    // scene lists no spots takes the spots among its children, in child order, as that upkeep would have.
    if (_spots.empty()) {
        for (const Ref<Transform>& child : GetTransform().Children()) {
            if (const Ref<Spot> spot = child->GetComponent<Spot>()) _spots.push_back(spot);
        }
        _childCount = GetTransform().ChildCount();
    }
    if (_autoPlaceSpots) PlaceSpots();
}

void SpotManager::GetSpotList() {
    for (const Ref<Spot>& spot : _spots) {
        if (spot && spot->GetSceneObject().ActiveSelf() && spot->IsPlaceAble()) _onSightSpots.push_back(spot);
    }
}

std::vector<Ref<Spot>> SpotManager::Randomize() {
    const int count = _chooseCounts.at(Random().Range(0, static_cast<int>(_chooseCounts.size())));
    std::vector<Ref<Spot>> chosen;
    for (int n = 0; n < count && !_onSightSpots.empty(); ++n) {
        const int index = Random().Range(0, static_cast<int>(_onSightSpots.size()));
        chosen.push_back(_onSightSpots[index]);
        _onSightSpots.erase(_onSightSpots.begin() + index);
    }
    return chosen;
}

void SpotManager::PlaceSpots() {
    GetSpotList();
    _chosenSpots = Randomize();
    SetChosenSpotNames(_chosenSpots);
    for (const Ref<Spot>& spot : _chosenSpots) spot->Place();
}

void SpotManager::SetChosenSpotNames(const std::vector<Ref<Spot>>& chosenSpots) {
    for (const Ref<Spot>& spot : chosenSpots) _chosenSpotNames.push_back(spot->GetSceneObject().Name());
}

void SpotManager::DestroySpots(bool destroyChosenSpots) {
    for (const Ref<Spot>& spot : _spots) {
        if (!spot) continue;  // a spot already removed from the scene, by an earlier call or by its own placing
        const bool chosen = std::ranges::find(_chosenSpots, spot) != _chosenSpots.end();
        if (chosen && !destroyChosenSpots) continue;
        if (chosen) {
            if (const Ref<Transform> props = spot->GetTransform().Find("Props")) props->SetParent(nullptr, true);
        }
        Destroy(spot->GetSceneObject());
    }
}

// The player

void PlayerSpotManager::Describe(Fields& fields) {
    SpotManager::Describe(fields);
    fields("_computeTargetViewMask", _computeTargetViewMask);
    fields("_directionThreshold", _directionThreshold);
    fields("_headHeight", _headHeight);
    fields("_minDistance", _minDistance);
    fields("_maxDistance", _maxDistance);
}

Ref<PlayerSpot> PlayerSpotManager::ChosenPlayerSpot() const {
    return _chosenSpots.empty() ? nullptr : Ref<PlayerSpot>(dynamic_cast<PlayerSpot*>(_chosenSpots.front().Get()));
}

std::vector<Ref<level::VIP>> PlayerSpotManager::PossibleVIPs() const {
    const Ref<PlayerSpot> spot = ChosenPlayerSpot();
    return spot ? spot->PossibleVips() : std::vector<Ref<level::VIP>>();
}

void PlayerSpotManager::PlaceSpots() {
    SpotManager::PlaceSpots();
    MarkVisible();
}

void PlayerSpotManager::MarkVisible() const {
    const Ref<PlayerSpot> spot = ChosenPlayerSpot();
    if (!spot) return;
    // A scene's lists may name spots and waypoints that were removed from it since (a placed target spot goes).
    for (const Ref<PersonSpot>& person : spot->VisiblePersons()) {
        if (person) person->SetInPlayerSight(true);
    }
    for (const Ref<world::LinkedWaypoint>& waypoint : spot->VisibleWaypoints()) {
        if (waypoint) waypoint->IsVisible = true;
    }
}

void PlayerSpotManager::PlaceInnocents(int min, int max, const Ref<SceneObject>& person) {
    const Ref<shooting::CharacterShooter> player = FindObjectOfType<shooting::CharacterShooter>();
    // A scene without a player (one opened on its own) turns its innocents to the world's back instead.
    const float playerYaw = player ? player->GetTransform().EulerAngles().y : 0;
    for (const Ref<Spot>& chosen : _chosenSpots) {
        // A spot of another kind placed under a player manager by mistake has no spawn circle to use.
        auto* spot = dynamic_cast<PlayerSpot*>(chosen.Get());
        if (!spot) continue;
        const int count = karvex::Random::Range(min, max);
        for (int n = 0; n < count; ++n) {
            const Ref<SceneObject> placed =
                Instantiate(person, spot->GetInnocentSpawnPosition(), Quaternion::Euler(0, playerYaw + 180, 0));
            // A template given as an object of the scene is kept switched off so that it takes no part itself; its
            // copies are switched on.
            placed->SetActive(true);
        }
    }
}

void PlayerSpotVolumeManager::PlaceSpots() {
    PlayerSpotManager::PlaceSpots();
    MarkVisible();
}

// Filling

void TargetSpotManager::Describe(Fields& fields) {
    SpotManager::Describe(fields);
    DescribeAuthoring(fields, "_targetSpotTemplate", _targetSpotTemplate, _cityBounds, _spotPlaceCount, _placeLayerMask,
                      _distanceLayerMask, _placeTagsCondition);
    fields("_personList", _personList);
}

void PersonSpotManager::Describe(Fields& fields) {
    SpotManager::Describe(fields);
    DescribeAuthoring(fields, "_spotTemplate", _spotTemplate, _cityBounds, _spotPlaceCount, _placeLayerMask,
                      _distanceLayerMask, _placeTagsCondition);
    fields("_personList", _personList);
    fields("_applyRandomAttach", _applyRandomAttach);
}

void PersonSpotManager::PlaceSpots() {
    GetSpotList();
    _chosenSpots = Randomize();
    FillChosen(_chosenSpots, ObjectsOf(_personList), _applyRandomAttach);
}

void GenericSpotManager::Describe(Fields& fields) {
    SpotManager::Describe(fields);
    DescribeAuthoring(fields, "_spotTemplate", _spotTemplate, _cityBounds, _spotPlaceCount, _placeLayerMask,
                      _distanceLayerMask, _placeTagsCondition);
    fields("_sceneObjectList", _sceneObjectList);
    fields("_applyRandomAttach", _applyRandomAttach);
    fields.Method("PlaceSingleSpot", &GenericSpotManager::PlaceSingleSpot);
}

void GenericSpotManager::PlaceSpots() {
    GetSpotList();
    _chosenSpots = Randomize();
    FillChosen(_chosenSpots, _sceneObjectList, _applyRandomAttach);
}

void GenericSpotManager::PlaceSingleSpot() {
    if (_spots.empty()) return;  // a scene script may call it on a manager without spots
    if (auto* spot = dynamic_cast<PersonSpot*>(_spots.front().Get()))
        FillSpot(*spot, _sceneObjectList, _applyRandomAttach);
}

void HitableSpotManager::Describe(Fields& fields) {
    SpotManager::Describe(fields);
    DescribeAuthoring(fields, "_spotTemplate", _spotTemplate, _cityBounds, _spotPlaceCount, _placeLayerMask,
                      _distanceLayerMask, _placeTagsCondition);
    fields("_hitableList", _hitableList);
}

void HitableSpotManager::PlaceSpots() {
    GetSpotList();
    _chosenSpots = Randomize();
    // Hitables are never dressed.
    FillChosen(_chosenSpots, ObjectsOf(_hitableList), false);
}

}  // namespace karvex::campaign
