#pragma once

#include <string>
#include <vector>

#include "engine/math/geometry.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"

namespace karvex::core {
class IRandom;
}

namespace karvex::shooting {
class Hitable;
}

namespace karvex::world {
class Person;
}

namespace karvex::level {
class VIP;
}

namespace karvex::campaign {

class Spot;
class PersonSpot;
class PlayerSpot;

/// A group of candidate places, its children, of which it chooses a few at random and fills them.
class SpotManager : public Component {
public:
    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;

    /// The generated mission's seeded source, else the engine's.
    static core::IRandom& Random();

    /// Chooses among the placeable spots, then places each chosen one.
    virtual void PlaceSpots();
    /// Draws how many, then which, of those that may be chosen.
    virtual std::vector<Ref<Spot>> Randomize();
    /// Adds the placeable spots to those that may be chosen.
    virtual void GetSpotList();
    /// Chosen spots stay unless asked; a chosen spot's "Props" stay in the scene in any case.
    void DestroySpots(bool destroyChosenSpots);
    void SetChosenSpotNames(const std::vector<Ref<Spot>>& chosenSpots);

    const std::vector<std::string>& ChosenSpotNames() const { return _chosenSpotNames; }

protected:
    void OnCreate() override;

    // Protected, in their declared order, because the filling managers make the choice their own way with them.
    std::vector<int> _chooseCounts{1};
    bool _autoPlaceSpots = true;
    bool _autoUpdateSpotList = false;
    std::vector<Ref<Spot>> _spots;
    std::vector<Ref<Spot>> _onSightSpots;
    std::vector<Ref<Spot>> _chosenSpots;
    std::vector<std::string> _chosenSpotNames;
    int _childCount = 0;
};

/// Chooses where the player stands, and shows the people and waypoints that can be seen from there.
class PlayerSpotManager : public SpotManager {
public:
    void Describe(Fields& fields) override;

    void PlaceSpots() override;
    /// Between `min` and `max` (excluded) bystanders of `person` around each chosen spot, facing the player.
    void PlaceInnocents(int min, int max, const Ref<SceneObject>& person);

    /// Those of the first chosen spot.
    std::vector<Ref<level::VIP>> PossibleVIPs() const;
    LayerMask ComputeTargetViewMask() const { return _computeTargetViewMask; }
    float DirectionThreshold() const { return _directionThreshold; }
    float HeadHeight() const { return _headHeight; }
    float MinDistance() const { return _minDistance; }
    float MaxDistance() const { return _maxDistance; }

protected:
    Ref<PlayerSpot> ChosenPlayerSpot() const;
    void MarkVisible() const;

private:
    LayerMask _computeTargetViewMask;
    float _directionThreshold = 1;
    float _headHeight = 1.7F;
    float _minDistance = 0;
    float _maxDistance = 0;
};

/// The same, for spots that are boxes.
class PlayerSpotVolumeManager : public PlayerSpotManager {
public:
    void PlaceSpots() override;
};

/// Puts a target at each chosen spot.
class TargetSpotManager : public SpotManager {
public:
    void Describe(Fields& fields) override;

    const std::vector<Ref<world::Person>>& PersonList() const { return _personList; }

private:
    // What the tools that lay spots over a city need; the game itself does not read them.
    Ref<SceneObject> _targetSpotTemplate;
    Bounds _cityBounds;
    float _spotPlaceCount = 0;
    LayerMask _placeLayerMask;
    LayerMask _distanceLayerMask;
    std::vector<std::string> _placeTagsCondition;
    std::vector<Ref<world::Person>> _personList;
};

/// Fills chosen person spots with its persons, and dresses them when asked.
class PersonSpotManager : public SpotManager {
public:
    void Describe(Fields& fields) override;

    void PlaceSpots() override;
    const std::vector<Ref<world::Person>>& PersonList() const { return _personList; }

private:
    // What the tools that lay spots over a city need; the game itself does not read them.
    Ref<SceneObject> _spotTemplate;
    Bounds _cityBounds;
    float _spotPlaceCount = 0;
    LayerMask _placeLayerMask;
    LayerMask _distanceLayerMask;
    std::vector<std::string> _placeTagsCondition;
    std::vector<Ref<world::Person>> _personList;
    bool _applyRandomAttach = false;
};

/// Fills chosen person spots with its templates, and dresses what it places when asked.
class GenericSpotManager : public SpotManager {
public:
    void Describe(Fields& fields) override;

    void PlaceSpots() override;
    /// Fills the first spot, whichever it is.
    void PlaceSingleSpot();
    const std::vector<Ref<SceneObject>>& SceneObjectList() const { return _sceneObjectList; }
    bool ApplyRandomAttach() const { return _applyRandomAttach; }

private:
    // What the tools that lay spots over a city need; the game itself does not read them.
    Ref<SceneObject> _spotTemplate;
    Bounds _cityBounds;
    float _spotPlaceCount = 0;
    LayerMask _placeLayerMask;
    LayerMask _distanceLayerMask;
    std::vector<std::string> _placeTagsCondition;
    std::vector<Ref<SceneObject>> _sceneObjectList;
    bool _applyRandomAttach = false;
};

class GenericSpotVolumeManager : public GenericSpotManager {};

/// Fills chosen spots with things that can be shot.
class HitableSpotManager : public SpotManager {
public:
    void Describe(Fields& fields) override;

    void PlaceSpots() override;
    const std::vector<Ref<shooting::Hitable>>& HitableList() const { return _hitableList; }

private:
    // What the tools that lay spots over a city need; the game itself does not read them.
    Ref<SceneObject> _spotTemplate;
    Bounds _cityBounds;
    float _spotPlaceCount = 0;
    LayerMask _placeLayerMask;
    LayerMask _distanceLayerMask;
    std::vector<std::string> _placeTagsCondition;
    std::vector<Ref<shooting::Hitable>> _hitableList;
};

}  // namespace karvex::campaign
