#include "game/liveevents/easter/easter_custom_ui.h"

#include "base/fields.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/label.h"
#include "game/level/controller/level_controller.h"
#include "game/pvp/arena/enemy_indicator.h"

namespace karvex::liveevents {

KARVEX_COMPONENT(DistanceRadarIndicator);
KARVEX_COMPONENT(DamageIndicator);
KARVEX_COMPONENT(EasterUIContainer);
KARVEX_COMPONENT(EasterCustomUISetter);

namespace {

/// The first root canvas of exactly that object name.
Ref<Canvas> FindRoot(std::string_view name) {
    for (const Ref<Canvas>& canvas : FindObjectsOfType<Canvas>()) {
        if (canvas->IsRoot() && canvas->GetSceneObject().Name() == name) return canvas;
    }
    return nullptr;
}

}  // namespace

void DistanceRadarIndicator::Describe(Fields& fields) {
    fields("_distanceLabel", _distanceLabel);
}

void EasterUIContainer::Describe(Fields& fields) {
    fields("_distanceIndicator", _distanceIndicator);
    fields("_damageIndicator", _damageIndicator);
}

void EasterUIContainer::OnCreate() {
    if (_distanceIndicator) _distanceIndicator->GetSceneObject().SetActive(false);
}

void EasterUIContainer::OnUpdate() {
    const Ref<level::LevelController> level = level::LevelController::Instance();
    // Outside a level (the piece shown in a menu scene) there is no aiming, and the piece hides.
    const bool sniping = level && level->State() == level::LevelController::LevelState::Sniping;
    // A HUD piece may be made without a damage flash.
    if (_damageIndicator) _damageIndicator->GetSceneObject().SetActive(sniping);
    // Hidden, it gets no more frames: it stays hidden until the HUD piece is activated again.
    GetSceneObject().SetActive(sniping);
}

void EasterCustomUISetter::Describe(Fields& fields) {
    fields("_customUITemplate", _customUITemplate);
    fields("_indicator", _indicator);
    fields.Method("ActivateCustomUI", &EasterCustomUISetter::ActivateCustomUI);
}

void EasterCustomUISetter::OnStart() {
    StartRoutine(Init());
}

Routine EasterCustomUISetter::Init() {
    Ref<Canvas> root;
    while (!root) {
        co_await EndOfFrame();
        root = FindRoot(uiRootName);
    }
    // A scene placed without its template or its indicator builds what it can and leaves the level's own HUD.
    if (!_customUITemplate) co_return;
    _easterUI = Instantiate(_customUITemplate, root->GetTransform());
    // Stored templates are kept inactive; the copy is shown as it is made.
    _easterUI->SetActive(true);
    const Ref<EasterUIContainer> container = _easterUI->GetComponent<EasterUIContainer>();
    if (_indicator && container) {
        // The game's enemy indicator writes the distance into a label: it is handed the radar's label.
        const Ref<DistanceRadarIndicator>& radar = container->DistanceIndicator();
        _indicator->SetIndicators(_easterUI, radar ? radar->DistanceLabel() : nullptr);
    }
}

void EasterCustomUISetter::ActivateCustomUI() {
    if (_easterUI) _easterUI->SetActive(true);
}

}  // namespace karvex::liveevents
