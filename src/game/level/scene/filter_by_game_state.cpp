#include "game/level/scene/filter_by_game_state.h"

#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "game/graphics/effects/render_settings_additive.h"
#include "game/level/controller/level_controller.h"
#include "game/shooting/camera/camera_movement.h"
#include "game/shooting/player/character_shooter.h"

namespace karvex::level {

KARVEX_COMPONENT(FilterByGameState);

void FilterByGameState::Describe(Fields& fields) {
    fields("scopeCamOnly", _scopeCamOnly);
    fields("dayTime", _dayTime);
}

bool FilterByGameState::CheckIfShouldEnable(std::string_view name) const {
    return (name == "CityDay" && HasFlag(_dayTime, DayTime::Daylight)) ||
           (name == "CityNight" && HasFlag(_dayTime, DayTime::Nightlight)) ||
           (name == "CitySunset" && HasFlag(_dayTime, DayTime::Sunset)) ||
           (name == "CityOvercast" && HasFlag(_dayTime, DayTime::Overcast));
}

// The lighting object is looked up at each check rather than kept. The filter hears the lighting's load from its
// creation on, rather than from each enabling that finds no lighting yet: one subscription however often the object
// is switched, and a check once the lighting is known gives the same answer again. The subscription, made under the
// filter, lapses when it is destroyed.
void FilterByGameState::OnCreate() {
    _renderers = GetComponentsInChildren<Renderer>();
    graphics::RenderSettingsAdditive::OnLoadLight().Subscribe(this, &FilterByGameState::Filter);
}

// In scope mode the lighting check would change nothing, so it is not made. With no lighting object in the scene the
// object is left as it is.
void FilterByGameState::Filter() {
    if (_scopeCamOnly || !GetSceneObject().ActiveSelf()) return;
    if (const auto lighting = FindObjectOfType<graphics::RenderSettingsAdditive>()) {
        GetSceneObject().SetActive(CheckIfShouldEnable(lighting->Name()));
    }
}

void FilterByGameState::OnUpdate() {
    if (!_scopeCamOnly) return;
    const Ref<LevelController> level = LevelController::Instance();
    // The camera starts and ends aiming exactly as the scope's zoom factor passes 1, so aiming is that test. Before
    // the player is placed, and after the level is gone, nobody looks through the scope.
    const bool usingScope = level && level->Player() && level->Player()->CameraMovement()->IsAiming();
    if (std::exchange(_usingScope, usingScope) == usingScope) return;
    for (const Ref<Renderer>& renderer : _renderers) {
        if (renderer) renderer->SetEnabled(usingScope);
    }
}

}  // namespace karvex::level
