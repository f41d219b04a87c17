#pragma once

// The engine talks to no Java layer: there is no task to move to the background, so no quitter stands behind Quit,
// and no native hash map is ever made from a map.
namespace karvex::core::QuitUtil {

/// Leaves the game at the player's wish. It pauses first, as leaving a phone's app does, so that everything is saved.
void Quit();

}  // namespace karvex::core::QuitUtil
