#pragma once

namespace karvex::level {

/// The speed of game time that play asks for, kept apart from the pause so that resuming restores it.
class GameTime {
public:
    /// Also while paused. 0 until the first mission sets it.
    static float TimeScale();
    static void SetTimeScale(float scale);

    static bool Paused();
    static void Pause();
    static void Resume();
};

}  // namespace karvex::level
