#pragma once

#include "base/signal.h"

namespace karvex {

/// Pause, focus, low memory and quitting. Each event reaches the components first, then the signal's handlers.
class Application {
public:
    static Signal<bool>& PauseChanged();
    static Signal<bool>& FocusChanged();
    static Signal<>& LowMemory();
    static Signal<>& Quitting();

    /// True while an engine exists.
    static bool IsPlaying();
    static bool IsPaused();
    static bool IsFocused();
    /// True from the moment the quit event is sent.
    static bool IsQuitting();

    /// Asks the main loop to end after this frame.
    static void Quit();
    static bool QuitRequested();

    /// Frames a second that the main loop aims for; -1 leaves it to the display.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int rate);

    // Called by whoever owns the window, and by tests.
    static void SetPaused(bool paused);
    static void SetFocused(bool focused);
    static void NotifyLowMemory();
    /// Sends the quit event, once. The engine does so itself when it ends.
    static void NotifyQuit();
};

}  // namespace karvex
