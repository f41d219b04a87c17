#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace karvex::core {
class IRandom;
}

namespace karvex::world {
class LinkedWaypoint;
class Volume;
}  // namespace karvex::world

namespace karvex::level {
class TargetGenerator;
class VIP;
}  // namespace karvex::level

namespace karvex::campaign {

/// One candidate place of a generated mission. Its manager, the parent, decides whether it is used.
/// There is no editor to keep a spot upright while its scene is written, so nothing forces its pitch and roll to 0:
/// what a spot places takes only the spot's yaw where that matters (the player), and its "Direction" marker is the
/// scene's to turn.
class Spot : public Component {
public:
    /// What was placed there.
    virtual Ref<SceneObject> Place() = 0;
    virtual bool IsPlaceAble() const = 0;
};

/// Somewhere for people or things: filled from a list of templates that its manager hands it.
class PersonSpot : public Spot {
public:
    void Describe(Fields& fields) override;

    Ref<SceneObject> Place() override;
    bool IsPlaceAble() const override { return _inPlayerSight; }
    bool InPlayerSight() const { return _inPlayerSight; }
    void SetInPlayerSight(bool inSight) { _inPlayerSight = inSight; }
    void SetSceneObjectList(std::vector<Ref<SceneObject>> templates) { _sceneObjectList = std::move(templates); }

protected:
    Ref<SceneObject> DrawTemplate() const;

    bool _inPlayerSight = false;
    std::vector<Ref<SceneObject>> _sceneObjectList;
};

/// A person spot that places anywhere in a box, and stays for the next one.
class PersonVolumeSpot : public PersonSpot {
public:
    void Describe(Fields& fields) override;

    Ref<SceneObject> Place() override;
    bool IsPlaceAble() const override { return true; }

private:
    Ref<world::Volume> _volume;
};

/// Where a target may stand; the person is drawn from its manager's list.
class TargetSpot : public Spot {
public:
    void Describe(Fields& fields) override;

    Ref<SceneObject> Place() override;
    bool IsPlaceAble() const override { return _inPlayerSight; }
    bool InPlayerSight() const { return _inPlayerSight; }

private:
    bool _inPlayerSight = false;
};

/// Where the player may stand, with what can be seen from there and the paths that the targets may take.
class PlayerSpot : public Spot {
public:
    void Describe(Fields& fields) override;

    Ref<SceneObject> Place() override;
    bool IsPlaceAble() const override { return true; }

    void SelectTargetGenerator();
    void SelectSecondaryTargetGenerator();
    /// Removes every path of the scene that neither selection kept.
    void DestroyUnusedPaths();
    void SetPathsToPlayer();
    void SetPathToPlayer();
    void SetSecondaryPathToPlayer();
    /// In the circle around the spot plus its centre offset, in world axes, at the spot's height plus the offset's.
    Vector3 GetInnocentSpawnPosition() const;
    /// Whether the player could look that way from here, as the camera's limits allow.
    bool VerifyView(Vector3 direction) const;

    const std::vector<Ref<level::VIP>>& PossibleVips() const { return _possibleVips; }
    const std::vector<Ref<PersonSpot>>& VisiblePersons() const { return _visiblePersons; }
    const std::vector<Ref<world::LinkedWaypoint>>& VisibleWaypoints() const { return _visibleWaypoints; }
    /// The mission's seeded source while a generated mission runs, else the engine's, as for the managers.
    static core::IRandom& Random();

protected:
    /// Puts the player's body there, turned; the camera, the rig's start position and the paths follow in `Place`.
    virtual void MovePlayer(SceneObject& player, float headHeight);
    Ref<SceneObject> PlacePlayer();

private:
    void Select(std::vector<Ref<level::TargetGenerator>>& from, std::vector<Ref<level::TargetGenerator>>& into) const;
    void ExtendToPlayer(const std::vector<Ref<level::TargetGenerator>>& paths) const;

    float _lookVerticalAngle = 0;
    std::vector<Ref<PersonSpot>> _visiblePersons;
    std::vector<Ref<level::TargetGenerator>> _targetGenerators;
    std::vector<Ref<level::TargetGenerator>> _secondaryTargetGenerators;
    std::vector<Ref<level::VIP>> _possibleVips;
    bool _setPathToPlayer = true;
    std::vector<Ref<world::LinkedWaypoint>> _visibleWaypoints;
    Vector3 _peopleSpawnCenter;
    float _peopleSpawnRadius = 0;
    bool _useAllPaths = false;
    std::vector<Ref<level::TargetGenerator>> _selectedGeneratorPaths;
    std::vector<Ref<level::TargetGenerator>> _selectedSecondaryGeneratorPaths;
};

/// A player spot that puts the player anywhere in a box, unturned.
class PlayerVolumeSpot : public PlayerSpot {
public:
    void Describe(Fields& fields) override;

protected:
    void MovePlayer(SceneObject& player, float headHeight) override;

private:
    Ref<world::Volume> _volume;
};

}  // namespace karvex::campaign
