/*
 * Creates copies of template objects at random intervals once a trigger event arrives, and follows
 * them until they are gone. Update counts down to the next spawn, which picks a template and a
 * point, places the copy and lets the derived class react to it. The level's reports of eliminated
 * and removed targets come back through the counting handlers, which free places for further
 * spawns, clear away bodies and run the designer's action when the total reaches zero. Spawns
 * still to make and targets still to go are separate counts that start out equal.
 */
#include "game/level/scripting/timed_spawner.h"

#include "base/numbers.h"
#include "engine/content/content_check.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/global.h"
#include "engine/scene/time.h"
#include "framework/core/random/random_generator.h"
#include "framework/localization/numbers.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/random/random_level_controller.h"
#include "game/level/controller/level_controller.h"
#include "game/world/movement/flee.h"
#include "game/world/movement/runaway_point.h"

namespace karvex::level {
namespace {

constexpr float GroundSearchDistance = 500;
constexpr float TournamentBodySeconds = 3;

Global<CaptionEvent> countUpdate;
Global<CaptionEvent> spawnLeftCountUpdate;

/// Waits long enough to learn whether the kill cam wants the body.
Routine RemoveUnlessOnKillCam(Ref<SceneObject> element) {
    for (int frame = 0; frame < 3; ++frame) co_await EndOfFrame();
    // The body is left in place for the kill cam, and this routine does not come back for it.
    if (LevelController::IsInState(LevelController::LevelState::KillCam)) co_return;
    const Ref<campaign::LevelData> level = LevelController::Data();
    // Without level data the body goes with no extra delay, as it does outside a tournament.
    Destroy(element, level && level->IsTournament() ? TournamentBodySeconds : 0);
}

}  // namespace

KARVEX_COMPONENT(TargetGenerator);
KARVEX_COMPONENT(TimedSpawner);
KARVEX_COMPONENT(TimedSpawner500);

void TargetGenerator::Describe(Fields& fields) {
    fields("_firstWaypoint", _firstWaypoint);
    fields("_spawnRadius", _spawnRadius);
}

Vector3 TargetGenerator::RandomSpawnPoint() const {
    // The circle is laid flat, its y becoming the world's z, so the height stays that of the area.
    // With a radius of 4, a draw of (0.5, -0.25) moves the point by 2 in x and -1 in z.
    const Vector2 offset = Random::InsideUnitCircle() * _spawnRadius;
    return GetTransform().Position() + Vector3(offset.x, 0, offset.y);
}

Vector3 SpawnPoint(const Transform& spawner, const Ref<Transform>& positionOverride, const Ref<TargetGenerator>& area,
                   bool onGround) {
    // The override wins over the area, and the spawner's own position serves when neither is
    // given.
    Vector3 point = spawner.Position();
    if (positionOverride) {
        point = positionOverride->Position();
    } else if (area) {
        point = area->RandomSpawnPoint();
    }
    if (!onGround) return point;
    const std::optional<RaycastHit> ground = Physics::Raycast(Ray(point, Vector3::Down), GroundSearchDistance);
    // When the ray meets nothing within its reach, the point is used at its original height.
    return ground ? ground->point : point;
}

void SpawnerBase::Describe(Fields& fields) {
    fields("_startDelay", _startDelay);
    fields("_spawnTotal", _spawnTotal);
    fields("_spawnInterval", _spawnInterval);
    fields("_spawnedLimit", _spawnedLimit);
    fields("_destroyedLimit", _destroyedLimit);
    DescribeTemplates(fields);
    fields("_triggerEvents", _triggerEvents);
    fields("_onSpawnAction", _onSpawnAction);
    fields("_showCountOnHUD", _showCountOnHUD);
    fields("_hudCaptionKey", _hudCaptionKey);
    fields("_onSpawnEnded", _onSpawnEnded);
    fields("_onAllDestroyed", _onAllDestroyed);
    fields("_spawnPositionOverride", _spawnPositionOverride);
    fields("_spawnOnGround", _spawnOnGround);
}

void SpawnerBase::DescribeTemplates(Fields& fields) {
    fields("_spawnList", _spawnList);
}

void SpawnerBase::CheckContent(ContentReport& report) {
    report.RequireText(_hudCaptionKey);
}

void SpawnerBase::SetSpawnLeft(int spawnLeft) {
    _spawnLeft = _totalCount = spawnLeft;
    // Pinning both ends of the range makes the draw in `OnStart` give this number too, so a call
    // made before the start is not overwritten by a random total.
    _spawnTotal.Min = _spawnTotal.Max = static_cast<float>(spawnLeft);
}

void SpawnerBase::OnStart() {
    EventManager::Listen(this, &SpawnerBase::HandleNotifEvent);
    _spawnLeft = _totalCount = SaturatingCast<int>(_spawnTotal.RandomValue());
}

void SpawnerBase::OnDestroy() {
    // The class's HUD count is left as it is (see `CaptionEvent`): the other spawners of the class may still count.
    if (const Ref<EventManager> bus = EventManager::Instance()) {
        bus->NotifEvent.Unsubscribe(this, &SpawnerBase::HandleNotifEvent);
    }
}

void SpawnerBase::HandleNotifEvent(const Event& event) {
    // A spawner that is switched off ignores the mission's end as well as its triggers.
    if (!Enabled() || !GetSceneObject().ActiveSelf()) return;
    if (MatchesAny(_triggerEvents, event)) Enable();

    const EventType type = event.eventType;
    // Only the spawning stops; the subscriptions to the level stay, so targets already out are
    // still counted down.
    if (type == EventType::FailMission || type == EventType::KillCamEnded ||
        (type == EventType::WinMission && StopsOnWin())) {
        _running = false;
    }
}

void SpawnerBase::Enable() {
    _running = true;
    // A repeated trigger begins the start delay anew but keeps the counts as they stand.
    _currentInterval = _startDelay.RandomValue();
    _targetGeneratorPaths = GetComponentsInChildren<TargetGenerator>();
    ShowCount(_spawnLeft);

    StopCounting();  // A second trigger must not make each kill count twice.
    // A scene without a level controller has no targets to count down, only spawns to make.
    if (const Ref<LevelController> level = LevelController::Instance()) {
        level->TargetEliminated.Subscribe(this, &SpawnerBase::ElementDestroyed);
        level->TargetRemoved.Subscribe(this, &SpawnerBase::ElementRemoved);
    }
}

void SpawnerBase::StopCounting() {
    if (const Ref<LevelController> level = LevelController::Instance()) {
        level->TargetEliminated.Unsubscribe(this, &SpawnerBase::ElementDestroyed);
        level->TargetRemoved.Unsubscribe(this, &SpawnerBase::ElementRemoved);
    }
}

void SpawnerBase::OnUpdate() {
    if (!_running) return;
    if (_currentInterval > 0) {
        _currentInterval -= Time::DeltaTime();
        return;
    }
    // Adding to the remainder instead of replacing it keeps the rhythm: a wait that ended at -0.02
    // with an interval of 2 continues from 1.98. The interval is used up even if the limit then
    // refuses the spawn, so the next try comes one interval later.
    _currentInterval += _spawnInterval.RandomValue();
    Spawn(PickTemplate(), false);
}

Ref<SceneObject> SpawnerBase::PickTemplate() const {
    return core::RandomUtils::Sample(_spawnList);
}

Vector3 SpawnerBase::PickSpawnPoint() const {
    // Drawn even when it is not needed, so that a seeded mission's later draws stay the same.
    return SpawnPoint(GetTransform(), _spawnPositionOverride, PickArea(_targetGeneratorPaths), _spawnOnGround);
}

void SpawnerBase::Spawn(const Ref<SceneObject>& original, bool ignoreLimit) {
    // An empty template list, left so by the level's designer, gives nothing to copy.
    if (!original || (!ignoreLimit && _spawnedCount >= _spawnedLimit)) return;

    const Ref<SceneObject> spawned = Instantiate(original, PickSpawnPoint(), GetTransform().Rotation());
    // The suffix is the current count, not a serial number. After copies 0 and 1, losing one
    // brings the count back to 1 and the next copy is also named with 1, so the name does not
    // identify a copy.
    spawned->SetName(original->Name() + std::to_string(_spawnedCount));
    spawned->SetActive(true);  // A scene keeps its own originals switched off.
    ++_spawnedCount;
    --_spawnLeft;
    OnSpawned(*spawned);

    if (_spawnLeft > 0) return;
    // Cleared before the two calls below, so that if either triggers the spawner again, the
    // restart is not undone.
    _running = false;
    SpawnEnded();
    _onSpawnEnded.PerformAction(GetSceneObject());
}

void SpawnerBase::ElementDestroyed(SceneObject& element, int /*targetsLeft*/) {
    CountDown();
    _destroyed.emplace_back(&element);
    // The queue holds the latest bodies, oldest in front. With a limit of 2, the third one makes 3
    // > 2 and the first is removed; with 0, each body is removed as soon as it is reported.
    if (std::ssize(_destroyed) > _destroyedLimit) {
        Remove(_destroyed.front());
        _destroyed.pop_front();
    }
    ReportCount();
}

void SpawnerBase::ElementRemoved(SceneObject& element, int /*targetsLeft*/) {
    CountDown();
    // A removed target skips the queue of bodies, so it takes no place under `_destroyedLimit`.
    Remove(&element);
    ReportCount();
}

void SpawnerBase::CountDown() {
    // Gives back a place under `_spawnedLimit`, so that a later interval can spawn again.
    --_spawnedCount;
    --_totalCount;
}

void SpawnerBase::ReportCount() {
    // Tests for exactly zero, so a count that goes on below it does not run the action again.
    if (_totalCount == 0) _onAllDestroyed.PerformAction(GetSceneObject());
    ShowCount(_totalCount);
}

// The count is grouped, as the game writes every quantity on screen.
void SpawnerBase::ShowCount(int count) const {
    if (_showCountOnHUD) CountUpdate()(_hudCaptionKey, localization::Number(count));
}

CaptionEvent& TimedSpawner::OnCountUpdate() {
    return *countUpdate;
}

void TimedSpawner::WeightSpawnItem::Describe(Fields& fields) {
    fields("Weight", Weight);
    fields("SpawnTemplate", SpawnTemplate);
}

void TimedSpawner::Describe(Fields& fields) {
    SpawnerBase::Describe(fields);
    fields.Method("SetSpawnLeft", &TimedSpawner::SetSpawnLeft);
}

void TimedSpawner::DescribeTemplates(Fields& fields) {
    fields("_useWeightSpawnList", _useWeightSpawnList);
    SpawnerBase::DescribeTemplates(fields);
    fields("_weightSpawnList", _weightSpawnList);
}

Ref<SceneObject> TimedSpawner::PickTemplate() const {
    if (!_useWeightSpawnList) return SpawnerBase::PickTemplate();

    int total = 0;
    for (const WeightSpawnItem& item : _weightSpawnList) total += item.Weight;
    if (total > 0) {
        // The roll is from 1 to the total, and each item takes its weight off until nothing is
        // left. With weights 1, 3 and 6, a roll of 4 leaves 3, then 0, and picks the second item,
        // as do 2 and 3: three chances in ten. An item of weight 0 is passed over.
        int left = Random::Range(1, total + 1);
        for (const WeightSpawnItem& item : _weightSpawnList) {
            left -= item.Weight;
            if (left <= 0) return item.SpawnTemplate;
        }
    }
    // With a total of 0 there is nothing to roll against, so the weights are ignored and the list
    // is sampled directly.
    return core::RandomUtils::Sample(_weightSpawnList).SpawnTemplate;
}

core::IRandom& TimedSpawner::Random() {
    core::IRandom* generated = campaign::RandomLevelController::Random();
    // The generated mission's source comes first, so its seed also decides the spawn areas.
    return generated ? *generated : core::RandomGenerator::Engine();
}

Ref<TargetGenerator> TimedSpawner::PickArea(const std::vector<Ref<TargetGenerator>>& areas) const {
    return core::RandomUtils::Sample(areas, Random());
}

void TimedSpawner::OnSpawned(SceneObject& spawned) {
    // The same action is reused for every spawn, so its elements are aimed at the newcomer before
    // it runs; otherwise they would still act on the previous one.
    for (world::ActionElement& element : _onSpawnAction.Actions) element.Target = &spawned;
    _onSpawnAction.PerformAction(nullptr);
    ObjectSpawned(spawned);
}

void TimedSpawner::Remove(const Ref<SceneObject>& element) {
    StartRoutine(RemoveUnlessOnKillCam(element));
}

CaptionEvent& TimedSpawner500::OnSpawnLeftCountUpdate() {
    return *spawnLeftCountUpdate;
}

Ref<TargetGenerator> TimedSpawner500::PickArea(const std::vector<Ref<TargetGenerator>>& areas) const {
    // Takes the first area without a draw, so its spawns do not advance the random source here.
    return areas.empty() ? nullptr : areas.front();
}

void TimedSpawner500::OnSpawned(SceneObject& spawned) {
    // Switched on for the copy only, so the template keeps its own setting.
    if (const Ref<world::FleeAuto> flight = spawned.GetComponent<world::FleeAuto>()) flight->SetEnabled(true);
    _onSpawnAction.PerformAction(nullptr);
}

}  // namespace karvex::level
