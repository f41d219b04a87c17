#include "game/level/scene/filter_by_game_state.h"

#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "game/graphics/effects/render_settings_additive.h"
#include "game/level/controller/level_controller.h"
#include "game/shooting/camera/sight_control.h"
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

void FilterByGameState::OnCreate() {
    // Inactive parts of the subtree too: one switched on later is drawn through the scope like the rest.
    _renderers = GetComponentsInChildren<Renderer>(true);
    _renderSettingsAdditive = FindObjectOfType<graphics::RenderSettingsAdditive>();
}

void FilterByGameState::OnEnable() {
    if (_renderSettingsAdditive) {
        Filter();
    } else {
        graphics::RenderSettingsAdditive::OnLoadLight().Subscribe(this, &FilterByGameState::Filter);
    }
}

void FilterByGameState::OnDestroy() {
    graphics::RenderSettingsAdditive::OnLoadLight().Unsubscribe(this, &FilterByGameState::Filter);
}

// With no lighting object in the scene the object is left as it is; in scope mode the check changes nothing.
void FilterByGameState::Filter() {
    if (!GetSceneObject().ActiveSelf()) return;
    if (!_renderSettingsAdditive) _renderSettingsAdditive = FindObjectOfType<graphics::RenderSettingsAdditive>();
    if (!_renderSettingsAdditive) return;
    _shouldEnable = CheckIfShouldEnable(_renderSettingsAdditive->Name());
    if (!_scopeCamOnly) GetSceneObject().SetActive(_shouldEnable);
}

void FilterByGameState::OnUpdate() {
    if (!_scopeCamOnly || _renderers.empty()) return;
    // Before the player is placed, and after the level is gone, nobody looks through the scope.
    const Ref<LevelController> level = LevelController::Instance();
    const Ref<shooting::SightControl> sight = level && level->Player() ? level->Player()->SightControl() : nullptr;
    _usingScope = sight && sight->ZoomFactor() > 1;
    if (_usingScope == _oldUsingScope) return;
    for (const Ref<Renderer>& renderer : _renderers) {
        if (renderer) renderer->SetEnabled(_usingScope);  // one of them may have been destroyed since
    }
    _oldUsingScope = _usingScope;
}

}  // namespace karvex::level
