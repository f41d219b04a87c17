#include "game/liveevents/seasonal/christmas/match/level_controller.h"

#include <algorithm>

#include "engine/math/random.h"
#include "game/level/scripting/timed_spawner.h"
#include "game/liveevents/seasonal/christmas/christmas_data.h"
#include "game/liveevents/seasonal/level_controller_impl.h"
#include "game/shooting/camera/camera_movement.h"
#include "game/shooting/player/character_shooter.h"
#include "game/world/current_mission.h"

template class karvex::liveevents::seasonal::SeasonalLiveEventLevelController<
    karvex::liveevents::christmas::ChristmasMatchParts>;

namespace karvex::liveevents::christmas {

KARVEX_COMPONENT(ChristmasLiveEventLevelController);
KARVEX_COMPONENT(ChristmasLiveEventMatchTimer);

ChristmasLiveEventLevelController::ChristmasLiveEventLevelController() = default;

ChristmasLiveEventLevelController::~ChristmasLiveEventLevelController() = default;

// Null as well when the current level is of another kind: its callers do nothing outside this mode's match.
Ref<ChristmasLiveEventLevelController> ChristmasLiveEventLevelController::ChristmasInstance() {
    const Ref<LevelController> level = Instance();
    return level ? Ref<ChristmasLiveEventLevelController>(dynamic_cast<ChristmasLiveEventLevelController*>(level.Get()))
                 : nullptr;
}

void ChristmasLiveEventLevelController::Describe(Fields& fields) {
    SeasonalLiveEventLevelController::Describe(fields);
    fields.Required("sledgePathsManager", _sledgePathsManager);
    fields("jeepPathsManager", _jeepPathsManager);
}

int ChristmasLiveEventLevelController::SledgePathIndex() {
    if (_sledgePathIndex < 0) {
        // A scene without sledge paths has nothing to draw from: index 0, which names no path, and nothing is seated.
        const int count = _sledgePathsManager->GetPathsCount();
        _sledgePathIndex = count > 0 ? Random::Range(0, count) : 0;
    }
    return _sledgePathIndex;
}

void ChristmasLiveEventLevelController::SelectSledgePathAndSetPlayerPosition() {
    const int index = SledgePathIndex();
    const Ref<SledgePath> path = _sledgePathsManager->GetPathAtIndex(index);
    // Without a sledge path (a scene that has none) the player stays where the scene put it, and nothing is pruned.
    if (!path) return;
    if (const Ref<Transform> sledge = _sledgePathsManager->SledgeTrans()) {
        sledge->SetParent(path->GetTransform(), false);
        sledge->SetLocalPosition(Vector3::Zero);
    }
    const Ref<Transform> seat = _sledgePathsManager->PlayerCameraTransform();
    // The seat belongs to the sledge and the player to the level's own scene; while either is still missing (a level
    // being laid out) the player stays where the level put it and the route is pruned all the same.
    if (const Ref<shooting::CharacterShooter> shooter = FindObjectOfType<shooting::CharacterShooter>();
        shooter && seat) {
        Transform& player = shooter->GetTransform();
        player.SetParent(seat, false);
        player.SetLocalPosition(Vector3::Zero);
        player.SetRotation(Quaternion::Euler(0, path->PlayerEulerAngleY(), 0));
        if (const Ref<shooting::CameraMovement> camera = shooter->CameraMovement()) {
            camera->GetTransform().SetLocalRotation(Quaternion::Euler(path->PlayerLookVerticalAngle(), 0, 0));
            // The camera keeps its own aim angles and would turn back to them on the next input: they are taken from
            // the rotation just set.
            camera->SetAngleToForward();
        }
        if (const Ref<shooting::CharacterMovement> movement = shooter->GetComponent<shooting::CharacterMovement>()) {
            movement->Reset();
        }
    }
    _sledgePathsManager->DestroyPathsExcept(index);
    OnWin.Subscribe(this, &ChristmasLiveEventLevelController::StopSledge);
    OnFail.Subscribe(this, [this](const std::string&) { StopSledge(); });

    const std::vector<Ref<level::TargetGenerator>>& kept = path->TargetGenerators();
    for (const Ref<level::TargetGenerator>& generator : FindObjectsOfType<level::TargetGenerator>()) {
        if (std::ranges::find(kept, generator) == kept.end()) Destroy(&generator->GetSceneObject());
    }
    // A level without jeeps has no jeep paths and no manager of them: there is nothing to prune.
    if (_jeepPathsManager) {
        std::vector<int> keep;
        for (const Ref<JeepPath>& jeepPath : path->JeepPaths()) {
            if (jeepPath) keep.push_back(jeepPath->Index());
        }
        _jeepPathsManager->DestroyPathsExcept(keep);
    }
}

void ChristmasLiveEventLevelController::StopSledge() {
    _sledgePathsManager->StopSledgeAtIndex(SledgePathIndex());
}

void ChristmasLiveEventLevelController::SetupVehicles() {
    const Ref<SledgePath> path = _sledgePathsManager->GetPathAtIndex(SledgePathIndex());
    const Ref<SceneObject>& jeepTemplate = _spawn->JeepTemplate();
    // No route (a level without sledge paths) or no jeep template (a level without jeeps, whose routes list no jeep
    // paths): no jeep is placed. The template, where there is one, is an enemy of the scene.
    if (!path || !jeepTemplate) return;
    for (const Ref<JeepPath>& jeepPath : path->JeepPaths()) {
        const Ref<SceneObject> jeep = Instantiate(jeepTemplate, Ref<Transform>(&jeepPath->GetTransform()));
        jeep->SetActive(true);
        jeep->GetTransform().SetLocalPosition(Vector3::Zero);
        const Ref<Enemy> enemy = jeep->GetComponent<Enemy>();
        // Kept so that the match's hub can take its listeners off the jeeps, which no pool holds.
        _jeeps.push_back(enemy);
        enemy->Reset();
        enemy->SetTargetPlayer(_playerStatus.Get());
        // A jeep plays as a rifle enemy.
        ConfigureEnemy(*enemy);
        WireEnemy(*enemy);
    }
}

void ChristmasLiveEventLevelController::TearDownModeParts() {
    OnWin.UnsubscribeAll(this);
    OnFail.UnsubscribeAll(this);
}

}  // namespace karvex::liveevents::christmas
