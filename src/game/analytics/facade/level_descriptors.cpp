#include "game/analytics/analytics.h"
#include "game/analytics/facade/game_state.h"

namespace karvex::analytics {

std::string Analytics::GetLevelCode(const campaign::LevelData& level) {
    // TODO(analytics): join the region, type and number.
    return {};
}

std::string Analytics::GetLevelDesc(const campaign::LevelData* level) {
    // TODO(analytics): describe the level.
    return "None";
}

std::string Analytics::GetModeDesc(const campaign::LevelData* level) {
    // TODO(analytics): name the level's mode.
    return "None";
}

std::string Analytics::TopLevelsDesc() {
    // TODO(analytics): describe the player's furthest levels and play counts.
    return {};
}

std::string Analytics::GetLastSelectedLevelName() {
    // TODO(analytics): answer the name of the level last selected.
    return "level_selected_null";
}

std::string Analytics::GetWeaponText(const weapons::WeaponData& weapon) {
    // TODO(analytics): join the name, level and part upgrades.
    return {};
}

std::string Analytics::SelectedWeaponText() {
    // TODO(analytics): describe the selected weapon.
    return "None_00";
}

void Analytics::AddLevelDesc(Parameters& parameters, const campaign::LevelData* level) {
    parameters["LevelDesc"] = GetLevelDesc(level);
    parameters["TopLevelDesc"] = TopLevelsDesc();
    parameters["ModeDesc"] = GetModeDesc(level);
}

void Analytics::AddCurrentLevelDesc(Parameters& parameters) {
    AddLevelDesc(parameters, SelectedLevel());
}

}  // namespace karvex::analytics
