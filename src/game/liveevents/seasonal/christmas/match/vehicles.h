#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "framework/core/audio/audio_clip_info.h"

namespace karvex {
class Rigidbody;
}

namespace karvex::level {
class TargetGenerator;
}

namespace karvex::world {
class FlyPath;
}

namespace karvex::liveevents::christmas {

class Enemy;

/// A jeep's route; its index is its place in the jeep paths' list.
class JeepPath : public Component {
public:
    void Describe(Fields& fields) override;
    int Index() const { return _index; }

private:
    int _index = 0;
};

/// The jeep routes of the level.
class JeepPathsManager : public Component {
public:
    void Describe(Fields& fields) override;
    /// Destroys every route whose place in the list is not kept; kept places that match none are ignored.
    void DestroyPathsExcept(const std::vector<int>& shouldKeepIndexes);

private:
    std::vector<Ref<JeepPath>> _paths;
};

/// One route of the sledge: the player's view on it, its spawn points and its jeep routes. It moves along its fly
/// path, carrying the sledge.
class SledgePath : public Component {
public:
    void Describe(Fields& fields) override;

    float PlayerEulerAngleY() const { return _playerEulerAngleY; }
    float PlayerLookVerticalAngle() const { return _playerLookVerticalAngle; }
    const std::vector<Ref<level::TargetGenerator>>& TargetGenerators() const { return _targetGenerators; }
    const std::vector<Ref<JeepPath>>& JeepPaths() const { return _jeepPaths; }
    void StopSledge();

private:
    float _playerEulerAngleY = 0;
    float _playerLookVerticalAngle = 0;
    std::vector<Ref<level::TargetGenerator>> _targetGenerators;
    std::vector<Ref<JeepPath>> _jeepPaths;
};

/// The sledge that carries the player, and the routes it may take. The routes are listed in the scene file: the game
/// has no level editor of its own in which to rebuild the list from the children as they change.
class SledgePathsManager : public Component {
public:
    void Describe(Fields& fields) override;

    int GetPathsCount() const { return static_cast<int>(_paths.size()); }
    /// Empty outside the list: a level without sledge routes still draws index 0.
    Ref<SledgePath> GetPathAtIndex(int index) const;
    void DestroyPathsExcept(int index);
    void StopSledgeAtIndex(int index);
    const Ref<Transform>& SledgeTrans() const { return _sledgeTrans; }
    const Ref<Transform>& PlayerCameraTransform() const { return _playerCameraTransform; }

private:
    Ref<Transform> _sledgeTrans;
    Ref<Transform> _playerCameraTransform;
    std::vector<Ref<SledgePath>> _paths;
};

/// A rocket enemy's rocket: it speeds up along its nose, and on a "Target" trigger it hurts the player by its
/// enemy's damage and explodes. One that hits nothing is gone after its lifetime.
class ChristmasRocket : public Component {
public:
    void Describe(Fields& fields) override;
    void SetEnemy(Enemy* enemy) { _enemy = enemy; }

private:
    void OnCreate() override;
    void OnFixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;

    Ref<SceneObject> _explostion;
    float _acceleration = 0;
    float _maxSpeed = 0;
    float _lifetime = 0;
    core::AudioClipInfo _explosionSound;
    Ref<Enemy> _enemy;
    float _lifeSpent = 0;
    Ref<Rigidbody> _rigidbody;
};

}  // namespace karvex::liveevents::christmas
