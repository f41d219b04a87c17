#pragma once

namespace karvex::app {

/// Asks for a save in the next frame, even during active play: for what the player has just collected, which a kill
/// before the end of the mission would otherwise lose.
void SaveCollected();

}  // namespace karvex::app
