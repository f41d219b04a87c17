#pragma once

namespace karvex::core::QuitUtil {

/// Leaves the game at the player's wish. It pauses first, as leaving a phone's app does, so that everything is saved.
void Quit();

}  // namespace karvex::core::QuitUtil
