#pragma once

#include <deque>
#include <string>
#include <vector>

#include "framework/core/utils/number_utils.h"
#include "game/level/hud/hud_captions.h"
#include "game/world/actions/action.h"

namespace karvex::core {
class IRandom;
}

namespace karvex::world {
class RunawayPoint;
}

namespace karvex::level {

/// A circle on the ground in which the spawner above it places targets. Scenes are written as files here, with no
/// editor to outline the circle in.
class TargetGenerator : public Component {
public:
    void Describe(Fields& fields) override;

    const Ref<world::RunawayPoint>& FirstWaypoint() const { return _firstWaypoint; }
    /// The spawner reads the field; nothing else asks yet.
    float SpawnRadius() const { return _spawnRadius; }
    Vector3 RandomSpawnPoint() const;

private:
    Ref<world::RunawayPoint> _firstWaypoint;
    float _spawnRadius = 0;
};

/// Where a spawner places its next object: the override's place, else a random point of the area, else the spawner's
/// own place; dropped onto the ground below it when asked and when there is ground.
Vector3 SpawnPoint(const Transform& spawner, const Ref<Transform>& positionOverride, const Ref<TargetGenerator>& area,
                   bool onGround);

/// Brings targets into a mission over time, counts them down as the mission's targets fall, and clears old bodies.
/// Each spawner feeds its count to the HUD through its own class's event. The set-up operations (`SetSpawnLeft`, the
/// interval, the cap, `Spawn` past the cap) are the full spawner's alone, which opens them.
class SpawnerBase : public Component {
public:
    using Range = core::KarvexUtils::Range;

    Signal<> SpawnEnded;

    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;

    int SpawnLeft() const { return _spawnLeft; }
    /// Those alive and those still to come.
    int TotalCount() const { return _totalCount; }
    /// The level's handlers of every target eliminated, and of every target removed without being eliminated, which
    /// count down however the target came into the level.
    void ElementDestroyed(SceneObject& element, int targetsLeft);
    void ElementRemoved(SceneObject& element, int targetsLeft);

protected:
    void SetSpawnLeft(int spawnLeft);
    /// The templates as authored: the spawner picks from its field, and nothing else asks yet.
    const std::vector<Ref<SceneObject>>& SpawnList() const { return _spawnList; }
    Range SpawnInterval() const { return _spawnInterval; }
    void SetSpawnInterval(Range seconds) { _spawnInterval = seconds; }
    int SpawnedLimit() const { return _spawnedLimit; }
    void SetSpawnedLimit(int limit) { _spawnedLimit = limit; }
    void Spawn(const Ref<SceneObject>& original, bool ignoreLimit);

    void OnStart() override;
    /// The templates among the fields, as each kind of spawner lists them.
    virtual void DescribeTemplates(Fields& fields);
    virtual Ref<SceneObject> PickTemplate() const;
    /// Empty when there is none.
    virtual Ref<TargetGenerator> PickArea(const std::vector<Ref<TargetGenerator>>& areas) const = 0;
    virtual bool StopsOnWin() const = 0;
    virtual void OnSpawned(SceneObject& spawned) = 0;
    virtual void Remove(const Ref<SceneObject>& element) = 0;
    /// The class's own count event.
    virtual CaptionEvent& CountUpdate() const = 0;

    world::Action _onSpawnAction;

private:
    void OnUpdate() override;
    void OnDisable() override { StopCounting(); }
    void OnDestroy() override;
    void HandleNotifEvent(const Event& event);
    void Enable();
    void StopCounting();
    Vector3 PickSpawnPoint() const;
    void CountDown();
    /// Once everything of the spawner is gone, its last action; and the count on the HUD.
    void ReportCount();
    void ShowCount(int count) const;

    Range _startDelay;
    Range _spawnTotal;
    Range _spawnInterval;
    /// How many may be alive at once, and how many bodies stay.
    int _spawnedLimit = 0;
    int _destroyedLimit = 0;
    std::vector<Ref<SceneObject>> _spawnList;
    std::vector<Event> _triggerEvents;
    bool _showCountOnHUD = false;
    std::string _hudCaptionKey;
    world::Action _onSpawnEnded;
    world::Action _onAllDestroyed;
    Ref<Transform> _spawnPositionOverride;
    bool _spawnOnGround = false;

    float _currentInterval = 0;
    int _spawnedCount = 0;
    bool _running = false;
    int _spawnLeft = 0;
    int _totalCount = 0;
    std::deque<Ref<SceneObject>> _destroyed;
    std::vector<Ref<TargetGenerator>> _targetGeneratorPaths;
};

/// The full spawner: any of its areas, weighted templates, and an action aimed at each new object.
class TimedSpawner : public SpawnerBase {
public:
    struct WeightSpawnItem {
        void Describe(Fields& fields);

        int Weight = 0;
        Ref<SceneObject> SpawnTemplate;
    };

    Signal<SceneObject&> ObjectSpawned;

    /// The caption's key and the count, shared by every spawner of the class; left as it is when one goes (see
    /// `CaptionEvent`).
    static CaptionEvent& OnCountUpdate();

    void Describe(Fields& fields) override;
    using SpawnerBase::SetSpawnedLimit;
    using SpawnerBase::SetSpawnInterval;
    using SpawnerBase::SetSpawnLeft;
    using SpawnerBase::Spawn;
    using SpawnerBase::SpawnedLimit;
    using SpawnerBase::SpawnInterval;
    using SpawnerBase::SpawnList;
    /// To read or replace; nothing of ours does yet.
    std::vector<WeightSpawnItem>& WeightSpawnList() { return _weightSpawnList; }
    /// Chooses the area of each spawn: the generated mission's seeded source while one is played, else the engine's.
    static core::IRandom& Random();

private:
    void DescribeTemplates(Fields& fields) override;
    Ref<SceneObject> PickTemplate() const override;
    Ref<TargetGenerator> PickArea(const std::vector<Ref<TargetGenerator>>& areas) const override;
    bool StopsOnWin() const override { return true; }
    void OnSpawned(SceneObject& spawned) override;
    void Remove(const Ref<SceneObject>& element) override;
    CaptionEvent& CountUpdate() const override { return OnCountUpdate(); }

    bool _useWeightSpawnList = false;
    std::vector<WeightSpawnItem> _weightSpawnList;
};

/// A plain spawner of runners, who all set off from its first area. Our missions' waves are full spawners, which end
/// with the win, so no scene of ours places one yet.
class TimedSpawner500 : public SpawnerBase {
public:
    /// The caption's key and the count, shared by every spawner of the class; left as it is when one goes (see
    /// `CaptionEvent`).
    static CaptionEvent& OnSpawnLeftCountUpdate();

private:
    Ref<TargetGenerator> PickArea(const std::vector<Ref<TargetGenerator>>& areas) const override;
    bool StopsOnWin() const override { return false; }
    void OnSpawned(SceneObject& spawned) override;
    void Remove(const Ref<SceneObject>& element) override { Destroy(element); }
    CaptionEvent& CountUpdate() const override { return OnSpawnLeftCountUpdate(); }
};

}  // namespace karvex::level
